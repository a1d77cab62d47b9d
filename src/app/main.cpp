#include <QApplication>

#include "app/SingleInstance.h"
#include "app/TavrelApp.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CTavrelApp theApp;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    // False also when another instance runs: it was asked to come to the front.
    if (!theApp.InitInstance(arguments, InstanceServerName())) return 0;
    const int code = QApplication::exec();
    theApp.ExitInstance();
    return code;
}
