// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/bank_actions.h"

#include "editor/main_window.h"
#include "tests/fixtures.h"
#include "tests/windows/window_harness.h"
#include "windows/form1.h"
#include "windows/utf8_text.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QUndoStack>
#include <QtTest>

#include <filesystem>

using quorvel::editor::BankActions;
using quorvel::editor::BankPrompts;
using quorvel::editor::MainWindow;
using quorvel::editor::Prompts;
using quorvel::testing::Band;
using quorvel::testing::Header;
using quorvel::testing::Question;
using quorvel::testing::ReadAll;
using quorvel::testing::Utf8PathIn;
using quorvel::testing::WindowHarness;
using quorvel::ui::FromUtf8;
namespace fs = std::filesystem;

namespace {

// Drives the editor's import and export of question banks through a real main window. An Author
// holds the answers to every prompt these tests meet and notes what was asked and shown; Editor
// builds the window and hands those answers to it and to its bank commands. A test then writes a
// bank or a test file into the harness's folder, runs a command, and compares the messages, the
// open document and the files with what it expects. The answers are read when a prompt is called,
// so a test may change them between commands.
QString Path(const fs::path& path) { return QString::fromStdString(path.string()); }

// The author's answers, given in advance, and the boxes the editor showed.
struct Author {
    // Lets an import go on over unsaved work unless a test sets Cancel.
    Prompts::Answer unsaved = Prompts::Answer::Discard;
    QString bankPath;
    QString giftPath;
    // Holds the questions about unsaved work and the names suggested for an export, in the order
    // they came.
    QStringList asked;
    // Both the window and the bank commands add to this one list, so an unexpected box from either
    // fails the comparison.
    QStringList messages;

    // The functions keep a pointer to this Author, so it has to outlive the window and stay where
    // it is. The tests declare it before their Editor, which is therefore destroyed first.
    Prompts prompts() {
        Prompts p;
        p.unsavedChanges = [this](const QString& name) {
            asked << "unsaved " + name;
            return unsaved;
        };
        // Prompts that these tests do not turn on answer with a refusal or an empty path.
        p.overwriteChanged = [](const QString&) { return false; };
        p.restoreWork = [](const QString&) { return false; };
        p.openPath = [](QWidget*) { return QString(); };
        p.savePath = [](QWidget*, const QString&, const QString&) { return QString(); };
        p.inform = [this](QWidget*, const QString& text) { messages << text; };
        return p;
    }
    BankPrompts bankPrompts() {
        BankPrompts p;
        p.bankPath = [this](QWidget*) { return bankPath; };
        // Noting the suggested path lets the export test check it as well as the file written.
        p.giftPath = [this](QWidget*, const QString& suggested) {
            asked << "gift " + suggested;
            return giftPath;
        };
        p.inform = [this](QWidget*, const QString& text) { messages << text; };
        return p;
    }
};

// The window with its bank commands answering as the author does.
struct Editor {
    Editor(Author& author, const WindowHarness& harness)
        : window(author.prompts(), Path(harness.dir().path() / "recovery")), actions(window.findChild<BankActions*>()) {
        // The window has made its BankActions by the time it is built, so the answers can be put
        // in only now, before a command is run.
        actions->setPrompts(author.bankPrompts());
    }
    // Has to stay above actions: members are initialised in this order, and actions is looked up
    // among the window's children.
    MainWindow window;
    // Belongs to the window as its child, so it is not deleted here.
    BankActions* actions;
};

// The texts of the first menu of the menu bar, with "-" for each separator, so that one comparison
// covers the wording, the shortcut letters, the grouping and the order.
QStringList FileMenu(const MainWindow& window) {
    QStringList texts;
    for (QAction* action : window.menuBar()->actions().front()->menu()->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

}  // namespace

// QtTest runs each private slot as a test, once for every row of the slot of the same name ending
// in _data. A test not declared among the slots would not run.
class BankActionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quorvel::ui::SetUpApplication(); }

    void theFileMenuHasImportAndExport();
    void anImportedBankOpensAsANewUnsavedTest_data();
    void anImportedBankOpensAsANewUnsavedTest();
    void aBankOfNothingImportableOpensNothing_data();
    void aBankOfNothingImportableOpensNothing();
    void importingAsksAboutUnsavedWork();
    void aBankGivenOnTheCommandLineIsImported_data();
    void aBankGivenOnTheCommandLineIsImported();
    void anExportIsABankThatImportsBack();
    void anExportOverTheOpenFileIsRefused();
};

