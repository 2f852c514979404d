// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "links/web_links.h"
#include "program/module1.h"
#include "shared/failure.h"
#include "tests/windows/window_harness.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form5.h"
#include "windows/lifetime.h"
#include "windows/single_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using quorvel::testing::WindowHarness;
using quorvel::ui::SingleWindow;

// Drives the main window and the windows it opens with simulated clicks and keys, then checks what
// is left behind: the font size, the bytes of the settings file, the boxes shown, the quits
// counted and the ending status. Each test builds its own WindowHarness, and a settings file has
// to be written before Start(), because the size is read while the program starts. Modul1's
// FontSize is the state the windows share. Closed windows are deleted late, so tests call
// DeleteClosedWindows() before they check that a window is gone.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row.
    // Renaming one of the two without the other leaves QFETCH with no data.
    void readsTheSettingsFile_data();
    void readsTheSettingsFile();
    void aSettingsFileThatCannotBeReadEndsTheProgram();
    void exitSavesOnceAndEnds_data();
    void exitSavesOnceAndEnds();
    void closingTheMainWindowClosesEveryWindow();
    void buttonsOpenTheirWindowsOnce();
    void tabOrderAndFocus();
    void siteLabelOpensTheProgramPage();
    void settingsWindowLoadsTheSize();
    void settingsWindowAcceptsOrRefuses_data();
    void settingsWindowAcceptsOrRefuses();
    void settingsWindowIgnoresEnterAndEscape();
    void aFailureShowsItsMessageAndEndsWithoutSaving();
};

void MainWindowTest::readsTheSettingsFile_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("as written") << true << QByteArray(" 12\r\n") << 12;
    QTest::newRow("bare") << true << QByteArray("12") << 12;
    // The two halves are needed together: 12.5 giving 12 rules out rounding halves up, and 13.5
    // giving 14 rules out cutting the fraction off.
    QTest::newRow("half to even, down") << true << QByteArray("12.5") << 12;
    QTest::newRow("half to even, up") << true << QByteArray("13.5") << 14;
    // The settings window refuses 7 and anything that rounds above 26, but reading the file
    // applies no such range: 40, -3 and 7 come through as they are.
    QTest::newRow("out of the window's range") << true << QByteArray("40\r\n") << 40;
    QTest::newRow("negative") << true << QByteArray("-3\r\n") << -3;
    QTest::newRow("small") << true << QByteArray(" 7\r\n") << 7;
    // Text without a number counts as 0, not as the default. The default of 12 is for a missing
    // file, an empty one and a number that does not fit 16 bits, such as 99999.
    QTest::newRow("junk") << true << QByteArray("junk\r\n") << 0;
    QTest::newRow("missing") << false << QByteArray() << 12;
    QTest::newRow("empty") << true << QByteArray() << 12;
    QTest::newRow("beyond 16 bits") << true << QByteArray("99999\r\n") << 12;
}

void MainWindowTest::readsTheSettingsFile() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(int, fontSize);
    WindowHarness harness;
    if (exists) harness.WriteSettings(content.toStdString());
    Form1* window = harness.Start();
    QVERIFY(window);
    QCOMPARE(Модуль1::FontSize, fontSize);
    // Bad content is no failure: junk and an overflowing number also start the program without a
    // box.
    QVERIFY(harness.boxes.empty());
    QCOMPARE(harness.SettingsExist(), exists);  // reading never creates it
}

void MainWindowTest::aSettingsFileThatCannotBeReadEndsTheProgram() {
    WindowHarness harness;
    // A directory with the settings file's name exists but cannot be read as a file, which gives a
    // read failure without touching access rights. It must be there before Start().
    std::filesystem::create_directory(harness.dir().path() / "quorvel.ini");
    // A failed start hands back null, so there is no window to use afterwards.
    QVERIFY(!harness.Start());
    QCOMPARE(harness.boxes.size(), size_t{1});
    QVERIFY(harness.boxes[0].text.contains("quorvel.ini"));
    QVERIFY(quorvel::ui::ProgramEnding());
    QCOMPARE(quorvel::ui::EndingStatus(), 1);
}

void MainWindowTest::exitSavesOnceAndEnds_data() {
    QTest::addColumn<bool>("byCloseBox");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QByteArray>("bytes");
    // The saved form has a blank where a minus sign would go, and ends in CR LF: 12 becomes "
    // 12\r\n", -3 becomes "-3\r\n".
    QTest::newRow("Выход") << false << 12 << QByteArray(" 12\r\n");
    QTest::newRow("close box") << true << 12 << QByteArray(" 12\r\n");
    QTest::newRow("small") << false << 7 << QByteArray(" 7\r\n");
    QTest::newRow("negative") << true << -3 << QByteArray("-3\r\n");
}

