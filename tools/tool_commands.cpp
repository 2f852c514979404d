// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "tools/tool_commands.h"

#include "authoring/bank_file.h"
#include "authoring/checker.h"
#include "authoring/decompiler.h"
#include "authoring/gift_export.h"
#include "authoring/source_file.h"
#include "authoring/source_format.h"
#include "engine/record_file.h"
#include "engine/run_controller.h"
#include "shared/failure.h"
#include "shared/quoted.h"
#include "shared/regular_file.h"
#include "shared/system_error_text.h"
#include "shared/utf8_path.h"
#include "shared/version.h"
#include "tools/html_page.h"
#include "tools/standard_output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

namespace quorvel {

namespace {

using nlohmann::json;

namespace fs = std::filesystem;

constexpr int kFindingsStatus = 1;
constexpr int kFailureStatus = 2;

// The run's windows, reduced to what the tool reports.
class RecordingWindows : public TestWindows {
public:
    std::string title;
    std::optional<std::string> result;

    void SetQuestionCaption(const std::string& caption) override { title = caption; }
    void PresentQuestion(const TestRecord&) override {}
    void ShowQuestionWindow() override {}
    void CloseChooser() override {}
    void SetResultText(const std::string& text) override { result = text; }
    void CloseQuestionWindow() override {}
    void ShowResultsWindow() override {}
};

AnswerSelection ParseChoice(const std::string& text) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '4') {
        throw Failure("Неверный выбор " + Quoted(text) + ": ожидается число от 0 до 4.");
    }
    AnswerSelection selection{};
    if (text[0] != '0') selection[text[0] - '1'] = true;
    return selection;
}

// The tool reads only files that are there: a misspelt name is an error here,
// not the empty test that the program makes of a file gone since it was chosen.
TestFile ExistingTestFile(const std::string& path) { return TestFile(path, MissingFile::Fails); }

json Run(const std::string& path, const std::vector<std::string>& choices) {
    std::vector<AnswerSelection> selections;
    for (const auto& choice : choices) selections.push_back(ParseChoice(choice));

    // The file is the tool's argument, not a chooser's click: no header is read before the start.
    TestState state;
    state.TestPath = path;
    RecordingWindows windows;
    RunController run(state, windows);
    ExistingTestFile(path);
    run.Start();
    int pressed = 0;
    for (const auto& selection : selections) {
        if (run.Finished()) {
            throw Failure("Тест " + Quoted(path) + " уже закончен после " + std::to_string(pressed) +
                              " нажатий, а выборов задано " + std::to_string(selections.size()) + ".",
                          path);
        }
        run.Next(selection);
        ++pressed;
    }
    return json{
        {"title", windows.title},
        {"questionCount", state.QuestionCount},
        {"pressed", pressed},
        {"finished", run.Finished()},
        {"questionNo", state.QuestionNo},
        {"score", state.Score},
        {"result", run.Finished() && windows.result ? json(*windows.result) : json(nullptr)},
    };
}

// Record 2 is always shown as the first question, whatever the header counts.
const char* RoleOf(long long record, std::int16_t questionCount) {
    if (record == 1) return "header";
    return record <= QuestionRecordCount(questionCount) + 1 ? "question" : "result";
}

json RecordJson(const TestRecord& r, long long n, std::int16_t questionCount) {
    return json{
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
    };
}

// Prints the records of the file as the JSON array that dump(2) makes of them
// all, one record at a time, so a file of any size takes the memory of one
// record. Every record is read once before anything is printed: a damaged one
// fails the command with nothing on the output.
void Dump(const std::string& path, std::ostream& out) {
    const TestFile file = ExistingTestFile(path);
    RecordBuffer buffer;
    for (long long n = 1; file.HasRecord(n); ++n) file.ReadRecordFields(n, buffer);

    if (!file.HasRecord(1)) {
        out << "[]\n";
        return;
    }
    std::int16_t questionCount = 0;
    std::string text;
    for (long long n = 1; file.HasRecord(n); ++n) {
        const TestRecord r = file.ReadTestRecord(n);
        if (n == 1) questionCount = r.Count;
        // An element of the array stands one level in: every line two blanks
        // more. A text's own line breaks are escaped, so each "\n" is a line end.
        text = RecordJson(r, n, questionCount).dump(2);
        out << (n == 1 ? "[\n  " : ",\n  ");
        for (std::size_t from = 0, end; from < text.size(); from = end) {
            end = text.find('\n', from);
            end = end == std::string::npos ? text.size() : end + 1;
            out.write(text.data() + from, static_cast<std::streamsize>(end - from));
            if (end < text.size()) out << "  ";
        }
    }
    out << "\n]\n";
}

