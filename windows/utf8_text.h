// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The program's texts are UTF-8; the windows show them as QString.

#include <QString>

#include <string>

namespace quorvel::ui {

QString FromUtf8(const std::string& text);
// A text from a test file as the windows show it: CR LF and lone CR become line breaks.
QString FileText(const std::string& text);
std::string ToUtf8(const QString& text);

}  // namespace quorvel::ui
