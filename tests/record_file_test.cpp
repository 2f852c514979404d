// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "engine/record_file.h"

#include "engine/byte_source.h"
#include "shared/failure.h"
#include "shared/path_join.h"
#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvel {
namespace {

using testing::Band;
using testing::Header;
using testing::Question;
using testing::Record;
using testing::RecordBytes;
using testing::TempDir;
namespace fs = std::filesystem;

// Low byte first, and a negative value in two's complement: 800 is 20 03, -1 is FF FF, -32768 is
// 00 80. The masks also let 65535 through as FF FF, which the damaged records use for a length.
// The braces build a string of these two characters.
std::string Le16(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)}; }

// The bytes of a record given field by field, unpadded.
std::string Fields(const std::string& mainText, int count, const std::string& a1, const std::string& a2,
                   const std::string& a3, const std::string& a4, int p1, int p2, int p3, int p4) {
    // Each text follows its length in two bytes. The main text comes first, then the count, the
    // four answers and the four points. The numbers and lengths take 2 + 2 + 4 * 2 + 4 * 2 = 20
    // bytes, which leaves 780 of the 800 for the texts.
    std::string out = Le16(static_cast<int>(mainText.size())) + mainText + Le16(count);
    for (const auto* answer : {&a1, &a2, &a3, &a4}) out += Le16(static_cast<int>(answer->size())) + *answer;
    return out + Le16(p1) + Le16(p2) + Le16(p3) + Le16(p4);
}

std::string Padded(std::string bytes) {
    // resize also cuts: fields longer than a record lose their tail here. The case
    // TextsOverflowTheRecord relies on it, as its 801 bytes become 800 and the last byte of
    // Points4 is gone.
    bytes.resize(kRecordSize, '\x55');  // filler is ignored, whatever it holds
    return bytes;
}

// A file given as bytes, one record to read from it and the fields expected. Both tests below run
// over the same list, once from a file on disk and once from memory, so the two ways of reading
// cannot drift apart.
struct LayoutCase {
    const char* name;
    std::string bytes;  // the whole file
    // Counted from 1: record n starts at byte (n - 1) * 800.
    long long recordNo;
    TestRecord expected;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class RecordLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RecordLayoutTest, ReadsTheFields) {
    TempDir dir;
    const TestFile file(dir.Write("t.tst", GetParam().bytes));
    EXPECT_EQ(file.ReadTestRecord(GetParam().recordNo), GetParam().expected);
}

TEST_P(RecordLayoutTest, ReadsTheSameFieldsFromMemory) {
    const MemorySource bytes(GetParam().bytes);
    const TestFile file(bytes, "t.tst");
    // The size is rounded up, so a last record that is cut short counts too: 824 bytes give (824 +
    // 799) / 800 = 2, and an empty file gives 0.
    EXPECT_EQ(file.RecordCount(), static_cast<long long>(GetParam().bytes.size() + kRecordSize - 1) / kRecordSize);
    EXPECT_EQ(file.ReadTestRecord(GetParam().recordNo), GetParam().expected);
}

