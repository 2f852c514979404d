#include "web_links.h"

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

}  // namespace
}  // namespace quorvel
