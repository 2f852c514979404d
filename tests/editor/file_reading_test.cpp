// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Reading a test file for the editor a block of records at a time: every
// record where its block ends, the damage and the digest as from the bytes
// held whole, and a file that changes while it is read.
#include "editor/file_reading.h"

#include "engine/record_file.h"
#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <QtTest>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace quorvel;
using namespace quorvel::editor;
using quorvel::testing::Band;
using quorvel::testing::Header;
using quorvel::testing::Question;
using quorvel::testing::RecordsBytes;
using quorvel::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// A test of `count` records: the title, a question for each of the first
// `questions`, and bands after them, each text telling its record.
std::string TestBytes(int count, int questions) {
    std::vector<TestRecord> records{Header("Тест", static_cast<std::int16_t>(questions))};
    for (int n = 2; n <= count; ++n) {
        const std::string text = "Запись " + std::to_string(n);
        records.push_back(n <= questions + 1
                              ? Question(text, {"да", "нет"}, {1, 0}, 2)
                              : Band(static_cast<std::int16_t>(n), static_cast<std::int16_t>(n + 1), text));
    }
    return RecordsBytes(records);
}

const DocumentRecord& RecordOf(const TestDocument& document, long long n) {
    const auto i = static_cast<std::size_t>(n);
    if (n == 1) return document.header;
    return i - 1 <= document.questions.size() ? document.questions[i - 2]
                                              : document.bands[i - 2 - document.questions.size()];
}

// Gives the bytes of a source as it is told, then, from the read `shortFrom`
// on, fewer than asked for, or fails.
class ChangingSource final : public ByteSource {
public:
    ChangingSource(std::string bytes, int shortFrom, bool fails)
        : bytes_(std::move(bytes)), memory_(bytes_), shortFrom_(shortFrom), fails_(fails) {}

    long long size() const override { return memory_.size(); }
    Expected<std::size_t> ReadAt(long long offset, char* into, std::size_t count) const override {
        if (reads_.fetch_add(1) < shortFrom_) return memory_.ReadAt(offset, into, count);
        if (fails_) return Unexpected(std::string("ошибка ввода-вывода"));
        return memory_.ReadAt(offset, into, count / 2);
    }

private:
    std::string bytes_;
    MemorySource memory_;
    int shortFrom_;
    bool fails_;
    mutable std::atomic<int> reads_{0};
};

}  // namespace

class FileReadingTest : public QObject {
    Q_OBJECT

private slots:
    void everyRecordIsReadWhereverItsBlockEnds_data();
    void everyRecordIsReadWhereverItsBlockEnds();
    void aFileChangedWhileItIsReadIsRefused_data();
    void aFileChangedWhileItIsReadIsRefused();
    void aSourceThatFailsOrShrinksMidwayGivesNoDocument_data();
    void aSourceThatFailsOrShrinksMidwayGivesNoDocument();
    void aFileIsReadAheadOnlyAsTheWindowReadsIt_data();
    void aFileIsReadAheadOnlyAsTheWindowReadsIt();
};

void FileReadingTest::everyRecordIsReadWhereverItsBlockEnds_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("cut");      // bytes the last record lacks
    QTest::addColumn<int>("damaged");  // the record whose text runs past it, or 0
    // The first reader's blocks of 160 records start at record 2.
    QTest::newRow("the title alone") << 1 << 0 << 0 << 0;
    QTest::newRow("one whole block") << 161 << 100 << 0 << 0;
    QTest::newRow("one record into the second block") << 162 << 161 << 0 << 0;
    QTest::newRow("the last record cut short") << 170 << 5 << 300 << 0;
    QTest::newRow("the last record of a block damaged") << 400 << 10 << 0 << 161;
    QTest::newRow("the first record of a block damaged") << 400 << 10 << 0 << 162;
    // Four readers of 2,025 records each, the digest's blocks of 1 MiB ending inside records.
    QTest::newRow("four readers, damage where the second starts") << 8101 << 300 << 0 << 2027;
}

void FileReadingTest::everyRecordIsReadWhereverItsBlockEnds() {
    QFETCH(int, count);
    QFETCH(int, questions);
    QFETCH(int, cut);
    QFETCH(int, damaged);
    std::string bytes = TestBytes(count, questions);
    bytes.resize(bytes.size() - static_cast<std::size_t>(cut));
    if (damaged != 0) {
        // The question text's length runs past its record.
        bytes[static_cast<std::size_t>(damaged - 1) * 800] = static_cast<char>(0xFF);
        bytes[static_cast<std::size_t>(damaged - 1) * 800 + 1] = static_cast<char>(0x7F);
    }
    const TempDir dir;
    const std::string path = dir.Write("t.tst", bytes);
    const Expected<RegularFile, FileError> file = RegularFile::Open(PathFromUtf8(path));
    QVERIFY(file);
    const Expected<ReadTest> read = ReadTestFile(*file, path);
    QVERIFY2(read, read ? "" : read.error().c_str());

    const OpenedFile whole = DocumentFromFileBytes(bytes, path);
    QCOMPARE(read->opened.damage, whole.damage);
    if (damaged != 0) {
        QCOMPARE(read->opened.damage.size(), std::size_t{1});
        QVERIFY(read->opened.damage.front().find("записи " + std::to_string(damaged)) != std::string::npos);
    }
    QVERIFY(read->disk == DiskFile::Of(bytes, false));
    const TestDocument& document = read->opened.document;
    QCOMPARE(1 + document.questions.size() + document.bands.size(), static_cast<std::size_t>(count));
    const TestFile reference(path);
    for (long long n = 1; n <= count; ++n) {
        const DocumentRecord& record = RecordOf(document, n);
        const std::string held = bytes.substr(static_cast<std::size_t>(n - 1) * 800, 800);
        if (n == damaged) {
            QCOMPARE(record.original, held);
            continue;
        }
        QCOMPARE(record.fields, reference.ReadTestRecord(n));
        // Kept only when the fields do not give them back, as in a record cut short.
        QCOMPARE(record.original.empty(), held.size() == 800);
    }
}

