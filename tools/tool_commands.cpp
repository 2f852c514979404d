// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/quoted.h"
#include "tools/tool_commands.h"

#include "shared/atomic_file.h"
#include "shared/failure.h"
#include "authoring/checker.h"
#include "engine/record_file.h"
#include "engine/run.h"
#include "authoring/source_format.h"
#include "shared/utf8_path.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace quorvel {

namespace {

using nlohmann::json;

namespace fs = std::filesystem;

constexpr int kFindingsStatus = 1;
constexpr int kFailureStatus = 2;

constexpr const char* kHelp =
    "quorvel-tst: файлы тестов (*.tst) без окон: прохождение, просмотр, сборка, проверка.\n"
    "\n"
    "  quorvel-tst run FILE [CHOICE...]\n"
    "      Начинает тест из FILE и нажимает «Далее >>» по разу на каждый CHOICE:\n"
    "      1-4 - выбран этот вариант ответа, 0 - не выбран ни один.\n"
    "      Печатает объект JSON: title, questionCount, pressed, finished,\n"
    "      questionNo, score, result (текст результата или null).\n"
    "\n"
    "  quorvel-tst dump FILE\n"
    "      Печатает массив JSON, по объекту на каждую запись файла:\n"
    "      record, role (header, question, result), MainText, Count,\n"
    "      Answer1..Answer4, Points1..Points4.\n"
    "\n"
    "  quorvel-tst build SOURCE OUT\n"
    "      Собирает файл теста OUT из исходного текста SOURCE (UTF-8):\n"
    "        # комментарий\n"
    "        Тест: название теста\n"
    "        Вопрос: текст вопроса\n"
    "        (2) ответ, за который дают 2 балла (от 1 до 4 ответов)\n"
    "        Результат 0..4: текст для суммы баллов от 0 до 4 включительно\n"
    "      При ошибке в SOURCE называет строку, а OUT не трогает.\n"
    "\n"
    "  quorvel-tst check FILE\n"
    "      Печатает наименьшую и наибольшую сумму баллов, которую можно набрать,\n"
    "      и по строке на каждую находку: повреждённые записи, результаты, которые\n"
    "      не покажутся никогда, суммы баллов без результата.\n"
    "\n"
    "Код выхода: 0 - готово, 1 - check нашёл недочёты, 2 - ошибка (одна строка в stderr).\n";

// The run's windows, reduced to what the tool reports.
class RecordingWindows : public TestWindows {
public:
    std::string title;
    std::optional<std::string> result;
    bool finished = false;

    void SetQuestionCaption(const std::string& caption) override { title = caption; }
    void PresentQuestion(const TestRecord&) override {}
    void ShowQuestionWindow() override {}
    void CloseChooser() override {}
    void SetResultText(const std::string& text) override { result = text; }
    void CloseQuestionWindow() override {}
    void ShowResultsWindow() override { finished = true; }
};

AnswerSelection ParseChoice(const std::string& text) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '4') {
        throw Failure("Неверный выбор «" + text + "»: ожидается число от 0 до 4.");
    }
    AnswerSelection selection{};
    if (text[0] != '0') selection[text[0] - '1'] = true;
    return selection;
}

// The tool reads only files that are there: a misspelt name is an error here,
// not the empty test that the program makes of a file gone since it was chosen.
TestFile ExistingTestFile(const std::string& path) {
    std::error_code error;
    if (!path.empty() && !fs::exists(PathFromUtf8(path), error)) {
        throw Failure("Нет файла теста " + Quoted(path) + ".");
    }
    return TestFile(path);
}

json Run(const std::string& path, const std::vector<std::string>& choices) {
    std::vector<AnswerSelection> selections;
    for (const auto& choice : choices) selections.push_back(ParseChoice(choice));

    TestState state;
    state.TestPath = path;
    RecordingWindows windows;
    ExistingTestFile(path);
    StartTest(state, windows);
    int pressed = 0;
    for (const auto& selection : selections) {
        if (windows.finished) {
            throw Failure("Тест " + Quoted(path) + " уже закончен после " + std::to_string(pressed) +
                          " нажатий, а выборов задано " + std::to_string(selections.size()) + ".");
        }
        AdvanceTest(state, windows, selection);
        ++pressed;
    }
    return json{
        {"title", windows.title},
        {"questionCount", state.QuestionCount},
        {"pressed", pressed},
        {"finished", windows.finished},
        {"questionNo", state.QuestionNo},
        {"score", state.Score},
        {"result", windows.finished && windows.result ? json(*windows.result) : json(nullptr)},
    };
}

