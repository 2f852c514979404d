// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "links/web_links.h"
#include "program/module1.h"
#include "tests/windows/window_harness.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/lifetime.h"
#include "windows/run_windows.h"
#include "windows/single_window.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <QtTest>

using quorvel::TestRecord;
using quorvel::testing::Band;
using quorvel::testing::Header;
using quorvel::testing::Question;
using quorvel::testing::WindowHarness;
using quorvel::ui::SingleWindow;

namespace {

// A test of `count` questions, question k worth k points on answer 1.
std::vector<TestRecord> NumberedTest(int count) {
    // The header leads the records and states how many questions follow. `count` has to fit 16
    // bits because of the cast. There are no bands, so no score of such a test finds a result
    // text.
    std::vector<TestRecord> records = {Header("Длинный тест", static_cast<std::int16_t>(count))};
    for (int k = 1; k <= count; ++k) {
        // Just the first answer is given points: in question 3, "да" is worth 3 and "нет" has none
        // listed.
        records.push_back(Question("Вопрос " + std::to_string(k), {"да", "нет"}, {static_cast<std::int16_t>(k)}, 2));
    }
    return records;
}

// Starts the test in `path` as the chooser's start button does.
void StartOn(const std::string& path) {
    // start() takes no argument and finds the file through this shared state, so the path must be
    // set first. Guarded sends a failure in start() to the error box instead of letting it leave
    // the test function.
    Модуль1::TestState.TestPath = path;
    quorvel::ui::Guarded([] { quorvel::ui::RunWindows::instance().start(); });
}

// Looked up on every call, because a window is destroyed after its test ends. It has to be open:
// call this between StartOn() and the Next that finishes the last question.
Form3& QuestionWindow() { return *SingleWindow<Form3>::IfOpen(); }

// A real click, so the button's connection to its handler is exercised too. On the last question
// it ends the test, and QuestionWindow() may not be used again until the next StartOn().
void PressNext() { QTest::mouseClick(QuestionWindow().Command1, Qt::LeftButton); }

// `position` counts from 1 and must lie within 1 to 4, as it indexes the array without a check: 4
// clicks Option4.
void Choose(int position) {
    QRadioButton* options[] = {QuestionWindow().Option1, QuestionWindow().Option2, QuestionWindow().Option3,
                               QuestionWindow().Option4};
    // Clicks near the left edge at half height, where the round mark is. The default point is the
    // middle of the widget, and in a wide button with a short caption that can miss the area that
    // reacts.
    QTest::mouseClick(options[position - 1], Qt::LeftButton, {}, QPoint(5, options[position - 1]->height() / 2));
}

// Needs an open results window. The plain text has "\n" between lines and shows markup as typed.
QString ResultText() { return SingleWindow<Form4>::IfOpen()->Text1->toPlainText(); }

}  // namespace

// Takes tests from a file to their result: records are written to a test file, StartOn() starts
// it, answers are chosen in the question window, and the Next after the last question brings up
// the results window. The harness has to be started before StartOn(). Path, question number and
// score live in Modul1's TestState, which outlasts the windows, so tests read the score there even
// after the last question. FontSize, in the same module, sets the size of the result text.
class TestRoadTest : public QObject {
    Q_OBJECT

private slots:
    void aWholeTestFromStartToResult();
    void optionsFollowTheAnswerCount_data();
    void optionsFollowTheAnswerCount();
    void aSelectionSurvivesTheNextQuestionEvenHidden();
    void advertisingLabelAndItsLinks_data();
    void advertisingLabelAndItsLinks();
    void resultTextTakesTheFontSizeWhenTheWindowLoads_data();
    void resultTextTakesTheFontSizeWhenTheWindowLoads();
    void aSecondTestWhileTheResultsWindowIsOpen();
    void aTestStartedWhileTheQuestionWindowIsOpen();
    void textsFromTheFileAreShownLiterally();
    void closingTheQuestionWindowAbandonsTheTest();
    void resultsLinkOpensTheAstrologerPage();
    void theKeyboardAloneAnswersATest();
};

