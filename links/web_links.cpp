// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "links/web_links.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace quorvel {

namespace {

#ifdef _WIN32
void OpenWithShell(const std::string& address) {
    // The address is ASCII, so it is the same in the ANSI code page.
    ShellExecuteA(nullptr, "Open", address.c_str(), "", "", SW_SHOWNORMAL);
}
PageOpener& Opener() {
    static PageOpener opener = OpenWithShell;
    return opener;
}
#else
PageOpener& Opener() {
    static PageOpener opener;
    return opener;
}
#endif

}  // namespace

std::string_view SiteHost() { return QUORVEL_SITE_HOST; }

std::string PageAddress(std::string_view page) {
    std::string address = "http://";
    address += SiteHost();
    address += '/';
    address += page;
    return address;
}

void OpenWebPage(std::string_view page) {
    if (Opener()) Opener()(PageAddress(page));
}

PageOpener SetPageOpener(PageOpener opener) { return std::exchange(Opener(), std::move(opener)); }

}  // namespace quorvel
