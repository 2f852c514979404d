// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "program/own_folder.h"

#include "shared/failure.h"
#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace quorvel {
namespace {

using testing::ReadAll;
using testing::TempDir;
namespace fs = std::filesystem;

// Sets or, with no value, unsets an environment variable for one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
#ifdef _WIN32
        if (const wchar_t* old = _wgetenv(Wide(name).c_str())) old_ = Utf8FromPath(fs::path(old));
#else
        // Copied into a string before Set runs, because changing the environment may invalidate
        // the pointer from getenv. A variable that was not set leaves old_ empty, and the
        // destructor then unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
#endif
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    // A copy would put the old value back a second time, perhaps over a later change.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // On Windows an empty value removes the variable, so there an empty text and no value come to
    // the same; elsewhere they differ.
    void Set(const std::optional<std::string>& value) const {
#ifdef _WIN32
        // The environment is UTF-16 there; the narrow functions would take the
        // value in the ANSI code page, which cannot hold every path.
        _wputenv_s(Wide(name_).c_str(), value ? Wide(*value).c_str() : L"");
#else
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
#endif
    }
#ifdef _WIN32
    static std::wstring Wide(const std::string& utf8) { return PathFromUtf8(utf8).wstring(); }
#endif
    // Only the pointer is kept, so the name must outlive the object, as the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

// Gives each test a temporary folder with three sample files, points XDG_DATA_HOME into it and
// remembers the current folder, which EnterOwnFolder changes for the whole process.
class OwnFolderTest : public ::testing::Test {
protected:
    OwnFolderTest() : xdg_("XDG_DATA_HOME", Utf8FromPath(dir_.path() / "data")), previous_(fs::current_path()) {
        fs::create_directory(dir_.path() / "samples");
        samples_ = dir_.path() / "samples";
        dir_.Write("samples/a.tst", "sample a");
        dir_.Write("samples/b.TST", "sample b");  // not what the chooser lists in the folder's case
        dir_.Write("samples/a.txt", "the source of a");
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time TempDir removes it; Windows refuses to remove a current folder.
    ~OwnFolderTest() override { fs::current_path(previous_); }

    fs::path Own() const { return dir_.path() / "data" / "quorvel"; }

    // Must stay ahead of xdg_: members are initialised in the order of declaration, and xdg_ is
    // built from this folder's path.
    TempDir dir_;
    ScopedVariable xdg_;
    fs::path samples_;
    fs::path previous_;
};

TEST_F(OwnFolderTest, LiesInTheDataFolder) { EXPECT_EQ(OwnFolder(), Own()); }

TEST_F(OwnFolderTest, ARelativeDataFolderIsPassedOver) {
    // Covers the fixture's value until the test ends, then puts it back. HOME and LOCALAPPDATA are
    // both set so that the fallback lands in the temporary folder on either system.
    ScopedVariable relative("XDG_DATA_HOME", "data");
    ScopedVariable home("HOME", Utf8FromPath(dir_.path()));
    ScopedVariable local("LOCALAPPDATA", Utf8FromPath(dir_.path()));
#ifdef _WIN32
    EXPECT_EQ(OwnFolder(), dir_.path() / "quorvel");
#else
    EXPECT_EQ(OwnFolder(), dir_.path() / ".local" / "share" / "quorvel");
#endif
}

TEST_F(OwnFolderTest, TheFirstStartMakesItWithTheSamplesAndWorksThere) {
    EXPECT_EQ(EnterOwnFolder(OwnFolder(), samples_), std::nullopt);
    // Asks whether both paths lead to the same folder, since the current path may be spelt
    // differently, for example when the temporary folder is reached through a symbolic link.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), Own()));
    EXPECT_EQ(ReadAll(Own() / "a.tst"), "sample a");
    EXPECT_FALSE(fs::exists(Own() / "a.txt"));
}

TEST_F(OwnFolderTest, ASampleAlreadyThereIsKeptAndTheMissingOnesCome) {
    fs::create_directories(Own());
    dir_.Write("data/quorvel/a.tst", "changed by the user");
    EXPECT_EQ(EnterOwnFolder(Own(), samples_), std::nullopt);
    EXPECT_EQ(ReadAll(Own() / "a.tst"), "changed by the user");
    EXPECT_FALSE(fs::exists(Own() / "b.TST"));  // only *.tst, as written
}

// The settings file marks a folder already in use: a sample missing from it counts as removed and
// is not copied again.
TEST_F(OwnFolderTest, OnceTheSettingIsSavedThereNoSampleComesBack) {
    fs::create_directories(Own());
    dir_.Write("data/quorvel/quorvel.ini", " 12\r\n");
    EXPECT_EQ(EnterOwnFolder(Own(), samples_), std::nullopt);
    EXPECT_FALSE(fs::exists(Own() / "a.tst"));
    EXPECT_EQ(ReadAll(Own() / "quorvel.ini"), " 12\r\n");
}

TEST_F(OwnFolderTest, AFolderThatCannotBeMadeIsAFailureNamingIt) {
    // A plain file named "data" takes the place of the parent folder, so data/quorvel cannot be
    // created. The current folder must then stay as it was.
    dir_.Write("data", "a file where the folder should be");
    const std::string message = testing::FailureOf([&] { EnterOwnFolder(Own(), samples_); });
    EXPECT_NE(message.find("«" + Utf8FromPath(Own()) + "»"), std::string::npos) << message;
    EXPECT_EQ(fs::current_path(), previous_);
}

#ifndef _WIN32
TEST_F(OwnFolderTest, ASampleThatCannotBeCopiedIsToldAndTheFolderStillUsed) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into every folder";
    fs::create_directories(Own());
    // Without write permission the folder can still be entered and listed, but no file can be
    // created in it.
    fs::permissions(Own(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::optional<std::string> problem = EnterOwnFolder(Own(), samples_);
    // Given back before the ASSERT, which may leave the test early and would skip it.
    fs::permissions(Own(), fs::perms::owner_all);
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "Не удаётся скопировать пример теста «a.tst» в папку программы «" + Utf8FromPath(Own()) +
                            "»: нет доступа.");
    EXPECT_TRUE(fs::equivalent(fs::current_path(), Own()));
}
#endif

TEST_F(OwnFolderTest, SamplesAreFoundInAnInstallationOrInTheBuildTree) {
    fs::create_directories(dir_.path() / "usr/bin");
    // An empty path means that no samples were found.
    EXPECT_EQ(SampleFolder(dir_.path() / "usr/bin"), fs::path());
    fs::create_directories(dir_.path() / "examples");
    fs::create_directories(dir_.path() / "windows");
    // The examples folder is found beside the program's own folder, as in windows and examples
    // under one root. The results are compared as path text, hence the normal form without "..".
    EXPECT_EQ(SampleFolder(dir_.path() / "windows"), (dir_.path() / "examples").lexically_normal());
#ifdef _WIN32
    const fs::path program = dir_.path() / "Quorvel", installed = program / "examples";  // the installer's layout
#else
    const fs::path program = dir_.path() / "usr/bin", installed = dir_.path() / "usr/share/quorvel/examples";
#endif
    fs::create_directories(program);
    fs::create_directories(installed);
    EXPECT_EQ(SampleFolder(program), installed.lexically_normal());
}

}  // namespace
}  // namespace quorvel