void TestRoadTest::aWholeTestFromStartToResult() {
    WindowHarness harness;
    harness.WriteSettings(" 12\r\n");
    harness.Start();
    // The right answers give 1 + 1 = 2 points. Both bands name 2, yet the second text is expected:
    // a band includes its lower bound but not its upper one.
    StartOn(harness.dir().WriteTest("quiz.tst",
                                    {Header("Викторина", 2), Question("Столица Франции?", {"Париж", "Лион"}, {1, 0}, 2),
                                     Question("2 + 2?", {"3", "4", "5"}, {0, 1, 0}, 3),
                                     Band(0, 2, "Попробуйте ещё раз."), Band(2, 3, "Отлично!")}));
    // One window serves all questions of a test, so the reference stays good from question to
    // question, but not past DeleteClosedWindows() after the last one.
    Form3& questions = QuestionWindow();
    QCOMPARE(questions.windowTitle(), QString("Викторина"));
    QCOMPARE(questions.Label1->text(), QString("Столица Франции?"));
    QVERIFY(questions.isVisible());
    // Options 3 and 4 are hidden for a question of two answers and must not be stops for the Tab
    // key.
    QCOMPARE(WindowHarness::TabCycle(&questions),
             (QWidgetList{questions.Command1, questions.Option1, questions.Option2, questions.Label2}));
    QVERIFY(!questions.Option1->isChecked() && !questions.Option2->isChecked());

    Choose(1);
    PressNext();
    QCOMPARE(questions.Label1->text(), QString("2 + 2?"));
    Choose(2);
    PressNext();
    WindowHarness::DeleteClosedWindows();

    QVERIFY(!SingleWindow<Form3>::IfOpen());
    Form4* results = SingleWindow<Form4>::IfOpen();
    QVERIFY(results && results->isVisible());
    // Three blanks follow the text of the band.
    QCOMPARE(ResultText(), QString("Отлично!   "));
    QCOMPARE(WindowHarness::TabCycle(results), (QWidgetList{results->Text1, results->Label1}));
    QVERIFY(harness.boxes.empty());
}

void TestRoadTest::optionsFollowTheAnswerCount_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shown");
    // The number of options shown is the count held within 2 to 4: 0 and -1 still show two, 7
    // shows four.
    QTest::newRow("0") << 0 << 2;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("3") << 3 << 3;
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("7") << 7 << 4;
    QTest::newRow("-1") << -1 << 2;
}

void TestRoadTest::optionsFollowTheAnswerCount() {
    QFETCH(int, count);
    QFETCH(int, shown);
    WindowHarness harness;
    harness.Start();
    // The first question has four captions whatever its count says. The second has four answers,
    // so options hidden for the first must come back.
    StartOn(harness.dir().WriteTest("t.tst", {Header("T", 2),
                                              Question("Q", {"a", "b", "c", "d"}, {}, static_cast<std::int16_t>(count)),
                                              Question("Четыре", {"1", "2", "3", "4"}, {}, 4)}));
    Form3& window = QuestionWindow();
    QVERIFY(window.Option1->isVisible() && window.Option2->isVisible());
    QCOMPARE(window.Option3->isVisible(), shown >= 3);
    QCOMPARE(window.Option4->isVisible(), shown >= 4);
    QCOMPARE(window.Option4->text(), QString("d"));  // a hidden option still takes its caption
    // Next works with nothing chosen.
    PressNext();
    QVERIFY(window.Option3->isVisible() && window.Option4->isVisible());
}

void TestRoadTest::aSelectionSurvivesTheNextQuestionEvenHidden() {
    WindowHarness harness;
    harness.Start();
    // Points are units, tens and hundreds by question, so the digits of the score tell which
    // answer counted where. Question 2 shows three answers but has points for a fourth.
    StartOn(harness.dir().WriteTest("t.tst", {Header("T", 3), Question("Q1", {"a", "b", "c", "d"}, {1, 2, 3, 4}, 4),
                                              Question("Q2", {"a", "b", "c"}, {10, 20, 30, 40}, 3),
                                              Question("Q3", {"a", "b", "c", "d"}, {100, 200, 300, 400}, 4)}));
    Choose(4);
    PressNext();
    Form3& window = QuestionWindow();
    QVERIFY(!window.Option4->isVisible());
    QVERIFY(window.Option4->isChecked());
    PressNext();  // no other choice: the hidden answer 4 still counts
    // 4 points from question 1 and 40 from the hidden fourth answer of question 2.
    QCOMPARE(Модуль1::TestState.Score, 44);
    Choose(1);
    // The hidden button still belongs to the exclusive group, so choosing another answer clears
    // it.
    QVERIFY(!window.Option4->isChecked());
    PressNext();
    // 44 and 100 for the first answer of question 3; the score is still there after the test has
    // ended.
    QCOMPARE(Модуль1::TestState.Score, 144);
}

