// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "fuzz/fuzz_support.h"

#include <filesystem>

#include <unistd.h>

namespace quorvel::fuzz {

namespace fs = std::filesystem;

InputFile::InputFile(const char* name) {
    // The process id keeps parallel fuzzers out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("quorvel-fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    path_ = (folder / name).string();
}

InputFile::~InputFile() {
    std::error_code ignored;
    // Removes the folder all InputFiles of this process share; the error code keeps a failed
    // removal from throwing.
    fs::remove_all(fs::path(path_).parent_path(), ignored);
}

const std::string& InputFile::Write(std::string_view bytes) const {
    std::FILE* out = std::fopen(path_.c_str(), "wb");
    Check(out != nullptr, "the input file can be written");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first so a short write still closes the file; buffered bytes may fail only
    // here.
    Check(std::fclose(out) == 0 && written, "the input file is written whole");
    return path_;
}

}  // namespace quorvel::fuzz
