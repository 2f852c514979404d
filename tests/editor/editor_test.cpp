// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/checker.h"
#include "authoring/source_format.h"
#include "editor/band_pane.h"
#include "editor/main_window.h"
#include "editor/part_lists.h"
#include "editor/question_pane.h"
#include "engine/byte_source.h"
#include "engine/record_file.h"
#include "program/module1.h"
#include "tests/editor/author.h"
#include "tests/windows/window_harness.h"
#include "web/one_file_page.h"
#include "windows/form1.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/single_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUndoStack>
#include <QtTest>

#include <filesystem>
#include <map>
#include <memory>

using quorvel::TestRecord;
using quorvel::editor::MainWindow;
using quorvel::editor::PartKind;
using quorvel::editor::Prompts;
using quorvel::testing::Author;
using quorvel::testing::Band;
using quorvel::testing::Header;
using quorvel::testing::Question;
using quorvel::testing::ReadAll;
using quorvel::testing::RecordBytes;
using quorvel::testing::RecordsBytes;
using quorvel::testing::RowContaining;
using quorvel::testing::WindowHarness;
using quorvel::ui::SingleWindow;
namespace fs = std::filesystem;

namespace {

// The path goes through its narrow string, and fromStdString reads that string as UTF-8.
QString Path(const fs::path& path) { return QString::fromStdString(path.string()); }

// A copy of the list's texts in row order, so a test can compare the whole list at once or join it
// into a failure message.
QStringList FindingLines(const quorvel::editor::ListView* findings) {
    QStringList lines;
    for (int i = 0; i < findings->count(); ++i) lines << findings->text(i);
    return lines;
}

// A key as the author presses it, to whatever has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // With no focused widget the key goes to the active window, where its shortcuts can still
    // catch it. One of the two must exist, so tests call Activate before they press anything this
    // way.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
}
// Types as the keyboard does (QTest::keyClicks types Latin-1 only).
void TypeKeys(QWidget* widget, const QString& text) {
    // Sends one key event per UTF-16 unit, so a character outside the basic plane would arrive as
    // two halves; a test that needs such a character sends its own event. An empty text sends
    // nothing, which the "answer count" row of the undo test relies on.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
// Types at the end of the widget's text.
void TypeInto(QWidget* widget, const QString& text) {
    // End comes first because the text must follow what the field already holds. Both steps
    // address the widget itself, so it needs neither the focus nor a window on the screen.
    QTest::keyClick(widget, Qt::Key_End);
    TypeKeys(widget, text);
}
// Types into whatever has the focus.
void Type(const QString& text) { TypeKeys(QApplication::focusWidget(), text); }

// The controls of a tab cycle, without the line inside each spin box, which
// takes the focus with its box.
QWidgetList Controls(const QWidgetList& cycle) {
    QWidgetList controls;
    for (QWidget* widget : cycle) {
        QWidget* parent = widget->parentWidget();
        // A widget is left out when it and its parent are linked by a focus proxy in either
        // direction, as a spin box and its inner line are. A widget without a parent has no such
        // link and stays.
        if (!parent || (parent->focusProxy() != widget && widget->focusProxy() != parent)) controls << widget;
    }
    return controls;
}

// QApplication reports a focus widget only for the active window, so without this step Press and
// Type would have no field to write to. The window is shown first because a hidden one cannot take
// the focus.
void Activate(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
}

// Scores 0 to 3: a band hidden by a later one, one out of reach, and the score 3 in none.
std::vector<quorvel::TestRecord> BadBands() {
    // The second number of a band is the first score above it: Band(0, 3) covers 0..2 and Band(10,
    // 13) covers 10..12. The answers give 0 or 1 plus 0 or 2, so 3 can be reached and lies just
    // past both of the first two bands.
    return {Header("Плохой", 2),
            Question("1", {"a", "b"}, {0, 1}, 2),
            Question("2", {"a", "b"}, {0, 2}, 2),
            Band(0, 3, "общий"),
            Band(0, 3, "тот же"),
            Band(10, 13, "недостижимый")};
}

// Must match the line the window shows during a check to the letter, including the one-character
// ellipsis. With a different text ShownAndChecked would find no such line and return at once,
// before the findings came.
const QString kChecking = QStringLiteral("Идёт проверка…");

// The window on the screen, and whether the findings, which come once it is painted, came.
bool ShownAndChecked(QWidget& window, const quorvel::editor::ListView* findings) {
    // The check starts when the window is painted, so the window has to be shown before the wait.
    // The wait runs the event loop until the placeholder line is gone and gives false if that
    // takes too long.
    Activate(window);
    return QTest::qWaitFor([&] { return !FindingLines(findings).contains(kChecking); });
}

}  // namespace

// Drives the editor's main window as an author would, then looks at the document, the undo stack,
// the finding list and the files on disk. Tests that open a window create the harness with its
// temporary folder first, then the Author with the prepared answers to prompts, then the window.
// Locals die in reverse order, so folder and answers outlive the window that uses them. Recovery
// folders are temporary too, which keeps a run away from the user's own copies.
class EditorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the application's settings are in place
    // before a window is created.
    void initTestCase() { quorvel::ui::SetUpApplication(); }

    // Qt Test pairs a test with its rows by name: the slot ending in _data runs first, then the
    // test runs once for each row. Renaming one of the two without the other leaves the test
    // without its rows.
    void savedUnchangedKeepsEveryByte_data();
    void savedUnchangedKeepsEveryByte();
    // Both ways of saving must cope with the same files, so a row added to the first test also
    // runs here.
    void savedAsSourceBuildsTheSameRecords_data() { savedUnchangedKeepsEveryByte_data(); }
    void savedAsSourceBuildsTheSameRecords();
    void aSourceIsSavedAsASource();
    void savedAsWebPageHoldsTheTest();
    void anEditReencodesOnlyItsRecordAndUndoGivesTheBytesBack();
    void typingIsOneUndoStepWhateverHasTheFocus();
    void oneUndoStepIsOneTypingRunOrOnePaste_data();
    void oneUndoStepIsOneTypingRunOrOnePaste();
    void eachFieldMakesItsOwnUndoStepAndUndoSelectsItsPart_data();
    void eachFieldMakesItsOwnUndoStepAndUndoSelectsItsPart();
    void listEditsUndoAndRedo_data();
    void listEditsUndoAndRedo();
    void aNewQuestionComesFromWhereverTheFocusIs_data();
    void aNewQuestionComesFromWhereverTheFocusIs();
    void aDamagedFileOpensReadOnlyAndSavesWhatCouldBeRead();
    void aCharacterTheCodePageLacksIsMarkedAndRefused_data();
    void aCharacterTheCodePageLacksIsMarkedAndRefused();
    void whatDoesNotFitTheQuestionWindowIsFound_data();
    void whatDoesNotFitTheQuestionWindowIsFound();
    void theCheckerFindingsOfABadTestLeadToTheirBand_data();
    void theCheckerFindingsOfABadTestLeadToTheirBand();
    void theCheckerFindsTheEmptyTextsATestTakerWouldSee();
    void theFindingsOfAnOpenedTestComeOnceItShows();
    void findingsSpeakTheWordsOfTheForm_data();
    void findingsSpeakTheWordsOfTheForm();
    void aTrialEndsWithTheScoreAndTheBandThatShowed_data();
    void aTrialEndsWithTheScoreAndTheBandThatShowed();
    void aTrialThatWouldOverflowIsRefused();
    void workLeftByACrashIsOfferedAgain_data();
    void workLeftByACrashIsOfferedAgain();
    void theCopyOfARunningEditorIsNotOffered();
    void theRecoveryCopyIsInTheUsersDataFolder();
    void savingOverAFileChangedOnDiskAsks_data();
    void savingOverAFileChangedOnDiskAsks();
    void closingWithUnsavedChangesAsks_data();
    void closingWithUnsavedChangesAsks();
    void aTextSourceOpens();
    void everyActionHasAShortcutAndAMenuEntry();
    void everyControlHasANameAndTabFollowsTheScreen();
    void aWholeTestWrittenCheckedTriedAndSavedWithTheKeyboard();
};

