// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The editor's lists: the questions, the bands and the findings. Their rows
// come from models over the document and the checks, which make nothing per
// row: a row's line is made when the view paints it or a screen reader asks.

#include "editor/document.h"
#include "editor/document_checks.h"

#include <QAbstractListModel>
#include <QListView>

#include <functional>

namespace quorvel::editor {

// A list of one line a row, all rows as high, so that the view measures none of
// them; a finding too long for its line is whole in its tooltip.
class ListView : public QListView {
    Q_OBJECT

public:
    explicit ListView(QWidget* parent = nullptr);

    int count() const;
    int currentRow() const;
    // Selects and makes current the row (none for -1), as a click on it does.
    void setCurrentRow(int row);
    QString text(int row) const;

signals:
    // Enter or a double-click on a row.
    void rowActivated(int row);
};

// The questions ("3. Текст вопроса") or the bands ("0..4: Текст результата").
class PartListModel : public QAbstractListModel {
    Q_OBJECT

public:
    PartListModel(const TestDocument& document, PartKind kind, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The document changed in rows `at` on: `removed` of them replaced by `inserted`.
    void spliced(int at, int removed, int inserted);
    // The document is another one.
    void reset();

private:
    const TestDocument& document_;
    PartKind kind_;
    int rows_ = 0;  // as the view knows them, while a change is told
};

// The lowest and highest score, then a finding a row, or one line saying there
// is none; one line saying the check is under way while a new test waits for it.
class FindingListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // `checks` are those the window keeps, which only `replace` changes.
    FindingListModel(DocumentChecks& checks, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The finding of a row; -1 for the summary and the line of none.
    int findingOf(int row) const;
    // The new checks in place of the old, the rows that differ told as such,
    // so that the current row and the scrolling stay.
    void replace(DocumentChecks next);
    // No checks until the next `replace`: those of another test, which is being checked.
    void checking();

private:
    DocumentChecks& checks_;
    bool checking_ = false;
};

}  // namespace quorvel::editor
