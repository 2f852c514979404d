// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/quoted.h"
#include "windows/form2.h"

#include "program/module1.h"
#include "windows/run_windows.h"
#include "engine/record_file.h"
#include "shared/path_join.h"
#include "shared/utf8_path.h"
#include "links/web_links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QTextOption>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>
#include <system_error>

using namespace quorvel::ui;

namespace {

#ifdef _WIN32
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// Why a folder cannot be listed, or nothing when it can. Opening it is the
// only way to know: a missing folder, one without access and a drive without
// a medium all fail here.
std::optional<QString> WhyUnreadable(const QString& folder) {
    std::error_code error;
    const std::filesystem::directory_iterator probe(std::filesystem::path(folder.toStdU16String()), error);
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

QString NameOf(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.filename().wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.filename().native()));
#endif
}

template <typename Entry>
void SortIgnoringCase(std::vector<Entry>& entries);

bool IsTestFileName(const QString& name) { return name.endsWith(QLatin1String(".tst"), Qt::CaseInsensitive); }

// What of a folder the chooser shows: its subfolders, or its test files.
enum class Entries { Folders, TestFiles };

// An entry of a folder: its name as the list shows it, and as the file system
// has it, in the program's path text. The two differ for a name that is not
// UTF-8, which can only be shown with stand-ins for its odd bytes.
struct FolderEntry {
    QString shown;
    std::string exact;
};

// Sorted by their case-folded names, each folded once; names alike but for case
// keep a fixed order among themselves.
template <typename Entry>
void SortIgnoringCase(std::vector<Entry>& entries) {
    std::vector<std::pair<QString, std::size_t>> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) keys.emplace_back(entries[i].shown.toCaseFolded(), i);
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : entries[a.second].shown < entries[b.second].shown;
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
    entries = std::move(sorted);
}

// A folder's subfolders or test files, sorted by name ignoring case, hidden
// entries left out. The kind of each entry comes with its name from one pass
// over the folder, so no entry is looked at on its own.
std::vector<FolderEntry> ListFolder(const QString& folder, Entries wanted) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator entry(std::filesystem::path(folder.toStdU16String()),
                                              std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const QString name = NameOf(entry->path());
        if (name.startsWith('.')) continue;
        std::error_code kindError;
        const bool match = wanted == Entries::Folders
                               ? entry->is_directory(kindError)
                               : IsTestFileName(name) && entry->is_regular_file(kindError);
        if (match) entries.push_back({name, quorvel::Utf8FromPath(entry->path().filename())});
    }
    SortIgnoringCase(entries);
    return entries;
}

// The folder and each of its ancestors, the root first.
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

QString RowText(const QString& folder) {
    return QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
}

QTreeWidgetItem* FolderRow(const QString& folder, const QIcon& icon) {
    auto* row = new QTreeWidgetItem(QStringList{RowText(folder)});
    row->setData(0, Qt::UserRole, folder);
    row->setIcon(0, icon);
    return row;
}

// Whether `folder` lies on the drive whose root is `root`.
bool OnDrive(const QString& root, const QString& folder) {
    if (folder.compare(root, kPathCase) == 0) return true;
    return folder.startsWith(root.endsWith('/') ? root : root + '/', kPathCase);
}

void AddDrivesOfThisComputer(DriveList& list) {
#ifdef _WIN32
    for (const QFileInfo& drive : QDir::drives()) list.AddDrive(drive.absolutePath());
#else
    QStringList roots{QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Files mounted on their own (as containers do) are no drives to walk.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir()) {
            roots << volume.rootPath();
        }
    }
    roots.sort();  // the root is a beginning of every other path, so it stays first
    roots.removeDuplicates();
    for (const QString& root : roots) list.AddDrive(root);
#endif
}

QString SiteNote() {
    return "Новые тесты можно скачать с \r\nhttp://" + FromUtf8(std::string(quorvel::SiteHost())) + "\r\n";
}

QPushButton* ChooserButton(const QString& text, QWidget* parent, const QColor& colour) {
    auto* button = new QPushButton(text, parent);
    PaintButton(button, colour);
    NameForScreenReaders(button, text);
    return button;
}

}  // namespace

namespace quorvel::ui {

QString CannotOpenMessage(const QString& what, const QString& folder, const QString& reason) {
    const QString named = FromUtf8(quorvel::Quoted(ToUtf8(QDir::toNativeSeparators(folder))));
    return "Не удаётся открыть " + what + " " + named + ": " + reason + ".";
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    AddDrivesOfThisComputer(*this);
    // Qt 5 also has a currentIndexChanged that passes the text.
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (onChange) Guarded(onChange);
    });
}

void DriveList::AddDrive(const QString& root) {
    const QSignalBlocker quiet(this);
    addItem(QDir::toNativeSeparators(root), root);
}

QString DriveList::Drive() const { return currentData().toString(); }

void DriveList::ShowDriveOf(const QString& folder) {
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        if (root.size() > bestLength && OnDrive(root, folder)) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(best);
}

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setIndentation(Px(120));
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { Guarded([&] { OpenRow(row); }); });
}

QString FolderList::FolderOf(const QTreeWidgetItem* row) { return row->data(0, Qt::UserRole).toString(); }