void EditorTest::savedUnchangedKeepsEveryByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    for (const char* name : {"solar-quiz.tst", "owl-or-lark.tst", "thrift.tst"}) {
        const std::string bytes = ReadAll(fs::path(QUORVEL_EXAMPLES_DIR) / name);
        // The length is passed along because the records can hold zero bytes, at which a plain C
        // string would end.
        QTest::newRow(name) << QByteArray(bytes.data(), static_cast<int>(bytes.size()));
    }
    // Unused fields and filler that is not zero, then a last record the file cuts short.
    TestRecord header = Header("Тест с причудами", 2);
    // A note and a number in header fields the editor has no use for. They have to come through a
    // save, though no control shows them.
    header.Answer1 = "заметка в заголовке";
    header.Points3 = 77;
    // Three answers but a count of 2: the third, with its 5 points, is not shown to a test taker
    // and still has to be kept.
    TestRecord hidden = Question("Вопрос", {"да", "нет", "скрытый третий"}, {1, 0, 5}, 2);
    // The four records lie at bytes 0, 800, 1600 and 2400. The third has two answers and a count
    // of 7, a value that must be kept and not corrected.
    std::string odd = RecordBytes(header) + RecordBytes(hidden) + RecordBytes(Question("Ещё", {"a", "b"}, {0, 1}, 7)) +
                      RecordBytes(Band(0, 9, "Итог"));
    // Bytes 700 to 799 are the end of the first record, past its short texts. A writer that filled
    // this space afresh would lose them.
    for (std::size_t i = 700; i < 800; ++i) odd[i] = static_cast<char>(0xAA);
    odd[1600 + 790] = 'x';
    // Four records of 800 bytes make 3200. Without the last 300 the file has 2900, so the last
    // record is left with 500 bytes.
    odd.resize(odd.size() - 300);
    QTest::newRow("unused fields and filler") << QByteArray(odd.data(), static_cast<int>(odd.size()));
}

void EditorTest::savedUnchangedKeepsEveryByte() {
    QFETCH(QByteArray, bytes);
    WindowHarness harness;
    Author author;
    const std::string in = harness.dir().Write("in.tst", bytes.toStdString());
    // This is the Author's answer when the window asks where to save. A second name keeps the
    // input apart, so the comparison at the end reads bytes the editor has written.
    author.savePath = Path(harness.dir().path() / "out.tst");
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    // Odd fields, odd filler and a short last record do not count as damage. A read-only window
    // would mean that the editor had given up on part of the file.
    QVERIFY(!window.isReadOnly());
    QVERIFY(window.saveAs());
    QCOMPARE(QByteArray::fromStdString(ReadAll(harness.dir().path() / "out.tst")), bytes);
}

void EditorTest::savedAsSourceBuildsTheSameRecords() {
    QFETCH(QByteArray, bytes);
    WindowHarness harness;
    Author author;
    const std::string in = harness.dir().Write("in.tst", bytes.toStdString());
    author.savePath = Path(harness.dir().path() / "out.txt");
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    QVERIFY(window.saveAsSource());
    QCOMPARE(window.filePath(), QString::fromStdString(in));  // the test file stays the one Ctrl+S writes

    // The written text is parsed again, so the test also proves that the editor's own output is a
    // valid source.
    const auto source = quorvel::ParseTestSource(ReadAll(harness.dir().path() / "out.txt"));
    QVERIFY(source.has_value());
    // The records built from the source are compared with those of the open document, not with the
    // bytes of in.tst.
    QVERIFY(quorvel::TestSourceRecords(*source) == window.document().Records());
}

void EditorTest::savedAsWebPageHoldsTheTest() {
    // The page is made from a template that a separate build step produces. Without it there is
    // nothing to fill in, so the test is skipped and does not fail.
    if (!std::filesystem::exists(quorvel::OneFilePageTemplatePath()))
        QSKIP("the web page is not built (bash scripts/dev web)");
    WindowHarness harness;
    Author author;
    const std::string in = harness.dir().Write("s.txt", "Тест: Т\nВопрос: Да?\n(1) да\n(0) нет\nРезультат 0..1: ок\n");
    author.savePath = Path(harness.dir().path() / "page.html");
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    QAction* save = nullptr;
    // The action has no field of its own here, so it is looked up by its exact text, with the & of
    // its access key and the one-character ellipsis. After a change of the wording save stays null
    // and the check below says so.
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Сохранить как &веб-страницу…")) save = action;
    }
    QVERIFY(save != nullptr);
    save->trigger();
    const QByteArray bytes = QByteArray::fromStdString(*window.document().FileBytes());
    const std::string page = ReadAll(harness.dir().path() / "page.html");
    // The page holds the test as a small JSON object with a name and base64 bytes. The name is
    // s.tst although s.txt was opened, because what it carries is the built test file and not the
    // source text.
    QVERIFY(page.find(R"({"name":"s.tst","bytes":")" + bytes.toBase64().toStdString() + "\"}") != std::string::npos);
}

void EditorTest::aSourceIsSavedAsASource() {
    WindowHarness harness;
    Author author;
    const std::string in = harness.dir().Write("s.txt", "# my notes\nТест: Т\nВопрос: Да?\n(1) да\n(0) нет\n");
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    // The second answer is "нет", so the field now reads "нет и нет". The edit gives the save
    // something new to write.
    TypeInto(window.questionPane_->answers_[1], " и нет");
    QVERIFY(window.save());
    QVERIFY(!window.isWindowModified());
    // The same path that was opened is read back and parsed as a source. If save() had written a
    // test file there, the parse would fail.
    const auto source = quorvel::ParseTestSource(ReadAll(in));
    QVERIFY(source.has_value());
    QCOMPARE(source->questions.at(0).answers.at(1).text, std::string("нет и нет"));
}

void EditorTest::anEditReencodesOnlyItsRecordAndUndoGivesTheBytesBack() {
    WindowHarness harness;
    Author author;
    std::string bytes = RecordsBytes({Header("Т", 2), Question("Первый", {"a", "b"}, {1, 0}, 2),
                                      Question("Второй", {"a", "b"}, {0, 1}, 2), Band(0, 3, "всё")});
    // Marks the last byte of each of the four records. This filler shows whether a record was
    // copied as it was or written afresh from its fields.
    for (std::size_t record = 0; record < 4; ++record) bytes[record * 800 + 799] = '#';
    const std::string in = harness.dir().Write("in.tst", bytes);
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));

    // Row 1 is the second question. The header is record 0 and the first question record 1, so the
    // edit belongs to record 2.
    window.questionList_->setCurrentRow(1);
    TypeInto(window.questionPane_->answers_[0], "б");
    QVERIFY(window.save());
    const std::string edited = ReadAll(in);
    QCOMPARE(edited.size(), bytes.size());
    for (std::size_t record = 0; record < 4; ++record) {
        // Equality is expected for records 0, 1 and 3 and inequality for record 2. An edit that
        // reached its neighbours, or did not reach the file, fails here.
        QCOMPARE(edited.substr(record * 800, 800) == bytes.substr(record * 800, 800), record != 2);
    }
    // The save in between must not cut the way back: after the undo the record gets its first
    // bytes again, the marked filler byte included, not just the same text.
    window.undoStack()->undo();
    QVERIFY(window.save());
    QVERIFY(ReadAll(in) == bytes);
}

