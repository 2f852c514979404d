// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Details of the windows' look that the screen shows the same on every
// platform: labels drawn from their top, text boxes in the system's colours,
// a caption that is the test's title even when that is empty, buttons with a
// flat face in their colour inside a classic raised edge, and the frame's
// caption in its top line.
#include "engine/run.h"
#include "program/module1.h"
#include "tests/windows/window_harness.h"
#include "windows/design_style.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/form5.h"
#include "windows/lifetime.h"
#include "windows/run_windows.h"
#include "windows/single_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QtTest>

#include <memory>

using quorvel::testing::Band;
using quorvel::testing::Header;
using quorvel::testing::Question;
using quorvel::testing::WindowHarness;
using quorvel::ui::SingleWindow;

class DesignedLookTest : public QObject {
    Q_OBJECT

private slots:
    void labelsAreDrawnFromTheirTop_data();
    void labelsAreDrawnFromTheirTop();
    void theSettingsTextBoxHasTheSystemsColours();
    void aTestWithoutATitleHasACaptionThatShowsNothing();
    void buttonsHaveAFlatFaceInTheirColour_data();
    void buttonsHaveAFlatFaceInTheirColour();
    void aButtonHasTheClassicEdge_data();
    void aButtonHasTheClassicEdge();
    void theFramesCaptionInterruptsItsTopLine();
};

namespace {

// A new window of the kind `name` names ("Form3.Label2"), and how that label
// of it aligns its text.
Qt::Alignment NewWindowsLabelAlignment(const QString& name, std::unique_ptr<QWidget>& window) {
    const QString form = name.section('.', 0, 0);
    const QString label = name.section('.', 1, 1);
    if (form == "Form1") {
        auto* made = new Form1;
        window.reset(made);
        return made->Label1->alignment();
    }
    if (form == "Form3") {
        auto* made = new Form3;
        window.reset(made);
        return label == "Label1" ? made->Label1->alignment() : made->Label2->alignment();
    }
    if (form == "Form4") {
        auto* made = new Form4;
        window.reset(made);
        return made->Label1->alignment();
    }
    auto* made = new Form5;
    window.reset(made);
    return made->Label1->alignment();
}

// A new window of the kind `form` names, one of those with buttons.
std::unique_ptr<QWidget> NewWindow(const QString& form) {
    if (form == "Form1") return std::make_unique<Form1>();
    if (form == "Form2") return std::make_unique<Form2>();
    if (form == "Form3") return std::make_unique<Form3>();
    return std::make_unique<Form5>();
}

// The control of the window that screen readers know by `name`.
QWidget* ControlNamed(QWidget* window, const QString& name) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->accessibleName() == name) return control;
    }
    return nullptr;
}

// The colour a grabbed picture of a widget shows at a point of the widget.
QColor ColourAt(const QImage& picture, int x, int y) {
    const qreal ratio = picture.devicePixelRatio();
    return picture.pixelColor(qFloor(x * ratio), qFloor(y * ratio));
}

QString Described(const QColor& colour) { return colour.name(QColor::HexArgb); }

bool Same(const QColor& one, const QColor& other) { return one.rgba() == other.rgba(); }

// Whether the pixel is a stroke of the black text, or of a drop-down's arrow,
// over the face: clearly darker than the face, and no lighter in any channel.
bool IsInk(const QColor& seen, const QColor& face) {
    return seen.red() <= face.red() && seen.green() <= face.green() && seen.blue() <= face.blue() &&
           qGray(seen.rgb()) * 4 < qGray(face.rgb()) * 3;
}

// Whether a stroke of the text lies within two pixels of the point: the
// letters and the smoothing round them.
bool NearText(const QImage& picture, const QRect& within, QPoint point, const QColor& face) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint near = point + QPoint(dx, dy);
            if (within.contains(near) && IsInk(ColourAt(picture, near.x(), near.y()), face)) return true;
        }
    }
    return false;
}

}  // namespace

void DesignedLookTest::labelsAreDrawnFromTheirTop_data() {
    QTest::addColumn<QString>("label");
    for (const char* label : {"Form1.Label1", "Form3.Label1", "Form3.Label2", "Form4.Label1", "Form5.Label1"}) {
        QTest::newRow(label) << QString(label);
    }
}

void DesignedLookTest::labelsAreDrawnFromTheirTop() {
    QFETCH(QString, label);
    WindowHarness harness;
    harness.Start();
    std::unique_ptr<QWidget> window;
    QCOMPARE(NewWindowsLabelAlignment(label, window) & Qt::AlignVertical_Mask, Qt::AlignTop);
}

