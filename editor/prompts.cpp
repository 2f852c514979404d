// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace quorvel::editor {

namespace {

// A question box with buttons of these captions; the index of the one pressed,
// or the last one's when the box is closed otherwise.
int Ask(const QString& text, const QStringList& captions) {
    // The question has no parent window, and exec() below makes it modal for the whole
    // application.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Редактор тестов"), text);
    // The text can carry file names and descriptions, and by default the box would guess at markup
    // in them: a name with "<b>" in it could lose those characters on screen.
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> buttons;
    // The buttons share one role, so the box keeps them in the order of the captions, and the list
    // keeps the same order to turn the pressed one into its index. The box owns them.
    for (const QString& caption : captions) buttons << box.addButton(caption, QMessageBox::ActionRole);
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    // No role here marks a way out, so Esc and the window's close button are tied to the last
    // caption. Callers therefore put the answer that changes nothing last.
    box.setEscapeButton(buttons.back());
    box.exec();
    // The result of exec() says nothing useful for custom buttons, so the pressed one is looked
    // up. If none is found, indexOf gives -1 and the last caption counts: 2 for three captions.
    const auto pressed = buttons.indexOf(box.clickedButton());
    return pressed < 0 ? static_cast<int>(captions.size()) - 1 : static_cast<int>(pressed);
}

}  // namespace

// Both cases of the extension are listed for file systems and dialogs that tell them apart.
QString TestFileFilter() { return QStringLiteral("Файлы тестов (*.tst *.TST)"); }
// The savePath prompt compares its filter with this whole string to choose the extension, so its
// callers pass exactly what this returns.
QString SourceFileFilter() { return QStringLiteral("Исходные тексты тестов (*.txt)"); }

// Fills each prompt with a function that runs a modal dialog and returns once the author has
// answered. They outlive this call, so those that use yesNo hold a copy of it.
Prompts DialogPrompts() {
    Prompts prompts;
    prompts.unsavedChanges = [](const QString& name) {
        const int answer = Ask(QStringLiteral("Сохранить изменения в тесте «%1»?").arg(name),
                               {QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"), QStringLiteral("Отмена")});
        return answer == 0 ? Prompts::Answer::Save : answer == 1 ? Prompts::Answer::Discard : Prompts::Answer::Cancel;
    };
    // "Нет" stands last, so closing the box counts as a refusal.
    auto yesNo = [](const QString& text) { return Ask(text, {QStringLiteral("Да"), QStringLiteral("Нет")}) == 0; };
    prompts.overwriteChanged = [yesNo](const QString& path) {
        return yesNo(QStringLiteral("Файл «%1» изменился на диске после того, как вы его открыли. "
                                    "Записать тест поверх него?")
                         .arg(QDir::toNativeSeparators(path)));
    };
    // The description is shown unchanged as the whole question, so the caller words it as one.
    prompts.restoreWork = yesNo;
    // The buttons name the two outcomes instead of yes and no; closing the box keeps the copy.
    prompts.deleteWork = [](const QString& description) {
        return Ask(description + QStringLiteral("\n\nЕсли копию оставить, редактор предложит её снова при "
                                                "следующем запуске."),
                   {QStringLiteral("Удалить копию"), QStringLiteral("Оставить")}) == 0;
    };
    prompts.dropComments = [yesNo](const QString& path) {
        return yesNo(QStringLiteral("В исходном тексте «%1» есть комментарии (строки «# …»). Редактор их не "
                                    "хранит: в записанном исходном тексте их не будет. Записать его без них?")
                         .arg(QDir::toNativeSeparators(path)));
    };
    prompts.openPath = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Открыть тест"), QString(),
                                            TestFileFilter() + QStringLiteral(";;") + SourceFileFilter() +
                                                QStringLiteral(";;Все файлы (*)"));
    };
    prompts.savePath = [](QWidget* parent, const QString& filter, const QString& suggested) {
        // A cancelled dialog gives an empty path, which must stay empty: with an extension added
        // it would look like a chosen file.
        QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить тест"), suggested, filter);
        // A name typed without its extension gets the one of the kind chosen.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
            // With the source filter "exam" becomes "exam.txt", with another "exam.tst"; "exam.v2"
            // already has a suffix and is left alone.
            path += filter == SourceFileFilter() ? QStringLiteral(".txt") : QStringLiteral(".tst");
        }
        return path;
    };
    prompts.inform = [](QWidget* parent, const QString& text) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Редактор тестов"), text, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    return prompts;
}

}  // namespace quorvel::editor
