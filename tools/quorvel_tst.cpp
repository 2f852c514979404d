// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/atomic_file.h"
#include "tools/standard_output.h"
#include "tools/tool_commands.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#endif

#ifdef _WIN32
namespace {

std::string Utf8FromWide(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminator
    return utf8;
}

bool IsConsole(DWORD stdHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(stdHandle), &mode) != 0;
}

// The output is UTF-8 bytes with "\n" line ends, the same bytes as on every
// other system: no CR LF translation. A console that shows the output is
// switched to UTF-8 for the run and given its own code page back afterwards.
class Utf8Output {
public:
    Utf8Output() {
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
            consoleCodePage_ = GetConsoleOutputCP();
            SetConsoleOutputCP(CP_UTF8);
        }
    }
    ~Utf8Output() {
        std::cout.flush();
        std::cerr.flush();
        if (consoleCodePage_ != 0) SetConsoleOutputCP(consoleCodePage_);
    }
    Utf8Output(const Utf8Output&) = delete;
    Utf8Output& operator=(const Utf8Output&) = delete;

private:
    UINT consoleCodePage_ = 0;  // 0 when no console shows the output
};

}  // namespace

// The wide entry point: the narrow argv of Windows holds the arguments in the
// ANSI code page and loses every character outside it, such as a file name in
// another alphabet.
int wmain(int argc, wchar_t** argv) {
    const Utf8Output output;
    const quorvel::StandardOutput standardOutput;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8FromWide(argv[i]));
    return quorvel::RunToolCommand(args, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
    quorvel::IgnoreFileSizeSignal();
    const quorvel::StandardOutput standardOutput;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quorvel::RunToolCommand(args, std::cout, std::cerr);
}
#endif
