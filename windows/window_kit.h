// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What every window of the program is built from: twips placed by the screen's
// logical DPI, the designed fonts and colours, plain-text labels that can be
// clicked, and the one guard through which every event handler runs.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>

class QPushButton;

namespace quorvel::ui {

// Called before the application object: on a high-DPI screen the windows are
// scaled by the screen's own factor, 1.25 or 1.5 too, as Qt 6 always does.
// Qt 5 would otherwise not scale at all, or round the factor to a whole one.
void PrepareScreenScaling();

// 1440 twips to the inch: 15 twips to a pixel at 96 DPI.
int Px(int twips);
QRect TwipsRect(int left, int top, int width, int height);

// A font as the windows name it; Times New Roman, Arial and MS Sans Serif are
// found as their metric-compatible stand-ins where they are not installed.
QFont DesignFont(const QString& family, double points, bool bold = false, bool italic = false,
                 bool underline = false);
void InstallFontSubstitutes();

// A top-level window with a fixed border, a close box and no minimize or
// maximize box; it is destroyed when it is closed.
class FixedWindow : public QWidget {
public:
    FixedWindow(const QString& title, int clientWidthTwips, int clientHeightTwips);
    void SetBackground(const QColor& colour);
    // Closed and waiting to be destroyed: no longer the window's instance.
    bool IsClosed() const { return closed_; }

protected:
    bool event(QEvent* event) override;

private:
    bool closed_ = false;
};

// Places a control by twips inside its parent.
void Place(QWidget* control, int left, int top, int width, int height);

// Background and text colours of a control; an invalid colour keeps the system's.
void SetColours(QWidget* control, const QColor& background, const QColor& text = QColor());
// A push button, or a drop-down list drawn as one, painted in its background colour.
void PaintButton(QWidget* button, const QColor& colour);

// A label that shows its text as plain text and acts as a link: a click, or
// Enter or Space once it has the keyboard focus, runs onClick. It comes last in
// its window's tab order, after the controls the window lists.
class ClickLabel : public QLabel {
public:
    explicit ClickLabel(const QString& text, QWidget* parent);
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A plain-text label, for texts that come from files made elsewhere too.
QLabel* PlainLabel(const QString& text, QWidget* parent);

// The tab order of the window's controls; the first one takes the focus.
void SetTabOrder(std::initializer_list<QWidget*> controls);

// Gives a control its visible text as accessible name.
void NameForScreenReaders(QWidget* control, const QString& name);

// The single instance of a window: created on first use, gone once closed.
template <typename Window>
class SingleWindow {
public:
    static Window& Get() {
        if (!IfOpen()) window() = new Window;
        return *window();
    }
    static Window* IfOpen() {
        Window* open = window().data();
        return open && !open->IsClosed() ? open : nullptr;
    }

private:
    static QPointer<Window>& window() {
        static QPointer<Window> instance;
        return instance;
    }
};

// Shows a window and brings it in front of the others.
void BringToFront(QWidget& window);

// Shows the single instance of a window, creating it when it is not open.
template <typename Window>
Window& ShowWindow() {
    Window& window = SingleWindow<Window>::Get();
    BringToFront(window);
    return window;
}

// Runs an event handler. A failure is shown in an error box and ends the
// program, without saving the settings.
void Guarded(const std::function<void()>& handler);

// Shows a modal error box: error icon, one OK button.
void ShowErrorBox(const QString& title, const QString& text);
// Replaces how error boxes are shown (tests record them); returns the previous way.
using ErrorBoxHandler = std::function<void(const QString& title, const QString& text)>;
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);

// Ends the program at once: every window closes without running its own
// handlers, and the event loop ends with `status`.
void EndProgram(int status);
// Whether EndProgram has run, and with what status; main() asks before the loop starts.
bool ProgramEnding();
int EndingStatus();
// Forgets an ending, for tests that end the program more than once.
void ResetProgramEnding();

QString FromUtf8(const std::string& text);
// A text from a test file as the windows show it: CR LF and lone CR become line breaks.
QString FileText(const std::string& text);
std::string ToUtf8(const QString& text);

}  // namespace quorvel::ui

namespace quorvel::ui {
// Runs `handler` through Guarded whenever the button is clicked.
void OnClick(QPushButton* button, std::function<void()> handler);
}  // namespace quorvel::ui
