// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The screen scaling that main() sets up before the application object, so
// this suite has a main() of its own instead of QTEST_MAIN.

#include "tests/windows/window_harness.h"
#include "windows/form1.h"
#include "windows/twips.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using quorvel::testing::WindowHarness;

class ScreenScalingTest : public QObject {
    Q_OBJECT

private slots:
    void theScaleFactorIsTheScreensOwnUnrounded();
    void windowsAreLaidOutAtTheLogicalDpi();
};

// The offscreen screen has more than 96 DPI under Qt 5 and exactly 96 under
// Qt 6. What lies above 96 belongs in the scale factor, so both lay the
// windows out alike.
void ScreenScalingTest::theScaleFactorIsTheScreensOwnUnrounded() {
    QCOMPARE(QGuiApplication::highDpiScaleFactorRoundingPolicy(), Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(screen->logicalDotsPerInch(), 96.0);
    QVERIFY2(screen->devicePixelRatio() >= 1.0, qPrintable(QString::number(screen->devicePixelRatio())));
}

void ScreenScalingTest::windowsAreLaidOutAtTheLogicalDpi() {
    QCOMPARE(quorvel::ui::Px(1440), 96);
    WindowHarness harness;
    Form1* window = harness.Start();
    QVERIFY(window);
    QCOMPARE(window->size(), QSize(335, 150));  // 5025 by 2250 twips
    QCOMPARE(window->Command1->geometry(), QRect(216, 48, 105, 25));
}

int main(int argc, char** argv) {
    quorvel::ui::PrepareScreenScaling();
    QApplication app(argc, argv);
    ScreenScalingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_scaling_test.moc"
