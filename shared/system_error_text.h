// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <string>
#include <system_error>

namespace quorvel {

// What a system error number means, in Russian, for the end of a message about
// a file: "нет доступа", "диск переполнен". An error number the table does not
// know is named by its number, never in English.
std::string SystemErrorText(int error);

// The same for an error of the standard library's file functions.
std::string SystemErrorText(const std::error_code& error);

}  // namespace quorvel
