// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

// The one-file web page that is filled in with a test is made with the site
// (bash scripts/dev web), where the CMake setting QUORVEL_WEB_PAGE names it,
// and installed to share/quorvel/quorvel-page.html.

// The places where the template is looked for, in this order: `builtPath`
// (the build's own, or a package's installed one), then from the folder of
// the program (when it is known) ../share/quorvel/quorvel-page.html, as
// installed, and quorvel-page.html beside the program, as on Windows; each
// place once.
std::vector<std::filesystem::path> OneFilePageTemplatePlaces(const std::filesystem::path& builtPath,
                                                             const std::filesystem::path& programFolder);

// The first of those places that holds a file; or, in Russian, which file is
// missing and that the web page part of the program is not installed.
Expected<std::filesystem::path> FindOneFilePageTemplate(const std::filesystem::path& builtPath,
                                                        const std::filesystem::path& programFolder);

// The template of this program, found from its own folder; empty when there is none.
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
