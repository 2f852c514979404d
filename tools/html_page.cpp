// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "tools/html_page.h"

#include "shared/failure.h"
#include "web/one_file_page.h"

namespace quorvel {

int HtmlCommand(const std::vector<std::string>& args, std::ostream&) {
    if (auto written = WriteOneFilePage(args[0], args[1]); !written) throw Failure(std::move(written).error(), args[1]);
    return 0;
}

}  // namespace quorvel
