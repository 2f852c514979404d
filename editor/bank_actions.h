// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace quorvel::editor {

// What the bank commands need of the editor's window.
struct BankHost {
    std::function<std::vector<TestRecord>()> records;  // of the test as it is now
    std::function<QString()> filePath;                 // of the file open, empty for a new test
    // Opens a test as new and unsaved; false when the author keeps the one open.
    std::function<bool(TestDocument)> openUnsaved;
};

// How the bank commands ask the author things. The defaults show dialogs;
// tests answer instead.
struct BankPrompts {
    // A GIFT or Aiken bank to import; empty when cancelled.
    std::function<QString(QWidget* parent)> bankPath;
    // The GIFT file to export to, `suggested` first; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& suggested)> giftPath;
    // A message the author must read: what could not be imported, a failure.
    std::function<void(QWidget* parent, const QString& text)> inform;
};
BankPrompts DialogBankPrompts();

// The file dialog's filter for question banks.
QString BankFileFilter();

// The editor's road to and from Moodle: «Файл → Импорт…» opens a GIFT or
// Aiken bank as a new, unsaved test, with a box that lists what could not be
// imported; «Файл → Экспорт в GIFT…» writes the test as a GIFT bank.
class BankActions : public QObject {
    Q_OBJECT

public:
    // Puts «Импорт…» after `open` and «Экспорт в GIFT…» after `lastSave` in the window's file menu.
    BankActions(QMainWindow* window, QMenu* file, QAction* open, QAction* lastSave, BankHost host);

    void setPrompts(BankPrompts prompts) { prompts_ = std::move(prompts); }

    // Opens the bank at `path` as a new test; false when none is opened.
    bool importBank(const QString& path);
    // Writes the test to `path` as a GIFT bank; false, after telling why, when it is not written.
    bool exportGift(const QString& path);
    // Imports the file named on the command line when it is a bank: a ".gift"
    // file, or text that reads as one (LooksLikeBank). False when it is not a
    // bank, for the window to open as a test or its source.
    bool importIfBank(const QString& path);

    QAction* importAction() const { return importAction_; }
    QAction* exportAction() const { return exportAction_; }

private:
    QMainWindow* window_;
    BankHost host_;
    BankPrompts prompts_ = DialogBankPrompts();
    QAction* importAction_;
    QAction* exportAction_;
};

}  // namespace quorvel::editor
