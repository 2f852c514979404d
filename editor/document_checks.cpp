// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/document_checks.h"

#include "authoring/checker.h"
#include "shared/int16.h"

#include <algorithm>
#include <utility>

namespace quorvel::editor {

namespace {

// Lists what is wrong with a test being edited, and keeps enough between checks to avoid repeating
// the costly work. Check walks the records, takes from each one's notes whether its texts can be
// written and what does not fit, and adds the findings about scores and counts that NumbersOf
// keeps. Spliced and Reset throw away what a change made stale, so each change to the document has
// to be reported through one of them before the next Check. The result is a FindingList, which
// reads three separate lists as one.
std::string Range(int low, int high) {
    return low == high ? std::to_string(low) : std::to_string(low) + ".." + std::to_string(high);
}

// The empty texts of a part that the test taker would see empty.
// Named only when there is one: this runs for every record on every check.
void AddEmptyTexts(const Part& part, const TestRecord& record, std::vector<DocumentFinding>& findings) {
    const auto name = [&] { return PartName(part); };
    switch (part.kind) {
        case PartKind::Title:
            if (record.MainText.empty()) {
                findings.push_back({part, "Название теста пусто: в выборе теста и над вопросами будет пустая строка."});
            }
            break;
        case PartKind::Question:
            if (record.MainText.empty()) findings.push_back({part, name() + ": текст вопроса пуст."});
            // Only the answers the question shows are tried, so an empty fourth answer of a
            // question that shows three gives no finding.
            for (int position = 1; position <= AnswerCount(record); ++position) {
                if (AnswerAt(record, position).empty()) {
                    findings.push_back({part, name() + ", ответ " + std::to_string(position) +
                                                  ": ответ пуст, а вопрос его показывает."});
                }
            }
            break;
        case PartKind::Band:
            // A band's text is spread over the four answer fields, so it counts as empty only when
            // all four are.
            if (record.Answer1.empty() && record.Answer2.empty() && record.Answer3.empty() && record.Answer4.empty()) {
                findings.push_back({part, name() + ": текст результата пуст, и окно результатов покажется пустым."});
            }
            break;
        default: break;
    }
}

// A finding of the checker as the editor says it: parts by the names its lists
// give them, a band's scores as its fields show them.
std::string EditorText(const Finding& finding, const TestDocument& document) {
    const Part part = document.PartOfRecord(finding.record);
    // Null unless the finding is about a band. The three band cases below dereference it
    // unchecked, so findings of those kinds must carry a band's record number.
    const TestRecord* band = part.kind == PartKind::Band ? &document.RecordAt(part).fields : nullptr;
    // Made in one string: a large test has a finding for each of thousands of bands.
    std::string text;
    text.reserve(256);
    text += PartName(part);
    switch (finding.kind) {
        case FindingKind::EmptyBand:
            text += " не подходит ни к одной сумме баллов: «от» (";
            // Points2 is one past the top score, so a band with Points1 = 10 and Points2 = 10 is
            // reported as running from 10 to 9.
            text += std::to_string(BandLow(*band));
            text += ") больше, чем «до (включительно)» (";
            text += std::to_string(BandHigh(*band));
            text += ").";
            return text;
        case FindingKind::UnreachableBand:
            text += " (баллы ";
            text += Range(BandLow(*band), BandHigh(*band));
            text += ") не покажется никогда: такую сумму баллов набрать нельзя.";
            return text;
        case FindingKind::HiddenBand:
            text += " (баллы ";
            text += Range(BandLow(*band), BandHigh(*band));
            text += ") не покажется никогда: ";
            // A nonzero other is the record number of the one later band to name; zero picks the
            // plural wording, which names none.
            if (finding.other != 0) {
                text += "все его достижимые суммы забирает более поздний ";
                text += PartName(document.PartOfRecord(finding.other));
                text += '.';
            } else {
                text += "все его достижимые суммы забирают более поздние результаты.";
            }
            return text;
        case FindingKind::ScoreOverflow:
            return text + ", ответ " + std::to_string(finding.answer) + " (" + std::to_string(finding.points) +
                   " баллов) может вывести сумму баллов за пределы от " + std::to_string(kInt16Min) + " до " +
                   std::to_string(kInt16Max) + ", и тест закончится ошибкой переполнения.";
        case FindingKind::QuestionCount:
            // The part name already put in text is dropped here and in the default case, since
            // these sentences stand without it.
            return "В тесте нет ни одного вопроса, а программа всё равно покажет первую запись после названия "
                   "как вопрос.";
        default: return finding.text;  // about the whole test, in words that fit the editor too
    }
}

}  // namespace

const std::vector<DocumentFinding>& FindingList::Shared() const {
    // Used for a list that no Check has filled, where checker_ is null. It is static because the
    // caller gets a reference.
    static const std::vector<DocumentFinding> kNone;
    return checker_ ? *checker_ : kNone;
}

const DocumentFinding& FindingList::operator[](std::size_t i) const {
    // With 2 texts, 3 checker findings and 1 fit finding, index 4 becomes 2 and is the checker's
    // last, while index 5 becomes 3 and then 0, the first of fit_. The index must be below size();
    // nothing here tests it.
    if (i < texts_.size()) return texts_[i];
    i -= texts_.size();
    if (i < Shared().size()) return Shared()[i];
    return fit_[i - Shared().size()];
}

bool operator==(const FindingList& a, const FindingList& b) {
    if (a.size() != b.size()) return false;
    // Compares by overall position, so it does not matter how the findings are split among the
    // three lists. Checks that share the checker's list meet the same objects here, and the
    // address test settles those without comparing strings.
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The checker's findings of two checks are mostly the very same ones.
        if (&a[i] != &b[i] && a[i] != b[i]) return false;
    }
    return true;
}

