// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What the editor does before its window: the answers it gives without a
// display, and Qt's own texts in Russian.

#include <optional>
#include <string>

namespace quorvel::editor {

std::string EditorHelpText();
std::string EditorVersionText();

// For --help or --version, the first option of the arguments (Qt's own are
// passed over): prints the help or the version and gives the exit status, 0,
// or 1 with the reason when standard output cannot take it. Nothing for any
// other command line, which the window takes.
std::optional<int> AnswerWithoutWindows(int argc, char** argv);

// Qt's own dialogs, buttons and context menus in Russian, from the first of:
// the translation compiled into the program (:/translations/qtbase_ru.qm), a
// `translations` folder beside the program, Qt's own translations folder.
// False when none is there: Qt then speaks English.
bool LoadQtTranslations();

}  // namespace quorvel::editor
