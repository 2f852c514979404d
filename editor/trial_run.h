// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <QObject>
#include <QString>

#include <string>

class QWidget;

namespace quorvel::editor {

// A trial of the test being written, in the program's own question and results
// windows, run by the engine from the bytes in memory: no file is written.
class TrialRun : public QObject {
    Q_OBJECT

public:
    explicit TrialRun(QObject* parent = nullptr);

    // The window the trial's windows open over, on its screen.
    void setEditor(QWidget* editor) { editor_ = editor; }

    // Starts the test of `bytes`; `name` names it in failures, and its result
    // records start at record `firstBandRecord`. Gives why it cannot start, or
    // nothing.
    QString start(const std::string& bytes, const std::string& name, long long firstBandRecord);

signals:
    // The results window shows; `band` is the index of the result record that
    // gave the result, or -1 when none held the score.
    void finished(int score, int band);
    // The question window was closed before the last question.
    void abandoned();

private:
    // Centres a window of the trial over the editor and then moves it, frame
    // and all, inside the part of the screen that windows may take.
    void placeOnScreen(QWidget* window) const;

    QWidget* editor_ = nullptr;
    bool running_ = false;
    long long firstBandRecord_ = 0;
};

}  // namespace quorvel::editor
