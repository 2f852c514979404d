// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

namespace quorvel::editor {

// A trial of the test being written, in the program's own question and results
// windows, run by the engine from the bytes in memory: no file is written.
class TrialRun : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts the test of `bytes`; `name` names it in failures, `bands` are its
    // result records in file order. Gives why it cannot start, or nothing.
    QString start(const std::string& bytes, const std::string& name, std::vector<TestRecord> bands);

    // Which band shows for `score`: the last in file order that holds it, or -1.
    static int ShownBand(const std::vector<TestRecord>& bands, int score);

signals:
    // The results window shows; `band` is the one that gave the result, or -1.
    void finished(int score, int band);
    // The question window was closed before the last question.
    void abandoned();

private:
    void questionWindowGone();

    std::vector<TestRecord> bands_;
};

}  // namespace quorvel::editor
