/*
 * Keeps the font size as the first line of a settings file. Reading gives kDefaultFontSize when
 * the file is missing, empty or holds a number beyond 16 bits, and throws Failure when it cannot
 * be read. Writing fills a file beside the target and renames it into place only once it is
 * flushed, synced and closed, so a failed write leaves the old settings standing.
 */
#include "settings_file.h"

#include "failure.h"
#include "number_text.h"
#include "utf8_path.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quorvel {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& path) { return "«" + path + "»"; }

[[noreturn]] void CannotWrite(const std::string& path) {
    throw Failure("Не удаётся записать файл настроек " + Quoted(path) + ".");
}

}  // namespace

std::int16_t ReadFontSizeSetting(const std::string& path) {
    const fs::path fsPath = PathFromUtf8(path);
    std::error_code error;
    // An error here is not taken for a missing file: the open below then decides.
    if (!fs::exists(fsPath, error) && !error) return kDefaultFontSize;

    std::ifstream in(fsPath, std::ios::binary);
    if (!in || fs::is_directory(fsPath, error)) {
        throw Failure("Не удаётся прочитать файл настроек " + Quoted(path) + ".");
    }
    std::string line;
    std::getline(in, line, '\r');
    if (line.empty() && in.eof()) return kDefaultFontSize;  // the file holds no line at all
    if (in.bad()) throw Failure("Не удаётся прочитать файл настроек " + Quoted(path) + ".");
    try {
        // " 12" gives 12, while "40000" overflows and the Failure caught below turns it into the
        // default.
        return RoundToInt16(ParseLeadingNumber(line), "размер шрифта");
    } catch (const Failure&) {
        return kDefaultFontSize;
    }
}

void WriteFontSizeSetting(const std::string& path, std::int16_t fontSize) {
    const std::string text = FormatNumberText(fontSize) + "\r\n";
    const fs::path target = PathFromUtf8(path);
    fs::path temporary = target;
    temporary += ".new";

    std::FILE* out = OpenFile(temporary, "wb");
    if (out == nullptr) CannotWrite(path);
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
#ifdef _WIN32
    written = written && _commit(_fileno(out)) == 0;
#else
    written = written && fsync(fileno(out)) == 0;
#endif
    // fclose stands first so that the stream is closed even when an earlier step failed.
    written = std::fclose(out) == 0 && written;

    std::error_code error;
    if (written) fs::rename(temporary, target, error);
    if (!written || error) {
        fs::remove(temporary, error);
        CannotWrite(path);
    }
}

}  // namespace quorvel
