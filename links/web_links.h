// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorvel {

// Host name of the maker's web site, fixed when the program is built.
std::string_view SiteHost();

// "http://" + SiteHost() + "/" + page.
std::string PageAddress(std::string_view page);

// Opens a page of the web site in the user's browser and returns at once;
// whether a browser opens is not examined.
void OpenWebPage(std::string_view page);

// How addresses are handed to the desktop. On Windows the default is the
// shell's ShellExecuteA; elsewhere the windows install the desktop's opener.
// Tests install one that records the address. Returns the opener it replaces.
using PageOpener = std::function<void(const std::string& address)>;
PageOpener SetPageOpener(PageOpener opener);

}  // namespace quorvel
