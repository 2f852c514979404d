// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/accessibility.h"

#include "windows/chooser_lists.h"
#include "windows/controls.h"
#include "windows/lifetime.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRadioButton>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace quorvel::ui {

namespace {

// The children a screen reader may visit: a hidden control is not there at all.
QWidgetList ShownChildren(const QWidget* widget) {
    QWidgetList shown;
    for (QObject* child : widget->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow() && control->isVisibleTo(widget)) shown << control;
    }
    return shown;
}

// A container that lists only its shown children.
class ShownChildrenAccessible : public QAccessibleWidget {
public:
    ShownChildrenAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return static_cast<int>(ShownChildren(widget()).size()); }

    QAccessibleInterface* child(int index) const override {
        const QWidgetList shown = ShownChildren(widget());
        if (index < 0 || index >= shown.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
        return static_cast<int>(ShownChildren(widget()).indexOf(static_cast<QWidget*>(child->object())));
    }
};

// A text that can be read word by word and spelled, and not changed here:
// it has no cursor and nothing in it can be selected.
class ReadOnlyTextAccessible : public QAccessibleTextInterface {
public:
    QString text(int startOffset, int endOffset) const override {
        const QString all = shown();
        startOffset = qBound(0, startOffset, static_cast<int>(all.size()));
        endOffset =
            endOffset < 0 ? static_cast<int>(all.size()) : qBound(startOffset, endOffset, static_cast<int>(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // One run without attributes over the whole text: a reader that splits
    // the text by runs of attributes loses its last letter to empty runs.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

protected:
    virtual QString shown() const = 0;
};

// A label whose text can be read through the text interface; it holds plain
// text. A link label is a link while it opens a page, and Press opens it as a
// click does. Qt 5 may ask for the interface while the label is still being
// built, before it is a link label: whether it is one is asked each time.
class LabelAccessible : public QAccessibleWidget, public ReadOnlyTextAccessible {
public:
    explicit LabelAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::Role role() const override { return link() ? QAccessible::Link : QAccessible::StaticText; }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return shown();
        return QAccessibleWidget::text(kind);
    }
    using ReadOnlyTextAccessible::text;

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QStringList actionNames() const override {
        const QStringList own = QAccessibleWidget::actionNames();
        return link() ? QStringList(pressAction()) + own : own;
    }

    void doAction(const QString& actionName) override {
        if (ClickLabel* target = link(); target && actionName == pressAction()) {
            target->activate();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

protected:
    QString shown() const override {
        if (const auto* target = qobject_cast<const ClickLabel*>(widget())) return target->text();
        return static_cast<const QLabel*>(widget())->text();
    }

private:
    ClickLabel* link() const {
        auto* target = qobject_cast<ClickLabel*>(widget());
        return target && target->opensPage() ? target : nullptr;
    }
};

// The drive list, named for what it chooses and the drive chosen. Its value
// is the drive, as text and as the number of its row. A reader speaks the
// value as the list takes the focus; when the value changes, Orca speaks the
// list's name again but not its value, so the name carries the drive too.
class DriveListAccessible : public QAccessibleWidget, public ReadOnlyTextAccessible, public QAccessibleValueInterface {
public:
    explicit DriveListAccessible(DriveList* drives) : QAccessibleWidget(drives, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
#ifndef Q_OS_WIN
        // Windows readers hear the drive as the list's Value text, which Qt
        // raises from the list's own event; a number there would be read as a range.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
#endif
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return shown();
        const QString own = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name && !shown().isEmpty() ? own + " " + shown() : own;
    }
    using ReadOnlyTextAccessible::text;

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = drives()->view()->isVisible();
        return state;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(drives()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == drives()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& actionName) override {
        if (actionName == showMenuAction() || actionName == pressAction()) drives()->showPopup();
    }

    // The drive is chosen in the list, not set through its value.
    QVariant currentValue() const override { return drives()->currentIndex(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return qMax(0, drives()->count() - 1); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

protected:
    QString shown() const override { return drives()->currentText(); }

private:
    DriveList* drives() const { return static_cast<DriveList*>(widget()); }
};

// An answer of a question, without the frame's title as its label: the title
// is said once as the focus comes into the frame, not before every answer.
class AnswerAccessible : public QAccessibleWidget {
public:
    explicit AnswerAccessible(QRadioButton* option) : QAccessibleWidget(option, QAccessible::RadioButton) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return option()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = option()->isChecked();
        return state;
    }

    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        auto all = QAccessibleWidget::relations(match);
        const QObject* frame = widget()->parentWidget();
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [frame](const auto& relation) {
                                     return relation.second == QAccessible::Label && relation.first &&
                                            relation.first->object() == frame;
                                 }),
                  all.end());
        return all;
    }

    QStringList actionNames() const override { return QStringList(toggleAction()) + QAccessibleWidget::actionNames(); }
    void doAction(const QString& actionName) override {
        if (actionName == toggleAction() || actionName == pressAction()) {
            option()->click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    QRadioButton* option() const { return static_cast<QRadioButton*>(widget()); }
};

// The rows of a chooser list in the order they show, each folder of the
// tree under the one before: every row stays open.
QModelIndexList RowsOf(const QAbstractItemView* view) {
    QModelIndexList rows;
    const QAbstractItemModel* model = view->model();
    std::vector<QModelIndex> pending{QModelIndex()};
    while (!pending.empty()) {
        const QModelIndex parent = pending.back();
        pending.pop_back();
        if (parent.isValid()) rows << parent;
        for (int row = model->rowCount(parent) - 1; row >= 0; --row) pending.push_back(model->index(row, 0, parent));
    }
    return rows;
}

// A row of a chooser list: a folder or a test file. Toggle selects it, as
// the arrow keys do; Press opens the folder, as Enter does, or chooses the
// file, as a click does. It is focused only while its list has the focus.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(QAbstractItemView* view, const QModelIndex& index) : view_(view), index_(index) {}

    bool isValid() const override { return view_ && index_.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override { return folders() ? QAccessible::TreeItem : QAccessible::ListItem; }
    // A chosen test file tells its title, which the chooser shows beside the list.
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) return QString();
        if (kind == QAccessible::Name) return index_.data(Qt::DisplayRole).toString();
        const auto* files = qobject_cast<const TestFileList*>(view_);
        if (kind == QAccessible::Description && files && view_->selectionModel()->isSelected(index_)) {
            return files->chosenTitle();
        }
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return QRect();
        const QRect shown = view_->visualRect(index_);
        return QRect(view_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = view_->selectionModel()->isSelected(index_);
        state.active = state.focused = view_->hasFocus() && view_->currentIndex() == index_;
        // Only a folder with folders below it is open.
        if (view_->model()->hasChildren(index_)) state.expandable = state.expanded = true;
        if (!view_->viewport()->rect().intersects(view_->visualRect(index_))) state.offscreen = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& actionName) override {
        if (!isValid()) return;
        const QModelIndex index = index_;
        if (actionName == toggleAction()) {
            Guarded([&] { view_->setCurrentIndex(index); });
        } else if (actionName == pressAction()) {
            Guarded([&] {
                if (auto* list = folders()) {
                    list->openRowAt(index);
                } else if (auto* files = qobject_cast<TestFileList*>(view_)) {
                    files->chooseRow(index.row());
                }
            });
        }
    }

    const QPersistentModelIndex& index() const { return index_; }

private:
    FolderList* folders() const { return qobject_cast<FolderList*>(view_); }

    QPointer<QAbstractItemView> view_;
    QPersistentModelIndex index_;
};

// A chooser list as a list of its rows, the folder list as a tree of them.
// Qt numbers a tree's rows after its header, also when the header is hidden,
// and tells by that number which row took the focus: the folder list's first
// child is its hidden header. The same row is given out as the same
// interface while it lasts.
class RowListAccessible : public QAccessibleWidget {
public:
    RowListAccessible(QAbstractItemView* view, QAccessible::Role role) : QAccessibleWidget(view, role) {}
    ~RowListAccessible() override {
        for (const QAccessible::Id id : ids_) {
            if (QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
        }
    }
    RowListAccessible(const RowListAccessible&) = delete;
    RowListAccessible& operator=(const RowListAccessible&) = delete;

    int childCount() const override { return static_cast<int>(RowsOf(view()).size()) + firstRow(); }

    QAccessibleInterface* child(int index) const override {
        if (header() && index == 0) return QAccessible::queryAccessibleInterface(header());
        index -= firstRow();
        const QModelIndexList rows = RowsOf(view());
        if (index < 0 || index >= rows.size()) return nullptr;
        if (ids_.size() < static_cast<std::size_t>(rows.size())) ids_.resize(rows.size(), 0);
        QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
        if (auto* known = static_cast<RowAccessible*>(id ? QAccessible::accessibleInterface(id) : nullptr)) {
            if (known->isValid() && known->index() == rows.at(index)) return known;
            QAccessible::deleteAccessibleInterface(id);
        }
        auto* row = new RowAccessible(view(), rows.at(index));
        id = QAccessible::registerAccessibleInterface(row);
        return row;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && header() && child->object() == header()) return 0;
        const auto* row = dynamic_cast<const RowAccessible*>(child);
        return row && row->isValid() ? positionOf(row->index()) : -1;
    }

    // The row a reader speaks as the list takes the focus.
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        const int position = view()->hasFocus() && current.isValid() ? positionOf(current) : -1;
        return position >= 0 ? child(position) : nullptr;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        const int position = index.isValid() ? positionOf(index) : -1;
        return position >= 0 ? child(position) : nullptr;
    }

private:
    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }
    QWidget* header() const {
        const auto* tree = qobject_cast<const QTreeView*>(view());
        return tree ? tree->header() : nullptr;
    }
    int firstRow() const { return header() ? 1 : 0; }
    int positionOf(const QModelIndex& index) const {
        const auto row = RowsOf(view()).indexOf(index);
        return row < 0 ? -1 : static_cast<int>(row) + firstRow();
    }

    mutable std::vector<QAccessible::Id> ids_;
};

// The program's windows are frames, the main one, and dialogs, the others.
QAccessible::Role WindowRole(const QWidget* window) {
    const auto* fixed = qobject_cast<const FixedWindow*>(window);
    return fixed && fixed->isMainWindow() ? QAccessible::Window : QAccessible::Dialog;
}

QAccessibleInterface* ProgramAccessible(const QString& className, QObject* object) {
    // Asked once per class from the object's own up; only the own class is ours.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (auto* window = qobject_cast<FixedWindow*>(widget))
        return new ShownChildrenAccessible(window, WindowRole(window));
    if (!qobject_cast<FixedWindow*>(widget->window())) return nullptr;
    if (qobject_cast<QLabel*>(widget) || qobject_cast<ClickLabel*>(widget)) return new LabelAccessible(widget);
    if (auto* drives = qobject_cast<DriveList*>(widget)) return new DriveListAccessible(drives);
    if (auto* folders = qobject_cast<FolderList*>(widget)) return new RowListAccessible(folders, QAccessible::Tree);
    if (auto* files = qobject_cast<TestFileList*>(widget)) return new RowListAccessible(files, QAccessible::List);
    if (qobject_cast<QGroupBox*>(widget)) return new ShownChildrenAccessible(widget, QAccessible::Grouping);
    if (auto* option = qobject_cast<QRadioButton*>(widget); option && qobject_cast<QGroupBox*>(option->parentWidget()))
        return new AnswerAccessible(option);
    return nullptr;
}

}  // namespace

void RenewListAccessible(QWidget* list) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(list);
    if (known && !dynamic_cast<RowListAccessible*>(known)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
#else
    (void)list;
#endif
}

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ProgramAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace quorvel::ui
