// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/run_windows.h"

#include "program/module1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/lifetime.h"
#include "windows/single_window.h"
#include "windows/utf8_text.h"

#include <QPlainTextEdit>

#include <utility>

namespace quorvel::ui {

namespace {

template <typename Window>
void CloseIfOpen() {
    if (Window* window = SingleWindow<Window>::IfOpen()) window->close();
}

}  // namespace

RunWindows::RunWindows() : run_(Модуль1::TestState, *this) {}

RunWindows& RunWindows::instance() {
    static RunWindows windows;
    return windows;
}

Form2& RunWindows::showChooser() {
    const bool opening = !SingleWindow<Form2>::IfOpen();
    Form2& chooser = ShowWindow<Form2>();
    if (opening) {
        OnSignal(&chooser, &Form2::fileChosen,
                 [this, &chooser](const std::string& path) { chooser.showTitle(run_.ChooseFile(path)); });
        OnSignal(&chooser, &Form2::startRequested, [this] { start(); });
    }
    return chooser;
}

void RunWindows::start() {
    if (!run_.HasChosenFile()) {
        ShowErrorBox("Ошибка", "Сначала выберите файл теста!");
        return;
    }
    run_.Start();
}

void RunWindows::startUnsaved(std::string bytes, const std::string& name) { run_.StartUnsaved(std::move(bytes), name); }

Form3& RunWindows::questionWindow() {
    if (Form3* open = SingleWindow<Form3>::IfOpen()) return *open;
    Form3& window = SingleWindow<Form3>::Get();
    OnSignal(&window, &Form3::nextPressed, [this](const quorvel::AnswerSelection& selected) {
        if (run_.Next(selected) == quorvel::RunStep::Finished) emit finished();
    });
    // A question window that goes while the test is on show abandons it;
    // one that gives way to the window of a newer start does not. The window
    // is half destroyed by then: only its address is compared.
    questionWindow_ = &window;
    connect(&window, &QObject::destroyed, this, [this, gone = &window] {
        if (gone != questionWindow_) return;
        questionWindow_ = nullptr;
        if (!run_.Finished()) emit abandoned();
    });
    return window;
}

void RunWindows::SetQuestionCaption(const std::string& title) {
    // "[*]" in a title is Qt's mark for unsaved changes; doubled, it shows as
    // written. An empty title would be replaced by the program's name, so a
    // test without a title gets a caption of one blank, which shows nothing.
    QString caption = FromUtf8(title).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    if (caption.isEmpty()) caption = QStringLiteral(" ");
    questionWindow().setWindowTitle(caption);
}

void RunWindows::PresentQuestion(const quorvel::TestRecord& question) {
    questionWindow().present(question, run_.QuestionNo());
}

void RunWindows::ShowQuestionWindow() { BringToFront(questionWindow()); }

void RunWindows::CloseChooser() { CloseIfOpen<Form2>(); }

void RunWindows::SetResultText(const std::string& text) {
    SingleWindow<Form4>::Get().Text1->setPlainText(FileText(text));
}

void RunWindows::CloseQuestionWindow() { CloseIfOpen<Form3>(); }

void RunWindows::ShowResultsWindow() { ShowWindow<Form4>(); }

}  // namespace quorvel::ui
