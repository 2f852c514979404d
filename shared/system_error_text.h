// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <string>

namespace quorvel {

// What a system error number means, in Russian, for the end of a message about
// a file: "нет доступа", "диск переполнен". An error number the table does not
// know is named by its number, never in English.
std::string SystemErrorText(int error);

}  // namespace quorvel
