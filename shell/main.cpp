// The program's entry point.
#include "bresk.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Numbers are read and written in the C locale whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    if (!theApp.InitInstance(QApplication::arguments())) return 1;
    const int rc = app.exec();
    theApp.ExitInstance();
    return rc;
}
