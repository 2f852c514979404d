// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What the windows are built from besides Qt's own controls: the fixed window,
// the label kinds, the designed colours, the tab order and accessible names.

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <initializer_list>

class QKeyEvent;
class QMouseEvent;

namespace quorvel::ui {

// A top-level window with a fixed border, a close box and no minimize or
// maximize box; it is destroyed when it is closed.
class FixedWindow : public QWidget {
    Q_OBJECT

public:
    FixedWindow(const QString& title, int clientWidthTwips, int clientHeightTwips);
    void setBackground(const QColor& colour);
    // Closed and waiting to be destroyed: no longer the window's instance.
    bool isClosed() const { return closed_; }
    // The program's main window, whose closing ends the program; the others are dialogs.
    virtual bool isMainWindow() const { return false; }

protected:
    bool event(QEvent* event) override;
    // Enter presses the push button that has the focus, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool closed_ = false;
};

// Background and text colours of a control; an invalid colour keeps the system's.
void SetColours(QWidget* control, const QColor& background, const QColor& text = QColor());
// A push button, or a drop-down list drawn as one, painted in its background colour.
void PaintButton(QWidget* button, const QColor& colour);

// A label that shows its text as plain text and acts as a link: a click, or
// Enter or Space once it has the keyboard focus, emits clicked(). It comes last
// in its window's tab order, after the controls the window lists.
class ClickLabel : public QWidget {
    Q_OBJECT

public:
    explicit ClickLabel(const QString& text, QWidget* parent);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool on);

    // Follows the link, as a click does.
    void activate() { emit clicked(); }
    // Whether a click opens a page now; a screen reader calls it a link only then.
    bool opensPage() const { return opensPage_; }
    void setOpensPage(bool on) { opensPage_ = on; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Drawn as a label without a text document draws it: a QLabel that takes
    // the focus lays its text out as a whole rich-text document instead, which
    // costs the start-up more than the rest of the window.
    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap_ = false;
    bool opensPage_ = true;
};

// A plain-text label, for texts that come from files made elsewhere too.
QLabel* PlainLabel(const QString& text, QWidget* parent);

// Where a mouse event happened, in the widget's own coordinates. Qt 6 gives
// the position as a QPointF and no longer wants pos().
QPoint WidgetPointOf(const QMouseEvent& event);

// The tab order of the window's controls; the first one takes the focus.
void SetTabOrder(std::initializer_list<QWidget*> controls);

// Gives a control its accessible name. The description stays for what the
// name does not say.
void NameForScreenReaders(QWidget* control, const QString& name);

}  // namespace quorvel::ui