void EditorTest::typingIsOneUndoStepWhateverHasTheFocus() {
    WindowHarness harness;
    Author author;
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    Activate(window);
    window.titleEdit_->setFocus();
    Type("Мой тест");
    window.questionPane_->text_->setFocus();
    Type("Вопрос?");
    QCOMPARE(window.document().header.fields.MainText, std::string("Мой тест"));
    // Fifteen key strokes make two steps, one for each field. Moving the focus ends the first run
    // of typing.
    QCOMPARE(window.undoStack()->count(), 2);

    window.titleEdit_->setFocus();
    Press(Qt::Key_Z, Qt::ControlModifier);  // the editor's history, not the line's own
    // The title has the focus, yet the first undo takes back the question text, since that was the
    // last step. If the line undid its own typing, the title would be emptied instead.
    QCOMPARE(window.document().questions[0].fields.MainText, std::string());
    QCOMPARE(window.questionPane_->text_->toPlainText(), QString());
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.titleEdit_->text(), QString());
    // Two undos bring the stack back to the state it started from, and that state counts as
    // unmodified.
    QVERIFY(!window.isWindowModified());
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.titleEdit_->text(), QString("Мой тест"));
    QVERIFY(window.isWindowModified());
}

void EditorTest::oneUndoStepIsOneTypingRunOrOnePaste_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("keys");     // a text is typed; "^V…" pastes, "Home" and "Backspace" press them
    QTest::addColumn<QStringList>("undoing");  // the text after each undo, down to the empty one
    for (const char* field : {"title", "question text"}) {
        // The column holds a QString, and Qt Test wants the type of each value in a row to match
        // its column exactly; a bare C string would not.
        const QString f = field;
        QTest::addRow("%s: typed on", field) << f << QStringList{"Мой тест"} << QStringList{""};
        // A paste is a step of its own and also ends the run before it. "ab", the paste and "cd"
        // are three steps, so the undos leave "abпаста", then "ab", then nothing.
        QTest::addRow("%s: a paste", field)
            << f << QStringList{"ab", "^Vпаста", "cd"} << QStringList{"abпаста", "ab", ""};
        // The x lands before the old text and gives "xab". Because the cursor had moved, it does
        // not join the first run, and one undo leads back to "ab".
        QTest::addRow("%s: a jump of the cursor", field)
            << f << QStringList{"ab", "Home", "x"} << QStringList{"ab", ""};
        // Two Backspaces in a row make one step and the typed d another. The text goes from "abc"
        // to "a" to "ad", and the undos pass through "a" and "abc" down to nothing.
        QTest::addRow("%s: deleting on", field)
            << f << QStringList{"abc", "Backspace", "Backspace", "d"} << QStringList{"a", "abc", ""};
    }
}

void EditorTest::oneUndoStepIsOneTypingRunOrOnePaste() {
    QFETCH(QString, field);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, undoing);
    WindowHarness harness;
    Author author;
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    Activate(window);
    // The title is a line edit and the question a plain text edit. The cast gives both sides of
    // the choice one pointer type.
    QWidget* edit = field == "title" ? static_cast<QWidget*>(window.titleEdit_) : window.questionPane_->text_;
    const auto text = [&] {
        return field == "title" ? window.titleEdit_->text() : window.questionPane_->text_->toPlainText();
    };
    edit->setFocus();
    for (const QString& key : keys) {
        if (key.startsWith("^V")) {
            // The part after "^V" goes to the clipboard first, and the key then pastes it as an
            // author would.
            QApplication::clipboard()->setText(key.mid(2));
            Press(Qt::Key_V, Qt::ControlModifier);
        } else if (key == "Home" || key == "Backspace") {
            Press(key == "Home" ? Qt::Key_Home : Qt::Key_Backspace);
        } else {
            Type(key);
        }
    }
    // Compared before the first undo. The number of steps has to equal the number of texts to go
    // back through, so the loop below ends at the empty field.
    QCOMPARE(window.undoStack()->count(), undoing.size());
    for (const QString& before : undoing) {
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(), before);
    }
    // As many undos as there were steps must reach the clean state exactly, with no hidden step
    // left over.
    QVERIFY(!window.isWindowModified());
}

void EditorTest::eachFieldMakesItsOwnUndoStepAndUndoSelectsItsPart_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");  // presses of Down after the typing
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("steps");
    QTest::newRow("title") << "title"
                           << "ab" << 0 << "Название теста" << 1;
    QTest::newRow("question text") << "question text"
                                   << "ab" << 0 << "Текст вопроса" << 1;
    // Nothing is typed here; two presses of Down take the count from 4 to 3 to 2. Each press is a
    // step of its own, unlike two typed digits in the other number fields.
    QTest::newRow("answer count") << "answer count"
                                  << "" << 2 << "Число ответов" << 2;  // never merged
    QTest::newRow("answer 3") << "answer 3"
                              << "ab" << 0 << "Ответ 3" << 1;
    QTest::newRow("points 4") << "points 4"
                              << "12" << 0 << "Баллы ответа 4" << 1;
    QTest::newRow("low") << "low"
                         << "12" << 0 << "Нижняя граница результата" << 1;
    QTest::newRow("high") << "high"
                          << "12" << 0 << "Верхняя граница результата" << 1;
    QTest::newRow("band text") << "band text"
                               << "ab" << 0 << "Текст результата" << 1;
}

void EditorTest::eachFieldMakesItsOwnUndoStepAndUndoSelectsItsPart() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QString, step);
    QFETCH(int, steps);
    WindowHarness harness;
    Author author;
    const std::string in =
        harness.dir().WriteTest("t.tst", {Header("Т", 2), Question("Q1", {"a", "b", "c", "d"}, {1, 0, 0, 0}, 4),
                                          Question("Q2", {"a", "b", "c", "d"}, {0, 1, 0, 0}, 4), Band(0, 2, "x"),
                                          Band(3, 5, "y")});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    Activate(window);
    // A full copy taken before the edit, since the document in the window changes below and has to
    // equal this one again after the undos.
    const quorvel::editor::TestDocument before = window.document();
    const bool onBand = field == "low" || field == "high" || field == "band text";
    (onBand ? window.bandList_ : window.questionList_)->setCurrentRow(1);
    const std::map<QString, QWidget*> fields{
        {"title", window.titleEdit_},
        {"question text", window.questionPane_->text_},
        {"answer count", window.questionPane_->count_},
        {"answer 3", window.questionPane_->answers_[2]},
        {"points 4", window.questionPane_->points_[3]},
        {"low", window.bandPane_->low_},
        {"high", window.bandPane_->high_},
        {"band text", window.bandPane_->text_},
    };
    // The reason matters: a spin box selects its whole number when it gets the focus by Tab, so
    // the typed digits replace the old value and are not added to it.
    fields.at(field)->setFocus(Qt::TabFocusReason);
    Type(typed);
    for (int i = 0; i < downs; ++i) Press(Qt::Key_Down);
    QCOMPARE(window.undoStack()->count(), steps);
    QCOMPARE(window.undoStack()->undoText(), step);

    // Undo shows the part it changes again; a change of the title leaves the selection as it is.
    (onBand ? window.questionList_ : window.bandList_)->setCurrentRow(0);
    while (window.undoStack()->canUndo()) window.undoStack()->undo();
    QVERIFY(window.document() == before);
    if (field == "title") {
        // The title belongs to no entry of a list, so the band selected just above stays selected.
        QCOMPARE(window.bandList_->currentRow(), 0);
    } else {
        QCOMPARE((onBand ? window.bandList_ : window.questionList_)->currentRow(), 1);
        // The two lists share one selection: when an entry of one becomes current, the other has
        // none and reports -1.
        QCOMPARE((onBand ? window.questionList_ : window.bandList_)->currentRow(), -1);
    }
}

