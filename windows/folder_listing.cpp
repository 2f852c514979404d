// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/folder_listing.h"

#include "shared/utf8_path.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <system_error>
#include <utility>

namespace quorvel::ui {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

QString NameOf(const fs::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.filename().wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.filename().native()));
#endif
}

bool IsTestFileName(const QString& name) { return name.endsWith(QLatin1String(".tst"), Qt::CaseInsensitive); }

// Sorted by their case-folded names, each folded once; names alike but for case
// keep a fixed order among themselves.
template <typename Entry>
void SortIgnoringCase(std::vector<Entry>& entries) {
    std::vector<std::pair<QString, std::size_t>> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) keys.emplace_back(entries[i].name.toCaseFolded(), i);
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : entries[a.second].name < entries[b.second].name;
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
    entries = std::move(sorted);
}

// The entries of a folder that `wanted` takes, each made by `make`, sorted. The
// kind of each entry comes with its name from one pass over the folder, so no
// entry is looked at on its own.
template <typename Entry, typename Wanted, typename Make>
std::vector<Entry> ListFolder(const QString& folder, Wanted wanted, Make make) {
    std::vector<Entry> entries;
    std::error_code error;
    fs::directory_iterator entry(FileSystemPath(folder), fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        QString name = NameOf(entry->path());
        if (name.startsWith('.') || !wanted(*entry, name)) continue;
        entries.push_back(make(*entry, std::move(name)));
    }
    SortIgnoringCase(entries);
    return entries;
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

// Opening the folder is the only way to know: a missing folder, one without
// access and a drive without a medium all fail here.
std::optional<QString> WhyUnreadable(const QString& folder) {
    std::error_code error;
    const fs::directory_iterator probe(FileSystemPath(folder), error);
    if (!error) return std::nullopt;
    if (error == std::errc::no_such_file_or_directory) return QString("нет такой папки");
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return QString("нет доступа");
    }
    if (error == std::errc::not_a_directory) return QString("это не папка");
    if (error == std::errc::no_such_device || error == std::errc::no_such_device_or_address ||
        error == std::errc::io_error || error == std::errc::resource_unavailable_try_again) {
        return QString("устройство не готово");
    }
    return QString::fromStdString(error.message());
}

QStringList FoldersFromRoot(const QString& folder) {
    QStringList chain;
    for (QString step = folder;;) {
        chain.prepend(step);
        const QString parent = QFileInfo(step).path();
        if (QDir(step).isRoot() || parent == step) break;
        step = parent;
    }
    return chain;
}

std::vector<ListedFolder> SubfoldersOf(const QString& folder) {
    const QString prefix = folder.endsWith('/') ? folder : folder + '/';
    return ListFolder<ListedFolder>(
        folder,
        [](const fs::directory_entry& entry, const QString&) {
            std::error_code kindError;
            return entry.is_directory(kindError);
        },
        [&](const fs::directory_entry&, QString name) { return ListedFolder{name, prefix + name}; });
}

std::vector<ListedFile> TestFilesOf(const QString& folder) {
    return ListFolder<ListedFile>(
        folder,
        [](const fs::directory_entry& entry, const QString& name) {
            std::error_code kindError;
            return IsTestFileName(name) && entry.is_regular_file(kindError);
        },
        // The iterator's path is the folder's joined with the name by the file
        // system's own rules, so a root takes no second separator.
        [](const fs::directory_entry& entry, QString name) {
            return ListedFile{std::move(name), Utf8FromPath(entry.path())};
        });
}

}  // namespace quorvel::ui
