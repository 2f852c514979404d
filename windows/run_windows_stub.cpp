// Stand-in for the run windows while the question and results windows are
// written elsewhere: every request does nothing. It goes away when
// run_windows.cpp comes into this branch.

#include "run_windows.h"

void RunWindows::SetQuestionCaption(const std::string&) {}
void RunWindows::PresentQuestion(const quorvel::TestRecord&) {}
void RunWindows::ShowQuestionWindow() {}
void RunWindows::CloseChooser() {}
void RunWindows::SetResultText(const std::string&) {}
void RunWindows::CloseQuestionWindow() {}
void RunWindows::ShowResultsWindow() {}

RunWindows& TheRunWindows() {
    static RunWindows windows;
    return windows;
}