void EditorTest::listEditsUndoAndRedo_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("after");  // the question texts after the action
    // The actions start from A, the first of A, B and C. A new question or a copy goes right after
    // the selected one and not to the end of the list.
    QTest::newRow("new question") << "newQuestion" << QStringList{"A", "", "B", "C"};
    QTest::newRow("duplicate") << "duplicate" << QStringList{"A", "A", "B", "C"};
    QTest::newRow("delete") << "delete" << QStringList{"B", "C"};
    QTest::newRow("down") << "down" << QStringList{"B", "A", "C"};
}

void EditorTest::listEditsUndoAndRedo() {
    QFETCH(QString, action);
    QFETCH(QStringList, after);
    WindowHarness harness;
    Author author;
    const std::string in =
        harness.dir().WriteTest("in.tst", {Header("Т", 3), Question("A", {"1", "2"}, {1, 0}, 2),
                                           Question("B", {"1", "2"}, {0, 1}, 2), Question("C", {"1", "2"}, {0, 0}, 2)});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    window.questionList_->setCurrentRow(0);
    // This array and the names below it must keep the same order, since the position of a name
    // picks the action.
    QAction* actions[] = {window.newQuestionAction_, window.duplicateAction_, window.deleteAction_, window.downAction_};
    const QStringList names{"newQuestion", "duplicate", "delete", "down"};
    actions[names.indexOf(action)]->trigger();

    // Reads the document again at each call, so one lambda serves for the state after the action,
    // after the undo and after the redo.
    auto texts = [&] {
        QStringList list;
        for (const auto& q : window.document().questions) list << QString::fromStdString(q.fields.MainText);
        return list;
    };
    QCOMPARE(texts(), after);
    QCOMPARE(window.questionList_->count(), after.size());
    window.undoStack()->undo();
    QCOMPARE(texts(), (QStringList{"A", "B", "C"}));
    window.undoStack()->redo();
    QCOMPARE(texts(), after);
    // The first record is the header, and its count has to follow the list: 4 after a new question
    // or a copy, 2 after a delete and 3 after a move.
    QCOMPARE(quorvel::editor::TestDocument(window.document()).Records().front().Count, after.size());
}

void EditorTest::aNewQuestionComesFromWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    for (const char* name : {"title", "questions", "question text", "answer", "points"}) QTest::newRow(name) << name;
}

void EditorTest::aNewQuestionComesFromWhereverTheFocusIs() {
    QFETCH(QString, focus);
    WindowHarness harness;
    Author author;
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    Activate(window);
    // The same names as in the data function, in the order of the widgets below; a new place for
    // the focus needs an entry in all three lists.
    const QStringList names{"title", "questions", "question text", "answer", "points"};
    QWidget* fields[] = {window.titleEdit_, window.questionList_, window.questionPane_->text_,
                         window.questionPane_->answers_[0], window.questionPane_->points_[0]};
    fields[names.indexOf(focus)]->setFocus();
    Press(Qt::Key_Return, Qt::ControlModifier);
    // A new window starts with one empty question, so the shortcut makes two. The new one is
    // selected and its empty text has the focus, ready for typing.
    QCOMPARE(window.document().questions.size(), std::size_t(2));
    QCOMPARE(window.questionList_->currentRow(), 1);
    QCOMPARE(QApplication::focusWidget(), window.questionPane_->text_);
    QCOMPARE(window.questionPane_->text_->toPlainText(), QString());
}

void EditorTest::aDamagedFileOpensReadOnlyAndSavesWhatCouldBeRead() {
    WindowHarness harness;
    Author author;
    std::string bytes = RecordsBytes({Header("Повреждённый", 2), Question("Цел", {"a", "b"}, {1, 0}, 2),
                                      Question("Сломан", {"a", "b"}, {0, 1}, 2), Band(0, 2, "итог")});
    // Record 3 starts at 2 * 800 = 1600. Read low byte first, the two bytes give 32767, far more
    // than the 800 bytes of a record.
    bytes[1600] = static_cast<char>(0xFF);  // the question text of record 3 runs past its record
    bytes[1601] = static_cast<char>(0x7F);
    const std::string in = harness.dir().Write("broken.tst", bytes);
    author.savePath = Path(harness.dir().path() / "fixed.tst");
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));

    QVERIFY(window.isReadOnly());
    QVERIFY(!window.damageLabel_->isHidden());
    QVERIFY2(window.damageLabel_->text().contains("записи 3"), qPrintable(window.damageLabel_->text()));
    QVERIFY(window.titleEdit_->isReadOnly());
    // The keys are still sent, because a label and a flag alone do not prove that the document
    // cannot change.
    TypeInto(window.titleEdit_, "!");
    QCOMPARE(window.document().header.fields.MainText, std::string("Повреждённый"));

    QVERIFY(window.save());  // a read-only test is saved as a new file
    // Saving must leave the damaged original as it was, since it may be the last copy of what
    // could not be read.
    QVERIFY(ReadAll(in) == bytes);
    const std::string fixed = ReadAll(harness.dir().path() / "fixed.tst");
    const quorvel::MemorySource source(fixed);
    const quorvel::TestFile file(source, "fixed.tst");
    QVERIFY(quorvel::CheckTestFile(file).findings.empty());
    // Record numbers start at 1, so record 2 is the first question. The result is still record 4,
    // with its text in Answer1: the broken question keeps its place in the file, and what follows
    // it does not move up.
    QCOMPARE(file.ReadTestRecord(2).MainText, std::string("Цел"));
    QCOMPARE(file.ReadTestRecord(4).Answer1, std::string("итог"));
    // The window now works on the new file, which has no damage, so editing is open again.
    QVERIFY(!window.isReadOnly());
}

void EditorTest::aCharacterTheCodePageLacksIsMarkedAndRefused_data() {
    QTest::addColumn<QString>("character");
    // The emoji takes two UTF-16 units, unlike the other two characters, so this row also shows
    // that a pair is reported as one character.
    QTest::newRow("emoji") << QString::fromUtf8("😀");
    QTest::newRow("Chinese") << QString::fromUtf8("中");
    QTest::newRow("Latvian") << QString::fromUtf8("ē");
}

void EditorTest::aCharacterTheCodePageLacksIsMarkedAndRefused() {
    QFETCH(QString, character);
    WindowHarness harness;
    Author author;
    author.savePath = Path(harness.dir().path() / "out.tst");
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    TypeInto(window.questionPane_->answers_[1], "да ");
    // The character goes in as one event with its whole text. TypeKeys would split the emoji into
    // two halves.
    QTest::sendKeyEvent(QTest::Click, window.questionPane_->answers_[1], Qt::Key_unknown, character, Qt::NoModifier);

    // Just the field with the character is marked. The other answer is checked too, so a mark on
    // the whole pane would fail.
    QVERIFY(window.questionPane_->answers_[1]->property("codePageMiss").toBool());
    QVERIFY(!window.questionPane_->answers_[0]->property("codePageMiss").toBool());
    QVERIFY(window.questionPane_->answers_[1]->toolTip().contains(character));
    // The window is never shown in this test, and findings otherwise come after painting, so the
    // check is asked for directly.
    window.runChecksNow();
    QVERIFY(RowContaining(window.findingList_, "Вопрос 1, ответ 2: символ «" + character + "»") >= 0);

    // A refused save writes no file and gives exactly one message that names the character. The
    // count is taken before the trial below, which may add a message of its own.
    QVERIFY(!window.saveAs());
    QVERIFY(!fs::exists(harness.dir().path() / "out.tst"));
    QCOMPARE(author.messages.size(), 1);
    QVERIFY(author.messages.front().contains(character));
    window.tryTest();
    // A trial needs the same encoded texts as a save, so no question window may open either.
    QVERIFY(!SingleWindow<Form3>::IfOpen());
}