void MainWindowTest::exitSavesOnceAndEnds() {
    QFETCH(bool, byCloseBox);
    QFETCH(int, fontSize);
    QFETCH(QByteArray, bytes);
    WindowHarness harness;
    // The file starts with 20, a size no row expects, so an exit that saved nothing would be
    // noticed.
    harness.WriteSettings(" 20\r\n");
    QPointer<Form1> window = harness.Start();
    // Set directly, because the settings window would refuse a size such as 7.
    Модуль1::FontSize = static_cast<std::int16_t>(fontSize);
    if (byCloseBox) {
        window->close();
    } else {
        QTest::mouseClick(window->Command2, Qt::LeftButton);
    }
    WindowHarness::DeleteClosedWindows();
    // Exactly one quit is expected by either way out, also when the exit button brings the closing
    // of the window with it.
    QCOMPARE(harness.quits, 1);
    QCOMPARE(QByteArray::fromStdString(harness.SettingsBytes()), bytes);
    QCOMPARE(quorvel::ui::EndingStatus(), 0);
    QVERIFY(!window);
}

void MainWindowTest::closingTheMainWindowClosesEveryWindow() {
    WindowHarness harness;
    QPointer<Form1> window = harness.Start();
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    // QPointer turns null when its window is destroyed, which is how the checks after the closing
    // can tell.
    QPointer<Form2> chooser = SingleWindow<Form2>::IfOpen();
    QPointer<Form5> settings = SingleWindow<Form5>::IfOpen();
    QVERIFY(chooser && chooser->isVisible());
    QVERIFY(settings && settings->isVisible());

    // Just the main window is closed here; the other two have to go with it.
    window->close();
    WindowHarness::DeleteClosedWindows();
    QVERIFY(!window);
    QVERIFY(!chooser);
    QVERIFY(!settings);
    QCOMPARE(harness.quits, 1);
    // No settings file was written, so the size is the default 12 and this file was created by the
    // closing.
    QCOMPARE(QByteArray::fromStdString(harness.SettingsBytes()), QByteArray(" 12\r\n"));
}

void MainWindowTest::buttonsOpenTheirWindowsOnce() {
    WindowHarness harness;
    Form1* window = harness.Start();
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    Form2* chooser = SingleWindow<Form2>::IfOpen();
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    // The first window is still alive, so an equal address means that the second click opened no
    // other one.
    QCOMPARE(SingleWindow<Form2>::IfOpen(), chooser);
    QCOMPARE(chooser->windowTitle(), QString("Выбор теста"));

    QTest::mouseClick(window->Command3, Qt::LeftButton);
    Form5* settings = SingleWindow<Form5>::IfOpen();
    QVERIFY(settings);
    settings->close();  // destroyed when closed: the next opening is a new window
    WindowHarness::DeleteClosedWindows();
    QVERIFY(!SingleWindow<Form5>::IfOpen());
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    // This checks for a window and not for a new address, since the new window may be allocated
    // where the old one was.
    QVERIFY(SingleWindow<Form5>::IfOpen());
    // Closing a window other than the main one must not end the program.
    QCOMPARE(harness.quits, 0);
}

void MainWindowTest::tabOrderAndFocus() {
    WindowHarness harness;
    Form1* window = harness.Start();
    // QWidget::focusWidget() gives the child that has the focus within its window, so the window
    // need not be the active one.
    QCOMPARE(window->focusWidget(), window->Command1);
    QCOMPARE(WindowHarness::TabCycle(window), (QWidgetList{window->Command1, window->Command2, window->Command3,
                                                           window->Label2}));  // the link comes last

    QTest::mouseClick(window->Command3, Qt::LeftButton);
    Form5* settings = SingleWindow<Form5>::IfOpen();
    QCOMPARE(settings->focusWidget(), settings->Text1);
    QCOMPARE(WindowHarness::TabCycle(settings), (QWidgetList{settings->Text1, settings->Command1}));
}

void MainWindowTest::siteLabelOpensTheProgramPage() {
    WindowHarness harness;
    Form1* window = harness.Start();
    QVERIFY(window->Label2->text().endsWith(QString::fromStdString(std::string(quorvel::SiteHost())) + "/quorvel.htm"));
    QTest::mouseClick(window->Label2, Qt::LeftButton);
    // Clicked before the comparison below, so that an address opened by this label would show up
    // there as a second entry.
    QTest::mouseClick(window->Label1, Qt::LeftButton);  // not a link
    QCOMPARE(harness.openedAddresses, QStringList{QString::fromStdString(quorvel::PageAddress("quorvel.htm"))});
    window->Label2->setFocus();
    QTest::keyClick(window->Label2, Qt::Key_Space);  // the keyboard follows the link too
    QTest::keyClick(window->Label2, Qt::Key_Return);
    // One address from the mouse click, one from Space and one from Return.
    QCOMPARE(harness.openedAddresses.size(), 3);
}

void MainWindowTest::settingsWindowLoadsTheSize() {
    WindowHarness harness;
    // Written without a leading blank, so the blank expected in the text box comes from formatting
    // the number, not from the file. The 40 also shows that loading does not force the size into
    // the accepted range.
    harness.WriteSettings("40\r\n");
    Form1* window = harness.Start();
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    QCOMPARE(SingleWindow<Form5>::IfOpen()->Text1->text(), QString(" 40"));
}

