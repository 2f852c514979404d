// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/recovery.h"

#include "authoring/source_file.h"
#include "authoring/source_format.h"
#include "authoring/source_text.h"
#include "editor/bounded_read.h"
#include "engine/byte_source.h"
#include "engine/record_format.h"
#include "shared/atomic_file.h"
#include "shared/quoted.h"
#include "shared/regular_file.h"
#include "shared/system_error_text.h"
#include "shared/utf8_path.h"
#include "shared/xxh64.h"
#include "windows/utf8_text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quorvel::editor {

namespace fs = std::filesystem;
using ui::ToUtf8;

namespace {

// Copies of the first kind hold the file's bytes themselves; the editor reads them still.
constexpr std::string_view kMagicWithBytes = "quorvel-editor recovery 1\n";
constexpr std::string_view kMagic = "quorvel-editor recovery 2\n";
// Work on a test file that begins with the file's bytes as it was opened.
constexpr std::string_view kMagicFromFile = "quorvel-editor recovery 3\n";
static_assert(kMagic.size() == kMagicWithBytes.size() && kMagic.size() == kMagicFromFile.size());
const QString kSuffix = QStringLiteral(".recovery");

// Where the copy is put together: a block of fixed size that is passed on to
// the file whenever it is full, so that the copy is never whole in memory; or,
// with no file, the whole copy in a string. The blocks are whole blocks of
// uncached writes: a copy is written once and read only after a crash, and
// past the system's cache of the disk it costs the processor some half.
class Output {
public:
    explicit Output(ByteSink* file) : file_(file) {
        if (!file_) return;
        block_.reset(static_cast<char*>(::operator new[](kBlock, kBlockAlignment)));
#ifdef MADV_HUGEPAGE
        // In one large page rather than 512 small ones, each filled by a fault of its own.
        madvise(block_.get(), kBlock, MADV_HUGEPAGE);
#endif
    }

    void Number(std::uint32_t n) {
        char bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        Put({bytes, 4});
    }
    void Text(std::string_view text) {
        Number(static_cast<std::uint32_t>(text.size()));
        Put(text);
    }
    void Record(const DocumentRecord& record) {
        const TestRecord& r = record.fields;
        Text(r.MainText);
        for (int position = 1; position <= 4; ++position) Text(AnswerAt(r, position));
        Number(static_cast<std::uint16_t>(r.Count));
        for (int position = 1; position <= 4; ++position) Number(static_cast<std::uint16_t>(PointsAt(r, position)));
        Text(record.original);
    }

    void Put(std::string_view bytes) {
        size_ += static_cast<long long>(bytes.size());
        if (!file_) {
            whole_.append(bytes);
            return;
        }
        while (!bytes.empty()) {
            const std::size_t part = std::min(kBlock - filled_, bytes.size());
            std::memcpy(block_.get() + filled_, bytes.data(), part);
            filled_ += part;
            bytes.remove_prefix(part);
            if (filled_ == kBlock) Flush();
        }
    }
    // What is left in the block goes to the file; the first failure is kept.
    Expected<void> Finish() {
        Flush();
        return written_;
    }
    std::string Whole() && { return std::move(whole_); }

    // Zeros up to the next whole block of uncached writes.
    void PadToUncachedBlock() {
        static constexpr char kZeros[kUncachedBlock] = {};
        Put({kZeros, static_cast<std::size_t>((kUncachedBlock - size_ % kUncachedBlock) % kUncachedBlock)});
    }
    // The start of an empty block, once what was put before has gone to the
    // file, for bytes read straight into it and then taken (Took): a block of
    // memory that the disk can read from and write to without a copy.
    char* EmptyBlock() {
        Flush();
        return block_.get();
    }
    void Took(std::size_t count) {
        filled_ = count;
        size_ += static_cast<long long>(count);
    }
    static constexpr std::size_t kBlockBytes = 2 * 1024 * 1024;
    long long size() const { return size_; }

private:
    // Uncached writes of small blocks cost more processor time for the same bytes
    // (256 KiB: some four times as much as 4 MiB); from 2 MiB on, no less.
    static constexpr std::size_t kLargePage = kBlockBytes;
    static constexpr std::size_t kBlock = kLargePage;
    static_assert(kBlock % kUncachedBlock == 0);
    static constexpr std::align_val_t kBlockAlignment{kLargePage};
    struct BlockFree {
        void operator()(char* block) const { ::operator delete[](block, kBlockAlignment); }
    };

