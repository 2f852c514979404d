// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/folder_listing.h"

#include "shared/long_path.h"
#include "shared/system_error_text.h"
#include "shared/utf8_path.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <string_view>
#include <utility>

#ifndef _WIN32
#include <cerrno>
#include <climits>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel::ui {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
constexpr char kSeparator = '\\';
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
constexpr char kSeparator = '/';
#endif

// An entry's name as the file system has it, in the program's path text.
QString NameOf(std::string_view name) {
    const auto size = static_cast<qsizetype>(name.size());
#if defined(_WIN32) || QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 takes the 8-bit names of Unix file systems as UTF-8 whatever the
    // locale, as decodeName would, without going through a converter.
    return QString::fromUtf8(name.data(), size);
#else
    return QFile::decodeName(QByteArray(name.data(), size));
#endif
}

std::string Joined(const std::string& folder, std::string_view name) {
    std::string joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined.append(folder);
    if (joined.empty() || joined.back() != kSeparator) joined.push_back(kSeparator);
    return joined.append(name);
}

// Sorted by their case-folded names, each folded once; names alike but for case
// keep a fixed order among themselves.
template <typename Entry>
void SortIgnoringCase(std::vector<Entry>& entries) {
    std::vector<std::pair<QString, std::size_t>> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) keys.emplace_back(entries[i].name.toCaseFolded(), i);
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const int order = QString::compare(a.first, b.first, Qt::CaseSensitive);
        return order != 0 ? order < 0 : entries[a.second].name < entries[b.second].name;
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
    entries = std::move(sorted);
}

// What an entry is; a link counts as what it leads to.
enum class Kind { Folder, File, Other };

#ifdef _WIN32

std::error_code OpenProbe(const std::string& folder) {
    std::error_code error;
    const fs::directory_iterator probe(PathFromUtf8(folder), error);
    return error;
}

// Calls `visit(name, kind)` for each entry of the folder, in one pass.
template <typename Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
    std::error_code error;
    fs::directory_iterator entry(PathFromUtf8(folder), fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code kindError;
        const Kind kind = entry->is_directory(kindError)      ? Kind::Folder
                          : entry->is_regular_file(kindError) ? Kind::File
                                                              : Kind::Other;
        const std::string name = Utf8FromPath(entry->path().filename());
        visit(std::string_view(name), kind);
    }
}

#else

// A folder opened for reading; closed when this goes.
class OpenedFolder {
public:
    OpenedFolder() = default;
    explicit OpenedFolder(int descriptor) : descriptor_(descriptor) {}
    OpenedFolder(OpenedFolder&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    OpenedFolder& operator=(OpenedFolder&& other) noexcept {
        if (this != &other) {
            Close();
            descriptor_ = std::exchange(other.descriptor_, -1);
        }
        return *this;
    }
    OpenedFolder(const OpenedFolder&) = delete;
    OpenedFolder& operator=(const OpenedFolder&) = delete;
    ~OpenedFolder() { Close(); }

    int descriptor() const { return descriptor_; }
    int Release() { return std::exchange(descriptor_, -1); }

private:
    void Close() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }

    int descriptor_ = -1;
};

// Opens a folder however long its path is.
OpenedFolder OpenFolder(const std::string& folder, std::error_code& error) {
    const int opened = quorvel::OpenAnyLength(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        error = std::error_code(errno, std::generic_category());
        return {};
    }
    error.clear();
    return OpenedFolder(opened);
}

std::error_code OpenProbe(const std::string& folder) {
    std::error_code error;
    OpenFolder(folder, error);
    return error;
}

Kind KindOf(int folder, const dirent& entry) {
    if (entry.d_type == DT_DIR) return Kind::Folder;
    if (entry.d_type == DT_REG) return Kind::File;
    struct stat status {};
    if (::fstatat(folder, entry.d_name, &status, 0) != 0) return Kind::Other;
    if (S_ISDIR(status.st_mode)) return Kind::Folder;
    return S_ISREG(status.st_mode) ? Kind::File : Kind::Other;
}

// Calls `visit(name, kind)` for each entry of the folder, in one pass: the
// kind comes with the name, and only a link or an entry of a file system
// that does not tell is looked at on its own.
template <typename Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
    std::error_code error;
    OpenedFolder opened = OpenFolder(folder, error);
    if (error) return;
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(opened.descriptor()), ::closedir);
    if (!entries) return;
    opened.Release();
    while (const dirent* entry = ::readdir(entries.get())) {
        visit(std::string_view(entry->d_name), KindOf(::dirfd(entries.get()), *entry));
    }
}

#endif

// Whether a name ends in ".tst" in any case of letters, asked of its bytes, so
// that only the names of tests are decoded.
bool IsTestFileName(std::string_view name) {
    if (name.size() < 4) return false;
    const char* end = name.data() + name.size() - 4;
    return end[0] == '.' && (end[1] | 0x20) == 't' && (end[2] | 0x20) == 's' && (end[3] | 0x20) == 't';
}

