// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "web/one_file_page.h"

#include "authoring/source_file.h"
#include "engine/record_file.h"
#include "engine/run.h"
#include "shared/failure.h"
#include "shared/program_folder.h"
#include "shared/quoted.h"
#include "shared/utf8_path.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace quorvel {

namespace {

// Where the page holds the test chosen at its start: null in a page without one.
constexpr std::string_view kChosenMark = R"(<script id="quorvel-chosen" type="application/json">null</script>)";
// The part of kChosenMark before its null. OneFilePage both writes it and searches for it, so the
// two texts must keep the same beginning.
constexpr std::string_view kChosenOpen = R"(<script id="quorvel-chosen" type="application/json">)";

// Three bytes make 24 bits, cut into four digits of six: "Man" gives "TWFu". Empty input gives an
// empty text. Each byte goes through unsigned char, since a negative char would spread its sign
// over the upper bits and index outside kDigits.
std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // The groups of three are rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8 digits.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size() is unsigned: size - 2 would wrap round for fewer than
    // two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        text += {kDigits[n >> 18], kDigits[n >> 12 & 63], kDigits[n >> 6 & 63], kDigits[n & 63]};
    }
    // One byte is left over: "M" gives "TQ==". The low bits of the second digit are zeros.
    if (i + 1 == bytes.size()) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        text += {kDigits[n >> 18], kDigits[n >> 12 & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        // Two bytes are left over: "Ma" gives "TWE=".
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
        text += {kDigits[n >> 18], kDigits[n >> 12 & 63], kDigits[n >> 6 & 63], '='};
    }
    return text;
}

// A JSON string of UTF-8 text that can stand inside a script element: no "<",
// so no "</script" ends it, and no control character.
std::string ScriptString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Unsigned, so that the bytes of a non-ASCII letter, 0x80 and up, do not count as below
        // 0x20; they pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
            static constexpr char kHex[] = "0123456789abcdef";
            quoted += "\\u00";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// Reads in binary mode, so line ends stay as they are in the file. `what` names the kind of file
// inside the Russian error text. An empty file is an empty string, not an error.
Expected<std::string> WholeFile(const std::string& path, std::string_view what) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in.is_open()) return Unexpected("Не удаётся открыть " + std::string(what) + " " + Quoted(path) + ".");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return Unexpected("Не удаётся прочитать " + std::string(what) + " " + Quoted(path) + ".");
    return bytes;
}

}  // namespace

std::vector<std::filesystem::path> OneFilePageTemplatePlaces(const std::filesystem::path& builtPath,
                                                             const std::filesystem::path& programFolder) {
    std::vector<std::filesystem::path> places = {builtPath};
    if (programFolder.empty()) return places;
    // An installed program's own place is the installed one: named once.
    for (const std::filesystem::path& place :
         {programFolder / ".." / "share" / "quorvel" / "quorvel-page.html", programFolder / "quorvel-page.html"}) {
        // The comparison is of the path text alone, without looking at the disk:
        // /usr/bin/../share/quorvel equals /usr/share/quorvel, but links are not followed. The
        // normalized form is kept, so an error shows no "..".
        if (place.lexically_normal() != builtPath.lexically_normal()) places.push_back(place.lexically_normal());
    }
    return places;
}

Expected<std::filesystem::path> FindOneFilePageTemplate(const std::filesystem::path& builtPath,
                                                        const std::filesystem::path& programFolder) {
    const std::vector<std::filesystem::path> places = OneFilePageTemplatePlaces(builtPath, programFolder);
    for (const std::filesystem::path& place : places) {
        // With an error code the check does not throw: a place that cannot be examined counts as
        // having no file, and the search goes on.
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error)) return place;
    }
    // One place reads "нет файла A", several read "нет ни файла A, ни B, ни C".
    std::string missing = "нет " + std::string(places.size() > 1 ? "ни файла " : "файла ");
    for (std::size_t k = 0; k < places.size(); ++k) {
        missing += (k == 0 ? "" : ", ни ") + Quoted(Utf8FromPath(places[k]));
    }
    return Unexpected("Не найден шаблон веб-страницы quorvel-page.html: " + missing +
                      ". Часть программы для веб-страниц не установлена (в сборке из исходников шаблон делает "
                      "bash scripts/dev web).");
}

