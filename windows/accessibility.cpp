// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/accessibility.h"

#include "windows/chooser_lists.h"
#include "windows/controls.h"
#include "windows/form1.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>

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

// A label whose text can be read word by word and spelled; it holds plain
// text. A link label is a link, and Press opens its page as a click does.
// Qt 5 may ask for the interface while the label is still being built, before
// it is a link label: whether it is one is asked each time.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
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

    QString text(int startOffset, int endOffset) const override {
        const QString all = shown();
        startOffset = qBound(0, startOffset, static_cast<int>(all.size()));
        endOffset = endOffset < 0 ? static_cast<int>(all.size()) : qBound(startOffset, endOffset, static_cast<int>(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }

    // Nothing in a label can be selected, and it has no cursor.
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
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    QString shown() const {
        if (const ClickLabel* target = link()) return target->text();
        return static_cast<const QLabel*>(widget())->text();
    }
    ClickLabel* link() const { return qobject_cast<ClickLabel*>(widget()); }
};

// The drive list, named for what it chooses; its value is the drive.
class DriveListAccessible : public QAccessibleWidget {
public:
    explicit DriveListAccessible(DriveList* drives) : QAccessibleWidget(drives, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return drives()->currentText();
        return QAccessibleWidget::text(kind);
    }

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

private:
    DriveList* drives() const { return static_cast<DriveList*>(widget()); }
};

// The program's windows are frames, the main one, and dialogs, the others.
QAccessible::Role WindowRole(const QWidget* window) {
    return qobject_cast<const Form1*>(window) ? QAccessible::Window : QAccessible::Dialog;
}

QAccessibleInterface* ProgramAccessible(const QString& className, QObject* object) {
    // Asked once per class from the object's own up; only the own class is ours.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (auto* window = qobject_cast<FixedWindow*>(widget)) return new ShownChildrenAccessible(window, WindowRole(window));
    if (!qobject_cast<FixedWindow*>(widget->window())) return nullptr;
    if (qobject_cast<QLabel*>(widget) || qobject_cast<ClickLabel*>(widget)) return new LabelAccessible(widget);
    if (auto* drives = qobject_cast<DriveList*>(widget)) return new DriveListAccessible(drives);
    if (qobject_cast<QGroupBox*>(widget)) return new ShownChildrenAccessible(widget, QAccessible::Grouping);
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ProgramAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace quorvel::ui