    void Flush() {
        if (written_ && filled_ > 0) written_ = file_->WriteUncached({block_.get(), filled_});
        filled_ = 0;
    }

    ByteSink* file_;
    std::unique_ptr<char[], BlockFree> block_;
    std::size_t filled_ = 0;
    std::string whole_;
    long long size_ = 0;
    Expected<void> written_;
};

// What the copy begins with after its kind: the work's file.
std::string HeadBytes(const std::string& path, bool source, const DiskFile& disk) {
    Output out(nullptr);
    out.Text(path);
    out.Number(source ? 1 : 0);
    out.Number(static_cast<std::uint32_t>(disk.size));
    out.Number(static_cast<std::uint32_t>(disk.digestKind));
    out.Text(disk.digest);
    out.Number(disk.comments ? 1 : 0);
    return std::move(out).Whole();
}

std::string HeadBytes(const Work& work) { return HeadBytes(work.path, work.source, work.disk); }

void PutWork(Output& out, const Work& work) {
    out.Put(kMagic);
    out.Put(HeadBytes(work));
    out.Record(work.document.header);
    for (const auto* records : {&work.document.questions, &work.document.bands}) {
        out.Number(static_cast<std::uint32_t>(records->size()));
        for (const DocumentRecord& record : *records) out.Record(record);
    }
}

// Stands between the atomic writer and the new file: the copy is written into
// the file as it is put together, when the writer commits.
class RecoverySink final : public ByteSink {
public:
    RecoverySink(std::unique_ptr<ByteSink> file, const Work& work, long long& size)
        : file_(std::move(file)), work_(work), size_(size) {}

    Expected<void> Write(std::string_view bytes) override { return file_->Write(bytes); }
    Expected<void> WriteUncached(std::string_view bytes) override { return file_->WriteUncached(bytes); }
    Expected<void> Commit() override {
        Output out(file_.get());
        PutWork(out, work_);
        size_ = out.size();
        if (Expected<void> written = out.Finish(); !written) return written;
        return file_->Commit();
    }

private:
    std::unique_ptr<ByteSink> file_;
    const Work& work_;
    long long& size_;
};

// Stands between the atomic writer and the new file for work that is a test
// file with changes since it was opened: the file's bytes, read again and
// each piece found the same as when it was opened, then the changes.
class FromFileSink final : public ByteSink {
public:
    FromFileSink(std::unique_ptr<ByteSink> file, const std::string& path, long long size, const FilePieces& pieces,
                 std::string_view head, std::string_view changes, long long& written)
        : file_(std::move(file)),
          path_(path),
          size_(size),
          pieces_(pieces),
          head_(head),
          changes_(changes),
          written_(written) {}