std::optional<QString> FolderList::SetPath(const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (auto reason = WhyUnreadable(path)) return reason;
    const std::vector<FolderEntry> subfolders = ListFolder(path, Entries::Folders);

    setUpdatesEnabled(false);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QTreeWidgetItem* current = invisibleRootItem();
    for (const QString& ancestor : FoldersFromRoot(path)) {
        QTreeWidgetItem* row = FolderRow(ancestor, open);
        current->addChild(row);
        current = row;
    }
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QString prefix = path.endsWith('/') ? path : path + '/';
    QList<QTreeWidgetItem*> rows;
    rows.reserve(subfolders.size());
    for (const FolderEntry& subfolder : subfolders) rows << FolderRow(prefix + subfolder.shown, closed);
    current->addChildren(rows);
    expandAll();
    setCurrentItem(current);
    setUpdatesEnabled(true);
    scrollToItem(current);

    path_ = path;
    if (onChange) onChange();
    return std::nullopt;
}

bool FolderList::Open(const QString& folder) {
    const std::optional<QString> reason = SetPath(folder);
    if (reason) ShowErrorBox("Ошибка", CannotOpenMessage("папку", folder, *reason));
    return !reason;
}

void FolderList::OpenRow(const QTreeWidgetItem* row) {
    // Opening the folder replaces every row, this one too.
    const QString folder = FolderOf(row);
    Open(folder);
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        Guarded([this] { OpenRow(currentItem()); });
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

TestFileList::TestFileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = selectedItems();
        if (selected.isEmpty() || !onClick) return;
        const std::string name = selected.first()->data(Qt::UserRole).toByteArray().toStdString();
        Guarded([&] { onClick(name); });
    });
}

void TestFileList::SetPath(const QString& folder) {
    const std::vector<FolderEntry> files = ListFolder(folder, Entries::TestFiles);
    setUpdatesEnabled(false);
    clear();
    for (const FolderEntry& file : files) {
        auto* row = new QListWidgetItem(file.shown, this);
        row->setData(Qt::UserRole, QByteArray::fromStdString(file.exact));
    }
    setUpdatesEnabled(true);
    path_ = folder;
}

std::string TestFileList::FullPathOf(const std::string& name) const {
    return quorvel::JoinFolderAndName(ToUtf8(QDir::toNativeSeparators(path_)), name);
}

void TestFileList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Coming in by keyboard marks no file yet, so the first arrow key selects
    // the first file instead of skipping it.
    if (selectedItems().isEmpty()) selectionModel()->clearCurrentIndex();
}

}  // namespace quorvel::ui

Form2::Form2() : FixedWindow("Выбор теста", 5655, 4425) {
    SetBackground(QColor(0x00, 0x00, 0xFF));

    Dir1 = new FolderList(this);
    Place(Dir1, 120, 120, 1695, 2565);
    SetColours(Dir1, QColor(0xC0, 0xFF, 0xFF));
    NameForScreenReaders(Dir1, "Папки");
    Dir1->setAccessibleDescription(
        "Папки от корня до текущей и её вложенные папки; Enter или двойной щелчок открывает папку");

    File1 = new TestFileList(this);
    Place(File1, 2040, 120, 2055, 3015);
    SetColours(File1, QColor(0xC0, 0xFF, 0xC0));
    NameForScreenReaders(File1, "Файлы тестов");

    Drive1 = new DriveList(this);
    Place(Drive1, 120, 3000, 1695, 315);
    SetColours(Drive1, QColor(0xFF, 0xFF, 0xC0));
    PaintButton(Drive1, QColor(0xFF, 0xFF, 0xC0));  // a drop-down without an edit field is drawn as a button
    NameForScreenReaders(Drive1, "Диск");

    Text1 = new QPlainTextEdit(SiteNote(), this);
    Place(Text1, 120, 3480, 5415, 855);
    SetColours(Text1, QColor(0x00, 0x00, 0x80), QColor(0xFF, 0xFF, 0x00));
    Text1->setFont(DesignFont("Times New Roman", 11.25, true, true));
    Text1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTabChangesFocus(true);
    NameForScreenReaders(Text1, "Название теста");

    Command1 = ChooserButton("Начать тест", this, QColor(0xFF, 0xFF, 0x00));
    Place(Command1, 4320, 240, 1215, 495);
    Command2 = ChooserButton("Отмена", this, QColor(0xFF, 0x80, 0x00));
    Place(Command2, 4320, 960, 1215, 495);

    SetTabOrder({Drive1, Dir1, Text1, File1, Command1, Command2});

    Drive1->onChange = [this] { DriveChanged(); };
    Dir1->onChange = [this] {
        File1->SetPath(Dir1->Path());
        Drive1->ShowDriveOf(Dir1->Path());
    };
    File1->onClick = [this](const std::string& name) { ChooseFile(name); };
    OnClick(Command1, [this] { Start(); });
    OnClick(Command2, [this] { close(); });

    // The working directory may have been removed while the program ran: its
    // path is then unknown, and the lists start from the root.
    const QString here = QDir::currentPath();
    if (here.isEmpty()) ShowErrorBox("Ошибка", "Не удаётся открыть рабочую папку программы: её больше нет.");
    if (here.isEmpty() || !Dir1->Open(here)) Dir1->Open(QDir::rootPath());
}

void Form2::DriveChanged() {
    const QString drive = Drive1->Drive();
    if (const std::optional<QString> reason = Dir1->SetPath(drive)) {
        ShowErrorBox("Ошибка", CannotOpenMessage("диск", drive, *reason));
        Drive1->ShowDriveOf(Dir1->Path());
    }
}

void Form2::ChooseFile(const std::string& name) {
    const std::string title = quorvel::ChooseTestFile(Модуль1::TestState, File1->FullPathOf(name));
    Text1->setPlainText(FileText(title));
}

void Form2::Start() {
    if (Модуль1::TestState.TestPath.empty()) {
        ShowErrorBox("Ошибка", "Сначала выберите файл теста!");
        return;
    }
    // The run closes this window once the question window shows.
    quorvel::StartTest(Модуль1::TestState, TheRunWindows());
}
