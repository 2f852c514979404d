// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/checker.h"

#include "authoring/reachable_scores.h"
#include "authoring/source_format.h"
#include "engine/run.h"
#include "shared/failure.h"
#include "shared/int16.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace quorvel {

namespace {

// Checks a test by the numbers in its records alone: which scores a run can end with, and which
// result band each of those scores would show. Checker::Run reads the header, then the questions
// through EndScores, then the bands, and CheckBands compares the two sides. Findings gather in
// `report_` on the way and are put in record order at the end. CheckRecords takes the numbers from
// any source through a callback, and CheckTestFile supplies one that reads a file. The header must
// come first, because its question count decides where the bands begin.
constexpr int kScores = ReachableScores::kCount;

// Gives the place of a score in the arrays of kScores entries below. CheckBands relies on
// neighbouring scores having neighbouring indexes.
constexpr int IndexOf(int score) { return ReachableScores::IndexOf(score); }

// Both ends are included, so callers holding a band pass its limit less one.
std::string Range(int low, int high) {
    return low == high ? std::to_string(low) : std::to_string(low) + ".." + std::to_string(high);
}

// A half-open range: low 0 and limit 5 hold the scores 0 to 4.
struct Band {
    long long record;
    int low;    // Points1
    int limit;  // Points2, excluded
};

// Serves for one Run, which moves the report out and leaves the collected bands behind.
class Checker {
public:
    Checker(long long recordCount, const RecordNumbersAt& numbers, BandTexts texts)
        : recordCount_(recordCount), numbers_(numbers), bandTexts_(texts == BandTexts::Made) {}

    CheckReport Run() {
        const long long records = recordCount_;
        if (records == 0) {
            Add(FindingKind::EmptyFile, 0, "Файл пуст: в нём нет даже заголовка.");
            return std::move(report_);
        }
        // Read has already added the finding. Without the header nothing tells questions from
        // bands, so the check ends here.
        const auto header = Read(1);
        if (!header) return std::move(report_);

        // StartTest presents record 2 whatever the header says, and the result
        // scan begins after the last question presented.
        const int questions = QuestionRecordCount(header->count);
        if (header->count < 1) {
            Add(FindingKind::QuestionCount, 1,
                "Запись 1: число вопросов в заголовке " + std::to_string(header->count) +
                    ", но программа всё равно покажет запись 2 как вопрос.");
        }
        // Question k lies in record k + 1, so 32766 questions still fit, ending at record 32767,
        // while 32767 would need record 32768.
        if (questions + 1 > kInt16Max) {
            Add(FindingKind::RecordNumberOverflow, 1,
                "Запись 1: число вопросов в заголовке " + std::to_string(questions) + ": вопрос " +
                    std::to_string(kInt16Max) + " лежал бы в записи " + std::to_string(kInt16Max + 1) +
                    ", а номер записи не больше " + std::to_string(kInt16Max) +
                    ", и тест всегда закончится ошибкой переполнения.");
            return std::move(report_);
        }
        if (!RecordsFit(static_cast<unsigned long long>(records))) {
            Add(FindingKind::RecordNumberOverflow, 0,
                "Записей в файле: " + std::to_string(records) + ", а номер записи не больше " +
                    std::to_string(kMostTestRecords) + ": поиск результата всегда закончится ошибкой переполнения.");
            return std::move(report_);
        }
        // A count below 1 was reported above and is not reported again here. With 10 questions
        // declared and 8 records, 11 > 8 holds, and the text says there are records for 7.
        if (header->count >= 1 && questions + 1 > records) {
            Add(FindingKind::QuestionCount, 1,
                "Запись 1: число вопросов в заголовке " + std::to_string(questions) +
                    ", а в файле есть записи только для " + std::to_string(records - 1) +
                    ": остальные вопросы будут пустыми.");
        }

        const std::vector<int> reachable = EndScores(questions, records).Scores();
        // Scores come lowest first, so the ends of the list are the extremes. When no run can end,
        // both stay unset.
        if (!reachable.empty()) {
            report_.lowest = reachable.front();
            report_.highest = reachable.back();
        }
        // With 5 questions, records 2 to 6 are theirs and the bands start at record 7. Bands are
        // kept in file order, which CheckBands needs to know which one is later.
        for (long long n = questions + 2; n <= records; ++n) {
            if (const auto r = Read(n)) bands_.push_back(Band{n, r->points[0], r->points[1]});
        }
        CheckBands(reachable);
        // Findings about one record in the order of the records, those about the whole test last.
        const auto order = [](const Finding& f) {
            // Record 0 stands for the whole test and is given the largest key, so that it sorts
            // last.
            return f.record == 0 ? std::numeric_limits<long long>::max() : f.record;
        };
        const auto before = [&](const Finding& a, const Finding& b) { return order(a) < order(b); };
        if (!std::is_sorted(report_.findings.begin(), report_.findings.end(), before)) {
            // Stable, so findings about one record stay in the order in which they were made.
            std::stable_sort(report_.findings.begin(), report_.findings.end(), before);
        }
        return std::move(report_);
    }

private:
    void Add(FindingKind kind, long long record, std::string text, int low = 0, int high = 0) {
        report_.findings.push_back(Finding{kind, record, low, high, std::move(text)});
    }

