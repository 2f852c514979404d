// The program's own start, ending once the main window is painted.
#include "first_paint.h"
#include "form1.h"

int main(int argc, char** argv) {
    QuitAfterFirstPaint quit;
    const int status = quorvel::ui::RunProgram(argc, argv, [&](Form1& mainWindow) { mainWindow.installEventFilter(&quit); });
    PrintPeakMemory();
    return status;
}
