// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/utf8_text.h"

namespace quorvel::ui {

// Converts between UTF-8 strings and QString, and unifies line breaks for display.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FileText(const std::string& text) {
    QString shown = FromUtf8(text);
    // CR LF must go first: replacing lone CR before it would make two breaks of each.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace quorvel::ui