void DesignedLookTest::theSettingsTextBoxHasTheSystemsColours() {
    WindowHarness harness;
    harness.Start();
    Form5 settings;
    // The window is green; its text box keeps the system's white box.
    QCOMPARE(settings.Text1->palette().color(QPalette::Base),
             QApplication::palette(settings.Text1).color(QPalette::Base));
    QCOMPARE(settings.palette().color(QPalette::Window), QColor(0x00, 0xC0, 0x00));
}

void DesignedLookTest::aTestWithoutATitleHasACaptionThatShowsNothing() {
    WindowHarness harness;
    harness.Start();
    Модуль1::TestState.TestPath =
        harness.dir().WriteTest("t.tst",
                                {Header("", 1), Question("Вопрос", {"Да", "Нет"}, {1, 0}), Band(0, 5, "Итог")});
    quorvel::ui::Guarded([] { quorvel::ui::RunWindows::instance().start(); });
    const QString caption = SingleWindow<Form3>::IfOpen()->windowTitle();
    // An empty caption would make the window system show the program's name.
    QVERIFY(!caption.isEmpty());
    QVERIFY(caption.trimmed().isEmpty());
}

void DesignedLookTest::buttonsHaveAFlatFaceInTheirColour_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("colour");  // invalid: the system's button colour
    struct Button {
        const char* form;
        const char* name;
        QColor colour;
    };
    for (const Button& button : {
             Button{"Form1", "Выбор теста", QColor(0xC0, 0xFF, 0xC0)},
             Button{"Form1", "Настройки", QColor(0xFF, 0x80, 0xFF)},
             Button{"Form1", "Выход", QColor(0xFF, 0xC0, 0xC0)},
             Button{"Form2", "Начать тест", QColor(0xFF, 0xFF, 0x00)},
             Button{"Form2", "Отмена", QColor(0xFF, 0x80, 0x00)},
             Button{"Form2", "Диск", QColor(0xFF, 0xFF, 0xC0)},  // the drive drop-down
             Button{"Form3", "Далее >>", QColor()},
             Button{"Form5", "ОК", QColor(0xFF, 0xFF, 0x00)},
         }) {
        QTest::newRow(qPrintable(QString("%1 %2").arg(button.form, button.name)))
            << QString(button.form) << QString(button.name) << button.colour;
    }
}

void DesignedLookTest::buttonsHaveAFlatFaceInTheirColour() {
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(QColor, colour);
    WindowHarness harness;
    harness.Start();
    if (!colour.isValid()) colour = QApplication::palette().color(QPalette::Button);
    const std::unique_ptr<QWidget> window = NewWindow(form);
    QWidget* button = ControlNamed(window.get(), control);
    QVERIFY(button);
    QVERIFY(!button->hasFocus());  // no focus frame or mark: the face reaches the edge
    const QImage picture = button->grab().toImage();
    const QRect face = button->rect().adjusted(2, 2, -2, -2);
    int sampled = 0;
    for (int y = face.top(); y <= face.bottom(); ++y) {
        for (int x = face.left(); x <= face.right(); ++x) {
            const QPoint point(x, y);
            if (NearText(picture, face, point, colour)) continue;
            const QColor seen = ColourAt(picture, x, y);
            if (!Same(seen, colour)) {
                QFAIL(qPrintable(QString("(%1, %2) of %3 is %4, not %5")
                                     .arg(x)
                                     .arg(y)
                                     .arg(button->size().width())
                                     .arg(Described(seen), Described(colour))));
            }
            ++sampled;
        }
    }
    // Most of the face is out of the text's way.
    QVERIFY2(sampled > face.width() * face.height() / 3,
             qPrintable(QString("%1 pixels of the face seen").arg(sampled)));
}

void DesignedLookTest::aButtonHasTheClassicEdge_data() {
    // The colours from the outside in, at the middle of the left and right
    // sides and of the top and bottom, as palette roles of the button.
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<QList<int>>("right");
    QTest::addColumn<QList<int>>("top");
    QTest::addColumn<QList<int>>("bottom");
    const int light = QPalette::Light;
    const int face = QPalette::Button;
    const int dark = QPalette::Dark;
    const int shadow = QPalette::Shadow;
    QTest::newRow("raised") << false << false << QList<int>{light, face} << QList<int>{shadow, dark}
                            << QList<int>{light, face} << QList<int>{shadow, dark};
    QTest::newRow("focused: framed") << false << true << QList<int>{shadow, light, face}
                                     << QList<int>{shadow, shadow, dark, face} << QList<int>{shadow, light, face}
                                     << QList<int>{shadow, shadow, dark, face};
    QTest::newRow("pressed: sunken") << true << false << QList<int>{shadow, dark, face}
                                     << QList<int>{shadow, dark, face} << QList<int>{shadow, dark, face}
                                     << QList<int>{shadow, dark, face};
}