void FileReadingTest::aFileChangedWhileItIsReadIsRefused_data() {
    QTest::addColumn<int>("change");  // bytes added after the file was opened, or taken away
    QTest::addColumn<QString>("reason");
    QTest::newRow("grown") << 800 << "он менялся, пока его читали; откройте его ещё раз";
    QTest::newRow("grown by a byte") << 1 << "он менялся, пока его читали; откройте его ещё раз";
    QTest::newRow("cut short") << -80000 << "он стал короче, пока его читали";
    QTest::newRow("cut short by a byte") << -1 << "он стал короче, пока его читали";
}

void FileReadingTest::aFileChangedWhileItIsReadIsRefused() {
    QFETCH(int, change);
    QFETCH(QString, reason);
    const std::string bytes = TestBytes(3000, 100);
    const TempDir dir;
    const std::string path = dir.Write("t.tst", bytes);
    const Expected<RegularFile, FileError> file = RegularFile::Open(PathFromUtf8(path));
    QVERIFY(file);
    fs::resize_file(PathFromUtf8(path), static_cast<std::uintmax_t>(static_cast<long long>(bytes.size()) + change));
    const Expected<ReadTest> read = ReadTestFile(*file, path);
    QVERIFY(!read);
    QCOMPARE(QString::fromStdString(read.error()), reason);
}

void FileReadingTest::aSourceThatFailsOrShrinksMidwayGivesNoDocument_data() {
    QTest::addColumn<int>("shortFrom");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the title's read fails") << 0 << true << "ошибка ввода-вывода";
    QTest::newRow("a later read fails") << 5 << true << "ошибка ввода-вывода";
    QTest::newRow("a later read comes short") << 5 << false << "он стал короче, пока его читали";
}

void FileReadingTest::aSourceThatFailsOrShrinksMidwayGivesNoDocument() {
    QFETCH(int, shortFrom);
    QFETCH(bool, fails);
    QFETCH(QString, reason);
    const ChangingSource source(TestBytes(4100, 300), shortFrom, fails);
    const Expected<OpenedFile> opened = DocumentFromRecords(source, "t.tst");
    QVERIFY(!opened);
    QCOMPARE(QString::fromStdString(opened.error()), reason);
}

void FileReadingTest::aFileIsReadAheadOnlyAsTheWindowReadsIt_data() {
    QTest::addColumn<QString>("file");   // what is at the path read ahead
    QTest::addColumn<QString>("taken");  // the path the window opens: the same, or another
    QTest::addColumn<bool>("read");      // whether the window gets the read
    QTest::newRow("a test file") << "test"
                                 << "same" << true;
    QTest::newRow("a test file, another opened") << "test"
                                                 << "other" << false;
    QTest::newRow("a test file, taken twice") << "test"
                                              << "twice" << false;
    QTest::newRow("a source") << "source"
                              << "same" << false;
    QTest::newRow("nothing") << "none"
                             << "same" << false;
    QTest::newRow("larger than any test") << "sparse"
                                          << "same" << false;
}

void FileReadingTest::aFileIsReadAheadOnlyAsTheWindowReadsIt() {
    QFETCH(QString, file);
    QFETCH(QString, taken);
    QFETCH(bool, read);
    const TempDir dir;
    const std::string bytes = TestBytes(500, 20);
    std::string path = quorvel::testing::Utf8PathIn(dir.path(), "t.tst");
    if (file == "test") path = dir.Write("t.tst", bytes);
    if (file == "source") path = dir.Write("t.tst", "Тест: Т\nВопрос: В\n(1) да\n(0) нет\n");
    if (file == "sparse") {
        path = dir.Write("t.tst", bytes);
        fs::resize_file(PathFromUtf8(path), 64u << 20);
    }
    ReadAhead ahead = ReadAhead::Start(path);
    if (taken == "twice") QVERIFY(ahead.Take(path));
    const std::optional<Expected<ReadTest>> early = ahead.Take(taken == "other" ? path + ".other" : path);
    QCOMPARE(early.has_value(), read);
    if (!read) return;
    QVERIFY(*early);
    // The same read as when the window opens the file itself.
    const Expected<RegularFile, FileError> opened = RegularFile::Open(PathFromUtf8(path));
    QVERIFY(opened);
    const Expected<ReadTest> now = ReadTestFile(*opened, path);
    QVERIFY(now);
    QVERIFY((*early)->opened.document == now->opened.document);
    QVERIFY((*early)->disk == now->disk);
    QCOMPARE((*early)->pieces.digests, now->pieces.digests);
}

QTEST_GUILESS_MAIN(FileReadingTest)
#include "file_reading_test.moc"