void EditorTest::whatDoesNotFitTheQuestionWindowIsFound_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("finding");  // empty: none about the question window
    QTest::newRow("short") << "Какая планета ближе всех к Солнцу?"
                           << "Меркурий" << QString();
    // Twenty times 21 characters make 420. With the answer that is well under the 780 a record can
    // hold, so the window is what limits this text.
    QTest::newRow("question of many lines") << QString("Очень длинный вопрос ").repeated(20) << "да"
                                            << "Вопрос 1: текст вопроса не помещается в окне вопроса";
    QTest::newRow("wide answer") << "Вопрос?" << QString("широкий ответ ").repeated(12)
                                 << "Вопрос 1, ответ 1: текст не помещается в окне вопроса";
    // 790 characters of question and 2 of answer make 792, which is 12 more than the 780 of a
    // record. The number in the finding is the length of all texts together, not the excess.
    QTest::newRow("over the record")
        << QString("я").repeated(790) << "да"
        << "Вопрос 1 со всеми ответами длиннее, чем помещается в запись файла теста: в ней "
           "780 символов для текстов, а набрано 792";
}

void EditorTest::whatDoesNotFitTheQuestionWindowIsFound() {
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QString, finding);
    WindowHarness harness;
    Author author;
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    window.questionPane_->text_->setPlainText(question);
    TypeInto(window.questionPane_->answers_[0], answer);
    window.runChecksNow();
    const QStringList lines = FindingLines(window.findingList_);
    if (finding.isEmpty()) {
        QVERIFY2(!lines.join('\n').contains("не помещается"), qPrintable(lines.join('\n')));
    } else {
        QVERIFY2(RowContaining(window.findingList_, finding) >= 0, qPrintable(lines.join('\n')));
    }
    // The room left after both texts. The label appears below 100: the long question leaves 780 -
    // 422 = 358 and keeps it hidden, while the last row leaves -12 and has to show "12".
    const int left = 780 - static_cast<int>(question.size() + answer.size());
    // isVisibleTo asks whether the label would show if the window did. Plain isVisible would be
    // false throughout, because this window is never shown.
    QCOMPARE(window.questionPane_->left_->isVisibleTo(&window), left < 100);
    if (left < 0) QVERIFY(window.questionPane_->left_->text().contains(QString::number(-left)));
}

void EditorTest::theCheckerFindingsOfABadTestLeadToTheirBand_data() {
    QTest::addColumn<QString>("finding");
    QTest::addColumn<int>("band");  // the band a double-click selects; -1 for none
    QTest::newRow("range") << "Наименьшая сумма баллов: 0, наибольшая: 3." << -1;
    // The finding counts results from 1 while the list counts rows from 0, so "Результат 1" has to
    // lead to row 0 and "Результат 3" to row 2.
    QTest::newRow("hidden") << "Результат 1 (баллы 0..2) не покажется никогда: все его достижимые суммы забирает "
                               "более поздний Результат 2."
                            << 0;
    QTest::newRow("out of reach") << "Результат 3 (баллы 10..12) не покажется никогда" << 2;
    QTest::newRow("uncovered") << "Сумму баллов 3 набрать можно" << -1;
}

void EditorTest::theCheckerFindingsOfABadTestLeadToTheirBand() {
    QFETCH(QString, finding);
    QFETCH(int, band);
    WindowHarness harness;
    Author author;
    const std::string in = harness.dir().WriteTest("bad.tst", BadBands());
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    QVERIFY(ShownAndChecked(window, window.findingList_));
    const int row = RowContaining(window.findingList_, finding);
    QVERIFY2(row >= 0, qPrintable(FindingLines(window.findingList_).join('\n')));

    // Selecting a question leaves the list of results without a current row. A finding that
    // belongs to no result must keep it at -1, and the others must change it.
    window.questionList_->setCurrentRow(1);
    window.findingList_->setFocus();
    window.findingList_->setCurrentRow(row);
    // Return on a finding stands in for the double-click and has to lead to the same place.
    QTest::keyClick(window.findingList_, Qt::Key_Return);
    QCOMPARE(window.bandList_->currentRow(), band);
    if (band >= 0) {
        // The right row is not enough; the pane must also have loaded the values of that result.
        QCOMPARE(window.bandPane_->low_->value(), int(window.document().bands[band].fields.Points1));
        QCOMPARE(QApplication::focusWidget(), window.bandPane_->text_);
    }
}

void EditorTest::theCheckerFindsTheEmptyTextsATestTakerWouldSee() {
    WindowHarness harness;
    Author author;
    const std::string in =
        harness.dir().WriteTest("t.tst",
                                {Header("", 2), Question("", {"да", "", "скрытый, и пусть пуст", ""}, {1, 0, 0, 0}, 3),
                                 Question("Полный?", {"да", "нет"}, {0, 1}, 2), Band(0, 1, ""), Band(1, 3, "итог")});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    QVERIFY(ShownAndChecked(window, window.findingList_));
    QStringList empty;
    for (const QString& line : FindingLines(window.findingList_)) {
        // The finding about an uncovered score also contains "пуст", in "останется пустым". The
        // results of this test cover each reachable score, which keeps that line out of the list.
        if (line.contains("пуст")) empty << line;
    }
    QCOMPARE(empty, (QStringList{"⚠ Название теста пусто: в выборе теста и над вопросами будет пустая строка.",
                                 "⚠ Вопрос 1: текст вопроса пуст.",
                                 "⚠ Вопрос 1, ответ 2: ответ пуст, а вопрос его показывает.",
                                 "⚠ Результат 1: текст результата пуст, и окно результатов покажется пустым."}));

    // A double-click leads to the empty text.
    window.findingList_->setFocus();
    window.findingList_->setCurrentRow(RowContaining(window.findingList_, "Результат 1: текст"));
    QTest::keyClick(window.findingList_, Qt::Key_Return);
    QCOMPARE(window.bandList_->currentRow(), 0);
    QCOMPARE(QApplication::focusWidget(), window.bandPane_->text_);
}

