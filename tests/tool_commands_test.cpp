// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "tools/tool_commands.h"

#include "authoring/source_format.h"
#include "engine/record_file.h"
#include "engine/run.h"
#include "shared/quoted.h"
#include "shared/utf8_path.h"
#include "shared/version.h"
#include "tests/fixtures.h"
#include "tests/tool_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace quorvel {
namespace {

using nlohmann::json;
using testing::Band;
using testing::Header;
using testing::Question;
using testing::ReadAll;
using testing::TempDir;
using testing::Tool;
using testing::ToolOutput;
using testing::Utf8PathIn;
namespace fs = std::filesystem;

// Runs the command-line tool through Tool and judges it from outside, by exit status, stdout,
// stderr and the files left on disk. Tests write their inputs into a TempDir, as binary records
// made by Header, Question and Band or as source and bank text, and often pass one command's
// output file to run, dump or check to see what it holds. Status 0 is success, 1 marks findings
// from check and 2 is a failure, after which an older output file is expected to be unchanged.
// This fixture supplies the quiz that the run and dump tests share.
class ToolTest : public ::testing::Test {
protected:
    // dir_ has to stay declared above path_: members are initialised in declaration order, and the
    // initialiser of path_ writes into this folder.
    TempDir dir_;
    // Q1 is worth 1 or 5 and Q2 is worth 0, 2 or 7. The second number of a Band is the first score
    // outside it, so 0..5 gives Мало and 6..19 gives Много, and a score of 6 belongs to one band
    // alone.
    std::string path_ = dir_.WriteTest("quiz.tst", {Header("Викторина", 2), Question("Q1", {"a", "b"}, {1, 5}, 2),
                                                    Question("Q2", {"a", "b", "c"}, {0, 2, 7}, 3), Band(0, 6, "Мало"),
                                                    Band(6, 20, "Много")});
};

TEST_F(ToolTest, RunReportsTheWholeRoad) {
    // Choices count answers from 1 and are taken in question order: 2 picks 5 points in Q1 and 3
    // picks 7 in Q2, which makes 12 and lands in the second band.
    const auto r = Tool({"run", path_, "2", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Both sides are parsed, so the key order and spacing of the printed JSON do not matter, but
    // the strings must match exactly. The three spaces after the result are part of what run
    // reports; dump prints the same text without them.
    EXPECT_EQ(json::parse(r.out), json::parse(R"({"title": "Викторина", "questionCount": 2, "pressed": 2,
        "finished": true, "questionNo": 5, "score": 12, "result": "Много   "})"));
    EXPECT_TRUE(r.err.empty());
}

TEST_F(ToolTest, RunStoppedHalfWayHasNoResult) {
    // Choice 0 is accepted and scores nothing: the answers of Q1 are worth 1 and 5, so a score of
    // 0 shows that neither was taken. One choice for two questions leaves the run unfinished.
    const auto r = Tool({"run", path_, "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["finished"], false);
    EXPECT_EQ(j["questionNo"], 2);
    EXPECT_EQ(j["score"], 0);
    EXPECT_TRUE(j["result"].is_null());
    // No choices at all is a valid run too: it prints its JSON with nothing pressed.
    EXPECT_EQ(json::parse(Tool({"run", path_}).out)["pressed"], 0);
}

TEST_F(ToolTest, RunWithoutMatchingBandHasNoResult) {
    // The single answer gives 50 points and the band holds just 0, so the run ends without a
    // result. A null result alone therefore does not tell a stopped run from one that no band
    // covers; finished does.
    const std::string none = dir_.WriteTest("none.tst", {Header("T", 1), Question("Q", {"a"}, {50}), Band(0, 1, "x")});
    const json j = json::parse(Tool({"run", none, "1"}).out);
    EXPECT_EQ(j["finished"], true);
    EXPECT_TRUE(j["result"].is_null());
}

TEST_F(ToolTest, DumpListsEveryRecordWithItsRole) {
    const auto r = Tool({"dump", path_});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    // Five records: the header, two questions and two bands. The array counts from 0 and the
    // record field from 1, so j[4] is record 5. ASSERT stops the test here, since the indexes
    // below would not fit a shorter array.
    ASSERT_EQ(j.size(), 5u);
    EXPECT_EQ(j[0]["role"], "header");
    EXPECT_EQ(j[0]["MainText"], "Викторина");
    EXPECT_EQ(j[2]["role"], "question");
    EXPECT_EQ(j[2]["Points3"], 7);
    EXPECT_EQ(j[4]["role"], "result");
    EXPECT_EQ(j[4]["record"], 5);
    EXPECT_EQ(j[4]["Answer1"], "Много");
    // A band carries all ten keys too, though Band is given just a text and two bounds, so a
    // reader of the dump can take a field without asking for the role first.
    for (const char* key : {"MainText", "Count", "Answer1", "Answer2", "Answer3", "Answer4", "Points1", "Points2",
                            "Points3", "Points4"}) {
        EXPECT_TRUE(j[3].contains(key)) << key;
    }
}

TEST_F(ToolTest, DumpCallsRecordTwoAQuestionWhateverTheHeaderCounts) {
    // With a count of 0, roles worked out from the header alone would put the first result at
    // record 2. The dump has to give a question there and the result at record 3.
    const std::string none = dir_.WriteTest("none.tst", {Header("T", 0), Question("Q", {"a"}, {1}), Band(0, 5, "r")});
    const json j = json::parse(Tool({"dump", none}).out);
    EXPECT_EQ(j[1]["role"], "question");  // the run shows it as question 1
    EXPECT_EQ(j[2]["role"], "result");
}

TEST(ToolHelp, DescribesBothCommands) {
    const auto r = Tool({"--help"});
    // Help that was asked for is a success and goes to stdout. Just the usage of each command is
    // looked for, so the descriptions around it can be reworded freely.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("run FILE"), std::string::npos);
    EXPECT_NE(r.out.find("dump FILE"), std::string::npos);
    EXPECT_NE(r.out.find("build SOURCE OUT"), std::string::npos);
    EXPECT_NE(r.out.find("check FILE"), std::string::npos);
}

TEST(ToolVersion, PrintsTheNameAndTheVersion) {
    const auto r = Tool({"--version"});
    EXPECT_EQ(r.status, 0);
    // The number is taken from kVersion, so a new version needs no change here. The name, the
    // single space and the closing newline are fixed.
    EXPECT_EQ(r.out, "quorvel-tst " + std::string(kVersion) + "\n");
    EXPECT_NE(Tool({"--help"}).out.find("--version"), std::string::npos);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args;  // "$" stands for the fixture's path
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// Joining ToolTest with WithParamInterface, rather than using TestWithParam, gives each case the
// quiz in path_ as well as its parameter.
class ToolFailureTest : public ToolTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ToolFailureTest, PrintsOneLineAndExitsWith2) {
    std::vector<std::string> args = GetParam().args;
    // Placeholders are compared with the whole argument, so $ does not match the start of
    // $missing. They are needed because the table of cases is built before the fixture and its
    // folder exist.
    for (auto& arg : args) {
        if (arg == "$") arg = path_;
        // $missing lies in a folder that does not exist, while $absent is a missing file in a
        // folder that does. Reading fails for both, but as an output path just the first is
        // impossible.
        if (arg == "$missing") arg = Utf8FromPath(dir_.path() / "nowhere" / "x.tst");
        if (arg == "$absent") arg = Utf8FromPath(dir_.path() / "absent.tst");
        if (arg == "$folder") arg = Utf8FromPath(dir_.path());
        // The file is 4 bytes: 5, 0, a, b. The length is passed because the text holds a zero
        // byte, at which a plain C string would end, and the literal is split so that a and b are
        // not read as further digits of the second escape.
        if (arg == "$damaged")
            arg = dir_.Write("bad.tst", std::string("\x05\x00"
                                                    "ab",
                                                    4));
        // The score is 16-bit: the first answer brings it to 32767, the highest such number, and
        // the second would make it 32768. The run has to end in an error rather than wrap round to
        // a negative score.
        if (arg == "$overflow")
            arg = dir_.WriteTest("big.tst", {Header("T", 2), Question("Q", {"a"}, {32767}), Question("Q", {"a"}, {1})});
    }
    const auto r = Tool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    // This has to come before the newline check: on an empty string size() - 1 wraps to npos,
    // which is also what find returns, so silence would pass as one line. With text present, the
    // check allows a single newline, at the very end.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// A choice is one digit in range, so 5, -1, one and 01 are each refused, and ChoiceAfterTheEnd
// gives three choices to a quiz of two questions. Where a case names $ beside a bad path, the quiz
// is there and readable, so the other argument has to be the cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolFailureTest,
    ::testing::Values(
        FailureCase{"NoCommand", {}}, FailureCase{"UnknownCommand", {"play", "$"}},
        FailureCase{"RunWithoutFile", {"run"}}, FailureCase{"DumpTwoFiles", {"dump", "$", "$"}},
        FailureCase{"MissingFolder", {"run", "$missing"}}, FailureCase{"DumpMissingFolder", {"dump", "$missing"}},
        FailureCase{"RunMissingFile", {"run", "$absent"}}, FailureCase{"DumpMissingFile", {"dump", "$absent"}},
        FailureCase{"RunAFolder", {"run", "$folder"}}, FailureCase{"DamagedRecord", {"dump", "$damaged"}},
        FailureCase{"DamagedStart", {"run", "$damaged"}}, FailureCase{"Overflow", {"run", "$overflow", "1", "1"}},
        FailureCase{"ChoiceAfterTheEnd", {"run", "$", "1", "1", "1"}}, FailureCase{"ChoiceFive", {"run", "$", "5"}},
        FailureCase{"ChoiceMinus", {"run", "$", "-1"}}, FailureCase{"ChoiceWord", {"run", "$", "one"}},
        FailureCase{"ChoiceTwoDigits", {"run", "$", "01"}}, FailureCase{"BuildWithoutOut", {"build", "$"}},
        FailureCase{"BuildMissingSource", {"build", "$absent", "$"}},
        FailureCase{"BuildFromAFolder", {"build", "$folder", "$"}}, FailureCase{"CheckWithoutFile", {"check"}},
        FailureCase{"CheckMissingFile", {"check", "$absent"}}, FailureCase{"CheckMissingFolder", {"check", "$missing"}},
        FailureCase{"CheckAFolder", {"check", "$folder"}}, FailureCase{"SourceOfADamagedFile", {"source", "$damaged"}},
        FailureCase{"SourceOfAMissingFile", {"source", "$absent"}},
        FailureCase{"SourceIntoAMissingFolder", {"source", "$", "$missing"}},
        FailureCase{"ImportMissingBank", {"import", "$absent", "$missing"}},
        FailureCase{"ExportMissingTest", {"export", "$absent", "$missing"}},
        FailureCase{"ExportOfADamagedFile", {"export", "$damaged", "$missing"}},
        FailureCase{"ExportIntoAMissingFolder", {"export", "$", "$missing"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArgumentCountCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;  // the whole of stderr
    friend void PrintTo(const ArgumentCountCase& c, std::ostream* os) { *os << c.name; }
};

class ToolArgumentCountTest : public ::testing::TestWithParam<ArgumentCountCase> {};

// A command given too few or too many arguments names itself and what it takes,
// and touches no file: the arguments are only names of files that are not there.
TEST_P(ToolArgumentCountTest, NamesTheCommandAndWhatItNeeds) {
    const auto r = Tool(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    // Equality covers the grammar too: dump and check take one argument and say «нужен аргумент»,
    // while run and build say «нужны аргументы».
    EXPECT_EQ(r.err, GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ToolArgumentCountTest,
    ::testing::Values(
        ArgumentCountCase{"RunAlone", {"run"}, "Команде run нужны аргументы: FILE [CHOICE...].\n"},
        ArgumentCountCase{"DumpAlone", {"dump"}, "Команде dump нужен аргумент: FILE.\n"},
        ArgumentCountCase{"DumpTwoFiles", {"dump", "a.tst", "b.tst"}, "Команде dump нужен аргумент: FILE.\n"},
        ArgumentCountCase{"BuildAlone", {"build"}, "Команде build нужны аргументы: SOURCE OUT.\n"},
        ArgumentCountCase{"BuildWithoutOut", {"build", "a.txt"}, "Команде build нужны аргументы: SOURCE OUT.\n"},
        ArgumentCountCase{"BuildThreeFiles",
                          {"build", "a.txt", "a.tst", "b.tst"},
                          "Команде build нужны аргументы: SOURCE OUT.\n"},
        ArgumentCountCase{"CheckAlone", {"check"}, "Команде check нужен аргумент: FILE.\n"},
        ArgumentCountCase{"CheckTwoFiles", {"check", "a.tst", "b.tst"}, "Команде check нужен аргумент: FILE.\n"},
        // The name of a command is taken whole and as written.
        ArgumentCountCase{"UnknownCommand",
                          {"Run", "a.tst"},
                          "Неверная команда «Run»; quorvel-tst --help описывает команды.\n"},
        ArgumentCountCase{"CommandWithItsArguments",
                          {"run a.tst"},
                          "Неверная команда «run a.tst»; quorvel-tst --help описывает команды.\n"},
        ArgumentCountCase{"NoCommand", {}, "Не задана команда; quorvel-tst --help описывает команды.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The names in a folder, to see that a command left nothing behind.
std::set<std::string> Listing(const fs::path& folder) {
    // directory_iterator yields names in no specified order, and a set makes the comparison
    // independent of it. A subfolder appears by its name; its contents are not visited.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The same quiz as in ToolTest, in source form. Bounds are inclusive here, so 0..5 stands for
// Band(0, 6), and 12 is the best score possible, 5 + 7. It builds to five records: the header, two
// questions and two results.
constexpr const char* kSource = "Тест: Викторина\n"
                                "Вопрос: Q1\n(1) a\n(5) b\n"
                                "Вопрос: Q2\n(0) a\n(2) b\n(7) c\n"
                                "Результат 0..5: Мало\n"
                                "Результат 6..12: Много\n";

TEST(BuildCommand, WritesTheTestThatTheSourceDescribes) {
    TempDir dir;
    const std::string source = dir.Write("quiz.txt", kSource);
    const std::string out = (dir.path() / "quiz.tst").string();
    const auto r = Tool({"build", source, out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(r.err.empty());
    // Choices 2 and 3 score 12, the last score of the band 6..12, so an upper bound stored one too
    // low would lose the result.
    EXPECT_EQ(json::parse(Tool({"run", out, "2", "3"}).out)["result"], "Много   ");
    // Just the source and the output remain, so a temporary file used on the way has to be gone by
    // now.
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"quiz.txt", "quiz.tst"}));
}

TEST(BuildCommand, ReplacesAnOlderFileWhole) {
    TempDir dir;
    const std::string source = dir.Write("quiz.txt", kSource);
    // The old file is 17 bytes longer than the five records that replace it. Writing over it
    // without cutting it would leave those bytes at the end, and the size check below would catch
    // them.
    const std::string out = dir.Write("quiz.tst", std::string(5 * kRecordSize + 17, 'x'));
    ASSERT_EQ(Tool({"build", source, out}).status, 0);
    EXPECT_EQ(ReadAll(out).size(), 5u * kRecordSize);
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"quiz.txt", "quiz.tst"}));
}

TEST(BuildCommand, IntoAFolderThatIsNotThereFails) {
    TempDir dir;
    const std::string source = dir.Write("quiz.txt", kSource);
    const auto r = Tool({"build", source, (dir.path() / "nowhere" / "quiz.tst").string()});
    EXPECT_EQ(r.status, 2);
    // The missing folder is not created for the caller, and nothing else appears beside the
    // source.
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"quiz.txt"}));
}

TEST(BuildCommand, OverAFolderFailsAndLeavesIt) {
    TempDir dir;
    const std::string source = dir.Write("quiz.txt", kSource);
    // An empty folder is the harder case: a plain remove of the output path would delete it, while
    // a folder with files in it would resist.
    fs::create_directory(dir.path() / "quiz.tst");
    EXPECT_EQ(Tool({"build", source, (dir.path() / "quiz.tst").string()}).status, 2);
    EXPECT_TRUE(fs::is_directory(dir.path() / "quiz.tst"));
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"quiz.txt", "quiz.tst"}));
}

struct BadSourceCase {
    const char* name;
    std::string source;
    int line;
    friend void PrintTo(const BadSourceCase& c, std::ostream* os) { *os << c.name; }
};

class BuildBadSourceTest : public ::testing::TestWithParam<BadSourceCase> {};

TEST_P(BuildBadSourceTest, NamesFileAndLineAndLeavesOutAlone) {
    TempDir dir;
    // The Cyrillic name checks that the path comes back in the message just as it was given.
    const std::string source = dir.Write("тест.txt", GetParam().source);
    const std::string old = "an older file that must stay as it is";
    const std::string out = dir.Write("out.tst", old);
    const auto r = Tool({"build", source, out});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err.find(source + ":" + std::to_string(GetParam().line) + ": "), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    // The old bytes have to survive, not just the file: opening the output for writing before the
    // source was accepted would already have emptied it.
    EXPECT_EQ(ReadAll(out), old);
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"тест.txt", "out.tst"}));
}

const std::string kHead = "Тест: T\n# вопросы\n";

INSTANTIATE_TEST_SUITE_P(
    Sources, BuildBadSourceTest,
    ::testing::Values(BadSourceCase{"NotInCp1251", kHead + "Вопрос: Что такое 日本?\n(1) a\n", 3},
                      BadSourceCase{"RecordOver780Bytes", kHead + "Вопрос: Q\n(1) " + std::string(800, 'a') + "\n", 3},
                      BadSourceCase{"NumberOutside16Bits", kHead + "Вопрос: Q\n(1) a\n(40000) b\n", 5},
                      BadSourceCase{"QuestionWithoutAnswers", kHead + "Вопрос: Q\nВопрос: Q2\n(1) a\n", 3},
                      BadSourceCase{"FiveAnswers", kHead + "Вопрос: Q\n(1) a\n(1) b\n(1) c\n(1) d\n(1) e\n", 8},
                      BadSourceCase{"UnknownLine", kHead + "Вопрос: Q\n(1) a\nОтвет: b\n", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The samples, built by the tool and read back, hold what their sources say.
class SampleTest : public ::testing::TestWithParam<std::string> {};

// Splits the list in the macro at each |, so a|b gives a and b. The text after the last | is added
// once the loop ends, which makes a list of one path work; an empty list gives one empty path, not
// an empty vector.
std::vector<std::string> SampleSources() {
    std::vector<std::string> paths;
    std::string all = QUORVEL_EXAMPLE_SOURCES;
    // The condition sets end and the step uses it again to cut off the path just taken together
    // with its separator, so find can start from the beginning each time.
    for (std::size_t end; (end = all.find('|')) != std::string::npos; all.erase(0, end + 1)) {
        paths.push_back(all.substr(0, end));
    }
    paths.push_back(all);
    return paths;
}

TEST_P(SampleTest, BuildsAndReadsBackAsWritten) {
    // The source is parsed here and, separately, built by the tool, and the two are then compared
    // record by record. A failed parse has to stop the test, because the value is dereferenced
    // below.
    const auto parsed = ParseTestSource(ReadAll(GetParam()));
    ASSERT_TRUE(parsed.has_value()) << SourceErrorsText(GetParam(), parsed.error());
    const TestSource& source = *parsed;

    TempDir dir;
    const std::string out = (dir.path() / "sample.tst").string();
    const auto r = Tool({"build", GetParam(), out});
    ASSERT_EQ(r.status, 0) << r.err;

    const TestFile file(out);
    // One header, then the questions, then the results: this order lets the loops below share one
    // counter. A wrong count stops the test before a record past the end is asked for.
    ASSERT_EQ(file.RecordCount(), static_cast<long long>(1 + source.questions.size() + source.results.size()));
    const TestRecord header = file.ReadTestRecord(1);
    EXPECT_EQ(header.MainText, source.title);
    EXPECT_EQ(header.Count, static_cast<std::int16_t>(source.questions.size()));
    // Records count from 1 and the first is the header, so questions start at 2. The results
    // follow on without resetting n.
    long long n = 2;
    for (const auto& question : source.questions) {
        const TestRecord r = file.ReadTestRecord(n++);
        EXPECT_EQ(r.MainText, question.text);
        // This must be an ASSERT: the loop below uses r.Count to decide which entries of
        // question.answers to read, and a count larger than the list would read outside it.
        ASSERT_EQ(r.Count, static_cast<std::int16_t>(question.answers.size())) << question.text;
        // A record has four answer places however many the question uses. With two answers, places
        // 3 and 4 have to read as an empty text and 0 points. Positions start at 1 and the vector
        // at 0, hence the - 1.
        for (int position = 1; position <= 4; ++position) {
            const bool given = position <= r.Count;
            EXPECT_EQ(AnswerAt(r, position), given ? question.answers[position - 1].text : "");
            EXPECT_EQ(PointsAt(r, position), given ? question.answers[position - 1].points : 0);
        }
    }
    for (const auto& result : source.results) {
        const TestRecord r = file.ReadTestRecord(n++);
        EXPECT_EQ(ResultText(r), result.text);
        EXPECT_TRUE(BandHolds(r, result.low));
        EXPECT_TRUE(BandHolds(r, result.high));
        // The written bounds are inside the band and their neighbours outside: for 0..5 the record
        // holds 0 and 5 but not -1 and 6. The casts bring the int that the arithmetic yields back
        // to 16 bits.
        EXPECT_FALSE(BandHolds(r, static_cast<std::int16_t>(result.low - 1)));
        EXPECT_FALSE(BandHolds(r, static_cast<std::int16_t>(result.high + 1)));
    }
}

// `source` writes each sample back as a source that builds to the same bytes.
TEST_P(SampleTest, WrittenBackAsASourceBuildsTheSameFile) {
    TempDir dir;
    const std::string built = (dir.path() / "built.tst").string();
    const std::string again = (dir.path() / "again.tst").string();
    const std::string source = (dir.path() / "again.txt").string();
    ASSERT_EQ(Tool({"build", GetParam(), built}).status, 0);
    // Given no output file, source prints to stdout; given one, it writes there. Both forms must
    // produce the same text, which is compared before it is built again.
    const auto printed = Tool({"source", built});
    ASSERT_EQ(printed.status, 0) << printed.err;
    ASSERT_EQ(Tool({"source", built, source}).status, 0);
    EXPECT_EQ(ReadAll(source), printed.out);
    const auto r = Tool({"build", source, again});
    ASSERT_EQ(r.status, 0) << r.err;
    // Comparing the built files rather than the texts lets the written source differ from the
    // sample in comments or spacing, but not in what it builds.
    EXPECT_EQ(ReadAll(again), ReadAll(built));
}

// GoogleTest takes letters, digits and underscores in these names, so hyphens are removed from the
// file stem. Names must also be unique: stems that differ just in hyphens, such as a-b and ab,
// would clash.
INSTANTIATE_TEST_SUITE_P(Examples, SampleTest, ::testing::ValuesIn(SampleSources()), [](const auto& info) {
    std::string name = fs::path(info.param).stem().string();
    std::erase(name, '-');
    return name;
});

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int k = 0; k < times; ++k) all += text;
    return all;
}

struct SourceGivenToCheckCase {
    const char* name;
    std::string bytes;
    bool source;  // whether check takes it for a source text
    friend void PrintTo(const SourceGivenToCheckCase& c, std::ostream* os) { *os << c.name; }
};

class CheckSourceTextTest : public ::testing::TestWithParam<SourceGivenToCheckCase> {};

TEST_P(CheckSourceTextTest, SaysToBuildItFirst) {
    TempDir dir;
    const std::string path = dir.Write("викторина.txt", GetParam().bytes);
    const auto r = Tool({"check", path});
    // The advice gives the path twice, quoted for the reader and bare inside the command. It
    // proposes an output in the same folder with the same stem, so викторина.txt leads to
    // викторина.tst.
    const std::string advice = Quoted(path) +
                               " похоже на исходный текст теста; сначала соберите его: quorvel-tst "
                               "build " +
                               path + " " + Utf8PathIn(dir.path(), "викторина.tst") + "\n";
    if (GetParam().source) {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, advice);
    } else {
        // For the other files just the absence of this advice is checked, because they may pass or
        // fail for reasons of their own.
        EXPECT_NE(r.err, advice);
    }
}

// A byte order mark, a blank line, a comment and CRLF endings may come before the title.
// LongTextReadInPart is 10 + 250 + 1 = 261 bytes with two bytes to each ж, so a read that stops at
// an odd offset among them splits a letter, and the file must still count as text. TestFile has a
// title that itself starts with «Тест:» and must not be mistaken for a source.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckSourceTextTest,
    ::testing::Values(SourceGivenToCheckCase{"Title", "Тест: Викторина\nВопрос: Q\n(1) a\n", true},
                      SourceGivenToCheckCase{"CommentFirst", "\xEF\xBB\xBF\r\n# тест\r\nТест: T\r\n", true},
                      SourceGivenToCheckCase{"TextOfAnOddSize", "Вопрос: Q\n(1) a\n", true},
                      SourceGivenToCheckCase{"LongTextReadInPart", "Тест: " + Repeated("ж", 125) + "\n", true},
                      SourceGivenToCheckCase{"TestFile",
                                             testing::RecordBytes(Header("Тест: T", 1)) +
                                                 testing::RecordBytes(Question("Q", {"a"}, {1})),
                                             false},
                      SourceGivenToCheckCase{"CutTestFile", testing::RecordBytes(Header("T", 1)).substr(0, 300), false},
                      SourceGivenToCheckCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SourceCommand, AnEmptyFileHasNoSource) {
    TempDir dir;
    // The file can be read but holds zero records, so the message has to name that rather than a
    // failure to open it.
    const auto r = Tool({"source", dir.Write("empty.tst", "")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("нет ни одной записи"), std::string::npos) << r.err;
}

TEST(ImportCommand, BuildsATestFromABankWithTheResultsGiven) {
    TempDir dir;
    // No --format is given, so the tool has to work out the format by itself. The answer named by
    // ANSWER scores 1 and the other 0, which is why the results file covers the scores 0 and 1.
    const std::string bank = dir.Write("банк.txt", "Что светит днём?\nA. Солнце\nB. Луна\nANSWER: A\n");
    const std::string results = dir.Write("итоги.txt", "Результат 0..0: Увы.\nРезультат 1..1: Верно!\n");
    const std::string out = Utf8PathIn(dir.path(), "банк.tst");
    const auto r = Tool({"import", bank, out, "--results", results, "--title", "Природа"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(Tool({"run", out, "1"}).out)["result"], "Верно!   ");
    EXPECT_EQ(json::parse(Tool({"run", out, "1"}).out)["title"], "Природа");
    // Status 0 from check shows that the results given leave neither score uncovered.
    EXPECT_EQ(Tool({"check", out}).status, 0);
}

// Each question that cannot be imported is named and skipped; the rest make the test.
TEST(ImportCommand, ImportsWhatItCanAndNamesWhatItSkips) {
    TempDir dir;
    const std::string bank = dir.Write("банк.gift", "$CATEGORY: Природа\n\n"
                                                    "::1:: Вода мокрая. {T}\n\n"
                                                    "::2:: Что светит днём? {=Солнце#Да! ~Луна}\n\n"
                                                    "::3:: Отметьте планеты {~%50%Марс ~%50%Венера ~%-100%Луна}\n\n"
                                                    "::4:: 2+2? {#4}\n");
    const std::string out = Utf8PathIn(dir.path(), "банк.tst");
    const auto r = Tool({"import", bank, out});
    ASSERT_EQ(r.status, 0) << r.err;
    // Skipping is not a failure: the status stays 0 and the report goes to stderr, in bank order
    // with the totals last. What was dropped is counted for the imported questions: all four have
    // names, but two names are reported.
    EXPECT_EQ(r.err, bank +
                         ":3: вопрос «Вода мокрая.» - «верно или неверно»; в тест переводятся только вопросы с выбором "
                         "одного из 2-4 ответов.\n" +
                         bank +
                         ":7: у вопроса «Отметьте планеты» нет ответа «=», а верных ответов несколько (в Moodle "
                         "можно отметить несколько): он импортирован как вопрос с выбором одного ответа, веса "
                         "ответов стали баллами.\n" +
                         bank +
                         ":9: вопрос «2+2?» - числовой; в тест переводятся только вопросы с выбором одного из 2-4 "
                         "ответов.\n"
                         "Импортировано вопросов: 2, пропущено: 2, с несколькими верными ответами импортированы как "
                         "вопросы с выбором одного: 1; отброшено то, чему в тесте нет места: 1 отзыв, 1 категория, "
                         "2 названия вопросов.\n");
    EXPECT_TRUE(r.out.empty());
    // Choice 1 takes Солнце and choice 2 takes Венера. A run presses one answer per question, so
    // the two halves of the planets question cannot be added up.
    const json run = json::parse(Tool({"run", out, "1", "2"}).out);
    EXPECT_EQ(run["title"], "банк");
    EXPECT_EQ(run["questionCount"], 2);
    EXPECT_EQ(run["score"], 3);  // 2 for the sun, 1 for Venus: the weights in steps of a half
    // The bands are the scores a run can end with: none that never shows, none missing.
    const auto check = Tool({"check", out});
    EXPECT_EQ(check.status, 0) << check.out;
}

// A file that cannot be read is named as what it is meant to be.
TEST(ImportCommand, NamesTheBankAndTheResultsThatCannotBeRead) {
    TempDir dir;
    const std::string absent = Utf8PathIn(dir.path(), "нет.gift");
    const std::string out = Utf8FromPath(dir.path() / "out.tst");
    // rfind with position 0 can match just at the start, so this checks how the message begins.
    // The reason after the colon is not compared.
    EXPECT_EQ(Tool({"import", absent, out}).err.rfind("Не удаётся открыть банк вопросов «" + absent + "»: ", 0), 0u);
    // This bank is well formed, which leaves the results file as the one thing wrong with the
    // second import.
    const std::string bank = dir.Write("b.gift", "Q {=a ~b}\n");
    EXPECT_EQ(Tool({"import", bank, out, "--results", absent}).err.rfind("Не удаётся открыть файл результатов «", 0),
              0u);
    EXPECT_FALSE(fs::exists(PathFromUtf8(out)));
}

// The title comes from the bank's file name unless --title gives one: a file
// name the title cannot hold is named as such, not as a line of the bank.
TEST(ImportCommand, SaysThatTheTitleComesFromTheFileName) {
    TempDir dir;
    // The invisible U+200B stands fifth, after four letters that take eight bytes in UTF-8: the
    // column counts characters, not bytes. The emoji behind it does not fit Windows-1251 either,
    // but the message names the first such character.
    const std::string bank = dir.Write("Тест\u200B 😀.gift", "Q {=a ~b}\n");
    const std::string out = dir.Write("out.tst", "old");
    const auto r = Tool({"import", bank, out});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Название теста берётся из имени файла «Тест\u200B 😀.gift», а оно не подходит: невидимый символ "
                     "U+200B в столбце 5 нельзя записать в кодировке Windows-1251; удалите его. Задайте другое "
                     "название: --title ТЕКСТ.\n");
    EXPECT_EQ(ReadAll(out), "old");
    // The same bank goes through once --title is given, so the file name matters just when it has
    // to serve as the title.
    const auto titled = Tool({"import", bank, out, "--title", "Тест"});
    EXPECT_EQ(titled.status, 0) << titled.err;
    EXPECT_EQ(json::parse(Tool({"run", out}).out)["title"], "Тест");
}

// A test exported and imported again keeps its questions, answers and the order of their points.
TEST(ExportCommand, WritesAGiftBankThatImportGivesBack) {
    TempDir dir;
    // The question texts contain {, }, : and ~, which have a meaning in GIFT, and the second
    // question has both a negative and a partial score, so escaping and weights are both
    // exercised.
    const std::string tst =
        dir.WriteTest("тест.tst", {Header("Викторина", 2), Question("Столица {России}?", {"Москва", "Киев"}, {2, 0}, 2),
                                   Question("Планета: ~", {"Луна", "Марс", "Веста"}, {-1, 4, 1}, 3), Band(0, 6, "Мало"),
                                   Band(6, 20, "Много")});
    const std::string gift = Utf8PathIn(dir.path(), "тест.gift");
    const auto exported = Tool({"export", tst, gift});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(exported.out.empty() && exported.err.empty()) << exported.out << exported.err;
    // The best answer gets = and the others a weight relative to it: with 4 as the best, -1
    // becomes -25% and 1 becomes 25%, while 0 points is a plain ~. Band(0, 6) is written as 0..5
    // because bounds in text are inclusive.
    EXPECT_EQ(ReadAll(gift),
              "// Викторина\n//\n"
              "// Результаты теста; в Moodle их нет, а quorvel-tst import --results берёт их из таких строк:\n"
              "// Результат 0..5: Мало\n// Результат 6..19: Много\n\n"
              "Столица \\{России\\}? {\n\t=Москва\n\t~Киев\n}\n\n"
              "Планета\\: \\~ {\n\t~%-25%Луна\n\t=Марс\n\t~%25%Веста\n}\n");
    const std::string back = Utf8PathIn(dir.path(), "назад.tst");
    const auto imported = Tool({"import", gift, back});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "Импортировано вопросов: 2, пропущено: 0.\n");
    const json records = json::parse(Tool({"dump", back}).out);
    EXPECT_EQ(records[1]["MainText"], "Столица {России}?");
    EXPECT_EQ(records[2]["MainText"], "Планета: ~");
    EXPECT_EQ(records[2]["Answer1"], "Луна");
    EXPECT_EQ(records[2]["Answer3"], "Веста");
    // Weights keep the proportions but not the scale, so the imported points need not be -1, 4 and
    // 1 again. Their order is what counts: Луна below Веста below Марс.
    EXPECT_LT(records[2]["Points1"], records[2]["Points3"]);
    EXPECT_LT(records[2]["Points3"], records[2]["Points2"]);
}

struct ImportFailureCase {
    const char* name;
    std::string bank;
    std::vector<std::string> options;
    std::string err;  // the whole of stderr; "$" stands for the bank's path, "@" for the test file's
    friend void PrintTo(const ImportFailureCase& c, std::ostream* os) { *os << c.name; }
};

class ImportFailureTest : public ::testing::TestWithParam<ImportFailureCase> {};

TEST_P(ImportFailureTest, SaysWhyAndLeavesOutAlone) {
    TempDir dir;
    const std::string bank = dir.Write("bank.txt", GetParam().bank);
    const std::string out = dir.Write("out.tst", "old");
    std::vector<std::string> args = {"import", bank, out};
    // The options go after the two file names in the order given, since an option and its value
    // are two neighbouring entries.
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const auto r = Tool(args);
    EXPECT_EQ(r.status, 2);
    std::string err = GetParam().err;
    // Each search starts from the beginning again, so the loop ends on condition that the path put
    // in does not itself contain the placeholder. The bank's path goes in first and so must be
    // free of @ as well.
    for (std::size_t at; (at = err.find('$')) != std::string::npos;) err.replace(at, 1, bank);
    for (std::size_t at; (at = err.find('@')) != std::string::npos;) err.replace(at, 1, out);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(ReadAll(out), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Banks, ImportFailureTest,
    ::testing::Values(
        ImportFailureCase{"NotImportableUnderStrict",
                          "Q {=a ~b}\n\nВода мокрая. {T}\n\n2+2? {#4}\n",
                          {"--strict"},
                          "$:3: вопрос «Вода мокрая.» - «верно или неверно»; в тест переводятся только вопросы с "
                          "выбором одного из 2-4 ответов.\n$:5: вопрос «2+2?» - числовой; в тест переводятся только "
                          "вопросы с выбором одного из 2-4 ответов.\n"},
        ImportFailureCase{
            "UnknownFormat",
            "Просто текст\n",
            {},
            "Не удаётся понять, в каком формате банк вопросов «$»: укажите --format gift или --format aiken.\n"},
        ImportFailureCase{"AikenReadAsGift",
                          "Q\nA. a\nB. b\nANSWER: A\n",
                          {"--format", "gift"},
                          "$:1: у вопроса «Q A. a B. b ANSWER: A» нет ответов в фигурных скобках; в тест переводятся "
                          "только вопросы с выбором одного из 2-4 ответов.\nИмпортировано вопросов: 0, пропущено: 1. "
                          "Ни один вопрос не импортирован, и файл теста «@» не записан.\n"},
        ImportFailureCase{"EmptyBank",
                          "// только комментарий\n",
                          {"--format", "gift"},
                          "Импортировано вопросов: 0, пропущено: 0. В банке нет ни одного вопроса, и файл теста «@» "
                          "не записан.\n"},
        ImportFailureCase{"Windows1251",
                          "\xC2\xEE\xE4\xE0 {=\xE4\xE0 ~\xED\xE5\xF2}\n",
                          {"--format", "gift"},
                          "$:1: строка не в кодировке UTF-8 (может быть, в Windows-1251); сохраните файл как текст в "
                          "UTF-8.\n"},
        ImportFailureCase{"TitleTooLong",
                          "Q {=a ~b}\n",
                          {"--title", std::string(400, 'x') + std::string(200, 'y') + std::string(200, 'z')},
                          "Название теста из --title не подходит: название теста не помещается в запись файла теста: в "
                          "ней 780 байт для текстов, а нужно 800; сократите текст.\n"},
        ImportFailureCase{
            "WrongFormatName", "Q {=a ~b}\n", {"--format", "moodle"}, "Неверный формат «moodle»: есть gift и aiken.\n"},
        ImportFailureCase{"OptionWithoutValue",
                          "Q {=a ~b}\n",
                          {"--title"},
                          "Неверный параметр «--title» команды import; у неё есть --format gift|aiken, --results "
                          "RESULTS.txt и --title TEXT, каждый со значением, и --strict.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckCommand, ACleanTestGivesItsScoresAndStatus0) {
    TempDir dir;
    // The band holds -2..3, exactly from the lowest score to the highest, so nothing follows the
    // line of totals.
    const auto r = Tool(
        {"check", dir.WriteTest("t.tst", {Header("T", 1), Question("Q", {"a", "b"}, {-2, 3}, 2), Band(-2, 4, "x")})});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Наименьшая сумма баллов: -2, наибольшая: 3.\n");
}

TEST(CheckCommand, PrintsALineAFindingAndStatus1) {
    TempDir dir;
    // Band(4, 4) is empty, since a score would have to be at least 4 and below 4. Band(0, 1) holds
    // just 0, which leaves both -2 and 3 without a result.
    const auto r = Tool({"check", dir.WriteTest("t.tst", {Header("T", 1), Question("Q", {"a", "b"}, {-2, 3}, 2),
                                                          Band(4, 4, "never"), Band(0, 1, "x")})});
    // Findings give status 1 and go to stdout, which keeps them apart from status 2, a file that
    // could not be checked.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(
        r.out,
        "Наименьшая сумма баллов: -2, наибольшая: 3.\n"
        "Запись 3: результат не подходит ни к одной сумме баллов: Points1 (4) не меньше Points2 (4).\n"
        "Сумму баллов -2 набрать можно, но ни один результат её не покрывает: окно результатов останется пустым.\n"
        "Сумму баллов 3 набрать можно, но ни один результат её не покрывает: окно результатов останется пустым.\n");
}

struct OutputIsInputCase {
    const char* name;
    // "$tst", "$source", "$bank" and "$results" stand for the inputs, "$link"
    // for a symbolic link to the watched input and "$dotted" for its path
    // spelt through "."; in err too.
    std::vector<std::string> args;
    const char* watched;  // the input whose bytes must stay
    std::string err;      // the whole of stderr
    friend void PrintTo(const OutputIsInputCase& c, std::ostream* os) { *os << c.name; }
};

class OutputIsInputTest : public ::testing::TestWithParam<OutputIsInputCase> {};

// An output that is an input, under any name, would destroy what it is made of.
TEST_P(OutputIsInputTest, IsRefusedAndTheInputStays) {
    TempDir dir;
    // All four inputs are written for each case, even those its command does not use, so one set
    // of names serves every command.
    const std::map<std::string, std::string> inputs = {
        {"$tst", dir.WriteTest("quiz.tst", {Header("T", 1), Question("Q", {"a", "b"}, {0, 1}), Band(0, 1, "r")})},
        {"$source", dir.Write("quiz.txt", kSource)},
        {"$bank", dir.Write("bank.gift", "Q {=a ~b}\n")},
        {"$results", dir.Write("r.txt", "Результат 0..1: x\n")},
    };
    // at throws for a name that is not in the map, so a misspelt watched fails the test at once.
    const std::string watched = inputs.at(GetParam().watched);
    const std::string link = Utf8FromPath(dir.path() / "link");
    std::error_code linked;
    // The error_code overload reports failure without throwing, so a system that does not permit
    // symbolic links skips the test. The link is made for each case, so cases that do not use
    // $link are skipped there too.
    fs::create_symlink(PathFromUtf8(watched), PathFromUtf8(link), linked);
    if (linked) GTEST_SKIP() << "no symbolic links here: " << linked.message();
    // The same file under another spelling: comparing the two paths as text would not notice it.
    const std::string dotted = Utf8FromPath(dir.path() / "." / PathFromUtf8(watched).filename());
    // The listing and the bytes are recorded after the link is made and before the tool runs, so
    // the link belongs to what must be found afterwards.
    const auto names = Listing(dir.path());
    const std::string before = ReadAll(watched);

    // Serves the arguments and the expected message alike, so the message has to name each file as
    // it was spelt on the command line. 5 and 7 are the lengths of $link and $dotted. No
    // placeholder is the beginning of another, so one cannot be mistaken for another.
    const auto replaced = [&](std::string text) {
        for (const auto& [name, path] : inputs) {
            for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), path);
        }
        for (std::size_t at; (at = text.find("$link")) != std::string::npos;) text.replace(at, 5, link);
        for (std::size_t at; (at = text.find("$dotted")) != std::string::npos;) text.replace(at, 7, dotted);
        return text;
    };
    std::vector<std::string> args;
    for (const auto& arg : GetParam().args) args.push_back(replaced(arg));
    const auto r = Tool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err, replaced(GetParam().err));
    EXPECT_EQ(ReadAll(watched), before);
    // A tool that writes a temporary file and renames it over the output would turn the link into
    // a plain file while the watched bytes stayed the same, so the link itself is checked as well.
    EXPECT_TRUE(fs::is_symlink(PathFromUtf8(link)));
    EXPECT_EQ(Listing(dir.path()), names);
}

