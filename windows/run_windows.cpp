// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/run_windows.h"

#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/single_window.h"
#include "windows/utf8_text.h"

#include <QPlainTextEdit>

using namespace quorvel::ui;

namespace {

template <typename Window>
void CloseIfOpen() {
    if (Window* window = SingleWindow<Window>::IfOpen()) window->close();
}

}  // namespace

void RunWindows::SetQuestionCaption(const std::string& title) {
    // "[*]" in a title is Qt's mark for unsaved changes; doubled, it shows as
    // written. An empty title would be replaced by the program's name, so a
    // test without a title gets a caption of one blank, which shows nothing.
    QString caption = FromUtf8(title).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    if (caption.isEmpty()) caption = QStringLiteral(" ");
    SingleWindow<Form3>::Get().setWindowTitle(caption);
}

void RunWindows::PresentQuestion(const quorvel::TestRecord& question) { SingleWindow<Form3>::Get().present(question); }

void RunWindows::ShowQuestionWindow() { ShowWindow<Form3>(); }

void RunWindows::CloseChooser() { CloseIfOpen<Form2>(); }

void RunWindows::SetResultText(const std::string& text) {
    SingleWindow<Form4>::Get().Text1->setPlainText(FileText(text));
}

void RunWindows::CloseQuestionWindow() { CloseIfOpen<Form3>(); }

void RunWindows::ShowResultsWindow() { ShowWindow<Form4>(); }

RunWindows& TheRunWindows() {
    static RunWindows windows;
    return windows;
}
