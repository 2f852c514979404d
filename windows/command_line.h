// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The program's arguments, read before there is any window or display:
//   quorvel [--own-folder] [ФАЙЛ.tst]
// Qt's own options (-platform, -style, the session manager's -session...)
// are passed over here and left to QApplication.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::ui {

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    // Work in the program's own folder instead of the folder it is started from.
    bool ownFolder = false;
    // The whole path of the test file to open the chooser on.
    std::optional<std::string> file;
    // For Refuse: the one-line Russian reason.
    std::string error;
};

// `arguments` without the program's name, in the program's path text; a
// relative file is taken against `startFolder`, the working folder at start.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const std::filesystem::path& startFolder);

// The arguments main() received, without the program's name, in the
// program's path text (UTF-8 on Windows, the bytes as given elsewhere).
std::vector<std::string> ArgumentsOf(int argc, char** argv);

std::string HelpText();
std::string VersionText();

// What the command line asks for when it is not a run of the windows: prints
// the help or the version on standard output, or the refusal and a hint on
// standard error, and returns the exit status: 0, or 2 for a refusal.
int AnswerWithoutWindows(const CommandLine& line);

}  // namespace quorvel::ui
