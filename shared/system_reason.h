// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <string>
#include <system_error>

namespace quorvel {

// Why a file or folder operation failed, in Russian, to follow a colon:
// "нет доступа", "нет такой папки"... Errors without a Russian text keep the
// system's own.
std::string SystemReason(const std::error_code& error);

}  // namespace quorvel