void EditorTest::theFindingsOfAnOpenedTestComeOnceItShows() {
    WindowHarness harness;
    Author author;
    const std::string bad = harness.dir().WriteTest("bad.tst", BadBands());
    const std::string good =
        harness.dir().WriteTest("good.tst",
                                {Header("Хороший", 1), Question("1", {"a", "b"}, {0, 1}, 2), Band(0, 2, "итог")});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(bad)));
    // Until the window shows the test, the check is under way, and its line leads nowhere.
    QCOMPARE(FindingLines(window.findingList_), QStringList{kChecking});
    // Return on the placeholder must do nothing, so the first question stays selected.
    window.findingList_->setCurrentRow(0);
    QTest::keyClick(window.findingList_, Qt::Key_Return);
    QCOMPARE(window.questionList_->currentRow(), 0);

    Activate(window);
    const QStringList found{
        "Наименьшая сумма баллов: 0, наибольшая: 3.",
        "⚠ Результат 1 (баллы 0..2) не покажется никогда: все его достижимые суммы забирает более поздний "
        "Результат 2.",
        "⚠ Результат 3 (баллы 10..12) не покажется никогда: такую сумму баллов набрать нельзя.",
        "⚠ Сумму баллов 3 набрать можно, но ни один результат её не покрывает: окно результатов останется пустым."};
    // The findings arrive from the event loop some time after the window is shown. The macro
    // repeats the comparison while events run, where a plain one would come too early.
    QTRY_COMPARE(FindingLines(window.findingList_), found);

    // Another test in the window on the screen: none of the findings of the first stay.
    QVERIFY(window.openFile(QString::fromStdString(good)));
    // Compared without letting events run: opening a test must itself remove the old findings, or
    // an author could follow one of them into the wrong test.
    QCOMPARE(FindingLines(window.findingList_), QStringList{kChecking});
    QTRY_COMPARE(FindingLines(window.findingList_),
                 (QStringList{"Наименьшая сумма баллов: 0, наибольшая: 1.", "Замечаний нет."}));
}

void EditorTest::findingsSpeakTheWordsOfTheForm_data() {
    QTest::addColumn<QString>("pasted");  // at the end of the text of question 1
    QTest::addColumn<QStringList>("findings");
    // Band(5, 3) stores an upper limit that is itself excluded, while the form shows the last
    // score included. The finding must therefore say 2, the number the author sees, and not 3.
    QTest::newRow("the limits of a band")
        << QString()
        << QStringList{
               "⚠ Результат 1 не подходит ни к одной сумме баллов: «от» (5) больше, чем «до (включительно)» (2).",
               "⚠ Результат 2 (баллы 10..12) не покажется никогда: такую сумму баллов набрать нельзя."};
    // "中" occurs twice in the text but is listed once, in the order of first appearance. Such
    // characters must not hide the findings about the results.
    QTest::newRow("every character the code page lacks, and the other findings with them")
        << QString::fromUtf8(" 中 и 😀, снова 中")
        << QStringList{
               "⚠ Вопрос 1, текст вопроса: символы «中», «😀» нельзя записать в кодировке Windows-1251.",
               "⚠ Результат 1 не подходит ни к одной сумме баллов: «от» (5) больше, чем «до (включительно)» (2).",
               "⚠ Результат 2 (баллы 10..12) не покажется никогда: такую сумму баллов набрать нельзя."};
    // 780 letters join the 6 of "Вопрос", and the answers add 2 and 3, which makes 791. In UTF-8
    // each of these letters takes two bytes, so a count of bytes would give about twice as much.
    QTest::newRow("letters, not bytes")
        << QString("я").repeated(780)
        << QStringList{
               "⚠ Вопрос 1 со всеми ответами длиннее, чем помещается в запись файла теста: в ней 780 символов для "
               "текстов, а "
               "набрано 791; сократите текст.",
               "⚠ Результат 1 не подходит ни к одной сумме баллов: «от» (5) больше, чем «до (включительно)» (2).",
               "⚠ Результат 2 (баллы 10..12) не покажется никогда: такую сумму баллов набрать нельзя."};
}

void EditorTest::findingsSpeakTheWordsOfTheForm() {
    QFETCH(QString, pasted);
    QFETCH(QStringList, findings);
    WindowHarness harness;
    Author author;
    const std::string in =
        harness.dir().WriteTest("t.tst", {Header("Т", 1), Question("Вопрос", {"да", "нет"}, {0, 1}, 2),
                                          Band(5, 3, "пусто"), Band(10, 13, "далеко"), Band(0, 2, "всё")});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    // The text goes in after "Вопрос" in a single insertion, as a paste would. The numbers in the
    // rows rely on the old text staying.
    window.questionPane_->text_->moveCursor(QTextCursor::End);
    window.questionPane_->text_->insertPlainText(pasted);
    window.runChecksNow();
    QStringList lines = FindingLines(window.findingList_);
    // The line with the range of scores is the same in each row, so it is checked here once and
    // the rows list what follows it.
    QVERIFY2(lines.startsWith("Наименьшая сумма баллов: 0, наибольшая: 1."), qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(1), findings);
}

void EditorTest::aTrialEndsWithTheScoreAndTheBandThatShowed_data() {
    QTest::addColumn<int>("choice");  // 0: the question window is closed instead
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("band");
    // The first answer gives 1 point. Band(0, 2) covers 0..1 and Band(1, 2) covers 1..1, so both
    // fit, and the later one is shown and selected.
    QTest::newRow("the later band wins") << 1 << "сумма баллов 1, показан результат 2 (баллы 1..1)." << 1;
    // The second answer gives 5 points, above both results. The trial still ends properly and
    // tells the score, but there is no result to select.
    QTest::newRow("no band") << 2 << "сумма баллов 5, но ни один результат её не покрывает" << -1;
    QTest::newRow("closed") << 0 << "Пробный запуск прерван" << -1;
}

void EditorTest::aTrialEndsWithTheScoreAndTheBandThatShowed() {
    QFETCH(int, choice);
    QFETCH(QString, told);
    QFETCH(int, band);
    WindowHarness harness;
    Author author;
    const std::string in = harness.dir().WriteTest("t.tst", {Header("Т", 1), Question("Q", {"a", "b"}, {1, 5}, 2),
                                                             Band(0, 2, "общий"), Band(1, 2, "узкий")});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    window.tryTest();
    Form3* question = SingleWindow<Form3>::IfOpen();
    QVERIFY(question);
    if (choice == 0) {
        question->close();
    } else {
        (choice == 1 ? question->Option1 : question->Option2)->setChecked(true);
        // The test has one question, so this click both gives the answer and ends the trial.
        QTest::mouseClick(question->Command1, Qt::LeftButton);
    }
    // The outcome is read after the closed question window has been deleted. This also leaves no
    // open window behind for the next test.
    WindowHarness::DeleteClosedWindows();
    QVERIFY2(window.trialLabel_->text().contains(told), qPrintable(window.trialLabel_->text()));
    QCOMPARE(window.bandList_->currentRow(), band);
}

void EditorTest::aTrialThatWouldOverflowIsRefused() {
    WindowHarness harness;
    Author author;
    // Either 30000 alone fits a signed 16-bit number, whose top is 32767, but the best score of
    // 60000 does not. The trial is refused for what could be reached, before an answer is given.
    const std::string in = harness.dir().WriteTest("big.tst", {Header("Т", 2), Question("1", {"a", "b"}, {30000, 0}, 2),
                                                               Question("2", {"a", "b"}, {30000, 0}, 2)});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    window.tryTest();
    QVERIFY(!SingleWindow<Form3>::IfOpen());
    QCOMPARE(author.messages.size(), 1);
    QVERIFY(author.messages.front().startsWith("Пробный запуск невозможен"));
}

void EditorTest::workLeftByACrashIsOfferedAgain_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored") << true;
    QTest::newRow("declined") << false;
}

