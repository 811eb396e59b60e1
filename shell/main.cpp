// The program's entry point.
#include "TextFile.h"
#include "bresk.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Numbers are read and written in the C locale whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // A file-size limit makes a save fail with a message instead of ending the program.
    bresk::IgnoreFileSizeSignal();
    if (!theApp.InitInstance(QApplication::arguments())) return 1;
    const int rc = app.exec();
    theApp.ExitInstance();
    return rc;
}
