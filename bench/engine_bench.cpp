// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The test run against the physical limit of reading its bytes, and the cost of
// one record read and one step of a test on a small and on a large file.
// Ratios of the figures are printed after the table.

#include "engine/record_file.h"
#include "engine/run.h"
#include "tests/fixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace quorvel;
using testing::Header;
using testing::Question;
using testing::TempDir;

constexpr int kQuestions = 3;
constexpr int kResultRecords = 30000;
constexpr int kLargeFile = 30000;  // records
constexpr int kSmallFile = 6;

const TempDir& Folder() {
    static const TempDir folder;
    return folder;
}

// A result piece of Cyrillic text, some 150 letters: four of them fill most of
// a record, as long result texts do.
std::string Piece(int n) {
    std::string text = "Итог " + std::to_string(n) + ":";
    while (text.size() < 270) text += " вы отвечали вдумчиво и спокойно.";  // 2 bytes a letter in UTF-8
    return text;
}

TestRecord ResultRecord(int n, std::int16_t low, std::int16_t high) {
    TestRecord r;
    r.Answer1 = Piece(n);
    r.Answer2 = Piece(n + 1);
    r.Answer3 = Piece(n + 2);
    r.Answer4 = Piece(n + 3);
    r.Points1 = low;
    r.Points2 = high;
    return r;
}

enum class Bands { OnlyTheLastHolds, EveryBandHolds };

// A test of three questions followed by 30,000 result records; the score at
// the end is 0.
const std::string& ScanFile(Bands bands) {
    static std::map<Bands, std::string> paths;
    auto& path = paths[bands];
    if (path.empty()) {
        std::vector<TestRecord> records = {Header("Тест", kQuestions)};
        for (int q = 1; q <= kQuestions; ++q) records.push_back(Question("Вопрос?", {"Да", "Нет"}, {0, 0}, 2));
        for (int n = 1; n <= kResultRecords; ++n) {
            const bool holds = bands == Bands::EveryBandHolds || n == kResultRecords;
            const auto low = static_cast<std::int16_t>(holds ? -100 : 1 + n % 20000);
            records.push_back(ResultRecord(n, low, static_cast<std::int16_t>(holds ? 100 : low + 1)));
        }
        path = Folder().WriteTest(bands == Bands::EveryBandHolds ? "every.tst" : "last.tst", records);
    }
    return path;
}

// A test whose records after the header are all questions.
const std::string& QuestionFile(int records) {
    static std::map<int, std::string> paths;
    auto& path = paths[records];
    if (path.empty()) {
        std::vector<TestRecord> all = {Header("Тест", static_cast<std::int16_t>(records - 1))};
        for (int n = 2; n <= records; ++n) {
            all.push_back(Question("Вопрос " + std::to_string(n) + "?", {"Да", "Нет", "Не знаю"}, {1, 0, 2}, 3));
        }
        path = Folder().WriteTest("questions-" + std::to_string(records) + ".tst", all);
    }
    return path;
}

class NoWindows : public TestWindows {
public:
    std::string resultText;
    void SetQuestionCaption(const std::string&) override {}
    void PresentQuestion(const TestRecord& question) override { benchmark::DoNotOptimize(&question); }
    void ShowQuestionWindow() override {}
    void CloseChooser() override {}
    void SetResultText(const std::string& text) override { resultText = text; }
    void CloseQuestionWindow() override {}
    void ShowResultsWindow() override {}
};

long long ScannedBytes() { return static_cast<long long>(kResultRecords) * kRecordSize; }

// The press on the last question: the scan over the 30,000 result records.
void BM_ResultScan(benchmark::State& st, Bands bands) {
    TestState onLastQuestion;
    onLastQuestion.TestPath = onLastQuestion.RunPath = ScanFile(bands);
    onLastQuestion.QuestionCount = kQuestions;
    onLastQuestion.QuestionNo = kQuestions;
    NoWindows windows;
    for (auto _ : st) {
        TestState state = onLastQuestion;
        AdvanceTest(state, windows, AnswerSelection{});
        benchmark::DoNotOptimize(state.CurrentRecord);
    }
    if (windows.resultText.empty()) st.SkipWithError("no band held the score");
    st.SetBytesProcessed(st.iterations() * ScannedBytes());
}
BENCHMARK_CAPTURE(BM_ResultScan, only_the_last_band_holds, Bands::OnlyTheLastHolds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultScan, every_band_holds, Bands::EveryBandHolds)->Unit(benchmark::kMillisecond);

