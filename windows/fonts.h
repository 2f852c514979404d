// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <QFont>
#include <QString>

namespace quorvel::ui {

// A font as the windows name it; Times New Roman, Arial and MS Sans Serif are
// found as their metric-compatible stand-ins where they are not installed.
QFont DesignFont(const QString& family, double points, bool bold = false, bool italic = false, bool underline = false);
void InstallFontSubstitutes();

}  // namespace quorvel::ui
