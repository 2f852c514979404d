// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/bank_actions.h"

#include "authoring/bank_file.h"
#include "authoring/gift_export.h"
#include "authoring/source_file.h"
#include "editor/prompts.h"
#include "windows/utf8_text.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

namespace quorvel::editor {

using ui::FromUtf8;
using ui::ToUtf8;

namespace {

// Brings question banks into the editor and writes them out. An import reads the bank, turns it
// into a document and hands it to the host to open as unsaved; an export takes the host's current
// records and writes them as GIFT text. The menu actions only ask for a path through prompts_ and
// then call importBank or exportGift, which report failures through the same prompts.
QString GiftFilter() { return QStringLiteral("Банки вопросов GIFT (*.gift)"); }

// Qt inserts before an action, so the one following the anchor is looked up. Null appends, which
// covers an anchor that is last or not in the menu.
void InsertAfter(QMenu* menu, QAction* anchor, QAction* action) {
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(anchor);
    menu->insertAction(at >= 0 && at + 1 < actions.size() ? actions.at(at + 1) : nullptr, action);
}

}  // namespace

QString BankFileFilter() { return QStringLiteral("Банки вопросов GIFT и Aiken (*.gift *.txt)"); }

BankPrompts DialogBankPrompts() {
    BankPrompts prompts;
    prompts.bankPath = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Импорт банка вопросов"), QString(),
                                            BankFileFilter() + QStringLiteral(";;Все файлы (*)"));
    };
    prompts.giftPath = [](QWidget* parent, const QString& suggested) {
        QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Экспорт в GIFT"), suggested, GiftFilter());
        // A name without a suffix gets one, so "bank" becomes "bank.gift" while "bank.txt" is
        // kept. An empty path stays empty, because the caller takes it for a cancelled dialog.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".gift");
        return path;
    };
    // The same box as the editor's other messages.
    prompts.inform = DialogPrompts().inform;
    return prompts;
}

// The window is the parent of this object and of both actions, and so deletes them. The handlers
// read prompts_ when triggered, so prompts set after construction are used.
BankActions::BankActions(QMainWindow* window, QMenu* file, QAction* open, QAction* lastSave, BankHost host)
    : QObject(window), window_(window), host_(std::move(host)) {
    setObjectName(QStringLiteral("bankActions"));
    importAction_ = new QAction(QStringLiteral("&Импорт…"), window);
    importAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    exportAction_ = new QAction(QStringLiteral("&Экспорт в GIFT…"), window);
    exportAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    InsertAfter(file, open, importAction_);
    InsertAfter(file, lastSave, exportAction_);
    connect(importAction_, &QAction::triggered, this, [this] {
        const QString path = prompts_.bankPath(window_);
        if (!path.isEmpty()) importBank(path);
    });
    connect(exportAction_, &QAction::triggered, this, [this] {
        const QString open = host_.filePath();
        // Only the last suffix is replaced: "tests/algebra.v2.tst" suggests
        // "tests/algebra.v2.gift".
        const QString suggested = open.isEmpty() ? QString()
                                                 : QFileInfo(open).path() + QLatin1Char('/') +
                                                       QFileInfo(open).completeBaseName() + QStringLiteral(".gift");
        const QString path = prompts_.giftPath(window_, suggested);
        if (!path.isEmpty()) exportGift(path);
    });
}

bool BankActions::importBank(const QString& path) {
    const std::string bankPath = ToUtf8(path);
    const Expected<BankImport> imported = ImportBank(bankPath, ImportOptions{});
    if (!imported) {
        prompts_.inform(window_, QStringLiteral("Банк вопросов не импортирован.\n\n") + FromUtf8(imported.error()));
        return false;
    }
    // Trimmed because the summary is taken as the last line; after a closing line break that would
    // be empty.
    const QString report = FromUtf8(ImportReportText(ToUtf8(QDir::toNativeSeparators(path)), *imported)).trimmed();
    const bool none = imported->source.questions.empty();
    const QString summary = report.section(QLatin1Char('\n'), -1);
    if (none || !imported->reading.skipped.empty() || !imported->reading.notes.empty()) {
        // The lines of the questions, then the summary apart from them.
        prompts_.inform(window_, (none ? QStringLiteral("Ни один вопрос банка не удалось импортировать:\n\n")
                                       : QStringLiteral("Не всё в банке вопросов импортировано как есть:\n\n")) +
                                     report.section(QLatin1Char('\n'), 0, -2) + QStringLiteral("\n\n") + summary);
    }
    // With no questions the host is not asked at all. Otherwise it may still refuse, and the
    // status bar then keeps its message.
    if (none || !host_.openUnsaved(DocumentFromSource(imported->source))) return false;
    window_->statusBar()->showMessage(summary);
    return true;
}

bool BankActions::exportGift(const QString& path) {
    const std::string out = ToUtf8(path);
    // Starts as success, so a test without a file skips the comparison of paths and goes straight
    // to writing.
    Expected<void> written;
    if (const QString open = host_.filePath(); !open.isEmpty()) {
        written = OutputApartFromInput(out, "банк вопросов", ToUtf8(open), "открытый тест");
    }
    // Runs only if the path check passed, so the report below serves either failure.
    if (written) written = WriteWholeFile(out, GiftBankText(host_.records()), "банк вопросов");
    if (!written) {
        prompts_.inform(window_, FromUtf8(written.error()));
        return false;
    }
    window_->statusBar()->showMessage(QStringLiteral("Банк вопросов GIFT записан: ") + QDir::toNativeSeparators(path));
    return true;
}

// True means the file was handled as a bank, even when the import failed or the author kept the
// open test; importBank's own result is dropped so that the caller does not try the file again.
bool BankActions::importIfBank(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix alone settles "gift" and "tst", in any letter case; other files are read and
    // judged by their text.
    if (suffix != QStringLiteral("gift")) {
        if (suffix == QStringLiteral("tst")) return false;
        const auto bytes = ReadSourceFileText(ToUtf8(path));
        const auto text = bytes ? BankText(*bytes) : Unexpected(SourceErrors());
        // A file that cannot be read or gives no text counts as no bank, and no message is shown
        // here.
        if (!text || !LooksLikeBank(*text)) return false;
    }
    importBank(path);
    return true;
}

}  // namespace quorvel::editor
