// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel {

// Paths travel through the program as UTF-8 text. A std::filesystem::path made
// straight from a narrow string reads it in the ANSI code page on Windows, so
// every conversion goes through these.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// std::fopen for a path with any characters in it: Windows' narrow fopen
// takes the ANSI code page, so there the wide function opens it.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

}  // namespace quorvel
