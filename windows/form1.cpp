// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/form1.h"

#include "engine/record_file.h"
#include "links/web_links.h"
#include "program/module1.h"
#include "program/own_folder.h"
#include "shared/regular_file.h"
#include "shared/utf8_path.h"
#include "windows/accessibility.h"
#include "windows/chooser_lists.h"
#include "windows/command_line.h"
#include "windows/design_style.h"
#include "windows/end_requests.h"
#include "windows/folder_listing.h"
#include "windows/fonts.h"
#include "windows/form2.h"
#include "windows/form5.h"
#include "windows/lifetime.h"
#include "windows/run_windows.h"
#include "windows/single_window.h"
#include "windows/twips.h"
#include "windows/utf8_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QPalette>
#include <QPushButton>
#include <QUrl>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using namespace quorvel::ui;

namespace {

QPushButton* MainButton(const QString& text, QWidget* parent, const QColor& colour) {
    auto* button = new QPushButton(text, parent);
    button->setFont(DesignFont("Times New Roman", 11.25, true, true));
    PaintButton(button, colour);
    NameForScreenReaders(button, text);
    return button;
}

}  // namespace

Form1::Form1() : FixedWindow("Quorvel for Windows v 1.4", 5025, 2250) {
    setBackground(QColor(0x00, 0xC0, 0x00));

    Label1 = PlainLabel(" Quorvel for Windows", this);
    Place(Label1, 720, 120, 3615, 375);
    SetColours(Label1, QColor(0xFF, 0xFF, 0x00), QColor(0x00, 0x00, 0xFF));
    Label1->setFont(DesignFont("Arial", 15.75, true, true));

    const QString pageText = "Новые тесты для программы Вы всегда сможете найти на странице программы в интернете: " +
                             FromUtf8(std::string(quorvel::SiteHost())) + "/quorvel.htm";
    Label2 = new ClickLabel(pageText, this);
    Place(Label2, 120, 720, 2895, 1335);
    SetColours(Label2, QColor(0xFF, 0xFF, 0xC0));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setWordWrap(true);
    Label2->setFont(DesignFont("Arial", 9, true, true));
    OnSignal(Label2, &ClickLabel::clicked, [] { quorvel::OpenWebPage("quorvel.htm"); });

    Command1 = MainButton("Выбор теста", this, QColor(0xC0, 0xFF, 0xC0));
    Place(Command1, 3240, 720, 1575, 375);
    Command3 = MainButton("Настройки", this, QColor(0xFF, 0x80, 0xFF));
    Place(Command3, 3240, 1200, 1575, 375);
    Command2 = MainButton("Выход", this, QColor(0xFF, 0xC0, 0xC0));
    Place(Command2, 3240, 1680, 1575, 375);

    NameForScreenReaders(Label1, Label1->text());
    NameForScreenReaders(Label2, Label2->text());
    SetTabOrder({Command1, Command2, Command3});

    OnClick(Command1, [] { RunWindows::instance().showChooser(); });
    OnClick(Command3, [] { ShowWindow<Form5>(); });
    OnClick(Command2, [] { Модуль1::SaveAndQuit(); });

    Guarded([] { Модуль1::LoadSettings(); });
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    Guarded([] { Модуль1::SaveAndQuit(); });
}

namespace quorvel::ui {

void SetUpApplication() {
    InstallFontSubstitutes();
    InstallAccessibility();
    QApplication::setStyle(new DesignStyle);
#ifdef _WIN32
    // Windows greys the selected row of a list without the focus, so the open
    // folder in the chooser would look unselected; it keeps the selection's
    // colours, as the Fusion palette has them elsewhere.
    QPalette palette = QApplication::palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    QApplication::setPalette(palette);
#endif
    // The windows are laid out for the classic 8-point system font; a larger
    // desktop default would not fit their labels.
    QApplication::setFont(DesignFont("MS Sans Serif", 8.25));
#ifndef _WIN32
    quorvel::SetPageOpener(
        [](const std::string& address) { QDesktopServices::openUrl(QUrl(QString::fromStdString(address))); });
#endif
}

Form1* StartProgram() {
    SetUpApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    Модуль1::QuitProgram = [] { EndProgram(EXIT_SUCCESS); };
    auto* window = new Form1;
    if (ProgramEnding()) return nullptr;
    CloseOnEndRequests(*window);
    return window;
}

void OpenChooserOn(const std::string& path) {
    Form2& chooser = RunWindows::instance().showChooser();
    // A file chosen in the chooser that is gone by the start reads as an empty
    // test; one named to the program must be there: the chooser then opens on
    // its folder, with nothing chosen.
    const std::filesystem::path file = quorvel::PathFromUtf8(path);
    const auto opened = quorvel::RegularFile::Open(file);
    if (!opened && opened.error().kind == quorvel::FileErrorKind::MissingFile) {
        if (chooser.Dir1->openFolder(quorvel::Utf8FromPath(file.parent_path()))) {
            ShowErrorBox("Ошибка", FromUtf8(quorvel::CannotOpenTestFileText(path, opened.error())));
        }
        return;
    }
    chooser.openOnFile(path);
}

int RunProgram(int argc, char** argv, const std::function<void(Form1&)>& beforeShow) {
    const std::vector<std::string> arguments = ArgumentsOf(argc, argv);
    // The working folder is asked for only where an argument may name a file to take against it.
    std::error_code unknown;  // a working folder removed before the start: a relative file is then taken as it is
    const CommandLine line = ParseCommandLine(arguments, arguments.empty() ? std::filesystem::path()
                                                                           : std::filesystem::current_path(unknown));
    if (line.action != CommandLine::Action::Run) return AnswerWithoutWindows(line);
    CatchEndSignals();

    PrepareScreenScaling();
    QApplication app(argc, argv);
    if (line.ownFolder) {
        Guarded([] {
            const auto samples = quorvel::SampleFolder(FileSystemPath(QCoreApplication::applicationDirPath()));
            if (auto problem = quorvel::EnterOwnFolder(quorvel::OwnFolder(), samples)) {
                ShowErrorBox("Ошибка", FromUtf8(*problem));
            }
        });
        if (ProgramEnding()) return EndingStatus();
    }
    Form1* mainWindow = StartProgram();
    if (mainWindow == nullptr) return EndingStatus();
    if (beforeShow) beforeShow(*mainWindow);
    mainWindow->show();
    if (line.file) Guarded([&] { OpenChooserOn(*line.file); });
    if (ProgramEnding()) return EndingStatus();
    const int status = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

}  // namespace quorvel::ui