void DesignedLookTest::aButtonHasTheClassicEdge() {
    QFETCH(bool, pressed);
    QFETCH(bool, focused);
    QFETCH(QList<int>, left);
    QFETCH(QList<int>, right);
    QFETCH(QList<int>, top);
    QFETCH(QList<int>, bottom);
    WindowHarness harness;
    Form1* window = harness.Start();
    QPushButton* button = window->Command2;  // «Выход», short enough to leave the focus mark's sides clear
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
    if (focused) button->setFocus();
    QCOMPARE(button->hasFocus(), focused);
    button->setDown(pressed);
    const QImage picture = button->grab().toImage();
    const QPalette& palette = button->palette();
    const int width = button->width();
    const int height = button->height();
    const auto expect = [&](const QList<int>& roles, QPoint from, QPoint step, const char* side) {
        for (int i = 0; i < roles.size(); ++i) {
            const QPoint at = from + step * i;
            const QColor wanted = palette.color(QPalette::ColorRole(roles[i]));
            const QColor seen = ColourAt(picture, at.x(), at.y());
            QVERIFY2(
                Same(seen, wanted),
                qPrintable(
                    QString("%1, pixel %2 in: %3, not %4").arg(side).arg(i).arg(Described(seen), Described(wanted))));
        }
    };
    expect(left, {0, height / 2}, {1, 0}, "left");
    expect(right, {width - 1, height / 2}, {-1, 0}, "right");
    expect(top, {width / 2, 0}, {0, 1}, "top");
    expect(bottom, {width / 2, height - 1}, {0, -1}, "bottom");
    if (QTest::currentTestFailed()) return;

    // The focus mark: every other pixel of the line round the face, in the
    // text's colour, here on its left and right sides; nothing there without
    // the focus.
    const int inset = quorvel::ui::kFocusMarkInset;
    const QColor text = palette.color(QPalette::ButtonText);
    for (const int x : {inset, width - 1 - inset}) {
        int dots = 0;
        for (int y = inset; y < height - inset; ++y) {
            const QColor seen = ColourAt(picture, x, y);
            if (Same(seen, text)) {
                ++dots;
                QVERIFY2(!Same(ColourAt(picture, x, y + 1), text),
                         qPrintable(QString("(%1, %2) and below").arg(x).arg(y)));
            } else {
                QCOMPARE(Described(seen), Described(palette.color(QPalette::Button)));
            }
        }
        QCOMPARE(dots >= (height - 2 * inset) / 2, focused);
        if (!focused) QCOMPARE(dots, 0);
    }
}

void DesignedLookTest::theFramesCaptionInterruptsItsTopLine() {
    WindowHarness harness;
    harness.Start();
    Form3 question;
    QGroupBox* frame = question.Frame1;
    const QImage picture = frame->grab().toImage();
    const QColor line = frame->palette().color(QPalette::Dark);

    // The top line, found left of the caption.
    int lineRow = -1;
    for (int y = 0; y < frame->height() && lineRow < 0; ++y) {
        if (Same(ColourAt(picture, 3, y), line)) lineRow = y;
    }
    QVERIFY2(lineRow >= 0, "no top line");

    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect caption = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    // The caption straddles the line, near the frame's left edge, above the options.
    QVERIFY2(caption.top() < lineRow && lineRow < caption.bottom(),
             qPrintable(QString("the line at %1, the caption from %2 to %3")
                            .arg(lineRow)
                            .arg(caption.top())
                            .arg(caption.bottom())));
    QVERIFY(caption.left() > 3 && caption.left() < frame->width() / 4);
    QVERIFY(question.Option1->geometry().top() > caption.bottom());

    // The line runs up to the caption, stops under it and goes on after it.
    for (int x = 3; x < frame->width() - 3; ++x) {
        const bool underCaption = x >= caption.left() && x <= caption.right();
        QVERIFY2(Same(ColourAt(picture, x, lineRow), line) != underCaption,
                 qPrintable(QString("column %1 of the top line").arg(x)));
    }
    // And the caption's letters reach above and below it.
    int highest = frame->height();
    int lowest = -1;
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        for (int x = caption.left(); x <= caption.right(); ++x) {
            if (qGray(ColourAt(picture, x, y).rgb()) < 128) {
                highest = qMin(highest, y);
                lowest = qMax(lowest, y);
            }
        }
    }
    QVERIFY2(highest < lineRow && lowest > lineRow,
             qPrintable(QString("letters from %1 to %2, the line at %3").arg(highest).arg(lowest).arg(lineRow)));
}

QTEST_MAIN(DesignedLookTest)
#include "designed_look_test.moc"