    // A finding about one band, its text made only when it is wanted.
    template <typename Text>
    void AddBand(FindingKind kind, long long record, const Text& text) {
        // The finding is added either way, so its kind and record do not depend on whether the
        // text is wanted.
        Add(kind, record, bandTexts_ ? text() : std::string());
    }

    // Turns a Failure into a DamagedRecord finding and an empty result, so callers just skip the
    // record. Other exceptions pass through.
    std::optional<RecordNumbers> Read(long long n) {
        try {
            return numbers_(n);
        } catch (const Failure& failure) {
            Add(FindingKind::DamagedRecord, n, failure.what());
            return std::nullopt;
        }
    }

    // The scores a run can end with (RunScores). A sum that leaves 16 bits
    // ends the run with an overflow: it is reported and left out.
    ReachableScores EndScores(int questions, long long records) {
        RunScores run;
        bool overflowReported = false;
        // Stops at the last record in the file, so declared questions without a record add nothing
        // to the scores.
        for (int k = 1; k <= questions && k + 1 <= records; ++k) {
            const auto record = Read(k + 1);
            if (!record) continue;  // damaged: reported already, and the run ends there
            // Press adds the question to the set of possible scores and gives the position, from
            // 1, of an answer that may overflow, or 0. It must be called for each question even
            // after an overflow was reported, or the scores would be incomplete.
            const int position = run.Press(record->count, record->points);
            if (!overflowReported && position != 0) {
                overflowReported = true;
                const int points = record->points[static_cast<std::size_t>(position - 1)];
                Add(FindingKind::ScoreOverflow, k + 1,
                    "Запись " + std::to_string(k + 1) + ": ответ " + std::to_string(position) + " вопроса " +
                        std::to_string(k) + " (" + std::to_string(points) +
                        ") может вывести сумму баллов за пределы от " + std::to_string(kInt16Min) + " до " +
                        std::to_string(kInt16Max) + ", и тест закончится ошибкой переполнения.");
                // Fills in the finding that Add has just appended, so nothing may be added in
                // between.
                report_.findings.back().answer = position;
                report_.findings.back().points = points;
            }
        }
        return run.Scores();
    }

