// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/controls.h"

#include "windows/twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace quorvel::ui {

// Builds the fixed-size windows and link labels and gives controls their colours, tab order and
// accessible names. Sizes arrive in twips and pass through Px before they reach Qt. A window notes
// its own accepted close, so isClosed() can tell before the object is gone. In a ClickLabel, mouse
// and keyboard both end in activate(), which emits clicked(). SetTabOrder has to run once the
// controls and links are inside their window, since it looks the links up from there.
QPoint WidgetPointOf(const QMouseEvent& event) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return event.pos();
#else
    return event.position().toPoint();
#endif
}

FixedWindow::FixedWindow(const QString& title, int clientWidthTwips, int clientHeightTwips) {
    // Qt deletes the object after an accepted close, so a window must be created with new and a
    // plain pointer to it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(title);
    setFixedSize(Px(clientWidthTwips), Px(clientHeightTwips));
}

bool FixedWindow::event(QEvent* event) {
    // The base class runs the close handler first, and that may refuse the close; only then does
    // isAccepted() tell the outcome. Deletion is deferred, so members can still be written here.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Close && event->isAccepted()) closed_ = true;
    return handled;
}

void FixedWindow::keyPressEvent(QKeyEvent* event) {
    // A push button leaves Enter to its window unless it is a dialog's default.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    // Enter on the number pad carries KeypadModifier, so that bit is masked out: plain keypad
    // Enter clicks, while Ctrl+Enter goes on to the base class.
    if (button && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FixedWindow::setBackground(const QColor& colour) {
    // Only the window's own colour: text boxes and lists keep the system's look
    // unless they are given a colour of their own.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
}

void SetColours(QWidget* control, const QColor& background, const QColor& text) {
    QPalette palette = control->palette();
    if (background.isValid()) {
        // Labels fill themselves from Window and text boxes from Base, so setting both lets one
        // call serve either kind. The text roles below are paired likewise.
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        control->setAutoFillBackground(true);
    }
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Text, text);
    }
    control->setPalette(palette);
}

void PaintButton(QWidget* button, const QColor& colour) {
    QPalette palette = button->palette();
    // DesignStyle fills the button's face from this role.
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    // Tab reaches the link, but a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void ClickLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ClickLabel::setWordWrap(bool on) {
    wordWrap_ = on;
    update();
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    // The flags a plain-text QLabel draws its text with.
    int flags = QStyle::visualAlignment(layoutDirection(), alignment_) | Qt::TextExpandTabs;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    painter.drawItemText(contentsRect(), flags, palette(), isEnabled(), text_, foregroundRole());
    if (!hasFocus()) return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(1, 1, -1, -1);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Releasing outside the label cancels the click: on a label 100 pixels wide, x = 99 still
    // counts and x = 100 does not.
    if (event->button() == Qt::LeftButton && rect().contains(WidgetPointOf(*event))) activate();
}

QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without this, QLabel guesses the format and would render text that looks like HTML as
    // markup.
    label->setTextFormat(Qt::PlainText);
    // A label draws its text from its top, however few lines it has.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        // Linking neighbours builds the chain: for A, B, C the calls are (A, B), then (B, C).
        if (previous) QWidget::setTabOrder(previous, control);
        previous = control;
    }
    // Link labels follow the listed controls.
    if (previous) {
        for (ClickLabel* link : previous->window()->findChildren<ClickLabel*>()) {
            QWidget::setTabOrder(previous, link);
            previous = link;
        }
    }
    for (QWidget* control : controls) {
        // A control that cannot take the focus is passed over: with a disabled box listed before
        // an enabled button, the button gets it.
        if (control->focusPolicy() != Qt::NoFocus && control->isEnabled()) {
            control->setFocus();
            break;
        }
    }
}

void NameForScreenReaders(QWidget* control, const QString& name) { control->setAccessibleName(name); }

}  // namespace quorvel::ui