using Arguments = std::vector<std::string>;

int RunCommand(const Arguments& args, std::ostream& out) {
    out << Run(args[0], Arguments(args.begin() + 1, args.end())).dump(2) << '\n';
    return 0;
}

int DumpCommand(const Arguments& args, std::ostream& out) {
    Dump(args[0], out);
    return 0;
}

int BuildCommand(const Arguments& args, std::ostream&) {
    if (auto built = BuildTestFile(args[0], args[1]); !built) throw Failure(std::move(built).error());
    return 0;
}

// Whether a file given to check is a source text given by mistake, told by
// its first bytes. The file is opened as every read opens it: a FIFO put in
// its place is refused there, not waited on.
bool IsTestSource(const std::string& path) {
    const Expected<RegularFile, FileError> file = RegularFile::Open(PathFromUtf8(path));
    if (!file) return false;  // the check's own open says what is wrong
    const Expected<std::string, FileError> head = file->ReadStart(256);
    return head && LooksLikeTestSource(*head, file->size());
}

int CheckCommand(const Arguments& args, std::ostream& out) {
    if (IsTestSource(args[0])) {
        fs::path built = PathFromUtf8(args[0]);
        built = built.extension() == ".tst" ? built.parent_path() / "OUT.tst" : built.replace_extension(".tst");
        throw Failure(Quoted(args[0]) + " похоже на исходный текст теста; сначала соберите его: quorvel-tst build " +
                          args[0] + " " + Utf8FromPath(built),
                      args[0]);
    }
    const CheckReport report = CheckTestFile(ExistingTestFile(args[0]));
    for (const auto& line : CheckReportLines(report)) out << line << '\n';
    return report.findings.empty() ? 0 : kFindingsStatus;
}

int SourceCommand(const Arguments& args, std::ostream& out) {
    const TestFile file = ExistingTestFile(args[0]);
    // Refused before its records are read: a file of more records is no test
    // file, and may be as large as a sparse file can be.
    if (!RecordsFit(static_cast<unsigned long long>(file.RecordCount()))) {
        throw Failure("Файл теста " + Quoted(args[0]) + " нельзя записать исходным текстом: в нём " +
                          std::to_string(file.RecordCount()) + " записей по 800 байт, а в файле теста их не больше " +
                          std::to_string(kMostTestRecords) + " (" + std::to_string(kMostTestRecords * kRecordSize) +
                          " байт): номера записей 16-битные.",
                      args[0]);
    }
    std::vector<TestRecord> records;
    for (long long n = 1; file.HasRecord(n); ++n) records.push_back(file.ReadTestRecord(n));
    auto text = DecompiledSource(records);
    if (!text) {
        throw Failure("Файл теста " + Quoted(args[0]) + " нельзя записать исходным текстом: " + text.error(), args[0]);
    }
    if (args.size() == 1) {
        out << *text;
    } else if (auto apart = OutputApartFromInput(args[1], "исходный текст", args[0], "файл теста"); !apart) {
        throw Failure(std::move(apart).error(), args[1]);
    } else if (auto written = WriteWholeFile(args[1], *text, "исходный текст"); !written) {
        throw Failure(std::move(written).error(), args[1]);
    }
    return 0;
}

// FILE OUT.tst, then the options in any order.
int ImportCommand(const Arguments& args, std::ostream&, std::ostream& err) {
    ImportOptions options;
    for (std::size_t k = 2; k < args.size(); ++k) {
        const std::string& name = args[k];
        if (name == "--strict") {
            options.strict = true;
            continue;
        }
        if (k + 1 == args.size() || (name != "--format" && name != "--results" && name != "--title")) {
            throw Failure("Неверный параметр " + Quoted(name) +
                          " команды import; у неё есть --format gift|aiken, "
                          "--results RESULTS.txt и --title TEXT, каждый со значением, и --strict.");
        }
        const std::string& value = args[++k];
        if (name == "--format") {
            options.format = BankFormatNamed(value);
            if (!options.format) throw Failure("Неверный формат " + Quoted(value) + ": есть gift и aiken.");
        } else if (name == "--results") {
            options.resultsPath = value;
        } else {
            options.title = value;
        }
    }
    auto imported = ImportTestFile(args[0], args[1], options);
    if (!imported) throw Failure(std::move(imported).error());
    err << ImportReportText(args[0], *imported);
    return 0;
}

