// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace quorvel::editor {

class MainWindow;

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
    BankActions(MainWindow* window, QMenu* file, QAction* open, QAction* lastSave);

    void setPrompts(BankPrompts prompts) { prompts_ = std::move(prompts); }

    // Opens the bank at `path` as a new test; false when none is opened.
    bool importBank(const QString& path);
    // Writes the test to `path` as a GIFT bank; false, after telling why, when it is not written.
    bool exportGift(const QString& path);

    QAction* importAction() const { return importAction_; }
    QAction* exportAction() const { return exportAction_; }

private:
    MainWindow* window_;
    BankPrompts prompts_ = DialogBankPrompts();
    QAction* importAction_;
    QAction* exportAction_;
};

// Whether the file at `path` is a question bank rather than a test or its
// source: a ".gift" file, or text that reads as a bank (LooksLikeBank).
bool IsBankFile(const QString& path);

// Opens the file named on the command line: a bank is imported, any other
// file opened as a test.
void OpenGivenFile(MainWindow& window, const QString& path);

}  // namespace quorvel::editor
