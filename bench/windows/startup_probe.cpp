// The program's own start, as main() makes it, ending once the main window is painted.
#include "first_paint.h"
#include "form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    quorvel::ui::PrepareScreenScaling();
    QApplication app(argc, argv);
    Form1* mainWindow = quorvel::ui::StartProgram();
    if (mainWindow == nullptr) return quorvel::ui::EndingStatus();
    QuitAfterFirstPaint quit;
    mainWindow->installEventFilter(&quit);
    mainWindow->show();
    const int status = QApplication::exec();
    PrintPeakMemory();
    return status;
}