void BankActionsTest::theFileMenuHasImportAndExport() {
    WindowHarness harness;
    Author author;
    Editor editor(author, harness);
    QCOMPARE(FileMenu(editor.window), (QStringList{"&Новый тест", "&Открыть…", "&Импорт…", "-", "&Сохранить",
                                                   "Сохранить &как…", "Сохранить как &исходный текст…",
                                                   "&Экспорт в GIFT…", "Сохранить как &веб-страницу…", "-", "В&ыход"}));
}

void BankActionsTest::anImportedBankOpensAsANewUnsavedTest_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bank");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("box");  // "" when none is shown; "$" for the bank's path
    // The second question has its answers in mid-sentence, and their place is filled with five
    // underscores. The title between the colons does not become part of the first question.
    QTest::newRow("all imported") << "планеты.gift"
                                  << QByteArray("::1:: Ближе всех к Солнцу? {=Меркурий ~Венера}\n\n"
                                                "Луна - {~звезда =спутник} Земли.\n")
                                  << QStringList{"Ближе всех к Солнцу?", "Луна - _____ Земли."} << "";
    QTest::newRow("some skipped") << "смесь.gift"
                                  << QByteArray("Вода мокрая. {T}\n\nQ {=a ~b}\n\n2+2? {#4}\n\n"
                                                "Отметьте {~%50%a ~%50%b}\n")
                                  << QStringList{"Q", "Отметьте"}
                                  << "Не всё в банке вопросов импортировано как есть:\n\n"
                                     "$:1: вопрос «Вода мокрая.» - «верно или неверно»; в тест переводятся только "
                                     "вопросы с выбором одного из 2-4 ответов.\n"
                                     "$:5: вопрос «2+2?» - числовой; в тест переводятся только вопросы с выбором "
                                     "одного из 2-4 ответов.\n"
                                     "$:7: у вопроса «Отметьте» нет ответа «=», а верных ответов несколько (в Moodle "
                                     "можно отметить несколько): он импортирован как вопрос с выбором одного ответа, "
                                     "веса ответов стали баллами.\n\n"
                                     "Импортировано вопросов: 2, пропущено: 2, с несколькими верными ответами "
                                     "импортированы как вопросы с выбором одного: 1.";
    // The name ends in .txt, as that of a test source may, so the ending does not tell the two
    // apart.
    QTest::newRow("aiken") << "звери.txt" << QByteArray("Сколько ног у паука?\nА) 6\nВ) 8\nANSWER: В\n")
                           << QStringList{"Сколько ног у паука?"} << "";
}

void BankActionsTest::anImportedBankOpensAsANewUnsavedTest() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bank);
    QFETCH(QStringList, questions);
    QFETCH(QString, box);
    WindowHarness harness;
    Author author;
    Editor editor(author, harness);
    // Set after the window was built, which works because the prompt reads it when the command
    // asks.
    author.bankPath = QString::fromStdString(Utf8PathIn(harness.dir().path(), name.toStdString()));
    harness.dir().Write(name.toStdString(), bank.toStdString());

    // Goes through the menu action, so the prompt for the bank's path is exercised too.
    editor.actions->importAction()->trigger();

    // The harness's folder is known only at run time, so "$" in the expected box is replaced with
    // the real path here.
    QCOMPARE(author.messages, box.isEmpty() ? QStringList() : QStringList{QString(box).replace("$", author.bankPath)});
    const auto& document = editor.window.document();
    QStringList texts;
    for (const auto& question : document.questions) texts << FromUtf8(question.fields.MainText);
    QCOMPARE(texts, questions);
    // The title comes from the file's name without its ending: "планеты.gift" gives "планеты".
    QCOMPARE(FromUtf8(document.header.fields.MainText), QFileInfo(name).completeBaseName());
    // No file path, an undo stack that is not clean and a mark in the title together make this a
    // new test with unsaved work.
    QVERIFY(editor.window.filePath().isEmpty());
    QVERIFY(!editor.window.undoStack()->isClean());
    QVERIFY2(editor.window.windowTitle().contains('*') || editor.window.isWindowModified(),
             qPrintable(editor.window.windowTitle()));
    QVERIFY(editor.window.statusBar()->currentMessage().startsWith("Импортировано вопросов: "));
}