// FILE.tst OUT.gift
int ExportCommand(const Arguments& args, std::ostream&) {
    const TestFile file = ExistingTestFile(args[0]);
    std::vector<TestRecord> records;
    for (long long n = 1; file.HasRecord(n); ++n) records.push_back(file.ReadTestRecord(n));
    if (records.empty()) throw Failure("В файле теста " + Quoted(args[0]) + " нет ни одной записи, даже заголовка.");
    if (auto apart = OutputApartFromInput(args[1], "банк вопросов", args[0], "файл теста"); !apart) {
        throw Failure(std::move(apart).error(), args[1]);
    }
    if (auto written = WriteWholeFile(args[1], GiftBankText(records), "банк вопросов"); !written) {
        throw Failure(std::move(written).error(), args[1]);
    }
    return 0;
}

// A command of the tool, as --help describes it and as its arguments are counted.
struct ToolCommand {
    std::string_view name;
    std::vector<std::string_view> arguments;  // each must be given, in this order
    std::string_view repeated;                // may follow them any number of times; empty: nothing may
    std::string_view optional;                // or may follow them once
    std::string_view options;                 // may follow them, for the handler to read
    std::string_view help;                    // lines under the usage line, each ending in "\n"
    int (*handler)(const Arguments& args, std::ostream& out);  // args: those after the name, counted already
    // Instead of `handler`, for a command that also reports on standard error.
    int (*reportingHandler)(const Arguments& args, std::ostream& out, std::ostream& err) = nullptr;

    bool Takes(std::size_t count) const {
        if (!repeated.empty() || !options.empty()) return count >= arguments.size();
        return count == arguments.size() || (!optional.empty() && count == arguments.size() + 1);
    }

    // "FILE [CHOICE...]"
    std::string Usage() const {
        std::string usage;
        for (const auto argument : arguments) usage.append(usage.empty() ? "" : " ").append(argument);
        if (!repeated.empty()) usage.append(" [").append(repeated).append("...]");
        if (!optional.empty()) usage.append(" [").append(optional).append("]");
        if (!options.empty()) usage.append(" ").append(options);
        return usage;
    }
};

const std::vector<ToolCommand>& Commands() {
    static const std::vector<ToolCommand> commands = {
        {"run",
         {"FILE"},
         "CHOICE",
         "",
         "",
         "Начинает тест из FILE и нажимает «Далее >>» по разу на каждый CHOICE:\n"
         "1-4 - выбран этот вариант ответа, 0 - не выбран ни один.\n"
         "Печатает объект JSON: title, questionCount, pressed, finished,\n"
         "questionNo, score, result (текст результата или null).\n",
         RunCommand},
        {"dump",
         {"FILE"},
         "",
         "",
         "",
         "Печатает массив JSON, по объекту на каждую запись файла:\n"
         "record, role (header, question, result), MainText, Count,\n"
         "Answer1..Answer4, Points1..Points4.\n",
         DumpCommand},
        {"build",
         {"SOURCE", "OUT"},
         "",
         "",
         "",
         "Собирает файл теста OUT из исходного текста SOURCE (UTF-8):\n"
         "  # комментарий\n"
         "  Тест: название теста\n"
         "  Вопрос: текст вопроса\n"
         "  (2) ответ, за который дают 2 балла (от 1 до 4 ответов)\n"
         "  Результат 0..4: текст для суммы баллов от 0 до 4 включительно\n"
         "О каждой ошибке в SOURCE пишет строку SOURCE:СТРОКА: ..., а OUT не трогает.\n",
         BuildCommand},
        {"check",
         {"FILE"},
         "",
         "",
         "",
         "Печатает наименьшую и наибольшую сумму баллов, которую можно набрать,\n"
         "и по строке на каждую находку: повреждённые записи, результаты, которые\n"
         "не покажутся никогда, суммы баллов без результата.\n",
         CheckCommand},
        {"source",
         {"FILE.tst"},
         "",
         "OUT.txt",
         "",
         "Записывает файл теста исходным текстом, из которого build соберёт\n"
         "те же записи; без OUT.txt печатает его в стандартный вывод.\n",
         SourceCommand},
        {"import",
         {"FILE", "OUT.tst"},
         "",
         "",
         "[--format gift|aiken] [--results RESULTS.txt] [--title TEXT] [--strict]",
         "Собирает файл теста OUT.tst из банка вопросов FILE в формате Moodle GIFT\n"
         "или Aiken (по --format, расширению .gift или содержимому). Берёт вопросы\n"
         "с выбором одного из 2-4 ответов; о каждом другом пишет строку FILE:СТРОКА: ...\n"
         "и пропускает его, а в конце - итог: сколько взято, сколько пропущено и что\n"
         "отброшено. С --strict любой пропущенный вопрос - ошибка, и OUT.tst остаётся\n"
         "как был. Результаты берёт из RESULTS.txt (строки «Результат 0..4: текст»)\n"
         "или сообщает сумму баллов. Название - TEXT или имя FILE.\n",
         nullptr,
         ImportCommand},
        {"export",
         {"FILE.tst", "OUT.gift"},
         "",
         "",
         "",
         "Записывает вопросы теста банком вопросов Moodle GIFT: ответ с наибольшими\n"
         "баллами - «=», остальные - «~%вес%» по их баллам; результаты - комментариями.\n",
         ExportCommand},
        {"html",
         {"FILE.tst", "OUT.html"},
         "",
         "",
         "",
         "Записывает веб-страницу OUT.html, в которой всё для теста FILE.tst:\n"
         "программа открывается в браузере без сети, и тест уже выбран.\n",
         HtmlCommand},
    };
    return commands;
}

