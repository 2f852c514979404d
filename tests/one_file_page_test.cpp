// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "web/one_file_page.h"

#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// The template's places in a folder laid out as a build tree beside an
// installation: the build's own, the installed one, and one beside the program.
constexpr const char* kBuilt = "build-web/site/quorvel-page.html";
constexpr const char* kInstalled = "usr/share/quorvel/quorvel-page.html";
constexpr const char* kBeside = "usr/bin/quorvel-page.html";

struct PlaceCase {
    const char* name;
    std::vector<const char*> files;  // of the three, those that are there
    const char* found;               // the one found; null: none
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class TemplatePlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TemplatePlaceTest, FindsTheFirstThatIsThereOrNamesThemAll) {
    TempDir dir;
    for (const char* file : GetParam().files) {
        fs::create_directories((dir.path() / file).parent_path());
        dir.Write(file, "page");
    }
    // A folder of the template's name is no template.
    fs::create_directories(dir.path() / "usr/share/quorvel/quorvel-page.html.d");
    if (GetParam().files.empty()) fs::create_directories(dir.path() / kInstalled);
    const auto found = FindOneFilePageTemplate(dir.path() / kBuilt, dir.path() / "usr/bin");
    if (GetParam().found) {
        ASSERT_TRUE(found) << found.error();
        EXPECT_EQ(*found, (dir.path() / GetParam().found).lexically_normal());
    } else {
        ASSERT_FALSE(found);
        const auto places = OneFilePageTemplatePlaces(dir.path() / kBuilt, dir.path() / "usr/bin");
        ASSERT_EQ(places, (std::vector<fs::path>{dir.path() / kBuilt, dir.path() / kInstalled, dir.path() / kBeside}));
        // Named as the system writes them.
        const auto quoted = [&](std::size_t k) { return "«" + Utf8FromPath(places[k]) + "»"; };
        EXPECT_EQ(found.error(), "Не найден шаблон веб-страницы quorvel-page.html: нет ни файла " + quoted(0) +
                                     ", ни " + quoted(1) + ", ни " + quoted(2) +
                                     ". Часть программы для веб-страниц не установлена (в сборке из исходников "
                                     "шаблон делает bash scripts/dev web).");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplatePlaceTest,
                         ::testing::Values(PlaceCase{"TheBuildsOwnFirst", {kBuilt, kInstalled, kBeside}, kBuilt},
                                           PlaceCase{"TheInstalledOne", {kInstalled, kBeside}, kInstalled},
                                           PlaceCase{"BesideTheProgram", {kBeside}, kBeside},
                                           // The installed place is a folder here.
                                           PlaceCase{"None", {}, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// A package's programs look first where the package installs the page.
TEST(OneFilePageTemplatePlaces, NameTheInstalledPlaceOnceWhenItIsTheBuildsOwn) {
    const fs::path root = fs::path("/") / "usr";
    EXPECT_EQ(OneFilePageTemplatePlaces(root / "share/quorvel/quorvel-page.html", root / "bin"),
              (std::vector<fs::path>{root / "share/quorvel/quorvel-page.html", root / "bin/quorvel-page.html"}));
}

TEST(FindOneFilePageTemplate, WithoutTheProgramsFolderLooksOnlyAtTheBuildsOwn) {
    TempDir dir;
    const auto found = FindOneFilePageTemplate(dir.path() / kBuilt, fs::path());
    ASSERT_FALSE(found);
    EXPECT_TRUE(found.error().find(": нет файла «" + Utf8FromPath(dir.path() / kBuilt) + "». ") != std::string::npos)
        << found.error();
}

}  // namespace
}  // namespace quorvel
