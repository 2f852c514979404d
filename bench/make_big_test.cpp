// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Writes a large test for the benchmarks: QUESTIONS questions of four answers
// and RESULTS result records of long Cyrillic texts, the last band holding the
// score that answering 1 to every question gives.
//   make_big_test OUT QUESTIONS RESULTS
#include "tests/fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string Piece(int n) {
    std::string text = "Итог " + std::to_string(n) + ":";
    while (text.size() < 270) text += " вы отвечали вдумчиво и спокойно.";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT QUESTIONS RESULTS\n", argv[0]);
        return 2;
    }
    const int questions = std::atoi(argv[2]);
    const int results = std::atoi(argv[3]);
    std::ofstream out(argv[1], std::ios::binary);
    out << testing::RecordBytes(testing::Header("Большой тест", static_cast<std::int16_t>(questions)));
    for (int q = 1; q <= questions; ++q) {
        out << testing::RecordBytes(testing::Question("Вопрос " + std::to_string(q) + ": как вы поступите?",
                                                      {"Так", "Иначе", "Никак", "Не знаю"}, {0, 1, 2, 3}));
    }
    for (int r = 1; r <= results; ++r) {
        TestRecord band;
        band.Answer1 = Piece(r);
        band.Answer2 = Piece(r + 1);
        band.Answer3 = Piece(r + 2);
        band.Answer4 = Piece(r + 3);
        // Only the last band holds the score 0 that choosing the first answer everywhere gives.
        band.Points1 = r == results ? 0 : 1;
        band.Points2 = r == results ? 1 : 2;
        out << testing::RecordBytes(band);
    }
    return out ? 0 : 1;
}