DocumentChecker::DocumentChecker(FitMeasure fit) : fit_(std::move(fit)) {}

// Reads only the splice and never the document, but splices must arrive in the order they are
// applied, since each one shifts the positions the next counts from.
void DocumentChecker::Spliced(const DocumentSplice& change) {
    if (change.list == PartKind::Title) {
        // Only the header's note goes. The kept numbers stay, as the question count they were
        // worked out with came from the list of questions and not from the header.
        header_ = {};
        return;
    }
    const auto sameNumbers = [](const DocumentRecord& a, const DocumentRecord& b) {
        const TestRecord& x = a.fields;
        const TestRecord& y = b.fields;
        return x.Count == y.Count && x.Points1 == y.Points1 && x.Points2 == y.Points2 && x.Points3 == y.Points3 &&
               x.Points4 == y.Points4;
    };
    // An edit of texts alone passes this test and keeps the checker's findings. The sizes are
    // compared first because std::equal reads as many inserted records as there are removed ones
    // and would run past a shorter list.
    if (change.removed.size() != change.inserted.size() ||
        !std::equal(change.removed.begin(), change.removed.end(), change.inserted.begin(), sameNumbers)) {
        numbers_.reset();
    }
    std::vector<Notes>& notes = change.list == PartKind::Band ? bands_ : questions_;
    if (change.at > static_cast<int>(notes.size())) return;  // not checked so far: nothing is known
    const auto from = notes.begin() + change.at;
    // There may be fewer notes than records, so the span to erase is cut at the end of the notes.
    const auto removedEnd =
        from + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(change.removed.size()), notes.end() - from);
    // Notes after the change move along with their records. Replacing question 3 of 10 swaps one
    // note for a blank one and leaves the other nine as they were, so only that question is
    // encoded and measured again.
    const auto kept = notes.erase(from, removedEnd);
    notes.insert(kept, change.inserted.size(), Notes{});
}

void DocumentChecker::Reset(bool textsFit) {
    textsFit_ = textsFit;
    numbers_.reset();
    header_ = {};
    questions_.clear();
    bands_.clear();
}

DocumentChecker::Notes& DocumentChecker::NotesOf(const TestDocument& document, const Part& part) {
    // The index must lie within the notes, which Check ensures by resizing both lists first. The
    // reference holds only until those lists next change size.
    Notes& notes = part.kind == PartKind::Title      ? header_
                   : part.kind == PartKind::Question ? questions_[static_cast<std::size_t>(part.index)]
                                                     : bands_[static_cast<std::size_t>(part.index)];
    const TestRecord& record = document.RecordAt(part).fields;
    if (!notes.encodes) notes.encodes = !RecordTextProblem(part, record);
    // A part that is not a question, or a checker without a measure, gets an empty list and not an
    // unset one, so callers can dereference fit and the question is not asked again.
    if (!notes.fit) notes.fit = part.kind == PartKind::Question && fit_ ? fit_(record) : std::vector<FitShortfall>{};
    return notes;
}