void MainWindowTest::settingsWindowAcceptsOrRefuses_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("fontSize");  // FontSize afterwards; the previous 20 for a refused entry
    QTest::addColumn<bool>("accepted");
    QTest::newRow("12") << "12" << 12 << true;
    QTest::newRow("blank 12") << " 12" << 12 << true;
    // The number at the start of the entry counts and the rest is dropped; "abc" has no number at
    // its start and is refused.
    QTest::newRow("12abc") << "12abc" << 12 << true;
    QTest::newRow("7") << "7" << 20 << false;
    QTest::newRow("27") << "27" << 20 << false;
    QTest::newRow("8") << "8" << 8 << true;
    QTest::newRow("26") << "26" << 26 << true;
    QTest::newRow("8.5") << "8.5" << 8 << true;
    QTest::newRow("26.5") << "26.5" << 26 << true;
    // The range is checked after rounding half to even: 7.5 becomes 8 and passes, 26.5 becomes 26
    // and passes, while 26.6 becomes 27 and is refused. Checking the raw entry would refuse the
    // first two.
    QTest::newRow("7.5") << "7.5" << 8 << true;
    QTest::newRow("26.6") << "26.6" << 20 << false;
    QTest::newRow("empty") << "" << 20 << false;
    QTest::newRow("abc") << "abc" << 20 << false;
    // A number too large for 16 bits is refused with the same box as other bad entries; it must
    // not end the program as a failure.
    QTest::newRow("99999") << "99999" << 20 << false;
    QTest::newRow("-99999") << "-99999" << 20 << false;
}

void MainWindowTest::settingsWindowAcceptsOrRefuses() {
    QFETCH(QString, entry);
    QFETCH(int, fontSize);
    QFETCH(bool, accepted);
    WindowHarness harness;
    // No accepted entry gives 20, so finding 20 afterwards means that the size was left alone.
    harness.WriteSettings(" 20\r\n");
    Form1* window = harness.Start();
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    QPointer<Form5> settings = SingleWindow<Form5>::IfOpen();
    settings->Text1->setText(entry);
    QTest::mouseClick(settings->Command1, Qt::LeftButton);
    WindowHarness::DeleteClosedWindows();

    QCOMPARE(Модуль1::FontSize, fontSize);
    // An accepted entry closes the window, a refused one leaves it open for another try.
    QCOMPARE(bool(settings), !accepted);
    if (accepted) {
        QVERIFY(harness.boxes.empty());
    } else {
        QCOMPARE(harness.boxes.size(), size_t{1});
        QCOMPARE(harness.boxes[0].title, QString("Ошибка"));
        QCOMPARE(harness.boxes[0].text, QString("Введен некорректный размер шрифта!"));
        settings->close();  // the close box keeps the size from before
        // Closing the main window saves the size, so the file would reveal a refused entry that
        // had slipped into FontSize.
        window->close();
        QCOMPARE(QByteArray::fromStdString(harness.SettingsBytes()), QByteArray(" 20\r\n"));
    }
}

void MainWindowTest::settingsWindowIgnoresEnterAndEscape() {
    WindowHarness harness;
    Form1* window = harness.Start();
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    QPointer<Form5> settings = SingleWindow<Form5>::IfOpen();
    // A valid entry: if Enter pressed the button, the size would become 15 instead of staying at
    // the default 12.
    settings->Text1->setText("15");
    QTest::keyClick(settings->Text1, Qt::Key_Return);
    QTest::keyClick(settings->Text1, Qt::Key_Escape);
    WindowHarness::DeleteClosedWindows();
    QVERIFY(settings && settings->isVisible());
    QCOMPARE(Модуль1::FontSize, 12);
}

void MainWindowTest::aFailureShowsItsMessageAndEndsWithoutSaving() {
    WindowHarness harness;
    harness.WriteSettings(" 20\r\n");
    QPointer<Form1> window = harness.Start();
    // Differs from the 20 in the file, so a save on the way out would change the bytes.
    Модуль1::FontSize = 9;
    bool ranAfter = false;
    quorvel::ui::Guarded([&] {
        throw quorvel::Failure("Файл теста «x.tst» повреждён.");
        ranAfter = true;
    });
    WindowHarness::DeleteClosedWindows();
    QVERIFY(!ranAfter);
    QCOMPARE(harness.boxes.size(), size_t{1});
    QCOMPARE(harness.boxes[0].text, QString("Файл теста «x.tst» повреждён."));
    QCOMPARE(quorvel::ui::EndingStatus(), 1);
    QVERIFY(!window);
    // The window is destroyed without taking the normal exit: no quit is counted and the file
    // keeps its old size.
    QCOMPARE(harness.quits, 0);
    QCOMPARE(QByteArray::fromStdString(harness.SettingsBytes()), QByteArray(" 20\r\n"));

    quorvel::ui::Guarded([&] { ranAfter = true; });  // nothing runs once the program ends
    QVERIFY(!ranAfter);
}

// Supplies main() with a QApplication and runs the private slots. The moc file has to be included
// below, because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
