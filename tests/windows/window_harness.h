// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What every window test needs: its own working directory, the error boxes and
// opened web addresses written down instead of shown, and a clean program state.

#include "tests/fixtures.h"
#include "windows/form1.h"

#include <QString>
#include <QStringList>
#include <QWidgetList>

#include <memory>
#include <string>
#include <vector>

namespace quorvel::testing {

class WindowHarness {
public:
    WindowHarness();
    ~WindowHarness();

    const TempDir& dir() const { return *dir_; }
    // Writes the settings file of the working directory.
    void WriteSettings(const std::string& content) const;
    std::string SettingsBytes() const;
    bool SettingsExist() const;

    // Starts the program as main() does; null when its start failed.
    Form1* Start();
    // The controls that Tab visits, from the one with the focus round to it again.
    static QWidgetList TabCycle(QWidget* window);
    // Lets windows closed by the program go away.
    static void DeleteClosedWindows();
    // Forgets that the event loop was told to end, as the start of a loop
    // does: a box opened after an end would return at once.
    static void LetEventLoopsRunAgain();

    struct Box {
        QString title;
        QString text;
    };
    std::vector<Box> boxes;
    QStringList openedAddresses;
    int quits = 0;  // how often the program was asked to end

private:
    std::unique_ptr<TempDir> dir_;
    std::string previousDir_;
};

}  // namespace quorvel::testing