    // `reachableScores`: the scores a run can end with, lowest first.
    void CheckBands(const std::vector<int>& reachableScores) {
        // The band each score shows: the last one in the file that holds it (-1: none).
        // Filled from the last band back, each score once.
        std::vector<int> shownBand(kScores, -1);
        // Each entry leads towards the next score that has no band yet, and an entry pointing to
        // itself is open. The extra last entry is never filled, so a search has a place to end.
        std::vector<int> nextOpen(kScores + 1);
        std::iota(nextOpen.begin(), nextOpen.end(), 0);
        // Follows the links to the first open entry at or after `i`, shortening the path as it
        // goes, so that long filled stretches are not walked again for each band.
        const auto open = [&](int i) {
            while (nextOpen[i] != i) i = nextOpen[i] = nextOpen[nextOpen[i]];
            return i;
        };
        // Going backwards lets the later band claim a score first. With an earlier band 0..9 and a
        // later one 5..14, the later takes 5 to 14. The earlier then takes 0 to 4, and from 5 the
        // search jumps to 15, past its end. A band whose low is not below its limit fills nothing.
        for (int b = static_cast<int>(bands_.size()) - 1; b >= 0; --b) {
            const int end = IndexOf(bands_[b].limit);
            for (int i = open(IndexOf(bands_[b].low)); i < end; i = open(i + 1)) {
                shownBand[i] = b;
                nextOpen[i] = i + 1;
            }
        }

        std::vector<bool> shown(bands_.size(), false);
        for (const int score : reachableScores) {
            if (const int b = shownBand[IndexOf(score)]; b >= 0) shown[b] = true;
        }

        for (std::size_t b = 0; b < bands_.size(); ++b) {
            const Band& band = bands_[b];
            const auto where = [&] { return "Запись " + std::to_string(band.record) + ": результат "; };
            // Tested first because the cases below write the range as low to limit - 1, which
            // needs at least one score.
            if (band.low >= band.limit) {
                AddBand(FindingKind::EmptyBand, band.record, [&] {
                    return where() + "не подходит ни к одной сумме баллов: Points1 (" + std::to_string(band.low) +
                           ") не меньше Points2 (" + std::to_string(band.limit) + ").";
                });
                continue;
            }
            if (shown[b]) continue;
            const auto scores = [&] { return where() + "для баллов " + Range(band.low, band.limit - 1); };
            // The two searches need sorted scores. They mark off the reachable scores inside the
            // band, and an empty stretch means that the band is unreachable rather than hidden.
            const auto first = std::lower_bound(reachableScores.begin(), reachableScores.end(), band.low);
            const auto end = std::lower_bound(first, reachableScores.end(), band.limit);
            if (first == end) {
                AddBand(FindingKind::UnreachableBand, band.record,
                        [&] { return scores() + " не покажется никогда: такую сумму баллов набрать нельзя."; });
                continue;
            }
            // Every reachable score of the band shows a later one; name it when one takes them all.
            const Band& hider = bands_[shownBand[IndexOf(*first)]];
            // The hider holds the lowest reachable score of this band, so a limit above the
            // highest one means it holds them all. For reachable scores 2 and 6, a hider 0..7 has
            // limit 8 > 6 and is named, while a hider 0..4 is not.
            const bool one = hider.limit > *(end - 1);
            AddBand(FindingKind::HiddenBand, band.record, [&] {
                return scores() + " не покажется никогда: " +
                       (one ? "все его достижимые суммы забирает более поздний результат в записи " +
                                  std::to_string(hider.record) + "."
                            : "все его достижимые суммы забирают более поздние результаты.");
            });
            if (one) report_.findings.back().other = hider.record;
        }

        // Reachable scores without a band, as the gaps between bands that hold them.
        std::vector<int> coveredBefore(kScores + 1, 0);
        // A running count: entry i tells how many scores below index i have a band. Equal counts
        // at two scores without a band mean that no banded score lies between them.
        for (int i = 0; i < kScores; ++i) coveredBefore[i + 1] = coveredBefore[i] + (shownBand[i] >= 0 ? 1 : 0);
        std::optional<int> gapLow;
        int gapHigh = 0;
        // Reports the gap collected so far, if there is one, and closes it.
        const auto flush = [&] {
            if (!gapLow) return;
            const bool one = *gapLow == gapHigh;
            Add(FindingKind::UncoveredScores, 0,
                (one ? "Сумму баллов " : "Суммы баллов ") + Range(*gapLow, gapHigh) +
                    " набрать можно, но ни один результат " + (one ? "её" : "их") +
                    " не покрывает: окно результатов останется пустым.",
                *gapLow, gapHigh);
            gapLow.reset();
        };
        for (const int score : reachableScores) {
            if (shownBand[IndexOf(score)] >= 0) continue;
            // Unreachable scores alone do not split a gap, but a band does. With 0, 5 and 10
            // reachable and one band 6..8, the count is equal at 0 and 5 and three higher at 10,
            // so the gaps are 0..5 and 10.
            if (gapLow && coveredBefore[IndexOf(score)] != coveredBefore[IndexOf(gapHigh)]) flush();
            if (!gapLow) gapLow = score;
            gapHigh = score;
        }
        // The last gap has no later score to close it.
        flush();
    }

    long long recordCount_;
    // A reference, so the caller's function must outlive the Checker.
    const RecordNumbersAt& numbers_;
    bool bandTexts_;
    CheckReport report_;
    std::vector<Band> bands_;
};

}  // namespace

CheckReport CheckRecords(long long recordCount, const RecordNumbersAt& numbers, BandTexts texts) {
    return Checker(recordCount, numbers, texts).Run();
}

CheckReport CheckTestFile(const TestFile& file, BandTexts texts) {
    // Shared by the calls of the reader below, so one buffer serves all the records.
    RecordBuffer buffer;
    return CheckRecords(
        file.RecordCount(),
        [&](long long n) {
            // The numbers are all the checks need: the texts stay undecoded.
            const RecordFields fields = file.ReadRecordFields(n, buffer);
            return RecordNumbers{fields.Count, {fields.Points1, fields.Points2, fields.Points3, fields.Points4}};
        },
        texts);
}

std::vector<std::string> CheckReportLines(const CheckReport& report) {
    std::vector<std::string> lines;
    // Run sets both extremes together, so testing the lowest is enough to read the highest.
    if (report.lowest) {
        lines.push_back("Наименьшая сумма баллов: " + std::to_string(*report.lowest) +
                        ", наибольшая: " + std::to_string(*report.highest) + ".");
    }
    for (const auto& finding : report.findings) lines.push_back(finding.text);
    return lines;
}

}  // namespace quorvel
