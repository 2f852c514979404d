#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel {

// The full path of a file in a folder, with exactly one separator between them:
// a folder that already ends in one (a drive root such as "C:\", or "/") takes
// no second. On Windows both "\" and "/" count as separators.
std::string JoinFolderAndName(std::string_view folder, std::string_view name);

// A path held as UTF-8 text, as the file system takes it.
std::filesystem::path PathFromUtf8(std::string_view utf8);

}  // namespace quorvel