const DocumentChecker::Numbers& DocumentChecker::NumbersOf(const TestDocument& document) {
    if (numbers_) return *numbers_;
    // The checker reads only the numbers: a text that cannot be written keeps no other finding away.
    const long long records = 1 + static_cast<long long>(document.questions.size() + document.bands.size());
    // Capped so that the cast to 16 bits below cannot wrap: 40000 questions are passed on as
    // 32767.
    const std::size_t questionCount = std::min<std::size_t>(document.questions.size(), kInt16Max);
    // The bands' findings are worded here, from the bands, and not by the checker as well.
    const CheckReport report = CheckRecords(
        records,
        [&](long long n) {
            const TestRecord& r = document.RecordAt(document.PartOfRecord(n)).fields;
            // Record 1 gets the number of questions as it is now, in place of the Count stored in
            // the header.
            return RecordNumbers{n == 1 ? static_cast<std::int16_t>(questionCount) : r.Count,
                                 {r.Points1, r.Points2, r.Points3, r.Points4}};
        },
        BandTexts::Left);
    Numbers& numbers = numbers_.emplace();
    // The report is passed on without its findings, so the summary does not repeat what the list
    // below words for the editor.
    numbers.summary = CheckReportLines(CheckReport{report.lowest, report.highest, {}});
    numbers.lowest = report.lowest;
    numbers.highest = report.highest;
    auto findings = std::make_shared<std::vector<DocumentFinding>>();
    findings->reserve(report.findings.size());
    for (const Finding& finding : report.findings) {
        findings->push_back({document.PartOfRecord(finding.record), EditorText(finding, document)});
        // The run ends such a test with an error, which would end the editor too.
        if ((finding.kind == FindingKind::ScoreOverflow || finding.kind == FindingKind::RecordNumberOverflow ||
             finding.kind == FindingKind::EmptyFile) &&
            numbers.trialRefusal.empty()) {
            numbers.trialRefusal = findings->back().text;
        }
    }
    // Results handed out earlier hold their own pointer to the list, so resetting numbers_ does
    // not take it from them.
    numbers.findings = std::move(findings);
    return numbers;
}

DocumentChecks DocumentChecker::Check(const TestDocument& document) {
    // After a reset, the notes of every record are made anew.
    const Notes fresh{textsFit_ ? std::optional<bool>(true) : std::nullopt, std::nullopt};
    if (textsFit_) header_.encodes = true;
    textsFit_ = false;
    // Resizing fills in only the notes that are lacking. Those already there are kept and matched
    // to records by position alone.
    questions_.resize(document.questions.size(), fresh);
    bands_.resize(document.bands.size(), fresh);
    DocumentChecks checks;

    const long long records = 1 + static_cast<long long>(document.questions.size() + document.bands.size());
    for (long long n = 1; n <= records; ++n) {
        const Part part = document.PartOfRecord(n);
        const TestRecord& record = document.RecordAt(part).fields;
        if (!*NotesOf(document, part).encodes) {
            // The note holds only yes or no, so the message is made again here. The dereference
            // relies on the note still describing this record.
            TextProblem problem = *RecordTextProblem(part, record);
            // The message is copied here before the next line moves it away.
            if (checks.trialRefusal.empty()) checks.trialRefusal = problem.message;
            checks.findings.texts_.push_back({part, std::move(problem.message)});
        }
        AddEmptyTexts(part, record, checks.findings.texts_);
    }

    const Numbers& numbers = NumbersOf(document);
    checks.summary = numbers.summary;
    checks.lowest = numbers.lowest;
    checks.highest = numbers.highest;
    checks.findings.checker_ = numbers.findings;
    // A text that cannot be written comes before a score or count error as the reason a trial is
    // refused.
    if (checks.trialRefusal.empty()) checks.trialRefusal = numbers.trialRefusal;

    for (std::size_t i = 0; i < document.questions.size(); ++i) {
        const Part part{PartKind::Question, static_cast<int>(i)};
        // The loop over the records has already filled these notes, so nothing is measured a
        // second time.
        for (const FitShortfall& shortfall : *NotesOf(document, part).fit) {
            checks.findings.fit_.push_back({part, FitMessage(PartName(part), shortfall)});
        }
    }
    return checks;
}

DocumentChecks CheckDocument(const TestDocument& document, const FitMeasure& fit) {
    // A new checker has no notes, so every text is encoded and every question measured on each
    // call.
    return DocumentChecker(fit).Check(document);
}

}  // namespace quorvel::editor