// Record 2 is always shown as the first question, whatever the header counts.
const char* RoleOf(long long record, std::int16_t questionCount) {
    if (record == 1) return "header";
    return record <= QuestionRecordCount(questionCount) + 1 ? "question" : "result";
}

json Dump(const std::string& path) {
    const TestFile file = ExistingTestFile(path);
    json records = json::array();
    std::int16_t questionCount = 0;
    for (long long n = 1; file.HasRecord(n); ++n) {
        const TestRecord r = file.ReadTestRecord(n);
        if (n == 1) questionCount = r.Count;
        records.push_back(json{
            {"record", n},
            {"role", RoleOf(n, questionCount)},
            {"MainText", r.MainText},
            {"Count", r.Count},
            {"Answer1", r.Answer1},
            {"Answer2", r.Answer2},
            {"Answer3", r.Answer3},
            {"Answer4", r.Answer4},
            {"Points1", r.Points1},
            {"Points2", r.Points2},
            {"Points3", r.Points3},
            {"Points4", r.Points4},
        });
    }
    return records;
}

std::string ReadSource(const std::string& path) {
    const fs::path file = PathFromUtf8(path);
    std::error_code error;
    std::ifstream in;
    if (!fs::is_directory(file, error)) in.open(file, std::ios::binary);
    if (!in.is_open()) throw Failure("Не удаётся открыть исходный текст теста " + Quoted(path) + ".");
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw Failure("Не удаётся прочитать исходный текст теста " + Quoted(path) + ".");
    return text;
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const Expected<void> written = ReplaceFileContents(PathFromUtf8(path), bytes);
    if (!written) throw Failure("Не удаётся записать файл теста " + Quoted(path) + ": " + written.error() + ".");
}

void Build(const std::string& sourcePath, const std::string& outPath) {
    auto parsed = ParseTestSource(ReadSource(sourcePath));
    if (const auto* error = std::get_if<SourceError>(&parsed)) throw Failure(SourceErrorText(sourcePath, *error));
    WriteFileAtomically(outPath, TestFileBytes(std::get<TestSource>(parsed)));
}

// Prints the report of `check`; true when it found something.
bool Check(const std::string& path, std::ostream& out) {
    const CheckReport report = CheckTestFile(ExistingTestFile(path));
    if (report.lowest) {
        out << "Наименьшая сумма баллов: " << *report.lowest << ", наибольшая: " << *report.highest << ".\n";
    }
    for (const auto& finding : report.findings) out << finding.text << '\n';
    return !report.findings.empty();
}

}  // namespace

int RunToolCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty() || args[0] == "--help" || args[0] == "-h") {
            if (args.empty()) {
                err << "Не задана команда; quorvel-tst --help описывает команды.\n";
                return kFailureStatus;
            }
            out << kHelp;
            return 0;
        }
        const std::string& command = args[0];
        json output;
        if (command == "run" && args.size() >= 2) {
            output = Run(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
        } else if (command == "dump" && args.size() == 2) {
            output = Dump(args[1]);
        } else if (command == "build" && args.size() == 3) {
            Build(args[1], args[2]);
            return 0;
        } else if (command == "check" && args.size() == 2) {
            return Check(args[1], out) ? kFindingsStatus : 0;
        } else {
            throw Failure("Неверная команда «" + command + "»; quorvel-tst --help описывает команды.");
        }
        out << output.dump(2) << '\n';
        return 0;
    } catch (const Failure& failure) {
        err << failure.what() << '\n';
    } catch (const std::exception& error) {
        err << "Внутренняя ошибка: " << error.what() << '\n';
    }
    return kFailureStatus;
}

}  // namespace quorvel
