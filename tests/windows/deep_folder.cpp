// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "tests/windows/deep_folder.h"

#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::testing {

namespace fs = std::filesystem;

namespace {

void Check(bool done, const char* what) {
    if (!done) throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

DeepFolder::DeepFolder(const fs::path& base, int depth, const std::string& step, const std::function<void()>& fill)
    : base_(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      depth_(depth),
      step_(step),
      path_(base.native()) {
    Check(base_ >= 0, "open the base folder");
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Check(back >= 0, "open the working folder");
    Check(::fchdir(base_) == 0, "enter the base folder");
    for (int level = 0; level < depth_; ++level) {
        Check(::mkdir(step_.c_str(), 0755) == 0 && ::chdir(step_.c_str()) == 0, "make a level");
        path_ += '/' + step_;
    }
    fill();
    Check(::fchdir(back) == 0, "go back");
    ::close(back);
}

// Each removal gets a name relative to the folder it is in; a level that
// cannot be reached leaves the rest to the base folder's own removal.
DeepFolder::~DeepFolder() {
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int reached = WalkDown();
    std::error_code ignored;
    if (reached == depth_) {
        for (const fs::directory_entry& entry : fs::directory_iterator(".", ignored)) {
            fs::remove_all(entry.path().filename(), ignored);
        }
    }
    for (int level = reached; level > 0; --level) {
        if (::chdir("..") != 0) break;
        fs::remove_all(step_, ignored);
    }
    // The working folder may have been one of those removed.
    if (back >= 0) {
        const bool returned = ::fchdir(back) == 0 || ::fchdir(base_) == 0;
        (void)returned;
        ::close(back);
    }
    ::close(base_);
}

void DeepFolder::Enter() const { Check(WalkDown() == depth_, "enter the deepest folder"); }

int DeepFolder::WalkDown() const {
    if (::fchdir(base_) != 0) return -1;
    for (int level = 0; level < depth_; ++level) {
        if (::chdir(step_.c_str()) != 0) return level;
    }
    return depth_;
}

}  // namespace quorvel::testing
