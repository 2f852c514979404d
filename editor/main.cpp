// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/bank_actions.h"
#include "editor/file_reading.h"
#include "editor/main_window.h"
#include "editor/start_up.h"
#include "windows/form1.h"
#include "windows/twips.h"

#include <QApplication>
#include <QStringList>

#include <optional>

int main(int argc, char** argv) {
    if (const auto status = quorvel::editor::AnswerWithoutWindows(argc, argv)) return *status;
    // The file is most likely the last argument: a large test is read while Qt starts and
    // the window is made. A guess that misses costs that read, and the file is read when opened.
    std::optional<quorvel::editor::ReadAhead> ahead;
    if (argc > 1 && argv[argc - 1][0] != '-')
        ahead = quorvel::editor::ReadAhead::Start(QString::fromLocal8Bit(argv[argc - 1]).toStdString());
    quorvel::ui::PrepareScreenScaling();
    QApplication app(argc, argv);
    quorvel::editor::LoadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("quorvel-editor"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.quorvel.quorvel.editor"));
    quorvel::ui::SetUpApplication();

    quorvel::editor::MainWindow window;
    const QStringList arguments = QApplication::arguments();
    if (!window.offerRecovery() && arguments.size() > 1) {
        // A question bank opens as a new test; any other file as a test or its source.
        auto* banks = window.findChild<quorvel::editor::BankActions*>();
        if (banks == nullptr || !banks->importIfBank(arguments.at(1)))
            window.openFile(arguments.at(1), ahead ? &*ahead : nullptr);
    }
    ahead.reset();  // what was not taken
    window.show();
    return QApplication::exec();
}