void TestRoadTest::advertisingLabelAndItsLinks_data() {
    QTest::addColumn<int>("questionOnShow");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blue");
    QTest::addColumn<QStringList>("pages");
    const QString instruction = "Выберите вариант ответа и нажмите кнопку Далее";
    const QString orbelin = "Программа Orbelin for Windows - Ваш гороскоп и прогноз бесплатно!";
    const QString editor = "К программе выпущен редактор тестов! Скачай его прямо сейчас!";
    QTest::newRow("1") << 1 << instruction << false << QStringList{};
    QTest::newRow("4") << 4 << instruction << false << QStringList{};
    // The link starts one question before the label changes: on question 5 the text is still the
    // plain instruction, but a click already opens a page.
    QTest::newRow("5") << 5 << instruction << false << QStringList{"orbelin.htm"};
    QTest::newRow("6") << 6 << orbelin << true << QStringList{"orbelin.htm"};
    // The second page is likewise added one question before its text appears on question 11. It
    // joins the first page and does not replace it, so one click opens both.
    QTest::newRow("10") << 10 << orbelin << true << QStringList{"orbelin.htm", "test_ed.htm"};
    QTest::newRow("11") << 11 << editor << true << QStringList{"orbelin.htm", "test_ed.htm"};
    QTest::newRow("12") << 12 << editor << true << QStringList{"orbelin.htm", "test_ed.htm"};
}

void TestRoadTest::advertisingLabelAndItsLinks() {
    QFETCH(int, questionOnShow);
    QFETCH(QString, text);
    QFETCH(bool, blue);
    QFETCH(QStringList, pages);
    WindowHarness harness;
    harness.Start();
    // Twelve questions, so that the last row still has its question on show and the test has not
    // ended.
    StartOn(harness.dir().WriteTest("long.tst", NumberedTest(12)));
    // The test starts on question 1, so question 6 takes five presses.
    for (int k = 1; k < questionOnShow; ++k) PressNext();
    Form3& window = QuestionWindow();
    QCOMPARE(window.Label1->text(), QString("Вопрос %1").arg(questionOnShow));
    QCOMPARE(window.Label2->text(), text);
    // Comparing two booleans also fails when the label is blue too early, without fixing what its
    // other colour is.
    QCOMPARE(window.Label2->palette().color(QPalette::WindowText) == QColor(0, 0, 0xFF), blue);
    QCOMPARE(window.Label2->toolTip(), QString("Нажмите здесь для перехода по ссылке"));

    QTest::mouseClick(window.Label2, Qt::LeftButton);
    // The whole list is compared: the order of the pages counts, and the rows without pages expect
    // that nothing is opened.
    QStringList expected;
    for (const QString& page : pages) expected << QString::fromStdString(quorvel::PageAddress(page.toStdString()));
    QCOMPARE(harness.openedAddresses, expected);
}

void TestRoadTest::resultTextTakesTheFontSizeWhenTheWindowLoads_data() {
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<double>("points");
    QTest::newRow("26") << 26 << 26.0;
    QTest::newRow("8") << 8 << 8.0;
    QTest::newRow("40, from the settings file") << 40 << 40.0;
    QTest::newRow("the largest 16-bit size") << 32767 << 32767.0;
    // Qt takes only point sizes above zero, so 0 and -3 leave the font at the 14.25 points it was
    // designed with.
    QTest::newRow("0 keeps the designed size") << 0 << 14.25;
    QTest::newRow("negative keeps the designed size") << -3 << 14.25;
}

void TestRoadTest::resultTextTakesTheFontSizeWhenTheWindowLoads() {
    QFETCH(int, fontSize);
    QFETCH(double, points);
    WindowHarness harness;
    harness.Start();
    // Set before the test runs, because the results window takes the size once, when it loads.
    Модуль1::FontSize = static_cast<std::int16_t>(fontSize);
    // Answer 1 gives 1 point, which falls into the band from 1 up to but not including 2, so there
    // is a text to show.
    const std::string path =
        harness.dir().WriteTest("t.tst", {Header("T", 1), Question("Q", {"a"}, {1}, 2), Band(1, 2, "Итог")});
    StartOn(path);
    Choose(1);
    PressNext();
    Form4* results = SingleWindow<Form4>::IfOpen();
    QCOMPARE(results->Text1->font().pointSizeF(), points);
    // The face drawn is the one the designed Times New Roman comes out as here.
    QCOMPARE(QFontInfo(results->Text1->font()).family(), QFontInfo(QFont("Times New Roman")).family());

    Модуль1::FontSize = 20;  // no effect on the open window ...
    StartOn(path);
    Choose(1);
    PressNext();
    // The second test reuses the open results window, which is why the new size has not reached
    // it.
    QCOMPARE(SingleWindow<Form4>::IfOpen(), results);
    QCOMPARE(results->Text1->font().pointSizeF(), points);
    results->close();  // ... until a later test opens it again
    WindowHarness::DeleteClosedWindows();
    StartOn(path);
    Choose(1);
    PressNext();
    QCOMPARE(SingleWindow<Form4>::IfOpen()->Text1->font().pointSizeF(), 20.0);
}

