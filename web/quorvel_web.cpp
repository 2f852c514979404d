// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The program's engine for the web page: the run through RunController, the
// settings through the settings file's rules, and the links, each called by
// the page's script. The page draws the windows; what the run asks of them
// comes back through the `front` object the script gives the module.
#include "engine/run_controller.h"
#include "links/web_links.h"
#include "program/module1.h"
#include "program/settings_file.h"
#include "shared/failure.h"
#include "shared/number_text.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <emscripten.h>

// clang-format off
EM_JS(void, FrontCall, (const char* name, const char* text), {
    Module.front[UTF8ToString(name)](text ? UTF8ToString(text) : null);
});
EM_JS(void, FrontPresent, (const char* mainText, int count, const char* a1, const char* a2, const char* a3,
                           const char* a4, int questionNo), {
    Module.front.presentQuestion({mainText: UTF8ToString(mainText), count: count,
                                  answers: [UTF8ToString(a1), UTF8ToString(a2), UTF8ToString(a3), UTF8ToString(a4)],
                                  questionNo: questionNo});
});
// clang-format on

namespace {

using quorvel::AnswerSelection;
using quorvel::TestRecord;

// The windows of the page, as the run sees them.
class PageWindows : public quorvel::TestWindows {
public:
    void SetQuestionCaption(const std::string& title) override { FrontCall("setQuestionCaption", title.c_str()); }
    void PresentQuestion(const TestRecord& q) override;
    void ShowQuestionWindow() override { FrontCall("showQuestionWindow", nullptr); }
    void CloseChooser() override { FrontCall("closeChooser", nullptr); }
    void SetResultText(const std::string& text) override { FrontCall("setResultText", text.c_str()); }
    void CloseQuestionWindow() override { FrontCall("closeQuestionWindow", nullptr); }
    void ShowResultsWindow() override { FrontCall("showResultsWindow", nullptr); }
};

PageWindows& Windows() {
    static PageWindows windows;
    return windows;
}

quorvel::RunController& Run() {
    static quorvel::RunController run(Модуль1::TestState, Windows());
    return run;
}

void PageWindows::PresentQuestion(const TestRecord& q) {
    FrontPresent(q.MainText.c_str(), q.Count, q.Answer1.c_str(), q.Answer2.c_str(), q.Answer3.c_str(),
                 q.Answer4.c_str(), Run().QuestionNo());
}

// Runs one handler of the page. A failure is shown in the error box, after
// which the page ends the program; returns whether the handler ran through.
bool Guarded(const std::function<void()>& handler) {
    std::string message;
    try {
        handler();
        return true;
    } catch (const quorvel::Failure& failure) {
        message = failure.what();
    } catch (const std::exception& error) {
        message = std::string("Внутренняя ошибка программы: ") + error.what();
    }
    FrontCall("fail", message.c_str());
    return false;
}

// A text handed back to the script, valid until the next call that returns one.
const char* Handed(std::string text) {
    static std::string handed;
    handed = std::move(text);
    return handed.c_str();
}

std::string FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes the browser keeps for the settings file; null when it keeps none.
void PutSettingsFile(const char* stored) {
    if (stored == nullptr) {
        std::remove(Модуль1::kSettingsFile);
        return;
    }
    std::ofstream(Модуль1::kSettingsFile, std::ios::binary | std::ios::trunc) << stored;
}

}  // namespace

extern "C" {

// The main window's load: the setting from what the browser keeps (null for
// nothing kept). Returns 0 after a failure.
EMSCRIPTEN_KEEPALIVE int QuorvelLoadSettings(const char* stored) {
    return Guarded([&] {
        quorvel::SetPageOpener([](const std::string& address) { FrontCall("openAddress", address.c_str()); });
        Модуль1::QuitProgram = [] { FrontCall("ended", FileBytes(Модуль1::kSettingsFile).c_str()); };
        PutSettingsFile(stored);
        Модуль1::LoadSettings();
    });
}

// «Выход» or the main window's close box: the settings file's text goes to
// the browser's storage (through `ended`) and the program ends.
EMSCRIPTEN_KEEPALIVE void QuorvelSaveAndQuit() {
    Guarded([] { Модуль1::SaveAndQuit(); });
}

// The text the settings file would hold now, for a page that is left without «Выход».
EMSCRIPTEN_KEEPALIVE const char* QuorvelSettingsText() {
    return Handed(quorvel::FormatNumberText(Модуль1::FontSize) + "\r\n");
}

EMSCRIPTEN_KEEPALIVE int QuorvelFontSize() { return Модуль1::FontSize; }

// The settings window's text box when it loads.
EMSCRIPTEN_KEEPALIVE const char* QuorvelFontSizeText() { return Handed(quorvel::FormatNumberText(Модуль1::FontSize)); }

// The settings window's «ОК»: 1 when the size is taken, 0 when it is refused
// and the setting stays as it was.
EMSCRIPTEN_KEEPALIVE int QuorvelAcceptFontSize(const char* text) {
    constexpr int kSmallest = 8;
    constexpr int kLargest = 26;
    const auto size = quorvel::TryRoundToInt16(quorvel::ParseLeadingNumber(text), "размер шрифта");
    if (!size || *size < kSmallest || *size > kLargest) return 0;
    Модуль1::FontSize = *size;
    return 1;
}

// A click on a file in the chooser: its title, or null after a failure.
EMSCRIPTEN_KEEPALIVE const char* QuorvelChooseFile(const char* path) {
    std::string title;
    if (!Guarded([&] { title = Run().ChooseFile(path); })) return nullptr;
    return Handed(std::move(title));
}

EMSCRIPTEN_KEEPALIVE int QuorvelHasChosenFile() { return Run().HasChosenFile() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void QuorvelStart() {
    Guarded([] { Run().Start(); });
}

// «Далее >>» with the answers selected: bit 0 for the first answer, and so on.
EMSCRIPTEN_KEEPALIVE void QuorvelNext(int selectedBits) {
    AnswerSelection selected{};
    for (int i = 0; i < 4; ++i) selected[i] = (selectedBits >> i & 1) != 0;
    Guarded([&] { Run().Next(selected); });
}

EMSCRIPTEN_KEEPALIVE int QuorvelQuestionNo() { return Run().QuestionNo(); }
EMSCRIPTEN_KEEPALIVE int QuorvelScore() { return Run().Score(); }
EMSCRIPTEN_KEEPALIVE int QuorvelQuestionCount() { return Модуль1::TestState.QuestionCount; }
EMSCRIPTEN_KEEPALIVE int QuorvelFinished() { return Run().Finished() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void QuorvelOpenWebPage(const char* page) { quorvel::OpenWebPage(page); }
EMSCRIPTEN_KEEPALIVE const char* QuorvelSiteHost() { return Handed(std::string(quorvel::SiteHost())); }

}  // extern "C"
