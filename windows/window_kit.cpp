// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/window_kit.h"

#include "shared/failure.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <cmath>

namespace quorvel::ui {

namespace {

// Holds the shared parts of the windows: layout in twips, fonts, colours, link labels, tab order,
// error boxes and the end of the program. Button clicks and link labels reach their handlers
// through Guarded, which turns an exception into an error box and then calls EndProgram. That sets
// these two variables, after which Guarded runs no further handler until ResetProgramEnding clears
// them.
bool ending = false;
int endingStatus = 0;

// Hands out a reference to the one stored handler, so that SetErrorBoxHandler can swap it in
// place. The default is a modal box.
ErrorBoxHandler& BoxHandler() {
    static ErrorBoxHandler handler = [](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
        // Keeps Qt from reading markup in a message that happens to look like HTML.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    return handler;
}

// Where a mouse event happened, in the widget's own coordinates. Qt 6 gives
// the position as a QPointF and no longer wants pos().
QPoint WidgetPointOf(const QMouseEvent& event) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return event.pos();
#else
    return event.position().toPoint();
#endif
}

}  // namespace

void PrepareScreenScaling() {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

int Px(int twips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 DPI is assumed, so 120 twips give 8 pixels.
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// Qt tries the substitutes in the order listed when the named family is not installed.
void InstallFontSubstitutes() {
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo", "DejaVu Sans"});
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
}

QFont DesignFont(const QString& family, double points, bool bold, bool italic, bool underline) {
    QFont font(family);
    // The floating-point setter keeps sizes such as 14.25, which setPointSize could not take.
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

FixedWindow::FixedWindow(const QString& title, int clientWidthTwips, int clientHeightTwips) {
    // Closing deletes the object, so a window must be created with new, as SingleWindow does, and
    // never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint drops the default title bar buttons, leaving just the hints named here.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(title);
    setFixedSize(Px(clientWidthTwips), Px(clientHeightTwips));
}

bool FixedWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Checked after the base class has handled the event, since a close can still be refused
    // there. Deletion comes later, and in between closed_ makes SingleWindow::IfOpen return null,
    // so Get creates a new window instead of reusing this one.
    if (event->type() == QEvent::Close && event->isAccepted()) closed_ = true;
    return handled;
}

void FixedWindow::SetBackground(const QColor& colour) { SetColours(this, colour); }

void BringToFront(QWidget& window) {
    const bool wasVisible = window.isVisible();
    window.show();
    if (wasVisible && QGuiApplication::platformName() != QLatin1String("offscreen")) window.raise();
    window.activateWindow();
}

void Place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(TwipsRect(left, top, width, height));
}

void SetColours(QWidget* control, const QColor& background, const QColor& text) {
    QPalette palette = control->palette();
    // Window is the role labels and plain widgets paint with, Base the one text fields use;
    // setting both lets one call serve either kind.
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        // A child widget does not paint its Window colour unless it fills its own background.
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
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    // The label can be reached by Tab, but a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // With no onClick set, these keys go to QLabel like the others.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && onClick) {
        Guarded(onClick);
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // The focus frame is drawn over the finished label, one pixel inside its edge, so keyboard
    // users can see where they are.
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(1, 1, -1, -1);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label and released outside it does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(WidgetPointOf(*event)) && onClick) {
        Guarded(onClick);
    }
}

QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Chains the controls pairwise: for {Text1, Command1} and one link, the order becomes Text1,
// Command1, link. An empty list changes nothing. The controls must already share a window, as Qt
// requires for setTabOrder.
void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous) QWidget::setTabOrder(previous, control);
        previous = control;
    }
    // Link labels follow the listed controls.
    if (previous) {
        for (QLabel* label : previous->window()->findChildren<QLabel*>()) {
            // ClickLabel has no Q_OBJECT, so findChildren cannot search for it by type; the labels
            // are filtered by a C++ cast instead.
            if (auto* link = dynamic_cast<ClickLabel*>(label)) {
                QWidget::setTabOrder(previous, link);
                previous = link;
            }
        }
    }
    // The focus goes to the first listed control that is enabled and accepts it, which need not be
    // the first in the list.
    for (QWidget* control : controls) {
        if (control->focusPolicy() != Qt::NoFocus && control->isEnabled()) {
            control->setFocus();
            break;
        }
    }
}

void NameForScreenReaders(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    control->setAccessibleDescription(name);
}

// A Failure is shown with its own text, while other exceptions are marked as internal errors. No
// exception leaves this function from the handler, as Qt does not support exceptions passing
// through its event loop.
void Guarded(const std::function<void()>& handler) {
    if (ending) return;
    QString message;
    try {
        handler();
        return;
    } catch (const Failure& failure) {
        message = QString::fromUtf8(failure.what());
    } catch (const std::exception& error) {
        message = QStringLiteral("Внутренняя ошибка программы: ") + QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("Внутренняя ошибка программы.");
    }
    // The box comes before EndProgram, so the windows stay up until the user has answered it.
    ShowErrorBox(QStringLiteral("Ошибка"), message);
    EndProgram(EXIT_FAILURE);
}

void ShowErrorBox(const QString& title, const QString& text) { BoxHandler()(title, text); }

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler) {
    return std::exchange(BoxHandler(), std::move(handler));
}

void EndProgram(int status) {
    // The first ending decides the status; later calls change nothing.
    if (ending) return;
    ending = true;
    endingStatus = status;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Hiding sends no close event, so closed_ stays false here.
        window->hide();
        // Deletion waits for the event loop, because the handler that ended the program may still
        // be running inside one of these windows.
        window->deleteLater();
    }
    QCoreApplication::exit(status);
}

bool ProgramEnding() { return ending; }
int EndingStatus() { return endingStatus; }

void ResetProgramEnding() {
    ending = false;
    endingStatus = 0;
}

QString FromUtf8(const std::string& text) {
    // Passing the length keeps any text after an embedded zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FileText(const std::string& text) {
    QString shown = FromUtf8(text);
    // CR LF first, then lone CR: "a\r\nb" becomes two lines, not three.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace quorvel::ui

namespace quorvel::ui {
void OnClick(QPushButton* button, std::function<void()> handler) {
    // The button is also the context object, so the connection and the stored handler go when it
    // is destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [handler = std::move(handler)] { Guarded(handler); });
}
}  // namespace quorvel::ui
