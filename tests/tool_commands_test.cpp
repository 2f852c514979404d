#include "fixtures.h"
#include "tool_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace quorvel {
namespace {

using nlohmann::json;
using testing::Band;
using testing::Header;
using testing::Question;
using testing::TempDir;

struct ToolOutput {
    int status;
    std::string out;
    std::string err;
};

ToolOutput Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunToolCommand(args, out, err);
    return {status, out.str(), err.str()};
}

class ToolTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.WriteTest("quiz.tst", {Header("Викторина", 2), Question("Q1", {"a", "b"}, {1, 5}, 2),
                                                  Question("Q2", {"a", "b", "c"}, {0, 2, 7}, 3),
                                                  Band(0, 6, "Мало"), Band(6, 20, "Много")});
};

TEST_F(ToolTest, RunReportsTheWholeRoad) {
    const auto r = Tool({"run", path, "2", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out), json::parse(R"({"title": "Викторина", "questionCount": 2, "pressed": 2,
        "finished": true, "questionNo": 5, "score": 12, "result": "Много   "})"));
    EXPECT_TRUE(r.err.empty());
}

TEST_F(ToolTest, RunStoppedHalfWayHasNoResult) {
    const auto r = Tool({"run", path, "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["finished"], false);
    EXPECT_EQ(j["questionNo"], 2);
    EXPECT_EQ(j["score"], 0);
    EXPECT_TRUE(j["result"].is_null());
    EXPECT_EQ(json::parse(Tool({"run", path}).out)["pressed"], 0);
}

TEST_F(ToolTest, RunWithoutMatchingBandHasNoResult) {
    const std::string none = dir.WriteTest("none.tst", {Header("T", 1), Question("Q", {"a"}, {50}), Band(0, 1, "x")});
    const json j = json::parse(Tool({"run", none, "1"}).out);
    EXPECT_EQ(j["finished"], true);
    EXPECT_TRUE(j["result"].is_null());
}

TEST_F(ToolTest, DumpListsEveryRecordWithItsRole) {
    const auto r = Tool({"dump", path});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    ASSERT_EQ(j.size(), 5u);
    EXPECT_EQ(j[0]["role"], "header");
    EXPECT_EQ(j[0]["MainText"], "Викторина");
    EXPECT_EQ(j[2]["role"], "question");
    EXPECT_EQ(j[2]["Points3"], 7);
    EXPECT_EQ(j[4]["role"], "result");
    EXPECT_EQ(j[4]["record"], 5);
    EXPECT_EQ(j[4]["Answer1"], "Много");
    for (const char* key : {"MainText", "Count", "Answer1", "Answer2", "Answer3", "Answer4", "Points1", "Points2",
                            "Points3", "Points4"}) {
        EXPECT_TRUE(j[3].contains(key)) << key;
    }
}

TEST(ToolHelp, DescribesBothCommands) {
    const auto r = Tool({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("run FILE"), std::string::npos);
    EXPECT_NE(r.out.find("dump FILE"), std::string::npos);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args;  // "$" stands for the fixture's path
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class ToolFailureTest : public ToolTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ToolFailureTest, PrintsOneLineAndExitsWith2) {
    std::vector<std::string> args = GetParam().args;
    for (auto& arg : args) {
        if (arg == "$") arg = path;
        if (arg == "$missing") arg = (dir.path() / "nowhere" / "x.tst").string();
        if (arg == "$damaged") arg = dir.Write("bad.tst", std::string("\x05\x00" "ab", 4));
        if (arg == "$overflow")
            arg = dir.WriteTest("big.tst", {Header("T", 2), Question("Q", {"a"}, {32767}), Question("Q", {"a"}, {1})});
    }
    const auto r = Tool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolFailureTest, ::testing::Values(
    FailureCase{"NoCommand", {}}, FailureCase{"UnknownCommand", {"play", "$"}}, FailureCase{"RunWithoutFile", {"run"}},
    FailureCase{"DumpTwoFiles", {"dump", "$", "$"}}, FailureCase{"MissingFolder", {"run", "$missing"}},
    FailureCase{"DumpMissingFolder", {"dump", "$missing"}}, FailureCase{"DamagedRecord", {"dump", "$damaged"}},
    FailureCase{"DamagedStart", {"run", "$damaged"}}, FailureCase{"Overflow", {"run", "$overflow", "1", "1"}},
    FailureCase{"ChoiceAfterTheEnd", {"run", "$", "1", "1", "1"}}, FailureCase{"ChoiceFive", {"run", "$", "5"}},
    FailureCase{"ChoiceMinus", {"run", "$", "-1"}}, FailureCase{"ChoiceWord", {"run", "$", "one"}},
    FailureCase{"ChoiceTwoDigits", {"run", "$", "01"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