    Expected<void> Write(std::string_view bytes) override { return file_->Write(bytes); }
    Expected<void> WriteUncached(std::string_view bytes) override { return file_->WriteUncached(bytes); }
    Expected<void> Commit() override {
        const auto other = [] { return Unexpected(std::string("файл теста уже не тот, что был открыт")); };
        Expected<RegularFile, FileError> test = RegularFile::Open(PathFromUtf8(path_));
        if (!test) return Unexpected(FileErrorText(test.error()));
        if (test->size() != size_ ||
            pieces_.digests.size() != (static_cast<std::size_t>(size_) + FilePieces::kBytes - 1) / FilePieces::kBytes)
            return other();
        Output out(file_.get());
        out.Put(kMagicFromFile);
        out.Put(head_);
        out.Number(static_cast<std::uint32_t>(size_));
        // The file's bytes go from the disk into the block and from the block to the disk, past the cache.
        out.PadToUncachedBlock();
        const bool pastCache = test->ReadPastCache();
        constexpr std::size_t kPiecesAtOnce = Output::kBlockBytes / FilePieces::kBytes;
        constexpr std::size_t kAtOnce = kPiecesAtOnce * FilePieces::kBytes;
        static_assert(kAtOnce % kUncachedBlock == 0);
        for (std::size_t first = 0; first < pieces_.digests.size(); first += kPiecesAtOnce) {
            const auto offset = static_cast<long long>(first * FilePieces::kBytes);
            const auto wanted = static_cast<std::size_t>(std::min<long long>(kAtOnce, size_ - offset));
            char* into = out.EmptyBlock();
            const std::size_t asked =
                pastCache ? (wanted + kUncachedBlock - 1) / kUncachedBlock * kUncachedBlock : wanted;
            const Expected<std::size_t, FileError> got = test->ReadAt(offset, into, asked);
            if (!got) return Unexpected(FileErrorText(got.error()));
            if (*got != wanted) return other();
            for (std::size_t at = 0, i = first; at < wanted; at += FilePieces::kBytes, ++i) {
                const std::string_view piece(into + at, std::min(FilePieces::kBytes, wanted - at));
                if (FilePieces::DigestOf(piece) != pieces_.digests[i]) return other();
            }
            out.Took(wanted);
        }
        written_ = out.size();
        out.Put(changes_);
        if (Expected<void> written = out.Finish(); !written) return written;
        return file_->Commit();
    }

private:
    std::unique_ptr<ByteSink> file_;
    const std::string& path_;
    long long size_;
    const FilePieces& pieces_;
    std::string_view head_;
    std::string_view changes_;
    long long& written_;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool failed() const { return failed_; }
    std::string_view rest() const { return rest_; }

    std::string_view Bytes(std::size_t count) {
        if (count > rest_.size()) return Fail(), std::string_view();
        const std::string_view bytes = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return bytes;
    }

    std::uint32_t Number() {
        if (rest_.size() < 4) return Fail();
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        rest_.remove_prefix(4);
        return n;
    }
    std::int16_t Number16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(Number())); }
    std::string Text() {
        const std::uint32_t size = Number();
        if (failed_ || size > rest_.size()) return Fail(), std::string();
        std::string text(rest_.substr(0, size));
        rest_.remove_prefix(size);
        return text;
    }
    DocumentRecord Record() {
        DocumentRecord record;
        TestRecord& r = record.fields;
        r.MainText = Text();
        for (int position = 1; position <= 4; ++position) AnswerAt(r, position) = Text();
        r.Count = Number16();
        for (int position = 1; position <= 4; ++position) PointsAt(r, position) = Number16();
        record.original = Text();
        return record;
    }
    std::vector<DocumentRecord> Records() {
        const std::uint32_t count = Number();
        std::vector<DocumentRecord> records;
        for (std::uint32_t i = 0; i < count && !failed_; ++i) records.push_back(Record());
        return records;
    }

private:
    std::uint32_t Fail() {
        failed_ = true;
        rest_ = {};
        return 0;
    }
    std::string_view rest_;
    bool failed_ = false;
};

// Whether a source has comment lines, which the editor does not keep.
bool HasComments(std::string_view source) {
    for (bool more = true; more;) {
        if (Trim(NextLine(source, more)).starts_with('#')) return true;
    }
    return false;
}

// Puts what was written to the file on the disk.
int CommitToDisk(int fd) {
#ifdef _WIN32
    return _commit(fd);
#else
    return fsync(fd);
#endif
}

// What earlier editors told the file by. Qt 5 has no BLAKE2.
constexpr QCryptographicHash::Algorithm kDigest =
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QCryptographicHash::Blake2b_256;
#else
    QCryptographicHash::Sha256;