ListedFolder FolderEntry(QString name, std::string path) {
    QString shown = ShownPath(path);
    return ListedFolder{std::move(name), std::move(shown), std::move(path)};
}

// The subfolders and the tests of a folder, each kind only when asked for,
// hidden entries left out, sorted, from one pass.
FolderContents ListFolder(const std::string& folder, bool subfolders, bool testFiles) {
    FolderContents contents;
    ForEachEntry(folder, [&](std::string_view name, Kind kind) {
        if (name.empty() || name.front() == '.') return;
        if (kind == Kind::Folder && subfolders) {
            contents.subfolders.push_back(FolderEntry(NameOf(name), Joined(folder, name)));
        } else if (kind == Kind::File && testFiles && IsTestFileName(name)) {
            contents.testFiles.push_back(ListedFile{NameOf(name), Joined(folder, name)});
        }
    });
    SortIgnoringCase(contents.subfolders);
    SortIgnoringCase(contents.testFiles);
    return contents;
}

}  // namespace

QStringList DrivesOfThisComputer() {
    QStringList roots;
#ifdef _WIN32
    for (const QFileInfo& drive : QDir::drives()) roots << drive.absolutePath();
#else
    roots << QDir::rootPath();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Files mounted on their own (as containers do) are no drives to walk.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir()) {
            roots << volume.rootPath();
        }
    }
    roots.sort();  // the root is a beginning of every other path, so it stays first
    roots.removeDuplicates();
#endif
    return roots;
}

bool OnDrive(const QString& root, const QString& folder) {
    if (folder.compare(root, kPathCase) == 0) return true;
    return folder.startsWith(root.endsWith('/') ? root : root + '/', kPathCase);
}

fs::path FileSystemPath(const QString& folder) { return fs::path(QDir::toNativeSeparators(folder).toStdU16String()); }

std::string PathText(const QString& folder) {
#ifdef _WIN32
    return QDir::toNativeSeparators(folder).toUtf8().toStdString();
#else
    return QFile::encodeName(folder).toStdString();
#endif
}

QString ShownPath(const std::string& path) { return QDir::fromNativeSeparators(NameOf(path)); }

QString ShownName(const std::string& folder) {
    const fs::path path = PathFromUtf8(folder);
    if (!path.has_relative_path()) return QDir::toNativeSeparators(ShownPath(folder));
    return NameOf(Utf8FromPath(path.filename()));
}

std::string WorkingFolder(std::error_code& error) {
    // Qt asks the system into a buffer of PATH_MAX bytes; the standard
    // library takes a working folder of any length.
    const fs::path here = fs::current_path(error);
    return error ? std::string() : Utf8FromPath(here);
}

std::string CleanFolder(const std::string& folder) {
    fs::path path = PathFromUtf8(folder);
    if (path.is_relative()) {
        std::error_code unknown;
        const std::string here = WorkingFolder(unknown);
        if (!unknown) path = PathFromUtf8(here) / path;
    }
    path = path.lexically_normal();
    if (path.has_relative_path() && !path.has_filename()) path = path.parent_path();
    return Utf8FromPath(path);
}

// Opening the folder is the only way to know: a missing folder, one without
// access and a drive without a medium all fail here.
std::optional<QString> WhyUnreadable(const std::string& folder) {
    const std::error_code error = OpenProbe(folder);
    if (!error) return std::nullopt;
    // What these mean when it is a folder that is opened.
    if (error == std::errc::no_such_file_or_directory) return QString("нет такой папки");
    if (error == std::errc::not_a_directory) return QString("это не папка");
    if (error == std::errc::no_such_device || error == std::errc::no_such_device_or_address ||
        error == std::errc::io_error || error == std::errc::resource_unavailable_try_again) {
        return QString("устройство не готово");
    }
    return QString::fromStdString(SystemErrorText(error));
}

std::vector<std::string> FoldersFromRoot(const std::string& folder) {
    std::vector<std::string> chain;
    for (fs::path step = PathFromUtf8(folder);;) {
        chain.push_back(Utf8FromPath(step));
        fs::path parent = step.parent_path();
        if (parent.empty() || parent == step) break;
        step = std::move(parent);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::vector<ListedFolder> SubfoldersOf(const std::string& folder) { return ListFolder(folder, true, false).subfolders; }

std::vector<ListedFile> TestFilesOf(const std::string& folder) { return ListFolder(folder, false, true).testFiles; }

FolderContents ContentsOf(const std::string& folder) { return ListFolder(folder, true, true); }

std::vector<ListedFolder> SubfoldersOf(const QString& folder) { return SubfoldersOf(PathText(folder)); }
std::vector<ListedFile> TestFilesOf(const QString& folder) { return TestFilesOf(PathText(folder)); }

}  // namespace quorvel::ui
