// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Writes the seed corpora of the fuzz targets, one folder per target, from the
// same kinds of records the tests build: make_seeds DIR.

#include "tests/fixtures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace quorvel;
using testing::Band;
using testing::Header;
using testing::Question;
using testing::RecordBytes;
using testing::RecordsBytes;
namespace fs = std::filesystem;

namespace {

// Test files like those of the test suites: a whole road, the edge cases of
// the record layout and of the run.
std::vector<std::pair<std::string, std::string>> TestFiles() {
    // These two whole records start the entries below that are cut or damaged, so the damage comes
    // only after a sound start. The header is built with the number 1, and cut_last_record follows
    // it with exactly one question.
    const std::string header = RecordBytes(Header("T", 1));
    const std::string question = RecordBytes(Question("Q", {"a"}, {2}));
    return {
        {"whole_road",
         RecordsBytes({Header("T", 2), Question("Q1", {"a", "b", "c", "d"}, {1, 2, 3, 4}),
                       Question("Q2", {"a", "b"}, {10, -5}, 2), Band(0, 8, "low"), Band(8, 100, "high")})},
        {"cyrillic",
         RecordsBytes({Header("Тест", 2), Question("Первый?", {"Да", "Нет"}, {1, 0}, 2),
                       Question("Второй?", {"Ё", "€", "№"}, {-1, 2, 3}, 3), Band(-5, 5, "Итог: «средне»")})},
        {"overlapping_bands", RecordsBytes({Header("T", 1), Question("Q", {"a"}, {5}), Band(0, 10, "first"),
                                            Band(3, 7, "second"), Band(5, 5, "empty"), Band(-32768, 32767, "all")})},
        {"full_title", RecordsBytes({Header(std::string(780, 'x'), 0)})},
        {"count_zero", RecordsBytes({Header("T", 0), Question("Q", {"a"}, {4}), Band(4, 5, "from three")})},
        {"count_negative", RecordsBytes({Header("T", -1), Question("Q", {"a"}, {4}), Band(4, 5, "r")})},
        {"count_beyond_file", RecordsBytes({Header("T", 3), Question("Q1", {"a"}, {1})})},
        {"score_overflow", RecordsBytes({Header("T", 2), Question("Q1", {"a"}, {32767}), Question("Q2", {"a"}, {1})})},
        {"cut_last_record", header + question + RecordBytes(Band(2, 3, "cut")).substr(0, 40)},
        {"cut_inside_field", header + std::string("\x0a\x00"
                                                  "abc",
                                                  5)},
        {"text_past_record", header + std::string("\xff\xff", 2) + std::string(798, 'z')},
        {"empty", ""},
    };
}

// The presses before a run's file: their count, then one byte each (the
// selected positions as bits, 0x10 to start again).
std::vector<std::pair<std::string, std::string>> Presses() {
    // Each length is spelled out because the bytes may hold a zero, at which a plain literal would
    // end: "mixed" would shrink from five bytes to three, and "none" to nothing. The first byte
    // must equal the number of bytes after it, as in "mixed", where 4 is followed by 04, 02, 00
    // and 08; 00 is a press with nothing selected.
    return {
        {"first_answers", std::string("\x03\x01\x01\x01", 4)},
        {"mixed", std::string("\x04\x04\x02\x00\x08", 5)},
        {"all_four", std::string("\x02\x0f\x0f", 3)},
        {"restart", std::string("\x04\x01\x10\x02\x01", 5)},
        {"none", std::string("\x00", 1)},
    };
}

// The bytes of x as they lie in memory, so their order is that of the machine that writes the
// seeds.
std::string DoubleBytes(double x) {
    std::string bytes(sizeof x, '\0');
    std::memcpy(bytes.data(), &x, sizeof x);
    return bytes;
}

// A text's place in this list becomes its file name, so one put in the middle renames all that
// follow; new ones are best added at the end. The 400 nines exceed the largest double, and the 1
// after 400 zeros is below the smallest positive one. The last three entries are raw doubles, not
// text.
std::vector<std::string> NumberTexts() {
    return {"12",
            " 12\r\n",
            " 1 2",
            "\t1\n2",
            "-3",
            "+7",
            "- 3",
            "12.5",
            "13.5",
            "1 . 5",
            ".5",
            "-.5",
            "7.",
            "12,5",
            "1.2.3",
            "",
            "abc",
            "-",
            ".",
            "\r12",
            "12\r34",
            "40\r\n",
            "-3\r\n",
            " 9\r\n 20\r\n",
            "32767.4",
            "32768\r\n",
            "-32768.5",
            "-40000",
            std::string(400, '9'),
            "0." + std::string(400, '0') + "1",
            DoubleBytes(32767.5),
            DoubleBytes(-32768.5),
            DoubleBytes(2.5)};
}

// A file of the same name is replaced, but other files already in the folder stay. Binary mode
// keeps CR LF and lone line feeds as they are on Windows too.
void Write(const fs::path& folder, const std::string& name, const std::string& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds DIR\n";
        return 2;
    }
    const fs::path root = argv[1];
    // The twelve test files give twelve seeds each for read_records and source, and sixty for
    // run_test, one for each pairing with the five press lists.
    for (const auto& [name, bytes] : TestFiles()) {
        Write(root / "read_records", name, bytes);
        Write(root / "source", "file_" + name, bytes);  // as a test file for `quorvel-tst source`
        for (const auto& [pressName, presses] : Presses()) {
            Write(root / "run_test", name + "-" + pressName, presses + bytes);
        }
    }
    int n = 0;
    for (const auto& text : NumberTexts()) Write(root / "numbers", "text" + std::to_string(n++), text);
    std::string sources = QUORVEL_EXAMPLE_SOURCES;
    // Without a further '|', find gives npos and min turns it into the size, so the last path ends
    // with the string. For "a|bc" the pieces are 0 to 1 and 2 to 4; start then becomes 5, past the
    // size of 4, and the loop ends.
    for (std::size_t start = 0; start <= sources.size();) {
        const std::size_t end = std::min(sources.find('|', start), sources.size());
        const fs::path source = sources.substr(start, end - start);
        std::ifstream in(source, std::ios::binary);
        // The seed is named by the stem alone, so sources that differ only in folder or extension
        // would overwrite each other.
        Write(root / "source", source.stem().string(), std::string(std::istreambuf_iterator<char>(in), {}));
        start = end + 1;
    }
    Write(root / "source", "refused", "Тест: x\nВопрос: y\nОтвет: z\n");
    // Doubled backslashes reach the file as a backslash and a letter, while single ones are real
    // control characters: the first line holds \r\n spelled out inside its quotes and ends with a
    // true carriage return. CR, CR LF and LF all end lines in this one text.
    Write(root / "source", "exact_forms",
          "Тест = \" x\\r\\n\"\rЧисло вопросов: 0\rПоле Answer2: y\r\nПоле Points4: -3\n"
          "Вопрос = \"\\x01\"\nОтвет (2) = \" a \"\n(1)\nОтветов показать: 4\n"
          "Результат [3, -32768) = \"a b\" \"\" \" \" \"d\"\nПоле MainText = \"\\\"\"\nПоле Count: 7\n");
    return 0;
}