void BankActionsTest::aBankOfNothingImportableOpensNothing_data() {
    QTest::addColumn<QByteArray>("bank");
    QTest::addColumn<QString>("box");
    // The question runs over three lines and is reported at the line it begins on.
    QTest::newRow("nothing importable") << QByteArray("Вода мокрая. {\nTRUE\n}\n")
                                        << "Ни один вопрос банка не удалось импортировать:\n\n"
                                           "$:1: вопрос «Вода мокрая.» - «верно или неверно»; в тест переводятся "
                                           "только вопросы с выбором одного из 2-4 ответов.\n\n"
                                           "Импортировано вопросов: 0, пропущено: 1.";
    // The first two bytes, C2 EE, cannot follow each other in UTF-8. The bank is refused as a
    // whole, with no count of questions.
    QTest::newRow("windows-1251") << QByteArray("\xC2\xEE\xE4\xE0 {=\xE4\xE0 ~\xED\xE5\xF2}\n")
                                  << "Банк вопросов не импортирован.\n\n$:1: строка не в кодировке UTF-8 (может "
                                     "быть, в Windows-1251); сохраните файл как текст в UTF-8.";
}

void BankActionsTest::aBankOfNothingImportableOpensNothing() {
    QFETCH(QByteArray, bank);
    QFETCH(QString, box);
    WindowHarness harness;
    Author author;
    Editor editor(author, harness);
    // A test is opened first so that a failed import can be seen to leave it in place.
    const std::string tst =
        harness.dir().WriteTest("t.tst", {Header("Открытый", 1), Question("Q", {"a", "b"}, {1, 0}, 2)});
    QVERIFY(editor.window.openFile(QString::fromStdString(tst)));
    author.bankPath = Path(harness.dir().path() / "bank.gift");
    harness.dir().Write("bank.gift", bank.toStdString());

    QVERIFY(!editor.actions->importBank(author.bankPath));

    QCOMPARE(author.messages, QStringList{QString(box).replace("$", author.bankPath)});
    QCOMPARE(editor.window.filePath(), QString::fromStdString(tst));
    QCOMPARE(editor.window.document().header.fields.MainText, std::string("Открытый"));
    // The open test has no changes, so there is nothing to ask about.
    QVERIFY(author.asked.isEmpty());
}

// An imported test is unsaved work: importing another asks first.
void BankActionsTest::importingAsksAboutUnsavedWork() {
    WindowHarness harness;
    Author author;
    Editor editor(author, harness);
    QVERIFY(editor.actions->importBank(QString::fromStdString(harness.dir().Write("первый.gift", "Q {=a ~b}\n"))));
    const QString second = QString::fromStdString(harness.dir().Write("второй.gift", "Q {=a ~b}\n"));
    // The first import replaced an untouched new test, which needs no question.
    QVERIFY(author.asked.isEmpty());

    // Cancel must make the import fail and leave the first bank's test open.
    author.unsaved = Prompts::Answer::Cancel;
    QVERIFY(!editor.actions->importBank(second));
    QCOMPARE(editor.window.document().header.fields.MainText, std::string("первый"));
    author.unsaved = Prompts::Answer::Discard;
    QVERIFY(editor.actions->importBank(second));
    QCOMPARE(editor.window.document().header.fields.MainText, std::string("второй"));
    // Both questions name the first test, because the cancelled import did not replace it.
    QCOMPARE(author.asked, (QStringList{"unsaved первый", "unsaved первый"}));
}

void BankActionsTest::aBankGivenOnTheCommandLineIsImported_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("imported");
    QTest::newRow("gift") << "b.gift" << QByteArray("Q {=a ~b}\n") << true;
    QTest::newRow("aiken in .txt") << "b.txt" << QByteArray("Q\nA. a\nB. b\nANSWER: A\n") << true;
    // Braces in a question's text, as a GIFT bank has, must not make a source pass for a bank.
    QTest::newRow("source in .txt") << "s.txt" << QByteArray("Тест: S\nВопрос: Q {x}\n(1) a\n(0) b\n") << false;
    QTest::newRow("source without a title line first")
        << "s2.txt" << QByteArray("Вопрос: Q\n(1) a\n(0) b\nТест: S\n") << false;
}