void EditorTest::workLeftByACrashIsOfferedAgain() {
    QFETCH(bool, restore);
    WindowHarness harness;
    Author author;
    author.restore = restore;
    const QString folder = Path(harness.dir().path() / "recovery");
    const std::string in =
        harness.dir().WriteTest("t.tst", {Header("Старое", 1), Question("Q", {"a", "b"}, {1, 0}, 2)});
    {
        // Held by a pointer in its own block so that it can be destroyed without close(). The
        // question about unsaved work and the clean-up of a normal exit then do not happen.
        auto crashing = std::make_unique<MainWindow>(author.prompts(), folder);
        QVERIFY(crashing->openFile(QString::fromStdString(in)));
        TypeInto(crashing->titleEdit_, " и новое");
        // Writes the copy now, so the test need not wait for the editor to do it by itself.
        crashing->writeRecoveryNow();
        QVERIFY(crashing->recovery().Exists());
    }  // gone without closing, as a crash or a kill leaves it

    MainWindow next(author.prompts(), folder);
    QCOMPARE(next.offerRecovery(), restore);
    // Restoring takes one question. Declining brings a second one, since the copy is then removed
    // for good.
    QCOMPARE(author.asked.size(), restore ? 1 : 2);
    QVERIFY(author.asked.front().contains("«t.tst»"));
    if (!restore) {
        QVERIFY(QDir(folder).entryList({"*.recovery"}).isEmpty());
        return;
    }
    QCOMPARE(next.document().header.fields.MainText, std::string("Старое и новое"));
    // The restored work keeps its link to the old file but counts as modified, because that file
    // still holds the old title.
    QCOMPARE(next.filePath(), QString::fromStdString(in));
    QVERIFY(next.isWindowModified());

    author.unsaved = Prompts::Answer::Save;
    QVERIFY(next.close());  // saving is a clean exit: the copy goes
    QCOMPARE(quorvel::TestFile(in).ReadTestRecord(1).MainText, std::string("Старое и новое"));
    QVERIFY(QDir(folder).entryList({"*.recovery"}).isEmpty());
}

void EditorTest::theCopyOfARunningEditorIsNotOffered() {
    WindowHarness harness;
    Author author;
    const QString folder = Path(harness.dir().path() / "recovery");
    MainWindow running(author.prompts(), folder);
    TypeInto(running.titleEdit_, "идёт работа");
    running.writeRecoveryNow();
    // Both windows use the same folder, so the second one can see the copy. It must recognise that
    // its owner is still running and ask nothing, or one piece of work would be open twice.
    MainWindow second(author.prompts(), folder);
    QVERIFY(!second.offerRecovery());
    QVERIFY(author.asked.isEmpty());

    // The typing was one step, so a single undo is enough.
    running.undoStack()->undo();  // back to the saved state: no copy is needed
    QVERIFY(!running.recovery().Exists());
}

void EditorTest::theRecoveryCopyIsInTheUsersDataFolder() {
#ifdef _WIN32
    QSKIP("the user's data folder of Windows is not named by XDG_DATA_HOME");
#endif
    WindowHarness harness;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Path(harness.dir().path()).toUtf8());
    const QString folder = quorvel::editor::RecoveryCopy::DefaultFolder();
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once and
    // later tests would run with the changed folder.
    qputenv("XDG_DATA_HOME", previous);
    QCOMPARE(folder, Path(harness.dir().path()) + "/quorvel/recovery");
}

void EditorTest::savingOverAFileChangedOnDiskAsks_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("unchanged: no question") << false << false;
    QTest::newRow("changed, kept") << true << false;
    QTest::newRow("changed, written over") << true << true;
}

void EditorTest::savingOverAFileChangedOnDiskAsks() {
    QFETCH(bool, changed);
    QFETCH(bool, overwrite);
    WindowHarness harness;
    Author author;
    author.overwrite = overwrite;
    const std::string in = harness.dir().WriteTest("t.tst", {Header("Т", 1), Question("Q", {"a", "b"}, {1, 0}, 2)});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    const std::string elsewhere = RecordBytes(Header("Чужая правка", 0));
    // Written after the window has opened the file and before it saves, as another program would
    // do it.
    if (changed) harness.dir().Write("t.tst", elsewhere);
    TypeInto(window.titleEdit_, "!");

    // The save fails in just one case, when the file was changed and the author keeps it. An
    // unchanged file is written without a question.
    QCOMPARE(window.save(), !changed || overwrite);
    QCOMPARE(author.asked.size(), changed ? 1 : 0);
    const bool written = quorvel::TestFile(in).ReadTestRecord(1).MainText == "Т!";
    QCOMPARE(written, !changed || overwrite);
    // A refusal must leave the other program's bytes exactly as they are, not merely skip the new
    // title.
    if (changed && !overwrite) QVERIFY(ReadAll(in) == elsewhere);
}

void EditorTest::closingWithUnsavedChangesAsks_data() {
    // The answer travels as an int, so the enum needs no registration as a meta type for the test
    // table.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save") << int(Prompts::Answer::Save) << true << true;
    QTest::newRow("discard") << int(Prompts::Answer::Discard) << true << false;
    QTest::newRow("cancel") << int(Prompts::Answer::Cancel) << false << false;
}

void EditorTest::closingWithUnsavedChangesAsks() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    WindowHarness harness;
    Author author;
    author.unsaved = static_cast<Prompts::Answer>(answer);
    author.savePath = Path(harness.dir().path() / "new.tst");
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    window.show();
    QVERIFY(window.close());  // nothing to lose: no question
    QVERIFY(author.asked.isEmpty());
    // Closing only hides a window that lives on the stack, so the same one can be shown again for
    // the second part.
    window.show();
    TypeInto(window.titleEdit_, "Новый");
    QCOMPARE(window.close(), closes);
    // The whole list is compared: one question after the edit and still none from the first close.
    QCOMPARE(author.asked, QStringList{"unsaved Новый"});  // a new test is named by its title
    // The test has no file yet, so answering with save goes on to the path prepared above. Discard
    // and cancel must leave no file there.
    QCOMPARE(fs::exists(harness.dir().path() / "new.tst"), saved);
}

void EditorTest::aTextSourceOpens() {
    WindowHarness harness;
    Author author;
    const std::string in = harness.dir().Write("s.txt", "Тест: Из текста\nВопрос: Да?\n(1) да\n(0) нет\n"
                                                        "Результат 0..1: Готово.\n");
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    QCOMPARE(window.titleEdit_->text(), QString("Из текста"));
    QCOMPARE(window.questionPane_->answers_[0]->text(), QString("да"));
    QCOMPARE(window.bandList_->count(), 1);

    const std::string broken = harness.dir().Write("b.txt", "Тест: Т\nОтвет: да\n");
    // The second line is an answer with no question before it. The message gives the file and
    // line, "b.txt:2:", so the author can find the place.
    QVERIFY(!window.openFile(QString::fromStdString(broken)));
    QVERIFY2(author.messages.back().contains("b.txt:2:"), qPrintable(author.messages.back()));
    // A source that fails to parse must not replace the test that is already open.
    QCOMPARE(window.titleEdit_->text(), QString("Из текста"));
}

