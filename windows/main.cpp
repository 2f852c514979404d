#include "form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    quorvel::ui::PrepareScreenScaling();
    QApplication app(argc, argv);
    Form1* mainWindow = quorvel::ui::StartProgram();
    if (mainWindow == nullptr) return quorvel::ui::EndingStatus();
    mainWindow->show();
    const int status = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
