// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The floor of the main window's start: a plain Qt program with the same five
// controls in the same places, fonts and colours, asking for the installed
// faces by their own names, and ending once it is painted. Nothing of the
// program's own runs here: no settings file, no font look-up, no link label.
#include "bench/windows/first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>

#include <cmath>

namespace {

int Px(int twips) {
    return static_cast<int>(std::lround(twips * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 1440.0));
}

QFont Font(const char* family, double points, bool boldItalic) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(boldItalic);
    font.setItalic(boldItalic);
    return font;
}

void Colour(QWidget* control, QPalette::ColorRole role, QColor colour) {
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
    if (role == QPalette::Window) control->setAutoFillBackground(true);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(Font("Liberation Sans", 8.25, false));

    QWidget window;
    window.setWindowTitle("Quorvel for Windows v 1.4");
    window.setFixedSize(Px(5025), Px(2250));
    Colour(&window, QPalette::Window, QColor(0x00, 0xC0, 0x00));

    QLabel title(" Quorvel for Windows", &window);
    title.setGeometry(Px(720), Px(120), Px(3615), Px(375));
    title.setFont(Font("Liberation Sans", 15.75, true));
    Colour(&title, QPalette::Window, QColor(0xFF, 0xFF, 0x00));
    Colour(&title, QPalette::WindowText, QColor(0x00, 0x00, 0xFF));

    QLabel site("Новые тесты для программы Вы всегда сможете найти на странице программы в интернете: "
                "www.quorvel.example/quorvel.htm",
                &window);
    site.setGeometry(Px(120), Px(720), Px(2895), Px(1335));
    site.setFont(Font("Liberation Sans", 9, true));
    site.setWordWrap(true);
    site.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Colour(&site, QPalette::Window, QColor(0xFF, 0xFF, 0xC0));

    const struct {
        const char* text;
        int top;
        QColor colour;
    } buttons[] = {{"Выбор теста", 720, QColor(0xC0, 0xFF, 0xC0)},
                   {"Настройки", 1200, QColor(0xFF, 0x80, 0xFF)},
                   {"Выход", 1680, QColor(0xFF, 0xC0, 0xC0)}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.text, &window);
        button->setGeometry(Px(3240), Px(b.top), Px(1575), Px(375));
        button->setFont(Font("Liberation Serif", 11.25, true));
        Colour(button, QPalette::Button, b.colour);
    }

    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    const int status = QApplication::exec();
    PrintStartUp(quit);
    PrintPeakMemoryAtPaint(quit);
    return status;
}
