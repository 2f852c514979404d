// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"
#include "shared/atomic_file.h"
#include "shared/failure.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace quorvel::testing {

// A record with each of its ten fields as given (UTF-8 texts).
TestRecord Record(std::string mainText, std::int16_t count, std::array<std::string, 4> answers,
                  std::array<std::int16_t, 4> points);

// A question record: its text, its answers and their points (UTF-8 texts).
TestRecord Question(std::string text, std::vector<std::string> answers, std::vector<std::int16_t> points,
                    std::int16_t count = 4);

// A result record for the band [low, high) with its text in the first piece.
TestRecord Band(std::int16_t low, std::int16_t high, std::string text);

// A result record for the band [low, high) with its text in four pieces, as
// the results window joins them.
TestRecord BandOfPieces(std::int16_t low, std::int16_t high, std::array<std::string, 4> pieces);

// A header record with a title and a question count.
TestRecord Header(std::string title, std::int16_t questionCount);

// The 800 bytes of a record whose UTF-8 texts are first turned into Windows-1251.
std::string RecordBytes(const TestRecord& record);

// The bytes of a test file of these records, 800 bytes each.
std::string RecordsBytes(const std::vector<TestRecord>& records);

// The Failure that `call` throws, and its message. When `call` ends without
// one, these throw std::logic_error, which fails the test that asked.
Failure CaughtFailure(const std::function<void()>& call);
std::string FailureOf(const std::function<void()>& call);

// A folder of its own for each test, removed with its contents afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to the file `name` in the folder and returns its full path (UTF-8).
    std::string Write(const std::string& name, const std::string& bytes) const;
    // A test file of these records, each 800 bytes.
    std::string WriteTest(const std::string& name, std::initializer_list<TestRecord> records) const;
    std::string WriteTest(const std::string& name, const std::vector<TestRecord>& records) const;

private:
    std::filesystem::path path_;
};

// `name` below `folder`, joined by the system's own separator, as the
// program's listings join them (path text in UTF-8).
std::string PathBelow(const std::string& folder, const std::string& name);

// The file `name` in `folder` as UTF-8 path text, `name` read as UTF-8: a
// Cyrillic name joined to a path as a narrow string would be read in the ANSI
// code page on Windows.
std::string Utf8PathIn(const std::filesystem::path& folder, const std::string& name);

// The whole content of a file.
std::string ReadAll(const std::filesystem::path& path);
std::string ReadAll(const std::string& utf8Path);

// A disk that fills up part-way through a write: the sink passes the first
// `bytes` on to the new file and fails, as a full disk does, on the write that
// goes past them or, when all of them fit, on the commit.
SinkFilter FailAfter(std::size_t bytes);

// The entries of a folder: its files and subfolders.
long long EntryCount(const std::filesystem::path& folder);

}  // namespace quorvel::testing
