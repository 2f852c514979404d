// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// quorvel-tst run in the test's own process, its output caught; or, where the
// standard output itself is under test, the built tool run as a process.

#include "tools/tool_commands.h"

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvel::testing {

struct ToolOutput {
    int status;
    std::string out;
    std::string err;
};

inline ToolOutput Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunToolCommand(args, out, err);
    return {status, out.str(), err.str()};
}

#ifndef _WIN32
// The built quorvel-tst run with `args`, its standard output going to the file
// `outPath` (such as /dev/full) and its standard error caught; out stays empty.
inline ToolOutput ToolProcess(const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<std::string> argv = {QUORVEL_TST_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    int errPipe[2];
    if (pipe(errPipe) != 0) return {-1, {}, "pipe failed"};
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY);
        if (out < 0 || dup2(out, 1) < 0 || dup2(errPipe[1], 2) < 0) _exit(127);
        close(errPipe[0]);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    close(errPipe[1]);
    std::string err;
    char chunk[4096];
    for (ssize_t got; (got = read(errPipe[0], chunk, sizeof chunk)) != 0;) {
        if (got > 0)
            err.append(chunk, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    close(errPipe[0]);
    int wstatus = 0;
    if (child < 0 || waitpid(child, &wstatus, 0) != child) return {-1, {}, err};
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, {}, err};
}
#endif

}  // namespace quorvel::testing
