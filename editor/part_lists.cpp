// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/part_lists.h"

#include "windows/utf8_text.h"

#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace quorvel::editor {

using ui::FileText;
using ui::FromUtf8;

namespace {

// Supplies the lists of questions, result bands and checker findings as Qt models, and the view
// that shows them. Each model refers to data owned elsewhere and makes its lines on demand, so the
// data and the row count told to Qt must change in step. PartListModel keeps its own count, which
// reset and spliced update after the document changes. FindingListModel derives its count from the
// checks and replaces them itself, telling the view only of the rows that differ. This keeps
// selection and scrolling steady across edits and repeated checks.
constexpr int kLongestLine = 70;

// Line breaks and runs of spaces become single spaces, giving one row per text. A longer line
// keeps 69 characters and ends in an ellipsis, 70 in all.
QString ListLine(const std::string& text) {
    QString line = FileText(text).simplified();
    if (line.size() > kLongestLine) line = line.left(kLongestLine - 1) + QChar(0x2026);
    return line;
}

// The lines of the findings list, as rows.
int FindingRows(const DocumentChecks& checks) {
    // Without findings one row remains for the line that says so: two summary lines and no
    // findings make three rows.
    return static_cast<int>(checks.summary.size() + std::max<std::size_t>(checks.findings.size(), 1));
}

// Summary lines come first, then findings. With two summary lines, row 3 is finding 1. The row
// must be below FindingRows.
std::string FindingLine(const DocumentChecks& checks, int row) {
    const auto r = static_cast<std::size_t>(row);
    if (r < checks.summary.size()) return checks.summary[r];
    if (checks.findings.empty()) return "Замечаний нет.";
    return "⚠ " + checks.findings[r - checks.summary.size()].text;
}

// Whether row `a` of `x` reads as row `b` of `y`, without making either line.
bool SameLine(const DocumentChecks& x, int a, const DocumentChecks& y, int b) {
    const auto summaryRow = [](const DocumentChecks& c, int row) {
        return static_cast<std::size_t>(row) < c.summary.size();
    };
    if (summaryRow(x, a) != summaryRow(y, b)) return false;
    if (summaryRow(x, a)) return x.summary[static_cast<std::size_t>(a)] == y.summary[static_cast<std::size_t>(b)];
    // With no findings on one side, its row is the "none" line, which equals only the same line on
    // the other side. This also keeps the indexing below in range.
    if (x.findings.empty() || y.findings.empty()) return x.findings.empty() == y.findings.empty();
    const DocumentFinding& first = x.findings[static_cast<std::size_t>(a) - x.summary.size()];
    const DocumentFinding& second = y.findings[static_cast<std::size_t>(b) - y.summary.size()];
    // The checker's findings of two checks are mostly the very same ones, shared.
    return &first == &second || first.text == second.text;
}

}  // namespace

ListView::ListView(QWidget* parent) : QListView(parent) {
    // Holds because each row is a single unwrapped line; the view can then lay out long lists
    // without measuring every row.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    connect(this, &QListView::activated, this, [this](const QModelIndex& index) { emit rowActivated(index.row()); });
    connect(this, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowActivated(index.row()); });
}

int ListView::count() const { return model() ? model()->rowCount() : 0; }

int ListView::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

// A row outside the model, such as -1, clears both the selection and the current row. A model must
// be set, unlike for count().
void ListView::setCurrentRow(int row) {
    if (row == currentRow()) return;
    const QModelIndex index = model()->index(row, 0);
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clear();
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
}

QString ListView::text(int row) const { return model()->index(row, 0).data().toString(); }

PartListModel::PartListModel(const TestDocument& document, PartKind kind, QObject* parent)
    : QAbstractListModel(parent), document_(document), kind_(kind) {}

int PartListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant PartListModel::data(const QModelIndex& index, int role) const {
    // The bound is the count last told to Qt, not the document's size; the document must hold at
    // least rows_ records whenever a line is asked for.
    if (!index.isValid() || index.row() >= rows_ || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    if (kind_ == PartKind::Question) {
        const std::string& text = document_.questions[row].fields.MainText;
        return QString::number(index.row() + 1) + QStringLiteral(". ") +
               (text.empty() ? QStringLiteral("(вопрос без текста)") : ListLine(text));
    }
    const TestRecord& band = document_.bands[row].fields;
    const std::string text = BandText(band);
    return QStringLiteral("%1..%2: ").arg(BandLow(band)).arg(BandHigh(band)) +
           (text.empty() ? QStringLiteral("(результат без текста)") : ListLine(text));
}

// Rows replaced one for one stay in place, and only the surplus is removed or inserted after them.
// With at 4, removed 3 and inserted 1, row 4 is kept and refreshed while rows 5 and 6 go.
void PartListModel::spliced(int at, int removed, int inserted) {
    const int common = std::min(removed, inserted);
    if (removed > common) {
        beginRemoveRows({}, at + common, at + removed - 1);
        rows_ -= removed - common;
        endRemoveRows();
    } else if (inserted > common) {
        beginInsertRows({}, at + common, at + inserted - 1);
        rows_ += inserted - common;
        endInsertRows();
    }
    // A question's line starts with its number, which the rows after an insertion or removal change too.
    const int last = kind_ == PartKind::Question && removed != inserted ? rows_ - 1 : at + common - 1;
    // Nothing is sent when no row is left to refresh, as after removing the last question or only
    // inserting a band.
    if (last >= at) emit dataChanged(index(at), index(last), {Qt::DisplayRole});
}

void PartListModel::reset() {
    beginResetModel();
    rows_ = static_cast<int>(kind_ == PartKind::Question ? document_.questions.size() : document_.bands.size());
    endResetModel();
}

FindingListModel::FindingListModel(DocumentChecks& checks, QObject* parent)
    : QAbstractListModel(parent), checks_(checks) {}

int FindingListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return checking_ ? 1 : FindingRows(checks_);
}

QVariant FindingListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
        return checking_ ? QStringLiteral("Идёт проверка…") : FromUtf8(FindingLine(checks_, index.row()));
    }
    return {};
}

// Gives the index into the findings, or -1 for a summary line, the "none" line and the line shown
// during a check. With two summary lines, row 2 is finding 0.
int FindingListModel::findingOf(int row) const {
    if (checking_) return -1;
    const int finding = row - static_cast<int>(checks_.summary.size());
    return finding >= 0 && finding < static_cast<int>(checks_.findings.size()) ? finding : -1;
}

void FindingListModel::replace(DocumentChecks next) {
    // During a check the view holds a single placeholder row and checks_ is empty, so there are no
    // old lines to compare and the model is reset.
    if (checking_) {
        beginResetModel();
        checks_ = std::move(next);
        checking_ = false;
        endResetModel();
        return;
    }
    const int before = FindingRows(checks_);
    const int after = FindingRows(next);
    // The rows that stay the same at the start and at the end, and those between that differ.
    int prefix = 0;
    while (prefix < std::min(before, after) && SameLine(checks_, prefix, next, prefix)) ++prefix;
    int suffix = 0;
    // The limit keeps the two runs from sharing a row. Going from A, A to A, the prefix takes the
    // one new row, the suffix must stay 0, and row 1 is removed.
    while (suffix < std::min(before, after) - prefix &&
           SameLine(checks_, before - 1 - suffix, next, after - 1 - suffix)) {
        ++suffix;
    }
    const int changedBefore = before - prefix - suffix;
    const int changedAfter = after - prefix - suffix;
    // Rows A, B, C, D becoming A, X, D leave two changed rows before and one after: row 2 is
    // removed and row 1 is refreshed as X.
    const int common = std::min(changedBefore, changedAfter);
    if (changedBefore > common) {
        beginRemoveRows({}, prefix + common, prefix + changedBefore - 1);
        // rowCount reads checks_, so the swap has to fall between the begin and end calls, where
        // Qt expects the count to change.
        checks_ = std::move(next);
        endRemoveRows();
    } else if (changedAfter > common) {
        beginInsertRows({}, prefix + common, prefix + changedAfter - 1);
        checks_ = std::move(next);
        endInsertRows();
    } else {
        checks_ = std::move(next);
    }
    if (common > 0) emit dataChanged(index(prefix), index(prefix + common - 1), {Qt::DisplayRole});
}

// Empties the shared checks too, so other holders of them see no findings until replace() brings
// new ones.
void FindingListModel::checking() {
    beginResetModel();
    checks_ = {};
    checking_ = true;
    endResetModel();
}

}  // namespace quorvel::editor
