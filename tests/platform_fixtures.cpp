// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Writes the test files on which the Windows build of quorvel-tst is compared
// byte for byte with the Linux build: Cyrillic texts, every byte of the code
// page, the characters that JSON escapes, a last record cut short, and a
// damaged file. The file names are Cyrillic too.
//
//   quorvel_platform_fixtures FOLDER

#include "shared/cp1251.h"
#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace quorvel;
using namespace quorvel::testing;

// A record whose title holds every byte from 0x20 to 0xFF: the whole decoding
// table in one text.
std::string EveryByteRecord() {
    TestRecord record = Question("", {"Да", "Нет"}, {1, -1}, 2);
    for (int b = 0x20; b <= 0xFF; ++b) record.MainText += static_cast<char>(b);
    const auto bytes = EncodeTestRecordBytes(record);  // texts taken as Windows-1251 bytes already
    return bytes.value();
}

std::string Quiz() {
    std::string bytes = RecordsBytes({
        Header("Проверка «Ёлка» №1 — тест", 4),
        Question("Сколько будет 2 + 2?\r\nВыберите ответ:", {"Три", "Четыре", "Пять", "Не знаю…"}, {-3, 10, 0, 1}),
        Question("Цитата: \"в кавычках\", обратная черта \\ и\tтабуляция", {"€ 100", "§ 5"}, {7, 2}, 2),
    });
    bytes += EveryByteRecord();
    bytes += RecordBytes(Question("Последний вопрос?", {"Да", "Нет", "Может быть"}, {5, -5, 0}, 3));
    bytes += RecordsBytes({
        Band(-32768, 5, "Мало баллов."),
        Band(5, 15, "Средний результат,\r\nно неплохо."),
        Band(10, 32767, "Много баллов — «отлично»!"),
    });
    // The last band is cut short after its last field: its one text and the
    // fixed fields are all there, the filler is not.
    const std::string lastText = "Последняя полоса";
    const std::size_t fieldBytes = kFixedFieldBytes + EncodeCp1251(lastText)->size();
    bytes += RecordBytes(Band(0, 100, lastText)).substr(0, fieldBytes);
    return bytes;
}

std::string Damaged() {
    // The second record's title claims ten bytes, and the file ends after three.
    return RecordBytes(Header("Повреждённый тест", 1)) + std::string("\x0A\x00", 2) + "\xE0\xE1\xE2";
}

bool Write(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
    std::ofstream out(folder / PathFromUtf8(name), std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quorvel_platform_fixtures FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = PathFromUtf8(argv[1]);
    if (!Write(folder, "Викторина.tst", Quiz()) || !Write(folder, "Повреждённый.tst", Damaged())) {
        std::cerr << "cannot write into " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