// The same bytes read raw: one positioned read of 800 bytes a record, as the
// engine reads them (the limit for reading record by record), and in 64 KiB
// reads (the limit of the disk cache itself).
void BM_RawRead(benchmark::State& st, std::size_t chunk) {
    const int fd = open(ScanFile(Bands::OnlyTheLastHolds).c_str(), O_RDONLY);
    if (fd < 0) {
        st.SkipWithError("cannot open the file");
        return;
    }
    std::vector<char> buffer(chunk);
    const long long first = static_cast<long long>(kQuestions + 1) * kRecordSize;
    for (auto _ : st) {
        for (long long offset = first; offset < first + ScannedBytes(); offset += static_cast<long long>(chunk)) {
            benchmark::DoNotOptimize(pread(fd, buffer.data(), chunk, offset));
        }
        benchmark::ClobberMemory();
    }
    close(fd);
    st.SetBytesProcessed(st.iterations() * ScannedBytes());
}
BENCHMARK_CAPTURE(BM_RawRead, per_record, kRecordSize)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawRead, in_64k_chunks, 65536)->Unit(benchmark::kMillisecond);

// One record read from an open file: the last record of a small and of a large file.
void BM_ReadRecord(benchmark::State& st) {
    const auto records = static_cast<int>(st.range(0));
    const TestFile file(QuestionFile(records));
    for (auto _ : st) benchmark::DoNotOptimize(file.ReadTestRecord(records));
}
BENCHMARK(BM_ReadRecord)->Arg(kSmallFile)->Arg(kLargeFile);

// One press of next that shows the following question, the last of the file:
// opening the file, reading the record, presenting it.
void BM_AdvanceStep(benchmark::State& st) {
    const auto records = static_cast<int>(st.range(0));
    TestState state;
    state.TestPath = state.RunPath = QuestionFile(records);
    state.QuestionCount = static_cast<std::int16_t>(records - 1);
    NoWindows windows;
    for (auto _ : st) {
        state.QuestionNo = static_cast<std::int16_t>(records - 2);
        state.Score = 0;
        AdvanceTest(state, windows, AnswerSelection{true, false, false, false});
        benchmark::DoNotOptimize(state.CurrentRecord);
    }
}
BENCHMARK(BM_AdvanceStep)->Arg(kSmallFile)->Arg(kLargeFile);

// The console table, then the ratios that the figures are judged by.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (!run.error_occurred) {
                seconds_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");
        Ratio("result scan, only the last band holds / raw read per record", "BM_ResultScan/only_the_last_band_holds",
              "BM_RawRead/per_record");
        Ratio("result scan, every band holds / raw read per record", "BM_ResultScan/every_band_holds",
              "BM_RawRead/per_record");
        Ratio("raw read per record / raw read in 64 KiB chunks", "BM_RawRead/per_record", "BM_RawRead/in_64k_chunks");
        const std::string large = "/" + std::to_string(kLargeFile), small = "/" + std::to_string(kSmallFile);
        Ratio("record read, large file / small file", "BM_ReadRecord" + large, "BM_ReadRecord" + small);
        Ratio("AdvanceTest step, large file / small file", "BM_AdvanceStep" + large, "BM_AdvanceStep" + small);
    }

private:
    // Prefers the median when the benchmarks ran with repetitions.
    double Time(const std::string& name) const {
        for (const auto& key : {name + "_median", name}) {
            if (const auto it = seconds_.find(key); it != seconds_.end()) return it->second;
        }
        return 0;
    }

    void Ratio(const std::string& what, const std::string& of, const std::string& to) const {
        const double a = Time(of), b = Time(to);
        if (a > 0 && b > 0) std::printf("%-64s %6.2f\n", what.c_str(), a / b);
    }

    std::map<std::string, double> seconds_;  // real time per iteration
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
