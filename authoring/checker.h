// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_file.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// What `quorvel-tst check` finds in a test file.
enum class FindingKind {
    EmptyFile,             // not even a header
    DamagedRecord,         // a record whose fields do not fit in it
    QuestionCount,         // the header's count is below 1, or the file lacks questions it declares
    RecordNumberOverflow,  // a run would need a record number beyond 16 bits
    ScoreOverflow,         // some choice of answers takes the score beyond 16 bits
    EmptyBand,             // Points1 not below Points2: the band holds no score
    UnreachableBand,       // no score a test taker can reach lies in the band
    HiddenBand,            // later bands take every reachable score of the band
    UncoveredScores,       // reachable scores that no band holds
};

struct Finding {
    FindingKind kind;
    long long record = 0;  // the record it is about, 0 when it is about the whole test
    int low = 0;           // UncoveredScores: the range of scores, both ends included
    int high = 0;
    std::string text;  // one line, in Russian
    // HiddenBand: the record of the later band that takes all its scores, 0 when several do.
    // ScoreOverflow: the answer position whose points (`points`) may overflow.
    long long other = 0;
    int answer = 0;
    int points = 0;
};

struct CheckReport {
    // The lowest and highest score at the end of a test; nothing when no run can end.
    std::optional<int> lowest;
    std::optional<int> highest;
    std::vector<Finding> findings;  // in the order of the records
};

// What the checks read of a record: how many answers it shows and their points.
struct RecordNumbers {
    std::int16_t count = 0;                // Count
    std::array<std::int16_t, 4> points{};  // Points1 to Points4
};

// The numbers of record n (from 1); throws Failure for a record that cannot be read.
using RecordNumbersAt = std::function<RecordNumbers(long long n)>;

// Whether the findings about one band (EmptyBand, UnreachableBand, HiddenBand)
// carry their text: a caller that words them itself from the band's record is
// spared making a line a band that it would throw away.
enum class BandTexts { Made, Left };

// The checks of CheckTestFile on `recordCount` records given by their numbers,
// such as those of a test being edited.
CheckReport CheckRecords(long long recordCount, const RecordNumbersAt& numbers, BandTexts texts = BandTexts::Made);

// Reads every record of the file and looks for what keeps its test from
// working as its author meant. The score of a run is the sum of one shown
// answer's points, or none, per question: the question window shows answers
// 1 and 2 for a Count below 3, also 3 for a Count of 3, and all four from 4 on.
CheckReport CheckTestFile(const TestFile& file, BandTexts texts = BandTexts::Made);

// The report in lines for the person who wrote the test: the lowest and highest
// score, when a run can end, then a line a finding.
std::vector<std::string> CheckReportLines(const CheckReport& report);

}  // namespace quorvel