void TestRoadTest::aSecondTestWhileTheResultsWindowIsOpen() {
    WindowHarness harness;
    harness.Start();
    // The bands hold the scores 1 and 0. The second answer's 5 points lie outside both.
    const std::string path = harness.dir().WriteTest("t.tst", {Header("T", 1), Question("Q", {"a", "b"}, {1, 5}, 2),
                                                               Band(1, 2, "Первый"), Band(0, 1, "Ноль")});
    StartOn(path);
    Choose(1);
    PressNext();
    QCOMPARE(ResultText(), QString("Первый   "));
    StartOn(path);
    Choose(2);  // 5 points: no band holds them, the old text stays
    PressNext();
    QCOMPARE(ResultText(), QString("Первый   "));
    // This run also shows that the score starts again at 0: with the 5 points of the run before,
    // no band would match and the old text would stay.
    StartOn(path);
    PressNext();  // nothing chosen: 0 points, a band matches and replaces the text
    QCOMPARE(ResultText(), QString("Ноль   "));

    SingleWindow<Form4>::IfOpen()->close();
    WindowHarness::DeleteClosedWindows();
    StartOn(path);
    Choose(2);
    PressNext();
    QCOMPARE(ResultText(), QString());  // a new window with no match is empty
}

void TestRoadTest::aTestStartedWhileTheQuestionWindowIsOpen() {
    WindowHarness harness;
    harness.Start();
    StartOn(harness.dir().WriteTest("long.tst", NumberedTest(8)));
    // Question 7 is past the point where the label changes, so there is a changed text that the
    // next test could inherit.
    for (int k = 1; k <= 6; ++k) PressNext();  // question 7 on show, the label advertises
    Choose(2);
    Form3* window = &QuestionWindow();
    const QString advert = window->Label2->text();

    StartOn(harness.dir().WriteTest("four.tst",
                                    {Header("Другой", 1), Question("Четыре", {"1", "2", "3", "4"}, {1, 2, 3, 4}, 4)}));
    QCOMPARE(&QuestionWindow(), window);
    QCOMPARE(window->windowTitle(), QString("Другой"));
    QVERIFY(window->Option3->isVisible() && window->Option4->isVisible());
    // The new test is on its question 1, where a fresh window would show the instruction; the
    // label of a reused window is not set back.
    QCOMPARE(window->Label2->text(), advert);
    QVERIFY(window->Option2->isChecked());  // the selection stays
    QCOMPARE(Модуль1::TestState.QuestionNo, 1);
    QCOMPARE(Модуль1::TestState.Score, 0);
    PressNext();
    // Answer 2 was chosen during the previous test, and it counts here for 2 points because the
    // button stayed checked.
    QCOMPARE(Модуль1::TestState.Score, 2);
}