#endif

std::string Digest(std::string_view bytes, QCryptographicHash::Algorithm kind) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromRawData(bytes.data(), static_cast<int>(bytes.size())), kind);
    return digest.toStdString();
}

// The changes appended to the whole work are each one write's: the size of
// what they hold, that, and its SHA-256 (in every Qt, and these are small).
constexpr QCryptographicHash::Algorithm kChangesDigest = QCryptographicHash::Sha256;
constexpr std::size_t kChangesDigestBytes = 32;

// A change read back: the records in place of `removed` ones at `at` of one list.
bool ApplyChange(TestDocument& document, PartKind list, std::size_t at, std::size_t removed,
                 std::vector<DocumentRecord> inserted) {
    if (list == PartKind::Title) {
        if (inserted.size() > 1) return false;
        if (!inserted.empty()) document.header = std::move(inserted.front());
        return true;
    }
    if (list != PartKind::Question && list != PartKind::Band) return false;
    std::vector<DocumentRecord>& records = list == PartKind::Band ? document.bands : document.questions;
    if (at > records.size() || removed > records.size() - at) return false;
    const auto from = records.begin() + static_cast<std::ptrdiff_t>(at);
    records.insert(records.erase(from, from + static_cast<std::ptrdiff_t>(removed)),
                   std::make_move_iterator(inserted.begin()), std::make_move_iterator(inserted.end()));
    return true;
}

// Makes the changes after the whole work; those of a write cut short, and any after them, are left out.
Expected<void> ApplyChanges(std::string_view changes, TestDocument& document) {
    while (changes.size() >= 4) {
        Reader entry(changes);
        const std::uint32_t size = entry.Number();
        if (changes.size() - 4 < kChangesDigestBytes || size > changes.size() - 4 - kChangesDigestBytes) break;
        const std::string_view held = changes.substr(4, size);
        if (Digest(held, kChangesDigest) != changes.substr(4 + size, kChangesDigestBytes)) break;
        changes.remove_prefix(4 + size + kChangesDigestBytes);
        Reader reader(held);
        for (std::uint32_t count = reader.Number(); count > 0 && !reader.failed(); --count) {
            const auto list = static_cast<PartKind>(reader.Number());
            const std::uint32_t at = reader.Number();
            const std::uint32_t removed = reader.Number();
            std::vector<DocumentRecord> inserted = reader.Records();
            if (reader.failed() || !ApplyChange(document, list, at, removed, std::move(inserted)))
                return Unexpected(std::string("копия несохранённой работы повреждена"));
        }
        if (reader.failed() || !reader.rest().empty())
            return Unexpected(std::string("копия несохранённой работы повреждена"));
    }
    return {};
}

}  // namespace

DiskFile DiskFile::Of(std::string_view bytes, bool source) {
    FilePieces pieces;
    pieces.Add(bytes);
    DiskFile file = OfPieces(static_cast<long long>(bytes.size()), pieces);
    file.comments = source && HasComments(bytes);
    return file;
}

DiskFile DiskFile::OfPieces(long long size, const FilePieces& pieces) {
    DiskFile file;
    file.size = size;
    file.digestKind = kPiecesDigest;
    if (size == 0) return file;
    std::string digests;
    for (const std::uint64_t piece : pieces.digests) {
        for (int i = 0; i < 8; ++i) digests += static_cast<char>((piece >> (8 * i)) & 0xFF);
    }
    const std::uint64_t digest = Xxh64(digests);
    for (int i = 0; i < 8; ++i) file.digest += static_cast<char>((digest >> (8 * i)) & 0xFF);
    return file;
}

std::uint64_t FilePieces::DigestOf(std::string_view piece) { return Xxh64(piece); }

void FilePieces::Add(std::string_view bytes) {
    for (; !bytes.empty(); bytes.remove_prefix(std::min(kBytes, bytes.size())))
        digests.push_back(DigestOf(bytes.substr(0, kBytes)));
}