// Numbers are signed 16-bit values, so FF FF reads as -1, and the texts come back in UTF-8.
// MainTextFillsTheRecord needs no filler, as 780 + 20 bytes are a whole record. A record may lack
// its filler at the end of the file, and one that starts at or past the end is no failure but
// reads as an empty TestRecord.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordLayoutTest,
    ::testing::Values(
        LayoutCase{"AllTextsEmpty", Padded(Fields("", 0, "", "", "", "", 0, 0, 0, 0)), 1, TestRecord{}},
        LayoutCase{"FieldsInOrder", Padded(Fields("Q", 3, "a", "bb", "ccc", "dddd", 1, 2, 3, 4)), 1,
                   Record("Q", 3, {"a", "bb", "ccc", "dddd"}, {1, 2, 3, 4})},
        LayoutCase{"MainTextFillsTheRecord", Fields(std::string(780, 'x'), 1, "", "", "", "", 0, 0, 0, 0), 1,
                   Record(std::string(780, 'x'), 1, {"", "", "", ""}, {0, 0, 0, 0})},
        LayoutCase{"FFFFIsMinusOne", Padded(Fields("", -1, "", "", "", "", -1, -32768, 32767, 0)), 1,
                   Record("", -1, {"", "", "", ""}, {-1, -32768, 32767, 0})},
        LayoutCase{"Cyrillic",
                   Padded(Fields("\xD2\xE5\xF1\xF2", 2, "\xC4\xE0", "\xCD\xE5\xF2", "\xA8", "\x88", 0, 0, 0, 0)), 1,
                   Record("Тест", 2, {"Да", "Нет", "Ё", "€"}, {0, 0, 0, 0})},
        LayoutCase{"SecondRecordAtOffset800",
                   Padded(Fields("one", 1, "", "", "", "", 0, 0, 0, 0)) +
                       Padded(Fields("two", 2, "", "", "", "", 5, 0, 0, 0)),
                   2, Record("two", 2, {"", "", "", ""}, {5, 0, 0, 0})},
        LayoutCase{"LastRecordCutAfterItsFields",
                   Padded(Fields("h", 1, "", "", "", "", 0, 0, 0, 0)) + Fields("end", 0, "x", "", "", "", 1, 9, 0, 0),
                   2, Record("end", 0, {"x", "", "", ""}, {1, 9, 0, 0})},
        LayoutCase{"PastTheEndReadsEmpty", Padded(Fields("h", 1, "", "", "", "", 0, 0, 0, 0)), 2, TestRecord{}},
        LayoutCase{"FarPastTheEndReadsEmpty", Padded(Fields("h", 1, "", "", "", "", 0, 0, 0, 0)), 32767, TestRecord{}},
        LayoutCase{"EmptyFileReadsEmpty", "", 1, TestRecord{}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
    const char* name;
    std::string bytes;
    long long recordNo;
    // Only a part, because the full message also names the file, and the two tests below open it
    // under different paths.
    const char* message;  // part of the failure's text
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedRecordTest : public ::testing::TestWithParam<DamageCase> {};

// Reading record `recordNo` fails about `path`, with a message that names it and holds `part`.
void ExpectReadFailure(const TestFile& file, const std::string& path, long long recordNo, const std::string& part) {
    // CaughtFailure runs the call and hands back the Failure it throws, so that both the path and
    // the text can be looked at.
    const Failure failure = testing::CaughtFailure([&] { file.ReadTestRecord(recordNo); });
    const std::string message = failure.what();
    // The path has to come back as it was given, without being made absolute or otherwise
    // rewritten.
    EXPECT_EQ(failure.path(), path);
    EXPECT_NE(message.find("«" + path + "»"), std::string::npos) << message;
    EXPECT_NE(message.find(part), std::string::npos) << message;
}

TEST_P(DamagedRecordTest, FailsNamingFileAndRecord) {
    TempDir dir;
    const std::string path = dir.Write("broken.tst", GetParam().bytes);
    // Opening stays outside the check: damage is found when the record is read, and a damaged file
    // still opens.
    const TestFile file(path);
    ExpectReadFailure(file, path, GetParam().recordNo, GetParam().message);
}

TEST_P(DamagedRecordTest, FailsTheSameFromMemory) {
    const MemorySource bytes(GetParam().bytes);
    const TestFile file(bytes, "broken.tst");
    ExpectReadFailure(file, "broken.tst", GetParam().recordNo, GetParam().message);
}

// An 801-byte record is caught at Points4, the field that crosses byte 800. FF FF as a length
// means 65535 and not -1, so the field leaves the record. In FileEndsInsideANumber the fields take
// 21 bytes and Points4 starts at byte 19, so a cut to 19 bytes removes it whole. Missing filler is
// allowed, a missing field is not, and the message tells a text that leaves the record from a file
// that ends too soon.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecordTest,
    ::testing::Values(
        // 781 bytes of title leave no room for the other fields
        DamageCase{"TextsOverflowTheRecord", Padded(Fields(std::string(781, 'x'), 0, "", "", "", "", 0, 0, 0, 0)), 1,
                   "поле «Points4» записи 1 выходит за пределы записи в 800 байт"},
        DamageCase{"LengthBeyondTheRecord", Padded(Le16(900)), 1, "поле «MainText» записи 1 выходит за пределы"},
        DamageCase{"UnsignedLength", Padded(Le16(0xFFFF)), 1, "поле «MainText» записи 1"},
        DamageCase{"FileEndsInsideAText", Padded(Fields("h", 1, "", "", "", "", 0, 0, 0, 0)) + Le16(10) + "abc", 2,
                   "файл обрывается внутри поля «MainText» записи 2"},
        DamageCase{"FileEndsInsideANumber", Fields("h", 1, "", "", "", "", 0, 0, 0, 0).substr(0, 19), 1,
                   "файл обрывается внутри поля «Points4» записи 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes of a test whose reads fail from byte `failAt` on: a disk that gives
// up part-way through the file.
class FailingSource final : public ByteSource {
public:
    FailingSource(std::string bytes, long long failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}

    // The size is reported in full even though part of the bytes cannot be read. The record count
    // is therefore right, and the failure appears only when a record is read.
    long long size() const override { return memory_.size(); }
    Expected<std::size_t> ReadAt(long long offset, char* into, std::size_t count) const override {
        // A request that touches failAt_ or anything after it fails whole, with no bytes
        // delivered; one that ends right before failAt_ succeeds. The cast keeps the comparison
        // between signed numbers.
        if (offset + static_cast<long long>(count) > failAt_) return Unexpected(std::string("ошибка ввода-вывода"));
        return memory_.ReadAt(offset, into, count);
    }

private:
    std::string bytes_;
    // Members are initialised in the order they are declared, and this one is made from bytes_. It
    // has to stay below bytes_, or it would be built from a string that does not exist yet.
    MemorySource memory_{bytes_};
    long long failAt_;
};

struct ReadErrorCase {
    const char* name;
    std::size_t fileSize;
    long long failAt;
    // Records before this one must still read well; this one and the rest up to the last must
    // fail.
    long long firstFailingRecord;
    friend void PrintTo(const ReadErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ReadErrorTest : public ::testing::TestWithParam<ReadErrorCase> {};

TEST_P(ReadErrorTest, FailsNamingFileAndRecord) {
    const auto& param = GetParam();
    std::string bytes;
    while (bytes.size() < param.fileSize) bytes += RecordBytes(Question("Вопрос", {"Да", "Нет"}, {1, 0}, 2));
    // The loop above adds whole records until there are enough bytes; this cuts the surplus, so
    // that a size such as 1900 leaves a last record of 300 bytes.
    bytes.resize(param.fileSize);
    const FailingSource source(bytes, param.failAt);
    const TestFile file(source, "Тесты/сбой.tst");

    for (long long n = 1; n < param.firstFailingRecord; ++n) {
        EXPECT_EQ(file.ReadTestRecord(n), Question("Вопрос", {"Да", "Нет"}, {1, 0}, 2)) << "record " << n;
    }
    // Each record from here on lies at or past failAt, so each must fail and name its own number,
    // not that of the first failure.
    for (long long n = param.firstFailingRecord; n <= file.RecordCount(); ++n) {
        const Failure failure = testing::CaughtFailure([&] { file.ReadTestRecord(n); });
        // The whole message is compared, so the text of the source's own error must not appear in
        // it. STREQ compares the characters, where EXPECT_EQ would compare two pointers.
        EXPECT_STREQ(failure.what(),
                     ("Не удаётся прочитать запись " + std::to_string(n) + " файла теста «Тесты/сбой.tst».").c_str());
        EXPECT_EQ(failure.path(), "Тесты/сбой.tst");
    }
    EXPECT_EQ(file.ReadTestRecord(file.RecordCount() + 1), TestRecord{});  // past the end nothing is read
}

// With failAt at 1200 the first record ends at byte 800 and reads well, while the second reaches
// 1600 and fails. AtTheLastByte makes only the final byte, 2399, unreadable, and that byte is
// filler, yet the third record still fails. InACutLastRecord does the same with a file that ends
// at byte 1900.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrorTest,
    ::testing::Values(ReadErrorCase{"AtTheFirstByte", 3 * kRecordSize, 0, 1},
                      ReadErrorCase{"InsideTheSecondRecord", 3 * kRecordSize, kRecordSize + 400, 2},
                      ReadErrorCase{"AtTheLastByte", 3 * kRecordSize, 3 * kRecordSize - 1, 3},
                      ReadErrorCase{"InACutLastRecord", 2 * kRecordSize + 300, 2 * kRecordSize + 299, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TestFile, CountsACutLastRecord) {
    TempDir dir;
    EXPECT_EQ(TestFile(dir.Write("a.tst", std::string(1600, '\0'))).RecordCount(), 2);
    // One byte past two full records already counts as a third.
    EXPECT_EQ(TestFile(dir.Write("b.tst", std::string(1601, '\0'))).RecordCount(), 3);
    EXPECT_EQ(TestFile(dir.Write("c.tst", "")).RecordCount(), 0);
}

TEST(TestFile, AVanishedFileReadsEmptyAndIsNotCreated) {
    TempDir dir;
    const std::string path = Utf8FromPath(dir.path() / "gone.tst");
    // A file that does not exist in a folder that does is no failure: it opens and behaves like an
    // empty file. The last check makes sure that opening it did not create it on disk.
    const TestFile file(path);
    EXPECT_EQ(file.RecordCount(), 0);
    EXPECT_EQ(file.ReadTestRecord(1), TestRecord{});
    EXPECT_FALSE(fs::exists(PathFromUtf8(path)));
}

class UnopenablePathTest : public ::testing::TestWithParam<std::string> {};

// Each fails about its path: none for the empty one.
TEST_P(UnopenablePathTest, Fails) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder.tst");
    // The empty path is passed as it is. Joined to the folder it would become the path of the
    // folder itself, and the case would test something else.
    const std::string path = GetParam().empty() ? "" : Utf8FromPath(dir.path() / GetParam());
    // Here the constructor itself must throw, unlike with a file that is merely absent: the folder
    // of the first path is missing, and the last path is a folder.
    EXPECT_EQ(testing::CaughtFailure([&] { TestFile file(path); }).path(), path);
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnopenablePathTest, ::testing::Values("", "missing/a.tst", "folder.tst"));

TEST(TestFile, ADeviceIsNotReadAsATest) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no device files in its folders; its device names are the next test";
#else
    // /dev/zero opens like a file and gives zero bytes without end, so it must be turned down when
    // opened, before anything reads from it.
    EXPECT_THROW(TestFile{"/dev/zero"}, Failure);
#endif
}

#ifdef _WIN32
// The device names of Windows are no files: the console must never be read as
// a test, nor the null device taken for one. Either is refused or reads as a
// file that is not there.
class DeviceNameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DeviceNameTest, IsNeverReadAsATest) {
    // Both outcomes are accepted, and only a Failure counts as a refusal: an exception of another
    // type leaves the block and fails the test.
    try {
        const TestFile file(GetParam());
        EXPECT_EQ(file.RecordCount(), 0);
        EXPECT_EQ(file.ReadTestRecord(1), TestRecord{});
    } catch (const Failure&) {
        // refused: as right as reading nothing
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DeviceNameTest, ::testing::Values("NUL", "CON", "CONIN$", "\\\\.\\NUL"));
#endif

// Paths are UTF-8 all the way to the file system, never the ANSI code page:
// Greek has no place in Windows-1251 nor in Windows-1252.
struct FileNameCase {
    // Used for the test's name, which must be plain ASCII; the name of the file on disk is in the
    // other field.
    const char* label;
    std::string name;
    friend void PrintTo(const FileNameCase& c, std::ostream* os) { *os << c.label; }
};

class Utf8FileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(Utf8FileNameTest, OpensTheFile) {
    TempDir dir;
    const std::string path = dir.WriteTest(GetParam().name, {Header("Заголовок", 0)});
    EXPECT_EQ(TestFile(path).ReadTestRecord(1).MainText, "Заголовок");
    // The standard library looks for the file by the same name, which shows that it lies on disk
    // under that name and not under one with replaced letters. One header makes one record of 800
    // bytes.
    EXPECT_EQ(fs::file_size(PathFromUtf8(path)), 800u);
}

INSTANTIATE_TEST_SUITE_P(Names, Utf8FileNameTest,
                         ::testing::Values(FileNameCase{"Cyrillic", "Викторина.tst"},
                                           FileNameCase{"SignsAndBlanks", "Ёлка №1 «зима».tst"},
                                           FileNameCase{"Greek", "Ελληνικά.tst"}, FileNameCase{"Ascii", "plain.tst"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TestRecordCodec, EncodingRefusesTextsBeyond780Bytes) {
    // The title may use all 780 bytes only because the other texts of a header are empty: the
    // limit is for the five texts together.
    EXPECT_TRUE(EncodeTestRecordBytes(Header(std::string(780, 'x'), 0)).has_value());
    EXPECT_FALSE(EncodeTestRecordBytes(Header(std::string(781, 'x'), 0)).has_value());
    const auto bytes = RecordBytes(Question("Вопрос", {"Да", "Нет"}, {1, -1}, 2));
    ASSERT_EQ(bytes.size(), 800u);
    EXPECT_EQ(DecodeTestRecord(bytes).value(), Question("Вопрос", {"Да", "Нет"}, {1, -1}, 2));
}

// A record that cannot be encoded, with the reason in one of two shapes. A character that has no
// place fills field, offset and character and leaves textBytes at 0; texts that are too long
// together leave those empty and give textBytes.
struct EncodingErrorCase {
    const char* name;
    TestRecord record;
    const char* field;      // empty: the texts go, but do not fit
    // Counted in bytes of the UTF-8 text: the letter before the stray byte D0 in the case NotUtf8
    // takes two bytes, so the miss is at 2.
    std::size_t offset;     // of the miss in that field
    const char* character;  // the character missed, empty for bytes that are not UTF-8
    std::size_t textBytes;  // when they do not fit: their bytes in Windows-1251
    friend void PrintTo(const EncodingErrorCase& c, std::ostream* os) { *os << c.name; }
};

class RecordEncodingErrorTest : public ::testing::TestWithParam<EncodingErrorCase> {};

TEST_P(RecordEncodingErrorTest, SaysWhyTheRecordCannotBeWritten) {
    const auto bytes = EncodeTestRecord(GetParam().record);
    ASSERT_FALSE(bytes.has_value());
    EXPECT_EQ(bytes.error().field, GetParam().field);
    EXPECT_EQ(bytes.error().miss.offset, GetParam().offset);
    EXPECT_EQ(bytes.error().miss.character, GetParam().character);
    EXPECT_EQ(bytes.error().textBytes, GetParam().textBytes);
}

std::string Letters(int count, const char* letter) {
    std::string text;
    // The letter is a string because in UTF-8 it may take several bytes, which the fill
    // constructor of std::string cannot repeat.
    for (int k = 0; k < count; ++k) text += letter;
    return text;
}

// The texts are tried in the order of the record, so with a fault in both the main text and an
// answer it is the main text that is named. In the last case 500 letters and 281 more make 781
// bytes, one too many, though the letters alone are 1000 bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordEncodingErrorTest,
    ::testing::Values(EncodingErrorCase{"LetterNotInTheCodePage", Question("Q", {"a", "b 日"}, {1, 2}, 2), "Answer2", 2,
                                        "日", 0},
                      EncodingErrorCase{"FirstTextAtFault", Question("😀", {"日"}, {1}), "MainText", 0, "😀", 0},
                      EncodingErrorCase{"NotUtf8", Header("Т\xD0", 0), "MainText", 2, "", 0},
                      // Cyrillic letters take two bytes in UTF-8 but one in the record.
                      EncodingErrorCase{"TooLongInWindows1251",
                                        Question(Letters(500, "я"), {std::string(281, 'x')}, {1}), "", 0, "", 781}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TestRecordCodec, FieldsPointIntoTheBytesStillInWindows1251) {
    const std::string bytes = RecordBytes(Question("Вопрос", {"Да", "Нет"}, {1, -1}, 2));
    const auto fields = FindRecordFields(bytes).value();
    EXPECT_EQ(fields.MainText, "\xC2\xEE\xEF\xF0\xEE\xF1");
    // The same address, not just the same text: the field is a view that starts after the two
    // bytes of its length. The string bytes must therefore live as long as the fields are in use.
    EXPECT_EQ(fields.MainText.data(), bytes.data() + 2);
    EXPECT_EQ(fields.Answer2, "\xCD\xE5\xF2");
    EXPECT_EQ(fields.Answer3, "");
    EXPECT_EQ(fields.Count, 2);
    EXPECT_EQ(fields.Points2, -1);
    EXPECT_EQ(DecodeRecordFields(fields), Question("Вопрос", {"Да", "Нет"}, {1, -1}, 2));
}

TEST(TestFile, ReadsTheFieldsOfARecordIntoTheBuffer) {
    TempDir dir;
    const TestFile file(dir.WriteTest("t.tst", {Header("Тест", 1), Band(3, 7, "Итог")}));
    RecordBuffer buffer;
    const RecordFields fields = file.ReadRecordFields(2, buffer);
    EXPECT_EQ(fields.Answer1, "\xC8\xF2\xEE\xE3");
    // A band has no main text, so its text starts after three numbers of two bytes each: the
    // length of the main text, the count and the length of the answer.
    EXPECT_EQ(fields.Answer1.data(), buffer.data() + 6);
    EXPECT_EQ(fields.Points1, 3);
    EXPECT_EQ(fields.Points2, 7);
    // This read uses the same buffer again. The fields of record 2 point into it, so they are
    // checked before this line and must not be used after it.
    const RecordFields past = file.ReadRecordFields(3, buffer);
    EXPECT_TRUE(past.MainText.empty() && past.Answer1.empty());
    EXPECT_EQ(past.Points2, 0);
}

struct JoinCase {
    const char* folder;
    const char* name;
    const char* expected;
    friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.folder << " + " << c.name; }
};

class JoinFolderAndNameTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinFolderAndNameTest, UsesExactlyOneSeparator) {
    EXPECT_EQ(JoinFolderAndName(GetParam().folder, GetParam().name), GetParam().expected);
}

#ifdef _WIN32
// Both "\" and "/" count as a separator at the end of the folder and are kept as they are; where
// there is none, "\" is added. That holds for a bare "C:" too, where the name without a separator
// would mean the current folder of that drive.
INSTANTIATE_TEST_SUITE_P(Windows, JoinFolderAndNameTest,
                         ::testing::Values(
                             // a drive root already ends in its separator
                             JoinCase{"C:\\", "a.tst", "C:\\a.tst"}, JoinCase{"D:/", "b.tst", "D:/b.tst"},
                             JoinCase{"C:\\Tests", "a.tst", "C:\\Tests\\a.tst"},
                             JoinCase{"C:\\Tests\\", "a.tst", "C:\\Tests\\a.tst"},
                             JoinCase{"C:\\Tests/", "a.tst", "C:\\Tests/a.tst"}, JoinCase{"C:", "a.tst", "C:\\a.tst"},
                             JoinCase{"C:\\Тесты", "Викторина.tst", "C:\\Тесты\\Викторина.tst"},
                             JoinCase{"\\\\server\\share", "c.tst", "\\\\server\\share\\c.tst"},
                             JoinCase{"\\\\server\\share\\", "c.tst", "\\\\server\\share\\c.tst"}));
#else
// Only "/" separates here. A backslash is an ordinary character in a name, so a folder that ends
// in one still gets its "/".
INSTANTIATE_TEST_SUITE_P(Posix, JoinFolderAndNameTest,
                         ::testing::Values(JoinCase{"/", "a.tst", "/a.tst"},
                                           JoinCase{"/home/u", "a.tst", "/home/u/a.tst"},
                                           JoinCase{"/home/u/", "a.tst", "/home/u/a.tst"},
                                           JoinCase{"/mnt/C:\\", "a.tst", "/mnt/C:\\/a.tst"}));
#endif

}  // namespace
}  // namespace quorvel
