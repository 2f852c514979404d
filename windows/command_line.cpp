// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/command_line.h"

#include "shared/quoted.h"
#include "shared/utf8_path.h"
#include "shared/version.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace quorvel::ui {

namespace {

// Qt takes these with one dash or two; the value follows as the next argument
// or, for some, after "=".
constexpr std::string_view kQtOptionsWithValue[] = {"platform",    "platformpluginpath", "platformtheme",
                                                    "plugin",      "qmljsdebugger",      "qwindowgeometry",
                                                    "qwindowicon", "qwindowtitle",       "session",
                                                    "display",     "geometry",           "style",
                                                    "stylesheet"};
// These take no value, so the whole name has to match: "--reverse" passes, while "--reverse=1" is
// refused as unknown.
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};

template <std::size_t N>
bool Holds(const std::string_view (&names)[N], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Starts from a fresh CommandLine, so a file or --own-folder read before the error is dropped. The
// text carries no program name or line end; AnswerWithoutWindows adds both.
CommandLine Refusal(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.error = std::move(error);
    return line;
}

}  // namespace

// Reads from left to right, and the first help, version or error ends the parse: "--help --bogus"
// gives the help, "--bogus --help" a refusal. The program's own name must not be among the
// arguments.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const std::filesystem::path& startFolder) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" or an empty argument counts as a file name. The length test also keeps
        // argument[1] below within range.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (line.file)
                return Refusal("лишний аргумент " + Quoted(argument) + ": можно открыть только один файл теста");
            // A relative path is joined to startFolder, while an absolute one replaces it: from
            // "/home", "b.tst" becomes "/home/b.tst" and "/a/b.tst" stays.
            line.file = Utf8FromPath(startFolder / PathFromUtf8(argument));
            continue;
        }
        if (argument == "--") {
            // From here on a leading dash means nothing, so "-x.tst" can be opened, and a second
            // "--" is a file name.
            optionsEnded = true;
        } else if (argument == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (argument == "--own-folder") {
            line.ownFolder = true;
        } else {
            const std::string_view name = std::string_view(argument).substr(argument[1] == '-' ? 2 : 1);
            const std::string_view bare = name.substr(0, name.find('='));
            // The sizes tell "style=fusion" (5 < 12), complete in itself, from plain "style" (5 =
            // 5), whose value is the next argument. Qt's options are only stepped over; nothing of
            // them is stored.
            if (Holds(kQtFlags, name) || (Holds(kQtOptionsWithValue, bare) && bare.size() < name.size())) continue;
            if (!Holds(kQtOptionsWithValue, name)) return Refusal("неизвестный параметр " + Quoted(argument));
            // Steps onto the value, and the loop's own increment then passes it, so it is never
            // examined: in "--style --help" the second word is a value. The reference still names
            // the option, not the value.
            if (++i == arguments.size()) return Refusal("у параметра " + Quoted(argument) + " нет значения");
        }
    }
    return line;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
#ifdef _WIN32
    // The narrow arguments are in the ANSI code page, which cannot hold every file name.
    (void)argc;
    (void)argv;
    std::vector<std::string> arguments;
    int count = 0;
    // A null result leaves the list empty. The array and its strings are one block, so a single
    // LocalFree releases them.
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromPath(std::filesystem::path(wide[i])));
        LocalFree(wide);
    }
    return arguments;
#else
    // Skips the program's name. With argc 0 both ends are argv, giving an empty list instead of a
    // reversed range.
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
#endif
}

std::string HelpText() {
    return "Использование: quorvel [--own-folder] [ФАЙЛ.tst]\n"
           "Проводит тесты с выбором ответа, записанные в файлах *.tst.\n"
           "\n"
           "  ФАЙЛ.tst      открыть выбор теста на папке этого файла, с этим файлом\n"
           "                выбранным: «Начать тест» сразу начинает его\n"
           "  --own-folder  работать в своей папке программы, $XDG_DATA_HOME/quorvel\n"
           "                (или ~/.local/share/quorvel): там хранится quorvel.ini,\n"
           "                с неё начинается выбор теста, а при первом запуске в неё\n"
           "                копируются примеры тестов\n"
           "  --help        показать эту справку и выйти\n"
           "  --version     показать версию программы и выйти\n"
           "\n"
           "Без --own-folder программа хранит quorvel.ini в папке, из которой её\n"
           "запустили, и выбор теста начинается с этой папки. Относительный путь к\n"
           "файлу теста берётся от этой же папки.\n";
}

std::string VersionText() { return "quorvel " + std::string(kVersion) + "\n"; }

// Gives 0 for Run as well as for help and version, so a caller has to look at the action to know
// whether to go on.
int AnswerWithoutWindows(const CommandLine& line) {
    switch (line.action) {
        case CommandLine::Action::Help: std::fputs(HelpText().c_str(), stdout); return 0;
        case CommandLine::Action::Version: std::fputs(VersionText().c_str(), stdout); return 0;
        case CommandLine::Action::Refuse:
            std::fputs(("quorvel: " + line.error + "\nСправка: quorvel --help\n").c_str(), stderr);
            return 2;
        case CommandLine::Action::Run: break;
    }
    return 0;
}

}  // namespace quorvel::ui