bool DiskFile::Holds(std::string_view bytes) const {
    if (static_cast<long long>(bytes.size()) != size) return false;
    if (bytes.empty()) return true;
    if (digestKind == kPiecesDigest) return Of(bytes, false).digest == digest;
    // A digest this editor cannot make (from another build) tells nothing: the bytes count as others.
    if (digestKind != kDigest && digestKind != QCryptographicHash::Sha256) return false;
    return Digest(bytes, static_cast<QCryptographicHash::Algorithm>(digestKind)) == digest;
}

std::string RecoveryBytes(const Work& work) {
    Output out(nullptr);
    PutWork(out, work);
    return std::move(out).Whole();
}

Expected<Work> ParseRecoveryBytes(std::string_view bytes) {
    const bool withBytes = bytes.starts_with(kMagicWithBytes);
    const bool fromFile = bytes.starts_with(kMagicFromFile);
    if (!withBytes && !fromFile && !bytes.starts_with(kMagic))
        return Unexpected(std::string("это не копия несохранённой работы редактора"));
    Reader reader(bytes.substr(kMagic.size()));
    Work work;
    work.path = reader.Text();
    work.source = reader.Number() == 1;
    if (withBytes) {
        work.disk = DiskFile::Of(reader.Text(), work.source);
    } else {
        work.disk.size = reader.Number();
        work.disk.digestKind = static_cast<int>(reader.Number());
        work.disk.digest = reader.Text();
        work.disk.comments = reader.Number() == 1;
    }
    if (fromFile) {
        const std::uint32_t size = reader.Number();
        // The file's bytes begin at a whole block of the copy.
        const std::size_t at = bytes.size() - reader.rest().size();
        reader.Bytes((kUncachedBlock - at % kUncachedBlock) % kUncachedBlock);
        const std::string_view file = reader.Bytes(size);
        if (reader.failed()) return Unexpected(std::string("копия несохранённой работы оборвана"));
        // The file's bytes as it was opened, read as it was read then.
        const auto damaged = [] { return Unexpected(std::string("копия несохранённой работы повреждена")); };
        if (!work.disk.Holds(file)) return damaged();
        Expected<OpenedFile> opened = DocumentFromRecords(MemorySource(file), work.path);
        if (!opened || !opened->damage.empty()) return damaged();
        work.document = std::move(opened->document);
    } else {
        work.document.header = reader.Record();
        work.document.questions = reader.Records();
        work.document.bands = reader.Records();
    }
    if (reader.failed()) return Unexpected(std::string("копия несохранённой работы оборвана"));
    if (!withBytes) {
        if (Expected<void> changed = ApplyChanges(reader.rest(), work.document); !changed)
            return Unexpected(changed.error());
    }
    return work;
}

long long MostRecoveryBytes() {
    constexpr long long kRecordBytes = 4 * 10 + 3 * kRecordTextBytes + kRecordSize;
    constexpr long long kWork = static_cast<long long>(kMostTestRecords) * kRecordBytes + 4096;
    return std::max(static_cast<long long>(kMaxSourceBytes) + kWork, 2 * kWork);
}

Expected<Work> ReadRecoveryFile(const QString& path) {
    const Expected<RegularFile, FileError> file = RegularFile::Open(PathFromUtf8(ToUtf8(path)));
    if (!file) return Unexpected(FileErrorText(file.error()));
    Expected<std::string, ReadRefusal> bytes = ReadAtMost(*file, static_cast<std::size_t>(MostRecoveryBytes()));
    if (!bytes) {
        if (bytes.error().size < 0) return Unexpected(FileErrorText(bytes.error().error));
        return Unexpected("в ней " + GroupedDigits(bytes.error().size) +
                          " байт, а копия работы над самым большим тестом не бывает больше " +
                          GroupedDigits(MostRecoveryBytes()) + " байт");
    }
    return ParseRecoveryBytes(*bytes);
}

