// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "tests/fixtures.h"

#include "shared/failure.h"
#include "shared/utf8_path.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace quorvel::testing {

namespace fs = std::filesystem;

// Builds test records in memory, encodes them and writes them into temporary folders, and also
// supplies a sink that fails on purpose. Records from the small builders go through RecordBytes
// and RecordsBytes to TempDir::WriteTest, which returns the UTF-8 path that the code under test is
// given. Mistakes in a fixture are thrown as standard exceptions, apart from the Failure type that
// tests look for.
TestRecord Record(std::string mainText, std::int16_t count, std::array<std::string, 4> answers,
                  std::array<std::int16_t, 4> points) {
    TestRecord r;
    r.MainText = std::move(mainText);
    r.Count = count;
    for (int position = 1; position <= 4; ++position) {
        AnswerAt(r, position) = std::move(answers[position - 1]);
        PointsAt(r, position) = points[position - 1];
    }
    return r;
}

TestRecord Question(std::string text, std::vector<std::string> answers, std::vector<std::int16_t> points,
                    std::int16_t count) {
    // Resizing fills missing answers with empty strings and missing points with 0, and drops what
    // goes beyond four: points {1} become {1, 0, 0, 0}.
    answers.resize(4);
    points.resize(4);
    return Record(std::move(text), count, {answers[0], answers[1], answers[2], answers[3]},
                  {points[0], points[1], points[2], points[3]});
}

TestRecord Band(std::int16_t low, std::int16_t high, std::string text) {
    TestRecord r;
    // A band reuses the fields of a question: its text is the first answer, and its bounds are the
    // first two point values.
    r.Answer1 = std::move(text);
    r.Points1 = low;
    r.Points2 = high;
    return r;
}

TestRecord BandOfPieces(std::int16_t low, std::int16_t high, std::array<std::string, 4> pieces) {
    return Record("", 0, std::move(pieces), {low, high, 0, 0});
}

TestRecord Header(std::string title, std::int16_t questionCount) {
    TestRecord r;
    r.MainText = std::move(title);
    r.Count = questionCount;
    return r;
}

std::string RecordBytes(const TestRecord& record) {
    auto bytes = EncodeTestRecord(record);
    if (!bytes) throw std::invalid_argument("fixture record not in Windows-1251 or too long");
    return *std::move(bytes);
}

std::string RecordsBytes(const std::vector<TestRecord>& records) {
    std::string bytes;
    for (const auto& record : records) bytes += RecordBytes(record);
    return bytes;
}

Failure CaughtFailure(const std::function<void()>& call) {
    try {
        call();
    } catch (const Failure& failure) {
        return failure;
    }
    // Reached only when the call returned normally, so a missing Failure cannot pass unnoticed.
    // Other exceptions go through unchanged.
    throw std::logic_error("the call ended without a Failure");
}

std::string FailureOf(const std::function<void()>& call) { return CaughtFailure(call).what(); }

TempDir::TempDir() {
    // The random number separates test processes running at the same time, and the counter
    // separates the folders within one process.
    static const unsigned run = std::random_device{}();
    static std::atomic<int> counter{0};
    // A Cyrillic folder name, so that every test also reads and writes through
    // a path outside ASCII, as a Russian user's folders are.
    path_ = fs::temp_directory_path() /
            PathFromUtf8("quorvel-тест-" + std::to_string(run) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken away access to the folder, which would stop the removal. Both calls
    // take an error code because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = path_ / PathFromUtf8(name);
    // Binary mode keeps Windows from turning \n into \r\n. A name may include a subfolder, but
    // that has to exist already.
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return Utf8FromPath(file);
}

std::string TempDir::WriteTest(const std::string& name, std::initializer_list<TestRecord> records) const {
    return WriteTest(name, std::vector<TestRecord>(records));
}

std::string TempDir::WriteTest(const std::string& name, const std::vector<TestRecord>& records) const {
    return Write(name, RecordsBytes(records));
}

std::string Utf8PathIn(const fs::path& folder, const std::string& name) {
    return Utf8FromPath(folder / PathFromUtf8(name));
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReadAll(const std::string& utf8Path) { return ReadAll(PathFromUtf8(utf8Path)); }

namespace {

class FailingSink final : public ByteSink {
public:
    FailingSink(std::unique_ptr<ByteSink> file, std::size_t room) : file_(std::move(file)), room_(room) {}

    Expected<void> Write(std::string_view bytes) override {
        // Passes on what still fits and then fails. With room for 5, a write of 3 succeeds and
        // leaves 2; a following write of 4 hands over 2 bytes and returns the error.
        const std::size_t fits = std::min(bytes.size(), room_);
        room_ -= fits;
        if (const Expected<void> written = file_->Write(bytes.substr(0, fits)); !written) return written;
        if (fits < bytes.size()) return Unexpected("не хватает места или нет доступа");
        return {};
    }

    // Fails even when all bytes fitted, and never calls the inner Commit, so a large limit tests a
    // failure at the last step.
    Expected<void> Commit() override { return Unexpected("не хватает места или нет доступа"); }

private:
    std::unique_ptr<ByteSink> file_;
    std::size_t room_;
};

}  // namespace

SinkFilter FailAfter(std::size_t bytes) {
    // Each call of the filter makes a new sink with the full room.
    return [bytes](std::unique_ptr<ByteSink> file) { return std::make_unique<FailingSink>(std::move(file), bytes); };
}

long long EntryCount(const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

std::string PathBelow(const std::string& folder, const std::string& name) {
#ifdef _WIN32
    constexpr char kSeparator = '\\';
#else
    constexpr char kSeparator = '/';
#endif
    return folder + kSeparator + name;
}

}  // namespace quorvel::testing
