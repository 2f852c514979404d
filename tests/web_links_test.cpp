// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "links/web_links.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

TEST(WebLinks, OpensThePageOfTheSite) {
    std::vector<std::string> opened;
    const PageOpener previous = SetPageOpener([&](const std::string& address) { opened.push_back(address); });
    OpenWebPage("horar.htm");
    SetPageOpener(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://" + std::string(SiteHost()) + "/horar.htm");
    EXPECT_EQ(PageAddress("quorvel.htm"), "http://" + std::string(SiteHost()) + "/quorvel.htm");
}

#ifdef _WIN32
// On Windows the pages open through the shell without any set-up: the opener
// in place before any window starts is the ShellExecuteA call. It is not
// called here, which would start a browser.
TEST(WebLinks, TheShellOpensPagesFromTheStart) {
    const PageOpener shell = SetPageOpener(nullptr);
    SetPageOpener(shell);
    EXPECT_TRUE(static_cast<bool>(shell));
}
#endif

}  // namespace
}  // namespace quorvel
