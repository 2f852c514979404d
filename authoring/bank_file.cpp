// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/bank_file.h"

#include "authoring/source_file.h"
#include "shared/quoted.h"
#include "shared/utf8_path.h"

namespace quorvel {

Expected<void> ImportTestFile(const std::string& bankPath, const std::string& outPath, const ImportOptions& options) {
    const auto text = ReadSourceFileText(bankPath);
    if (!text) return Unexpected(text.error());
    const auto path = PathFromUtf8(bankPath);
    const auto format = options.format ? options.format : BankFormatOf(*text, Utf8FromPath(path.extension()));
    if (!format) {
        return Unexpected("Не удаётся понять, в каком формате банк вопросов " + Quoted(bankPath) +
                          ": укажите --format gift или --format aiken.");
    }
    const auto questions = ReadBank(*text, *format);
    if (!questions) return Unexpected(SourceErrorsText(bankPath, questions.error()));

    std::optional<std::vector<SourceResult>> results;
    if (options.resultsPath) {
        const auto resultsText = ReadSourceFileText(*options.resultsPath);
        if (!resultsText) return Unexpected(resultsText.error());
        auto parsed = ParseResultsSource(*resultsText);
        if (!parsed) return Unexpected(SourceErrorsText(*options.resultsPath, parsed.error()));
        results = std::move(parsed).value();
    }
    const auto source = BankTestSource(options.title.value_or(Utf8FromPath(path.stem())), *questions, results);
    if (!source) return Unexpected(SourceErrorsText(bankPath, source.error()));
    if (auto apart = OutputApartFromInput(outPath, "файл теста", bankPath, "банк вопросов"); !apart) return apart;
    if (options.resultsPath) {
        if (auto apart = OutputApartFromInput(outPath, "файл теста", *options.resultsPath, "файл результатов"); !apart)
            return apart;
    }
    return WriteWholeFile(outPath, TestFileBytes(*source), "файл теста");
}

}  // namespace quorvel