namespace {

// What stands in the place of the folder, when it is not one.
std::string NotAFolderText(const fs::path& folder) {
    std::error_code unknown;
    const fs::file_status link = fs::symlink_status(folder, unknown);
    const fs::file_status target = fs::status(folder, unknown);
    if (fs::is_symlink(link) && !fs::exists(target)) return "это ссылка на то, чего нет";
    if (fs::is_regular_file(target)) return "это файл, а не папка";
    return "это не папка, а особый файл (канал, устройство или сокет)";
}

std::unique_ptr<QLockFile> LockOf(const QString& copy) {
    auto lock = std::make_unique<QLockFile>(copy + QStringLiteral(".lock"));
    // Held as long as its editor runs, however long that is: only an editor
    // that is gone leaves a stale lock.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

const QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

RecoveryCopy::RecoveryCopy(QString folder) : folder_(folder.isEmpty() ? DefaultFolder() : std::move(folder)) {}

RecoveryCopy::~RecoveryCopy() = default;

QString RecoveryCopy::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quorvel/recovery");
}

QStringList RecoveryCopy::Candidates() const {
    QStringList found;
    // System too: a FIFO or a device in a copy's place is named, not passed over.
    const QFileInfoList copies =
        QDir(folder_).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::System, QDir::Time);
    for (const QFileInfo& copy : copies) {
        const QString path = copy.absoluteFilePath();
        if (path != path_ && path != takenPath_) found << path;
    }
    return found;
}

bool RecoveryCopy::Take(const QString& path) {
    Release();
    taken_ = LockOf(path);
    if (taken_) takenPath_ = path;
    return taken_ != nullptr;
}

void RecoveryCopy::Adopt() {
    if (!taken_) return;
    Remove();
    lock_ = std::move(taken_);
    path_ = std::exchange(takenPath_, {});
    Forget();
    // A copy left by an older editor may be readable by others.
    QFile::setPermissions(path_, kPrivateFile);
}

void RecoveryCopy::Release() {
    taken_.reset();
    takenPath_.clear();
}

void RecoveryCopy::Discard() {
    if (taken_) QFile::remove(takenPath_);
    Release();
}

Expected<void> RecoveryCopy::Claim() {
    if (!path_.isEmpty()) return {};
    const fs::path folder = PathFromUtf8(ToUtf8(folder_));
    std::error_code error;
    if (fs::exists(fs::symlink_status(folder, error)) && !fs::is_directory(folder, error))
        return Unexpected("папка копий " + Quoted(ToUtf8(QDir::toNativeSeparators(folder_))) + ": " +
                          NotAFolderText(folder));
    if (!fs::create_directories(folder, error) && error)
        return Unexpected("папка копий " + Quoted(ToUtf8(QDir::toNativeSeparators(folder_))) +
                          " не создана: " + SystemErrorText(error));
    // The copies hold the work of one user: the folder is for that user alone.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);

    const QString stem = folder_ + QLatin1Char('/') +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")) +
                         QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = stem + (attempt == 0 ? QString() : QLatin1Char('-') + QString::number(attempt)) + kSuffix;
        if (QFileInfo::exists(path)) continue;
        std::unique_ptr<QLockFile> lock = LockOf(path);
        if (!lock) continue;
        // Made empty and private first: the writer keeps the permissions of the file it replaces.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
        file.setPermissions(kPrivateFile);
        file.close();
        lock_ = std::move(lock);
        path_ = path;
        return {};
    }
    return Unexpected("в папке копий " + Quoted(ToUtf8(QDir::toNativeSeparators(folder_))) +
                      " не удаётся завести новую копию");
}

void RecoveryCopy::Opened(const std::string& path, const DiskFile& disk, FilePieces pieces) {
    Forget();
    file_ = ReadFile{path, HeadBytes(path, false, disk), disk.size, std::move(pieces)};
}