std::string OneFilePageTemplatePath() {
    const auto found = FindOneFilePageTemplate(PathFromUtf8(QUORVEL_WEB_PAGE), ProgramFolder());
    return found ? Utf8FromPath(*found) : std::string();
}

Expected<std::string> OneFilePage(const std::string& templateText, const std::string& templatePath,
                                  const std::string& fileName, const std::string& testBytes) {
    const std::size_t mark = templateText.find(kChosenMark);
    // The search starts past the mark because the mark itself begins with kChosenOpen. A page
    // already filled in holds no null there, so it is refused too. When the mark is not found, the
    // second search is not reached.
    if (mark == std::string::npos || templateText.find(kChosenOpen, mark + 1) != std::string::npos) {
        return Unexpected("В странице " + Quoted(templatePath) +
                          " нет одного места для теста; соберите её заново: "
                          "bash scripts/dev web.");
    }
    std::string page = templateText.substr(0, mark);
    page += kChosenOpen;
    // For a file a.txt holding "Man" the element holds {"name":"a.txt","bytes":"TWFu"}. The name
    // needs escaping; Base64 digits contain no quote, backslash or "<", and they carry bytes that
    // are not valid UTF-8.
    page += R"({"name":)" + ScriptString(fileName) + R"(,"bytes":")" + Base64(testBytes) + "\"}</script>";
    // Skips the whole mark with its null and closing tag, since a new closing tag has just been
    // written.
    page += templateText.substr(mark + kChosenMark.size());
    return page;
}

// Finds the template, reads it and fills it in memory; `outPath` is passed on only in the last
// step, so an earlier failure leaves that file alone.
Expected<void> WriteOneFilePage(const std::string& fileName, const std::string& testBytes, const std::string& outPath) {
    const auto found = FindOneFilePageTemplate(PathFromUtf8(QUORVEL_WEB_PAGE), ProgramFolder());
    if (!found) return Unexpected(found.error());
    const std::string templatePath = Utf8FromPath(*found);
    const auto templateText = WholeFile(templatePath, "шаблон страницы");
    if (!templateText) return Unexpected(templateText.error() + " Шаблон делает bash scripts/dev web.");
    const auto page = OneFilePage(*templateText, templatePath, fileName, testBytes);
    if (!page) return Unexpected(page.error());
    return WriteWholeFile(outPath, *page, "веб-страницу");
}

Expected<void> WriteOneFilePage(const std::string& testPath, const std::string& outPath) {
    try {
        // The page reads the test so at its start; a file that is not there is
        // no test to send.
        TestFile(testPath, MissingFile::Fails);
        // A state of its own, thrown away afterwards: only whether the choice throws a Failure
        // matters, and no other state is changed.
        TestState state;
        ChooseTestFile(state, testPath);
    } catch (const Failure& failure) {
        // Turns the thrown Failure into the returned error that callers of this function expect;
        // other exceptions pass through.
        return Unexpected(failure.what());
    }
    const auto bytes = WholeFile(testPath, "файл теста");
    if (!bytes) return Unexpected(bytes.error());
    // Must stand before the write: a page written over the test would destroy the test.
    if (auto apart = OutputApartFromInput(outPath, "веб-страницу", testPath, "файл теста"); !apart) return apart;
    // Only the last part of the path goes into the page, so tests/a.txt is shown as a.txt and the
    // folders of this computer stay out of it.
    return WriteOneFilePage(Utf8FromPath(PathFromUtf8(testPath).filename()), *bytes, outPath);
}

}  // namespace quorvel
