// The application: one main window over the one network document.
#include "MainFrm.h"
#include "QtProfile.h"
#include "breskDoc.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Numbers are read and written in the C locale whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    bresk::CQtProfile profile;
    bresk::SetProfile(&profile);
    CBreskDoc doc;
    CMainFrame frame;
    frame.showMaximized();
    int rc = app.exec();
    bresk::SetProfile(nullptr);
    return rc;
}
