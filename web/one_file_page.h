// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"

#include <string>

namespace quorvel {

// The one-file web page that is filled in with a test: made with the site
// (bash scripts/dev web), where the CMake setting QUORVEL_WEB_PAGE names it.
std::string OneFilePageTemplatePath();

// The page `templateText` with the test of the file named `fileName` (its
// name alone, shown in the chooser) and holding `testBytes` chosen in it; or
// why there is none, in Russian, naming the page at `templatePath`.
Expected<std::string> OneFilePage(const std::string& templateText, const std::string& templatePath,
                                  const std::string& fileName, const std::string& testBytes);

// Writes the page that opens onto the main window with the test of the file
// named `fileName` and holding `testBytes` chosen in the chooser, to `outPath`,
// whole or not at all.
Expected<void> WriteOneFilePage(const std::string& fileName, const std::string& testBytes, const std::string& outPath);

// Writes the page that opens onto the main window with the test file at
// `testPath` chosen in the chooser, to `outPath`, whole or not at all. The
// test is checked as the chooser reads it; the error names the file at fault.
Expected<void> WriteOneFilePage(const std::string& testPath, const std::string& outPath);

}  // namespace quorvel
