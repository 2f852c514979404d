// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/recovery.h"

#include "shared/atomic_file.h"
#include "shared/utf8_path.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdint>

namespace quorvel::editor {

namespace {

constexpr std::string_view kMagic = "quorvel-editor recovery 1\n";
const QString kSuffix = QStringLiteral(".recovery");

void PutNumber(std::string& out, std::uint32_t n) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}
void PutText(std::string& out, std::string_view text) {
    PutNumber(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}
void PutRecord(std::string& out, const DocumentRecord& record) {
    const TestRecord& r = record.fields;
    PutText(out, r.MainText);
    for (int position = 1; position <= 4; ++position) PutText(out, AnswerAt(r, position));
    PutNumber(out, static_cast<std::uint16_t>(r.Count));
    for (int position = 1; position <= 4; ++position) PutNumber(out, static_cast<std::uint16_t>(PointsAt(r, position)));
    PutText(out, record.original);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool failed() const { return failed_; }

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

}  // namespace

std::string RecoveryBytes(const Work& work) {
    std::string out(kMagic);
    PutText(out, work.path);
    PutNumber(out, work.source ? 1 : 0);
    PutText(out, work.diskBytes);
    PutRecord(out, work.document.header);
    for (const auto* records : {&work.document.questions, &work.document.bands}) {
        PutNumber(out, static_cast<std::uint32_t>(records->size()));
        for (const DocumentRecord& record : *records) PutRecord(out, record);
    }
    return out;
}

Expected<Work> ParseRecoveryBytes(std::string_view bytes) {
    if (!bytes.starts_with(kMagic)) return Unexpected(std::string("это не копия несохранённой работы редактора"));
    Reader reader(bytes.substr(kMagic.size()));
    Work work;
    work.path = reader.Text();
    work.source = reader.Number() == 1;
    work.diskBytes = reader.Text();
    work.document.header = reader.Record();
    work.document.questions = reader.Records();
    work.document.bands = reader.Records();
    if (reader.failed()) return Unexpected(std::string("копия несохранённой работы оборвана"));
    return work;
}

RecoveryCopy::RecoveryCopy(QString folder) : folder_(folder.isEmpty() ? DefaultFolder() : std::move(folder)) {}

RecoveryCopy::~RecoveryCopy() = default;

QString RecoveryCopy::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quorvel/recovery");
}

QStringList RecoveryCopy::Orphans() const {
    QStringList found;
    const QFileInfoList copies = QDir(folder_).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo& copy : copies) {
        if (copy.absoluteFilePath() == path_) continue;
        // A live editor holds the lock of its copy; a crashed one left a stale lock or none.
        QLockFile lock(copy.absoluteFilePath() + QStringLiteral(".lock"));
        if (lock.tryLock(0)) found << copy.absoluteFilePath();
    }
    return found;
}

void RecoveryCopy::Adopt(const QString& path) {
    lock_.reset();
    path_ = path;
    lock_ = std::make_unique<QLockFile>(path_ + QStringLiteral(".lock"));
    lock_->tryLock(0);
}

void RecoveryCopy::Claim() {
    if (!path_.isEmpty()) return;
    QDir().mkpath(folder_);
    const QString name = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")) +
                         QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
    Adopt(folder_ + QLatin1Char('/') + name + kSuffix);
}

Expected<void> RecoveryCopy::Write(const Work& work) {
    Claim();
    return ReplaceFileContents(PathFromUtf8(path_.toStdString()), RecoveryBytes(work));
}

void RecoveryCopy::Remove() {
    if (!path_.isEmpty()) QFile::remove(path_);
}

bool RecoveryCopy::Exists() const { return !path_.isEmpty() && QFileInfo::exists(path_); }

}  // namespace quorvel::editor