// The message names the output first, by its role in the command, and then the input it coincides
// with. import reads two files, so both the bank and the results are tried, directly and through a
// link.
INSTANTIATE_TEST_SUITE_P(
    Commands, OutputIsInputTest,
    ::testing::Values(
        OutputIsInputCase{"SourceOverItsTest",
                          {"source", "$tst", "$tst"},
                          "$tst",
                          "Не удаётся записать исходный текст «$tst»: это тот же файл, что и файл теста «$tst».\n"},
        OutputIsInputCase{"SourceOverALinkToItsTest",
                          {"source", "$tst", "$link"},
                          "$tst",
                          "Не удаётся записать исходный текст «$link»: это тот же файл, что и файл теста «$tst».\n"},
        OutputIsInputCase{"SourceOverItsTestSpeltOtherwise",
                          {"source", "$tst", "$dotted"},
                          "$tst",
                          "Не удаётся записать исходный текст «$dotted»: это тот же файл, что и файл теста «$tst».\n"},
        OutputIsInputCase{"ImportOverItsBank",
                          {"import", "$bank", "$bank"},
                          "$bank",
                          "Не удаётся записать файл теста «$bank»: это тот же файл, что и банк вопросов «$bank».\n"},
        OutputIsInputCase{"ImportOverALinkToItsBank",
                          {"import", "$bank", "$link", "--title", "T"},
                          "$bank",
                          "Не удаётся записать файл теста «$link»: это тот же файл, что и банк вопросов «$bank».\n"},
        OutputIsInputCase{
            "ImportOverItsResults",
            {"import", "$bank", "$results", "--results", "$results"},
            "$results",
            "Не удаётся записать файл теста «$results»: это тот же файл, что и файл результатов «$results».\n"},
        OutputIsInputCase{
            "ImportOverALinkToItsResults",
            {"import", "$bank", "$link", "--results", "$results"},
            "$results",
            "Не удаётся записать файл теста «$link»: это тот же файл, что и файл результатов «$results».\n"},
        OutputIsInputCase{"ExportOverItsTest",
                          {"export", "$tst", "$tst"},
                          "$tst",
                          "Не удаётся записать банк вопросов «$tst»: это тот же файл, что и файл теста «$tst».\n"},
        OutputIsInputCase{"ExportOverALinkToItsTest",
                          {"export", "$tst", "$link"},
                          "$tst",
                          "Не удаётся записать банк вопросов «$link»: это тот же файл, что и файл теста «$tst».\n"},
        OutputIsInputCase{
            "BuildOverALinkToItsSource",
            {"build", "$source", "$link"},
            "$source",
            "Не удаётся записать файл теста «$link»: это тот же файл, что и исходный текст «$source».\n"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
struct FullOutputCase {
    const char* name;
    std::vector<std::string> args;  // "$" stands for a test whose output is larger than any buffer
    friend void PrintTo(const FullOutputCase& c, std::ostream* os) { *os << c.name; }
};

class FullOutputTest : public ::testing::TestWithParam<FullOutputCase> {};

// Output that does not reach its reader is a failure with its reason, whether
// the first write fails or one at the end.
TEST_P(FullOutputTest, FailsWithTheReason) {
    TempDir dir;
    // Forty questions of 300 letters make source and dump print more than 12000 bytes, while run
    // and check print little. That gives both long outputs, which can fail midway, and short ones,
    // which may fail just when the stream is flushed.
    std::vector<TestRecord> records = {Header("Большой", 40)};
    for (int k = 0; k < 40; ++k) records.push_back(Question(std::string(300, 'q'), {"a", "b"}, {1, 2}));
    // The best total is 40 * 2 = 80 and 81 is the first score outside the band, so check finds no
    // total without a result.
    records.push_back(Band(0, 81, "r"));
    const std::string big = dir.WriteTest("big.tst", records);
    std::vector<std::string> args = GetParam().args;
    for (auto& arg : args) {
        if (arg == "$") arg = big;
    }

    // A first run into /dev/null shows that the command works when its output is accepted, so the
    // failure below can be put down to the writing. Comparing with 2 rather than 0 leaves room for
    // a check that returns 1.
    const auto written = testing::ToolProcess(args, "/dev/null");
    EXPECT_NE(written.status, 2) << written.err;
    EXPECT_EQ(written.err, "");
    // On systems that have it, /dev/full refuses each write with ENOSPC, and the reason in the
    // message is the text for that error.
    const auto r = testing::ToolProcess(args, "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Не удаётся записать в стандартный вывод: на диске не хватает места.\n");
}

// Help and version belong here too: they read no file, so the failed write is the one thing that
// can turn their status into 2.
INSTANTIATE_TEST_SUITE_P(Commands, FullOutputTest,
                         ::testing::Values(FullOutputCase{"Source", {"source", "$"}},
                                           FullOutputCase{"Dump", {"dump", "$"}},
                                           FullOutputCase{"Run", {"run", "$", "1"}},
                                           FullOutputCase{"Check", {"check", "$"}}, FullOutputCase{"Help", {"--help"}},
                                           FullOutputCase{"Version", {"--version"}}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
}  // namespace quorvel