std::string HelpText() {
    std::string help =
        "quorvel-tst: файлы тестов (*.tst) без окон: прохождение, просмотр, сборка, проверка, банки вопросов.\n";
    for (const ToolCommand& command : Commands()) {
        help.append("\n  quorvel-tst ").append(command.name).append(" ").append(command.Usage()).append("\n");
        for (std::string_view text = command.help; !text.empty();) {
            const std::size_t newline = text.find('\n');
            const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
            help.append("      ").append(text.substr(0, end));
            text.remove_prefix(end);
        }
    }
    return help + "\n  quorvel-tst --version\n      Печатает версию.\n"
                  "\n  quorvel-tst --help\n      Печатает эту справку.\n"
                  "\nКод выхода: 0 - готово, 1 - check нашёл недочёты, 2 - ошибка (её описывает stderr).\n";
}

// "Команде build нужны аргументы: SOURCE OUT."
std::string ArgumentsWanted(const ToolCommand& command) {
    const bool one = command.arguments.size() + (command.repeated.empty() && command.optional.empty() ? 0 : 1) == 1;
    return "Команде " + std::string(command.name) + (one ? " нужен аргумент: " : " нужны аргументы: ") +
           command.Usage() + ".";
}

// The command's status, its output written to `out` and a failure to `err`.
int RunGivenCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) throw Failure("Не задана команда; quorvel-tst --help описывает команды.");
        if (args[0] == "--help" || args[0] == "-h") {
            out << HelpText();
            return 0;
        }
        if (args[0] == "--version") {
            out << "quorvel-tst " << kVersion << "\n";
            return 0;
        }
        const auto& commands = Commands();
        const auto command =
            std::find_if(commands.begin(), commands.end(), [&](const ToolCommand& c) { return c.name == args[0]; });
        if (command == commands.end()) {
            throw Failure("Неверная команда " + Quoted(args[0]) + "; quorvel-tst --help описывает команды.");
        }
        const Arguments arguments(args.begin() + 1, args.end());
        if (!command->Takes(arguments.size())) throw Failure(ArgumentsWanted(*command));
        return command->reportingHandler != nullptr ? command->reportingHandler(arguments, out, err)
                                                    : command->handler(arguments, out);
    } catch (const Failure& failure) {
        err << failure.what() << '\n';
    } catch (const std::exception& error) {
        err << "Внутренняя ошибка: " << error.what() << '\n';
    }
    return kFailureStatus;
}

}  // namespace

int RunToolCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const int status = RunGivenCommand(args, out, err);
    // Output that has not reached its reader, as on a full disk, is no success
    // whatever the command found.
    out.flush();
    if (out) return status;
    const auto* standard = dynamic_cast<const StandardOutputBuffer*>(out.rdbuf());
    const int error = standard != nullptr && standard->Error() != 0 ? standard->Error() : EIO;
    err << "Не удаётся записать в стандартный вывод: " << SystemErrorText(error) << ".\n";
    return kFailureStatus;
}

}  // namespace quorvel
