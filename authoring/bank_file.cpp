// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/bank_file.h"

#include "authoring/source_file.h"
#include "shared/quoted.h"
#include "shared/utf8_path.h"

#include <algorithm>
#include <vector>

namespace quorvel {

namespace {

// Why the title cannot be the test's, named by where it comes from.
std::optional<std::string> TitleRefusal(const std::string& bankPath, const ImportOptions& options,
                                        const std::string& title) {
    // The same problem is worded by where the title came from. A title given with --title is
    // blamed on that option, while one taken from the file name is reported with the file name and
    // a hint that --title overrides it.
    auto problem = TitleProblem(title);
    if (!problem) return std::nullopt;
    if (options.title) return "Название теста из --title не подходит: " + *problem;
    return "Название теста берётся из имени файла " + Quoted(Utf8FromPath(PathFromUtf8(bankPath).filename())) +
           ", а оно не подходит: " + *problem + " Задайте другое название: --title ТЕКСТ.";
}

// The stem loses just the last extension, so "unit.1.gift" gives the title "unit.1".
std::string TitleOf(const std::string& bankPath, const ImportOptions& options) {
    return options.title.value_or(Utf8FromPath(PathFromUtf8(bankPath).stem()));
}

}  // namespace

// Works in stages, each returning its own error: read the bytes, turn them into text, settle the
// format, read the questions, then the results file if one is given. The bank comes first, so its
// errors hide those of the results file.
Expected<BankImport> ImportBank(const std::string& bankPath, const ImportOptions& options) {
    const auto bytes = ReadSourceFileText(bankPath, "банк вопросов");
    if (!bytes) return Unexpected(bytes.error());
    const auto text = BankText(*bytes);
    if (!text) return Unexpected(SourceErrorsText(bankPath, text.error()));
    const auto path = PathFromUtf8(bankPath);
    // A format given by the caller wins. Otherwise the text and the extension are looked at, and
    // the answer may still be empty, which is refused below.
    const auto format = options.format ? options.format : BankFormatOf(*text, Utf8FromPath(path.extension()));
    if (!format) {
        return Unexpected("Не удаётся понять, в каком формате банк вопросов " + Quoted(bankPath) +
                          ": укажите --format gift или --format aiken.");
    }
    auto reading = ReadBank(*text, *format);
    if (!reading) return Unexpected(SourceErrorsText(bankPath, reading.error()));

    // Stays empty when no results file is given, which BankTestSource can tell apart from a file
    // that was read.
    std::optional<std::vector<SourceResult>> results;
    if (options.resultsPath) {
        const auto resultsText = ReadSourceFileText(*options.resultsPath, "файл результатов");
        if (!resultsText) return Unexpected(resultsText.error());
        auto parsed = ParseResultsSource(*resultsText);
        if (!parsed) return Unexpected(SourceErrorsText(*options.resultsPath, parsed.error()));
        results = std::move(parsed).value();
    }
    // The reading is moved in before the source is built, because BankTestSource is handed
    // `imported.reading.skipped` itself, and the questions that the test file cannot hold must end
    // up in the list that is returned.
    BankImport imported{{}, std::move(reading).value()};
    imported.source =
        BankTestSource(TitleOf(bankPath, options), imported.reading.questions, results, imported.reading.skipped);
    return imported;
}

std::string ImportReportText(const std::string& bankPath, const BankImport& imported) {
    // The questions skipped and those changed, in the order of their lines.
    std::vector<const SourceError*> lines;
    // Skipped questions are gathered first, and the stable sort below keeps that order, so on one
    // line number a skip is told before a change.
    for (const SourceErrors* errors : {&imported.reading.skipped, &imported.reading.notes}) {
        // The pointers lead into `imported`, which must stay unchanged until the text is built.
        for (const SourceError& error : *errors) lines.push_back(&error);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const SourceError* a, const SourceError* b) { return a->line < b->line; });
    std::string text;
    for (const SourceError* line : lines) text += SourceErrorText(bankPath, *line) + "\n";
    if (const std::size_t more = imported.reading.skipped.unshown(); more > 0) {
        text += bankPath + ": ещё пропущенных вопросов, не показанных здесь: " + std::to_string(more) + ".\n";
    }
    if (const std::size_t more = imported.reading.notes.unshown(); more > 0) {
        text += bankPath + ": ещё изменённых вопросов, не показанных здесь: " + std::to_string(more) + ".\n";
    }
    // The count is taken from the source, not the reading, since the source holds what really goes
    // into the test. The closing line break is relied on by ImportTestFile, which removes it.
    return text + ImportSummary(imported.reading, imported.source.questions.size()) + "\n";
}

// Each refusal comes before the single write at the end, so a refused import leaves `outPath` as
// it was.
Expected<BankImport> ImportTestFile(const std::string& bankPath, const std::string& outPath,
                                    const ImportOptions& options) {
    auto imported = ImportBank(bankPath, options);
    if (!imported) return imported;
    // Checked before the empty test, so a strict import that skipped something lists the reasons
    // rather than giving the general report.
    if (options.strict && !imported->reading.skipped.empty()) {
        return Unexpected(SourceErrorsText(bankPath, imported->reading.skipped));
    }
    if (imported->source.questions.empty()) {
        std::string report = ImportReportText(bankPath, *imported);
        // Drops the final line break so that the sentence added below continues the summary line.
        report.pop_back();
        return Unexpected(
            report +
            (imported->reading.skipped.empty() ? " В банке нет ни одного вопроса" : " Ни один вопрос не импортирован") +
            ", и файл теста " + Quoted(outPath) + " не записан.");
    }
    if (auto refusal = TitleRefusal(bankPath, options, imported->source.title)) return Unexpected(*refusal);
    // Must come before the write, which would otherwise replace the very bank the test was made
    // from.
    if (auto apart = OutputApartFromInput(outPath, "файл теста", bankPath, "банк вопросов"); !apart) {
        return Unexpected(apart.error());
    }
    if (options.resultsPath) {
        if (auto apart = OutputApartFromInput(outPath, "файл теста", *options.resultsPath, "файл результатов"); !apart)
            return Unexpected(apart.error());
    }
    if (auto written = WriteWholeFile(outPath, TestFileBytes(imported->source), "файл теста"); !written) {
        return Unexpected(written.error());
    }
    return imported;
}

}  // namespace quorvel