void TestRoadTest::textsFromTheFileAreShownLiterally() {
    WindowHarness harness;
    harness.Start();
    StartOn(harness.dir().WriteTest("t.tst", {Header("<i>T</i> & Co [*]", 1),
                                              Question("<b>x</b> & y", {"Tom & Jerry", "<b>x</b>"}, {}, 2),
                                              Band(0, 1, "<b>итог</b> & всё")}));
    Form3& window = QuestionWindow();
    // Qt treats "[*]" in a widget's title as the place of its modified mark, so the title is read
    // from the native window, where that has been resolved.
    QCOMPARE(window.windowHandle()->title(), QString("<i>T</i> & Co [*]"));  // as the title bar shows it
    QCOMPARE(window.Label1->text(), QString("<b>x</b> & y"));
    // With QLabel's default format, text that looks like markup would be drawn as rich text, and
    // the tags would vanish from the question.
    QCOMPARE(window.Label1->textFormat(), Qt::PlainText);
    QCOMPARE(window.Option1->text(), QString("Tom && Jerry"));  // "&&" is how a button shows one "&"
    // The doubled "&" is for drawing alone; assistive tools get the name with a single one.
    QCOMPARE(window.Option1->accessibleName(), QString("Tom & Jerry"));
    QCOMPARE(window.Option2->text(), QString("<b>x</b>"));
    PressNext();
    QCOMPARE(ResultText(), QString("<b>итог</b> & всё   "));

    // A CR LF pair and a lone CR both have to come out as one "\n", in questions, answers and
    // result texts.
    StartOn(harness.dir().WriteTest("lines.tst", {Header("T", 1), Question("Первая\r\nвторая", {"a\rb"}, {}, 2),
                                                  Band(0, 1, "строка 1\r\nстрока 2")}));
    // Asked for anew, since `window` belonged to the test that ended above.
    QCOMPARE(QuestionWindow().Label1->text(), QString("Первая\nвторая"));
    QCOMPARE(QuestionWindow().Option1->text(), QString("a\nb"));
    PressNext();
    QCOMPARE(ResultText(), QString("строка 1\nстрока 2   "));
}

void TestRoadTest::closingTheQuestionWindowAbandonsTheTest() {
    WindowHarness harness;
    harness.Start();
    StartOn(harness.dir().WriteTest("t.tst", NumberedTest(3)));
    Choose(1);
    PressNext();
    // A copy, taken with 1 point and question 2 on show, so that changes made by the closing would
    // differ from it.
    const quorvel::TestState before = Модуль1::TestState;
    QuestionWindow().close();
    WindowHarness::DeleteClosedWindows();
    QVERIFY(!SingleWindow<Form3>::IfOpen());
    // Closing early is no way to finish: no results window appears, and neither the score nor the
    // question number moves.
    QVERIFY(!SingleWindow<Form4>::IfOpen());
    QCOMPARE(Модуль1::TestState.Score, before.Score);
    QCOMPARE(Модуль1::TestState.QuestionNo, before.QuestionNo);
    QCOMPARE(harness.quits, 0);
}

void TestRoadTest::resultsLinkOpensTheAstrologerPage() {
    WindowHarness harness;
    harness.Start();
    // One question and no bands: a single Next ends the test, and the results window opens even
    // though no text matches.
    StartOn(harness.dir().WriteTest("t.tst", NumberedTest(1)));
    PressNext();
    Form4* results = SingleWindow<Form4>::IfOpen();
    QCOMPARE(results->windowTitle(), QString("Результаты тестирования"));
    QTest::mouseClick(results->Label1, Qt::LeftButton);
    QCOMPARE(harness.openedAddresses, QStringList{QString::fromStdString(quorvel::PageAddress("horar.htm"))});
}

void TestRoadTest::theKeyboardAloneAnswersATest() {
    WindowHarness harness;
    harness.Start();
    // The points differ for every answer, so the score alone tells which one was taken.
    StartOn(harness.dir().WriteTest("t.tst", {Header("T", 2), Question("Q1", {"a", "b", "c"}, {1, 2, 4}, 3),
                                              Question("Q2", {"a", "b", "c", "d"}, {10, 20, 40, 80}, 4)}));
    Form3& window = QuestionWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the window
    // has to be made active before the focus is checked.
    QApplication::setActiveWindow(&window);
    QCOMPARE(QApplication::focusWidget(), window.Command1);
    QTest::keyClick(&window, Qt::Key_Tab);  // to the answers
    QCOMPARE(QApplication::focusWidget(), window.Option1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // chooses the answer with the focus
    QVERIFY(window.Option1->isChecked());
    // In an exclusive group an arrow key moves the focus and the check mark together: two presses
    // lead from answer 1 through 2 to 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // then the arrows move the choice
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(window.Option3->isChecked());
    // One step back has to leave the answers altogether and reach the Next button, not answer 2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), window.Command1);
    QTest::keyClick(window.Command1, Qt::Key_Space);
    // The third answer's 4 points, and not 1 + 2 + 4: answers passed on the way do not count.
    QCOMPARE(Модуль1::TestState.Score, 4);
    QCOMPARE(window.Label1->text(), QString("Q2"));
}

// As the test class is defined in this source file, its moc output has to be included after it.
QTEST_MAIN(TestRoadTest)
#include "road_test.moc"