void RecoveryCopy::Changed(const DocumentSplice& change) {
    if (!appendable_ && !file_) return;
    changedRecords_ += change.inserted.size();
    // Changes of many records are written with the whole work rather than kept for it.
    constexpr std::size_t kMostChangedRecords = 1000;
    if (changedRecords_ > kMostChangedRecords) {
        Forget();
        return;
    }
    changes_.push_back(Change{change.list, change.at, change.removed.size(), change.inserted});
}

void RecoveryCopy::Forget() {
    appendable_ = false;
    file_.reset();
    changes_.clear();
    changedRecords_ = 0;
}

Expected<void> RecoveryCopy::Write(const Work& work) {
    if (auto claimed = Claim(); !claimed) return claimed;
    if (appendable_ && HeadBytes(work) == head_) {
        if (changes_.empty()) return {};
        if (Append()) return {};
    }
    // When the file is no longer as it was read, the work is written from its records.
    if (file_ && HeadBytes(work) == file_->head && WriteFromFile()) return {};
    Forget();
    long long size = 0;
    Expected<void> written =
        ReplaceFileContents(PathFromUtf8(ToUtf8(path_)), {}, [&work, &size](std::unique_ptr<ByteSink> file) {
            return std::make_unique<RecoverySink>(std::move(file), work, size);
        });
    if (!written) return written;
    appendable_ = true;
    head_ = HeadBytes(work);
    wholeBytes_ = size;
    appendedBytes_ = 0;
    return {};
}

std::string RecoveryCopy::EntryOf(const std::vector<Change>& changes) {
    Output held(nullptr);
    held.Number(static_cast<std::uint32_t>(changes.size()));
    for (const Change& change : changes) {
        held.Number(static_cast<std::uint32_t>(change.list));
        held.Number(static_cast<std::uint32_t>(change.at));
        held.Number(static_cast<std::uint32_t>(change.removed));
        held.Number(static_cast<std::uint32_t>(change.inserted.size()));
        for (const DocumentRecord& record : change.inserted) held.Record(record);
    }
    const std::string bytes = std::move(held).Whole();
    Output entry(nullptr);
    entry.Text(bytes);
    entry.Put(Digest(bytes, kChangesDigest));
    return std::move(entry).Whole();
}

Expected<void> RecoveryCopy::WriteFromFile() {
    const std::string changes = EntryOf(changes_);
    long long size = 0;
    const Expected<void> written =
        ReplaceFileContents(PathFromUtf8(ToUtf8(path_)), {}, [&](std::unique_ptr<ByteSink> copy) {
            return std::make_unique<FromFileSink>(std::move(copy), file_->path, file_->size, file_->pieces, file_->head,
                                                  changes, size);
        });
    if (!written) return written;
    appendable_ = true;
    head_ = std::move(file_->head);
    file_.reset();
    wholeBytes_ = size;
    appendedBytes_ = static_cast<long long>(changes.size());
    changes_.clear();
    changedRecords_ = 0;
    return {};
}

Expected<void> RecoveryCopy::Append() {
    const std::string bytes = EntryOf(changes_);
    if (appendedBytes_ + static_cast<long long>(bytes.size()) > wholeBytes_)
        return Unexpected(std::string("изменения заняли бы больше, чем вся работа"));
    QFile file(path_);
    const auto size = static_cast<qint64>(bytes.size());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes.data(), size) != size ||
        !file.flush() || CommitToDisk(file.handle()) != 0)
        return Unexpected(ToUtf8(file.errorString()));
    appendedBytes_ += size;
    changes_.clear();
    changedRecords_ = 0;
    return {};
}

void RecoveryCopy::Remove() {
    Forget();
    if (!path_.isEmpty()) QFile::remove(path_);
    lock_.reset();
    path_.clear();
}

bool RecoveryCopy::Exists() const { return !path_.isEmpty() && QFileInfo::exists(path_); }

}  // namespace quorvel::editor