void EditorTest::everyActionHasAShortcutAndAMenuEntry() {
    WindowHarness harness;
    Author author;
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QList<QAction*> inMenus;
    // Collects the entries of each menu in the bar, one level deep. A bar entry without a menu
    // would break this line.
    for (QAction* menu : window.menuBar()->actions()) inMenus << menu->menu()->actions();
    QList<QKeySequence> seen;
    for (QAction* action : inMenus) {
        if (action->isSeparator()) continue;
        QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->text()));
        // Qt treats a shortcut shared by two enabled actions as ambiguous and triggers neither, so
        // each key may occur once.
        QVERIFY2(!seen.contains(action->shortcut()), qPrintable(action->text()));
        seen << action->shortcut();
    }
    // The loop above sees only what is in the menus. An action with no entry there would slip past
    // it, so the main ones are looked up one by one.
    for (QAction* action : {window.newAction_, window.openAction_, window.saveAction_, window.saveAsAction_,
                            window.undoAction_, window.redoAction_, window.newQuestionAction_, window.tryAction_}) {
        QVERIFY(inMenus.contains(action));
    }
    QCOMPARE(window.newQuestionAction_->shortcut(), QKeySequence(QStringLiteral("Ctrl+Return")));
    QCOMPARE(window.redoAction_->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QCOMPARE(window.saveAsAction_->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
}

void EditorTest::everyControlHasANameAndTabFollowsTheScreen() {
    WindowHarness harness;
    Author author;
    const std::string in =
        harness.dir().WriteTest("t.tst", {Header("Т", 1), Question("Q", {"a", "b", "c", "d"}, {1, 0, 0, 0}, 4),
                                          Band(0, 2, "x")});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    Activate(window);
    // The cycle is read from the focused widget on, so the title has to be first for the lists
    // below to match.
    window.titleEdit_->setFocus();
    const QWidgetList cycle = Controls(WindowHarness::TabCycle(&window));
    QWidgetList expected{window.titleEdit_, window.questionList_, window.bandList_, window.questionPane_->text_,
                         window.questionPane_->count_};
    // Each answer is followed by its own points, as they stand side by side on the screen. A cycle
    // through all answers and then all points would fail.
    for (int i = 0; i < 4; ++i) expected << window.questionPane_->answers_[i] << window.questionPane_->points_[i];
    expected << window.findingList_;
    QCOMPARE(cycle, expected);
    for (QWidget* control : cycle) QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());

    // Selecting a result swaps the question's controls for those of the result. The hidden ones
    // must drop out of the cycle, which shrinks from 14 controls to 7.
    window.bandList_->setCurrentRow(0);
    const QWidgetList bandCycle = Controls(WindowHarness::TabCycle(&window));
    QCOMPARE(bandCycle, (QWidgetList{window.titleEdit_, window.questionList_, window.bandList_, window.bandPane_->low_,
                                     window.bandPane_->high_, window.bandPane_->text_, window.findingList_}));
    for (QWidget* control : bandCycle) QVERIFY(!control->accessibleName().isEmpty());
}

void EditorTest::aWholeTestWrittenCheckedTriedAndSavedWithTheKeyboard() {
    WindowHarness harness;
    Author author;
    author.savePath = Path(harness.dir().path() / "solar.tst");
    // The recovery copy gets a folder of its own. In the harness folder it would change the number
    // of entries, and the later check that the trial wrote nothing could not be made.
    const quorvel::testing::TempDir recovery;
    const long long entriesBefore = quorvel::testing::EntryCount(harness.dir().path());
    MainWindow window(author.prompts(), Path(recovery.path()));
    Activate(window);

    Press(Qt::Key_1, Qt::ControlModifier);
    Type("Знаете ли вы Солнечную систему?");
    Press(Qt::Key_Tab);  // the questions
    Press(Qt::Key_Tab);  // the results
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.questionPane_->text_);
    Type("Какая планета ближе всех к Солнцу?");
    Press(Qt::Key_Tab);
    // A new question has two answers, so two presses make four, and the new fields join the tab
    // order at once.
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);  // four answers
    for (const auto& [answer, points] : {std::pair{"Меркурий", "1"}, {"Венера", "0"}, {"Марс", "0"}, {"Земля", "0"}}) {
        Press(Qt::Key_Tab);
        Type(answer);
        // Tab selects the number in the points field, so the typed digit replaces it.
        Press(Qt::Key_Tab);
        Type(points);
    }
    Press(Qt::Key_Return, Qt::ControlModifier);
    Type("Луна светит собственным светом. Верно ли это?");
    Press(Qt::Key_Tab);  // two answers
    Press(Qt::Key_Tab);
    Type("Верно");
    Press(Qt::Key_Tab);
    Type("0");
    Press(Qt::Key_Tab);
    Type("Неверно: Луна отражает свет Солнца");
    Press(Qt::Key_Tab);
    Type("1");

    // The new result starts with the whole range, 0 to 2, and the focus is in its text, so the
    // typing can go straight on.
    Press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);  // a result for every reachable score
    Type("Космос пока остаётся для вас загадкой, но это легко исправить.");
    // One step back from the text is the upper limit. Typing 1 there cuts the result to 0..1 and
    // leaves 2 for the next one.
    Press(Qt::Key_Backtab);
    Type("1");
    Press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);  // then one for the scores above it
    Type("Превосходно! Вы знаете Солнечную систему как свои пять пальцев.");

    Press(Qt::Key_4, Qt::ControlModifier);
    // Compared without waiting: when Ctrl+4 goes to the findings, they must already be those of
    // the finished test.
    QCOMPARE(FindingLines(window.findingList_),
             (QStringList{"Наименьшая сумма баллов: 0, наибольшая: 2.", "Замечаний нет."}));

    Press(Qt::Key_F5);
    Form3* question = SingleWindow<Form3>::IfOpen();
    QVERIFY(question);
    QCOMPARE(question->Label1->text(), QString("Какая планета ближе всех к Солнцу?"));
    // Press sends its keys to the active window, so the question window has to become active
    // before it can be answered.
    Activate(*question);
    Press(Qt::Key_Tab);    // to the answers
    Press(Qt::Key_Space);  // Меркурий
    Press(Qt::Key_Backtab);
    Press(Qt::Key_Space);  // «Далее >>»
    QCOMPARE(question->Label1->text(), QString("Луна светит собственным светом. Верно ли это?"));
    Press(Qt::Key_Tab);
    // Down moves from the first answer to the second and checks it. The two right answers give 1 +
    // 1 = 2, the score expected below.
    Press(Qt::Key_Down);  // Неверно
    Press(Qt::Key_Backtab);
    Press(Qt::Key_Space);
    WindowHarness::DeleteClosedWindows();
    QVERIFY(SingleWindow<Form4>::IfOpen());
    QCOMPARE(SingleWindow<Form4>::IfOpen()->Text1->toPlainText(),
             QString("Превосходно! Вы знаете Солнечную систему как свои пять пальцев."));
    QCOMPARE(window.trialLabel_->text(),
             QString("Пробный запуск окончен: сумма баллов 2, показан результат 2 (баллы 2..2)."));
    QCOMPARE(window.bandList_->currentRow(), 1);
    QCOMPARE(quorvel::testing::EntryCount(harness.dir().path()), entriesBefore);  // the trial wrote no file

    SingleWindow<Form4>::IfOpen()->close();
    // The trial took the keyboard away from the editor. Without this step Ctrl+S would not reach
    // its window.
    Activate(window);
    Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!window.isWindowModified());

    // The same test written as a source and built gives the same bytes.
    const auto source = quorvel::ParseTestSource(
        "Тест: Знаете ли вы Солнечную систему?\n"
        "Вопрос: Какая планета ближе всех к Солнцу?\n(1) Меркурий\n(0) Венера\n(0) Марс\n(0) Земля\n"
        "Вопрос: Луна светит собственным светом. Верно ли это?\n(0) Верно\n(1) Неверно: Луна отражает свет Солнца\n"
        "Результат 0..1: Космос пока остаётся для вас загадкой, но это легко исправить.\n"
        "Результат 2..2: Превосходно! Вы знаете Солнечную систему как свои пять пальцев.\n");
    QVERIFY(source.has_value());
    // Compares whole files, so the editor and the source builder must agree on filler and field
    // layout as well as on the texts.
    QVERIFY(ReadAll(harness.dir().path() / "solar.tst") == quorvel::TestFileBytes(*source));
}

QTEST_MAIN(EditorTest)
#include "editor_test.moc"
