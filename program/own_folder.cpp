// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "program/own_folder.h"

#include "program/module1.h"
#include "shared/failure.h"
#include "shared/quoted.h"
#include "shared/system_error_text.h"
#include "shared/utf8_path.h"

#include <cstdlib>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// An environment variable as a path; empty when it is unset or not absolute.
fs::path AbsoluteFromEnvironment(const char* name) {
#ifdef _WIN32
    if (const wchar_t* value = _wgetenv(std::wstring(name, name + std::char_traits<char>::length(name)).c_str())) {
        const fs::path path(value);
        if (path.is_absolute()) return path;
    }
#else
    if (const char* value = std::getenv(name)) {
        const fs::path path(value);
        if (path.is_absolute()) return path;
    }
#endif
    return {};
}

// A folder as messages name it, and as a failure about it carries it.
std::string Shown(const fs::path& folder) { return Utf8FromPath(folder.lexically_normal()); }
std::string Named(const fs::path& folder) { return Quoted(Shown(folder)); }

// `doing` is what could not be done to the folder: "создать папку", "перейти в папку".
[[noreturn]] void CannotUse(const char* doing, const fs::path& folder, const std::error_code& error) {
    const std::string shown = Shown(folder);
    throw Failure("Не удаётся " + std::string(doing) + " программы " + Quoted(shown) + ": " + SystemErrorText(error) +
                      ".",
                  shown);
}

}  // namespace

fs::path OwnFolder() {
    fs::path data = AbsoluteFromEnvironment("XDG_DATA_HOME");
#ifdef _WIN32
    if (data.empty()) data = AbsoluteFromEnvironment("LOCALAPPDATA");
#else
    if (data.empty()) {
        const fs::path home = AbsoluteFromEnvironment("HOME");
        if (!home.empty()) data = home / ".local" / "share";
    }
#endif
    if (data.empty()) throw Failure("Не удаётся найти папку для данных программы: не задана домашняя папка.");
    return data / "quorvel";
}

fs::path SampleFolder(const fs::path& programFolder) {
    for (const char* relative : {QUORVEL_SAMPLES_FROM_PROGRAM, QUORVEL_SAMPLES_FROM_BUILT_PROGRAM}) {
        const fs::path folder = programFolder / PathFromUtf8(relative);
        std::error_code error;
        if (fs::is_directory(folder, error)) return folder.lexically_normal();
    }
    return {};
}

std::optional<std::string> EnterOwnFolder(const fs::path& folder, const fs::path& samples) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) CannotUse("создать папку", folder, error);
    fs::current_path(folder, error);
    if (error) CannotUse("перейти в папку", folder, error);

    // Once the setting is saved there, the user has the folder as he wants it:
    // a sample he deleted stays deleted.
    if (samples.empty() || fs::exists(Модуль1::kSettingsFile, error)) return std::nullopt;
    fs::directory_iterator sample(samples, error);
    for (; !error && sample != fs::directory_iterator(); sample.increment(error)) {
        const fs::path name = sample->path().filename();
        if (name.extension() != ".tst" || !sample->is_regular_file(error)) continue;
#ifdef _WIN32
        // Without inode numbers MinGW's libstdc++ takes two files on one drive
        // for the same file and fails even with skip_existing, so an existing
        // one is passed over here (a failed look leaves copy_file to report).
        if (fs::exists(folder / name, error)) continue;
#endif
        fs::copy_file(sample->path(), folder / name, fs::copy_options::skip_existing, error);
        if (error) {
            return "Не удаётся скопировать пример теста " + Quoted(Utf8FromPath(name)) + " в папку программы " +
                   Named(folder) + ": " + SystemErrorText(error) + ".";
        }
    }
    if (error) {
        return "Не удаётся прочитать примеры тестов в папке " + Named(samples) + ": " + SystemErrorText(error) + ".";
    }
    return std::nullopt;
}

}  // namespace quorvel
