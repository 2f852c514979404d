// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "program/module1.h"

#include "program/settings_file.h"

#include <cstdlib>

namespace Модуль1 {

void LoadSettings() {
    // The program's start: from here on a full file size limit fails the save with a message.
    quorvel::IgnoreFileSizeSignal();
    FontSize = quorvel::ReadFontSizeSetting(kSettingsFile);
}

void SaveAndQuit() {
    quorvel::WriteFontSizeSetting(kSettingsFile, FontSize);
    if (QuitProgram) {
        QuitProgram();
    } else {
        std::exit(EXIT_SUCCESS);
    }
}

}  // namespace Модуль1
