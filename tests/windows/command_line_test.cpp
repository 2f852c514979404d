// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/command_line.h"

#include "shared/utf8_path.h"

#include <QtTest>

#include <filesystem>

using quorvel::ui::CommandLine;
using Action = CommandLine::Action;

// Lets QtTest keep an Action in a QVariant, which addColumn and QFETCH need for the action column.
Q_DECLARE_METATYPE(Action)

namespace {

// The folder relative files are taken against.
const std::filesystem::path kStart = quorvel::PathFromUtf8("/начало");

// Builds the expected file through the path type's own join, so no separator is hard-coded:
// "x.tst" becomes x.tst under kStart.
QString Whole(const char* relative) {
    return QString::fromStdString(quorvel::Utf8FromPath(kStart / quorvel::PathFromUtf8(relative)));
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs this with parses() by the _data suffix: it runs first, then parses() runs once
    // per row, so the two names must change together.
    void parses_data();
    void parses();
    void helpNamesTheUsageAndEveryOption();
};

// Each row streams its values in the order and with the types of the columns below. A refusal
// expects no file and the exact error text.
void CommandLineTest::parses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("ownFolder");
    QTest::addColumn<QString>("file");   // empty for none
    QTest::addColumn<QString>("error");  // for a refusal
    const QString none;
    QTest::newRow("none") << QStringList{} << Action::Run << false << none << none;
    QTest::newRow("--help") << QStringList{"--help"} << Action::Help << false << none << none;
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << false << none << none;
    // The earlier of the two options decides the action.
    QTest::newRow("the first of --help and --version")
        << QStringList{"--version", "--help"} << Action::Version << false << none << none;
    QTest::newRow("a relative file") << QStringList{"тесты/x.tst"} << Action::Run << false << Whole("тесты/x.tst")
                                     << none;
    QTest::newRow("a whole file") << QStringList{"/где-то/x.tst"} << Action::Run << false << "/где-то/x.tst" << none;
    QTest::newRow("--own-folder") << QStringList{"--own-folder"} << Action::Run << true << none << none;
    QTest::newRow("both") << QStringList{"--own-folder", "x.tst"} << Action::Run << true << Whole("x.tst") << none;
    QTest::newRow("both, the file first")
        << QStringList{"x.tst", "--own-folder"} << Action::Run << true << Whole("x.tst") << none;
    QTest::newRow("unknown option") << QStringList{"--owned-folder"} << Action::Refuse << false << none
                                    << "неизвестный параметр «--owned-folder»";
    QTest::newRow("an option of one letter")
        << QStringList{"-h"} << Action::Refuse << false << none << "неизвестный параметр «-h»";
    // The error names the second file, not the first, and neither is kept in the result.
    QTest::newRow("two files") << QStringList{"a.tst", "b.tst"} << Action::Refuse << false << none
                               << "лишний аргумент «b.tst»: можно открыть только один файл теста";
    // A mistake ahead of --help still refuses, so reading order matters here too.
    QTest::newRow("--help after a mistake")
        << QStringList{"--bad", "--help"} << Action::Refuse << false << none << "неизвестный параметр «--bad»";
    // After "--" an argument that starts with a dash is a file name, not an unknown option.
    QTest::newRow("a file after --") << QStringList{"--", "-x.tst"} << Action::Run << false << Whole("-x.tst") << none;
    QTest::newRow("a lone dash is a file") << QStringList{"-"} << Action::Run << false << Whole("-") << none;
    // Qt's own options stay for QApplication; the session manager restarts
    // the program with -session.
    QTest::newRow("Qt's options") << QStringList{"-platform", "offscreen", "--style=Fusion", "-reverse", "x.tst"}
                                  << Action::Run << false << Whole("x.tst") << none;
    QTest::newRow("the session to restore")
        << QStringList{"--own-folder", "-session", "1a2b"} << Action::Run << true << none << none;
    QTest::newRow("a Qt option without its value")
        << QStringList{"-style"} << Action::Refuse << false << none << "у параметра «-style» нет значения";
    // -reverse is accepted alone, but with a value it counts as unknown.
    QTest::newRow("a value for a Qt flag")
        << QStringList{"-reverse=yes"} << Action::Refuse << false << none << "неизвестный параметр «-reverse=yes»";
}

void CommandLineTest::parses() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(bool, ownFolder);
    QFETCH(QString, file);
    QFETCH(QString, error);
    // toStdString() gives UTF-8, so Cyrillic names reach the parser in that encoding.
    std::vector<std::string> given;
    for (const QString& argument : arguments) given.push_back(argument.toStdString());

    const CommandLine line = quorvel::ui::ParseCommandLine(given, kStart);
    QCOMPARE(line.action, action);
    QCOMPARE(line.ownFolder, ownFolder);
    // An empty cell means no file at all. QCOMPARE returns on failure, so the next line compares
    // names only when one is both expected and present.
    QCOMPARE(line.file.has_value(), !file.isEmpty());
    if (line.file) QCOMPARE(QString::fromStdString(*line.file), file);
    QCOMPARE(QString::fromStdString(line.error), error);
}

void CommandLineTest::helpNamesTheUsageAndEveryOption() {
    const QString help = QString::fromStdString(quorvel::ui::HelpText());
    QVERIFY(help.startsWith("Использование: quorvel [--own-folder] [ФАЙЛ.tst]\n"));
    // The leading newline and indent tie each name to the start of its own line, so a mention in
    // the usage line doesn't count.
    for (const char* option : {"\n  ФАЙЛ.tst ", "\n  --own-folder ", "\n  --help ", "\n  --version "}) {
        QVERIFY2(help.contains(option), option);
    }
}

// No application object is created, as the tests only parse and compare strings.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
