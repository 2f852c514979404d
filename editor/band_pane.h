// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/record_pane.h"

class EditorTest;
class QSpinBox;

namespace quorvel::editor {

// The fields of one result band: the lowest and highest score it shows for,
// both included, its text, and the bytes its texts have left.
class BandPane : public RecordPane {
    Q_OBJECT

public:
    explicit BandPane(QWidget* parent = nullptr);

    void showRecord(const TestRecord& band) override;
    void setReadOnly(bool readOnly) override;
    QWidgetList tabOrder() const override;

private:
    friend class ::EditorTest;

    QSpinBox* low_;
    QSpinBox* high_;
};

}  // namespace quorvel::editor