void BankActionsTest::aBankGivenOnTheCommandLineIsImported() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, imported);
    WindowHarness harness;
    Author author;
    Editor editor(author, harness);
    const QString path = QString::fromStdString(harness.dir().Write(name.toStdString(), bytes.toStdString()));

    // As the editor's main() does.
    QCOMPARE(editor.actions->importIfBank(path), imported);
    // A false result leaves the file to be opened as a test or a source, and that has to succeed
    // for these rows.
    if (!imported) QVERIFY(editor.window.openFile(path));

    // An imported bank leaves the window without a file, while an opened source becomes the
    // window's file.
    QCOMPARE(editor.window.filePath().isEmpty(), imported);
    QCOMPARE(editor.window.document().questions.size(), std::size_t{1});
    QCOMPARE(FromUtf8(editor.window.document().questions[0].fields.MainText).startsWith("Q"), true);
}

void BankActionsTest::anExportIsABankThatImportsBack() {
    WindowHarness harness;
    Author author;
    Editor editor(author, harness);
    const std::string tst =
        harness.dir().WriteTest("викторина.tst",
                                {Header("Викторина", 2), Question("Столица: {?}", {"Москва", "Киев"}, {2, 0}, 2),
                                 Question("Планета", {"Луна", "Марс", "Веста"}, {-1, 4, 1}, 3), Band(0, 6, "Мало")});
    QVERIFY(editor.window.openFile(QString::fromStdString(tst)));
    author.giftPath = QString::fromStdString(Utf8PathIn(harness.dir().path(), "викторина.gift"));

    editor.actions->exportAction()->trigger();

    // The suggestion is the open test's own folder and name with .gift as the ending, written with
    // forward slashes.
    QCOMPARE(author.asked, QStringList{"gift " + QDir::fromNativeSeparators(author.giftPath)});
    QVERIFY2(author.messages.isEmpty(), qPrintable(author.messages.join('\n')));
    QCOMPARE(editor.window.statusBar()->currentMessage(),
             "Банк вопросов GIFT записан: " + QDir::toNativeSeparators(author.giftPath));
    // The best answer gets "=" and the others a share of its points: with 4 for Марс, Луна's -1
    // becomes -25% and Веста's 1 becomes 25%. Киев has 0 and gets no weight. The band, which the
    // format has no place for, goes into a comment.
    QCOMPARE(QString::fromStdString(ReadAll(author.giftPath.toStdString())),
             QString("// Викторина\n//\n"
                     "// Результаты теста; в Moodle их нет, а quorvel-tst import --results берёт их из таких строк:\n"
                     "// Результат 0..5: Мало\n\n"
                     "Столица\\: \\{?\\} {\n\t=Москва\n\t~Киев\n}\n\n"
                     "Планета {\n\t~%-25%Луна\n\t=Марс\n\t~%25%Веста\n}\n"));

    QVERIFY(editor.actions->importBank(author.giftPath));
    const auto& document = editor.window.document();
    QCOMPARE(document.questions.size(), std::size_t{2});
    // The backslashes that the export put before the colon and the braces are gone again.
    QCOMPARE(document.questions[0].fields.MainText, std::string("Столица: {?}"));
    const auto& planet = document.questions[1].fields;
    QCOMPARE(planet.Answer2, std::string("Марс"));
    // The bank holds percentages and not points, so just the order is compared: -1, 1 and 4 must
    // still rank the same way.
    QVERIFY(planet.Points1 < planet.Points3 && planet.Points3 < planet.Points2);
}

void BankActionsTest::anExportOverTheOpenFileIsRefused() {
    WindowHarness harness;
    Author author;
    Editor editor(author, harness);
    const std::string tst = harness.dir().WriteTest("t.tst", {Header("T", 1), Question("Q", {"a", "b"}, {1, 0}, 2)});
    const std::string before = ReadAll(tst);
    QVERIFY(editor.window.openFile(QString::fromStdString(tst)));
    // Aims the export at the open test itself, the one file it must not replace.
    author.giftPath = QString::fromStdString(tst);

    editor.actions->exportAction()->trigger();

    QCOMPARE(author.messages, QStringList{"Не удаётся записать банк вопросов «" + author.giftPath +
                                          "»: это тот же файл, что и открытый тест «" + author.giftPath + "»."});
    // The message alone would not show that the file was left as it was, so its bytes are compared
    // too.
    QCOMPARE(ReadAll(tst), before);
}

// Makes the program's main function. The .moc file is included below because a class with Q_OBJECT
// is defined in this source and not in a header.
QTEST_MAIN(BankActionsTest)
#include "bank_actions_test.moc"
