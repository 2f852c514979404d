// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/atomic_file.h"

#include <cstdint>
#include <string>

namespace quorvel {

// The font size a fresh install starts with, before any settings file exists.
constexpr std::int16_t kDefaultFontSize = 12;

// The font size kept in the first line of a settings file (up to its first
// carriage return). A file that is missing, holds no line at all, or whose
// number does not fit in 16 bits gives kDefaultFontSize; a first line without
// a leading number gives 0. A file that exists but cannot be read, or is no
// regular file (a FIFO, a device), throws Failure. Only the first 4 KiB are
// read: a first line that runs past them gives the number it would give whole,
// and kDefaultFontSize when its number would run on past them.
std::int16_t ReadFontSizeSetting(const std::string& path);

// Replaces the settings file with FormatNumberText(fontSize) and CR LF. The new
// file is written beside the old one and renamed over it, so a failed write
// leaves the previous file whole; where the folder takes no new file but the
// file itself may be written, it is written over in place. A file made
// read-only is kept as it is: unless it holds these bytes already, that throws
// Failure saying so. Another user's link in a folder that others may write is
// not followed: that throws Failure. Throws Failure when the file cannot be
// written. `filter` stands between the writer and the new file, as
// ReplaceFileContents says.
void WriteFontSizeSetting(const std::string& path, std::int16_t fontSize, const SinkFilter& filter = {});

}  // namespace quorvel
