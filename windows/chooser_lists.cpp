// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/chooser_lists.h"

#include "shared/quoted.h"
#include "windows/controls.h"
#include "windows/folder_listing.h"
#include "windows/lifetime.h"
#include "windows/twips.h"
#include "windows/utf8_text.h"

#include <QAccessible>
#include <QByteArray>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace quorvel::ui {

namespace {

// Where a row keeps its folder as the file system has it.
constexpr int kFileSystemRole = Qt::UserRole + 1;

QTreeWidgetItem* FolderRow(const QString& name, const QString& shown, const std::string& folder, const QIcon& icon) {
    auto* row = new QTreeWidgetItem(QStringList{name});
    row->setData(0, Qt::UserRole, shown);
    row->setData(0, kFileSystemRole, QByteArray::fromStdString(folder));
    row->setIcon(0, icon);
    return row;
}

// Qt tells a screen reader which row has the focus only when the row
// changes; this tells it as the list takes the focus, by the row number the
// list's accessible interface gives. Qt tells of the list itself after its
// focus-in event, so the row follows once that is done.
void TellFocusedRow(QAbstractItemView* list) {
    if (!QAccessible::isActive()) return;
    QMetaObject::invokeMethod(
        list,
        [list] {
            if (!list->hasFocus() || !list->currentIndex().isValid()) return;
            QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
            QAccessibleInterface* row = rows ? rows->focusChild() : nullptr;
            if (!row) return;
            QAccessibleEvent focused(list, QAccessible::Focus);
            focused.setChild(rows->indexOfChild(row));
            QAccessible::updateAccessibility(&focused);
        },
        Qt::QueuedConnection);
}

}  // namespace

QString CannotOpenMessage(const QString& what, const QString& folder, const QString& reason) {
    const QString named = FromUtf8(quorvel::Quoted(ToUtf8(QDir::toNativeSeparators(folder))));
    return "Не удаётся открыть " + what + " " + named + ": " + reason + ".";
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    for (const QString& root : DrivesOfThisComputer()) addDrive(root);
    view()->setAccessibleName("Диски");
    // Qt 5 also has a currentIndexChanged that passes the text.
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &DriveList::changed);
}

void DriveList::addDrive(const QString& root) {
    const QSignalBlocker quiet(this);
    addItem(QDir::toNativeSeparators(root), root);
}

QString DriveList::drive() const { return currentData().toString(); }

void DriveList::showDriveOf(const QString& folder) {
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
    OnSignal(this, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* row, int) { openRow(row); });
}

QString FolderList::folderOf(const QTreeWidgetItem* row) { return row->data(0, Qt::UserRole).toString(); }

std::string FolderList::fileSystemFolderOf(const QTreeWidgetItem* row) {
    return row->data(0, kFileSystemRole).toByteArray().toStdString();
}

std::optional<QString> FolderList::setPath(const QString& folder) { return setFolder(PathText(folder)); }

std::optional<QString> FolderList::setFolder(const std::string& folder) {
    const std::string path = CleanFolder(folder);
    if (auto reason = WhyUnreadable(path)) return reason;
    FolderContents contents = ContentsOf(path);
    const std::vector<ListedFolder>& subfolders = contents.subfolders;

    setUpdatesEnabled(false);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QTreeWidgetItem* current = invisibleRootItem();
    for (const std::string& ancestor : FoldersFromRoot(path)) {
        QTreeWidgetItem* row = FolderRow(ShownName(ancestor), ShownPath(ancestor), ancestor, open);
        current->addChild(row);
        current = row;
    }
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(subfolders.size());
    for (const ListedFolder& subfolder : subfolders) {
        rows << FolderRow(subfolder.name, subfolder.path, subfolder.fileSystemPath, closed);
    }
    current->addChildren(rows);
    expandAll();
    setCurrentItem(current);
    setUpdatesEnabled(true);
    scrollToItem(current);

    path_ = ShownPath(path);
    folder_ = path;
    testFiles_ = std::move(contents.testFiles);
    emit changed();
    return std::nullopt;
}

bool FolderList::open(const QString& folder) { return openFolder(PathText(folder)); }

bool FolderList::openFolder(const std::string& folder) {
    const std::optional<QString> reason = setFolder(folder);
    if (reason) ShowErrorBox("Ошибка", CannotOpenMessage("папку", ShownPath(folder), *reason));
    return !reason;
}

void FolderList::openRow(const QTreeWidgetItem* row) {
    // Opening the folder replaces every row, this one too.
    const std::string folder = fileSystemFolderOf(row);
    openFolder(folder);
}

void FolderList::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    TellFocusedRow(this);
}

void FolderList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Qt tells a screen reader that the current row has the focus also while
    // another control has it, as when a new drive fills the list: the reader
    // would leave the drive list for the row.
    if (hasFocus()) {
        QTreeWidget::currentChanged(current, previous);
    } else {
        QAbstractItemView::currentChanged(current, previous);
    }
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        Guarded([this] { openRow(currentItem()); });
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

TestFileList::TestFileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, &TestFileList::emitChosen);
}

void TestFileList::emitChosen() {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return;
    chosenTitle_.clear();
    emit fileClicked(paths_.at(static_cast<std::size_t>(row(selected.first()))));
}

void TestFileList::mousePressEvent(QMouseEvent* event) {
    const QList<QListWidgetItem*> before = selectedItems();
    QListWidget::mousePressEvent(event);
    // The selection did not change, so no change of it chose the file.
    const QList<QListWidgetItem*> after = selectedItems();
    if (event->button() == Qt::LeftButton && !after.isEmpty() && after == before &&
        itemAt(WidgetPointOf(*event)) == after.first()) {
        emitChosen();
    }
}

void TestFileList::setFolder(const std::string& folder) { setFiles(folder, TestFilesOf(folder)); }

void TestFileList::setFiles(const std::string& folder, const std::vector<ListedFile>& files) {
    // The rows go in at once, by name; their paths stay beside them, so the
    // list's model changes once rather than for every row.
    QStringList names;
    names.reserve(static_cast<qsizetype>(files.size()));
    paths_.clear();
    paths_.reserve(files.size());
    for (const ListedFile& file : files) {
        names << file.name;
        paths_.push_back(file.path);
    }
    setUpdatesEnabled(false);
    clear();
    addItems(names);
    setUpdatesEnabled(true);
    path_ = ShownPath(folder);
}

bool TestFileList::selectFile(const std::string& path) {
    const auto found = std::find(paths_.begin(), paths_.end(), path);
    if (found == paths_.end()) return false;
    setCurrentRow(static_cast<int>(found - paths_.begin()));
    return true;
}

void TestFileList::chooseRow(int row) {
    if (item(row) && item(row)->isSelected()) {
        emitChosen();
    } else {
        setCurrentRow(row);
    }
}

void TestFileList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Coming in by keyboard marks no file yet, so the first arrow key selects
    // the first file instead of skipping it.
    if (selectedItems().isEmpty()) selectionModel()->clearCurrentIndex();
    TellFocusedRow(this);
}

}  // namespace quorvel::ui
