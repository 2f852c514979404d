// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/start_up.h"

#include "shared/system_error_text.h"
#include "shared/version.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <string_view>

namespace quorvel::editor {

// Covers what the editor does before it has a window. AnswerWithoutWindows works on the raw
// arguments alone and prints one of the two texts built here; its result is an exit status, or
// empty to go on. LoadQtTranslations needs the application object to exist first, for its folder
// and as the translator's parent.
std::string EditorHelpText() {
    return "Использование: quorvel-editor [ФАЙЛ]\n"
           "Редактор тестов с выбором ответа для quorvel: пишет, проверяет и пробует их.\n"
           "\n"
           "  ФАЙЛ       открыть файл теста (*.tst) или исходный текст теста\n"
           "  --help     показать эту справку и выйти\n"
           "  --version  показать версию редактора и выйти\n"
           "\n"
           "Без ФАЙЛА редактор начинает новый тест. Несохранённая работа хранится в\n"
           "$XDG_DATA_HOME/quorvel/recovery (или ~/.local/share/quorvel/recovery), и\n"
           "после сбоя редактор предлагает её восстановить.\n";
}

std::string EditorVersionText() { return "quorvel-editor " + std::string(kVersion) + "\n"; }

std::optional<int> AnswerWithoutWindows(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Whatever follows "--" is no option: `-- --help` gives nullopt and prints nothing.
        if (argument == "--") break;
        if (argument != "--help" && argument != "--version") continue;
        const std::string text = argument == "--help" ? EditorHelpText() : EditorVersionText();
        // Cleared so that an error left by an earlier call is not reported as this one's.
        errno = 0;
        // The text may only reach stdio's buffer in fputs, so a full disk can show as late as
        // fflush.
        if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            // Kept at once, since building the message may change errno.
            const int error = errno;
            std::fputs(("quorvel-editor: не удаётся вывести текст: " + SystemErrorText(error) + ".\n").c_str(), stderr);
            return 1;
        }
        return 0;
    }
    return std::nullopt;
}

bool LoadQtTranslations() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    // Installing a translator does not pass its ownership to Qt; the application as parent keeps
    // it alive while in use.
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : {QStringLiteral(":/translations"),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/translations"), qtFolder}) {
        if (translator->load(QStringLiteral("qtbase_ru"), folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

}  // namespace quorvel::editor
