// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The program-wide state, shared by every window for the whole run.

#include "engine/run.h"

#include <cstdint>
#include <functional>

namespace Модуль1 {

// The point size of the result text.
inline std::int16_t FontSize = 0;

// The running test: the file chosen last, the question on show, the score.
inline quorvel::TestState TestState;

// The settings file, found in the current working directory.
inline constexpr const char* kSettingsFile = "quorvel.ini";

// Reads FontSize from the settings file; runs when the main window loads.
void LoadSettings();

// The program's way out: writes FontSize to the settings file, then ends the
// program at once through QuitProgram. A failed write throws Failure.
void SaveAndQuit();

// How the program ends; the windows set it to end the event loop, tests to watch.
inline std::function<void()> QuitProgram;

}  // namespace Модуль1
