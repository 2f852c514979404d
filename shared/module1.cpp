/*
 * Reads FontSize from the settings file and writes it back before quitting; a write that throws
 * stops the quit.
 */
#include "module1.h"

#include "settings_file.h"

#include <cstdlib>

namespace Модуль1 {

void LoadSettings() { FontSize = quorvel::ReadFontSizeSetting(kSettingsFile); }

void SaveAndQuit() {
    quorvel::WriteFontSizeSetting(kSettingsFile, FontSize);
    if (QuitProgram) {
        QuitProgram();
    } else {
        std::exit(EXIT_SUCCESS);
    }
}

}  // namespace Модуль1
