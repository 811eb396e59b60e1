// A started application on the offscreen platform, with every modal dialog and every address opening
// answered by the test.
#pragma once
#include "Desktop.h"
#include "MainFrm.h"
#include "ModalRunner.h"
#include "QtProfile.h"
#include "TestUtil.h"
#include "bresk.h"
#include "breskDoc.h"

#include <QAction>
#include <QApplication>
#include "Gfxlistctrl.h"
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QStandardPaths>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testutil {
// With BRESK_GRAB_DIR set, a picture of the widget as it shows, for a person to look at: <name>-<font
// set-up>.png in that folder (the set-up named by FONTCONFIG_FILE, "desktop" without one).
inline void GrabShown(QWidget& widget, const QString& name) {
    const QByteArray dir = qgetenv("BRESK_GRAB_DIR");
    if (dir.isEmpty()) return;
    const bool shown = widget.isVisible();
    if (!shown) {
        widget.show();
        if (!QTest::qWaitForWindowExposed(&widget)) return;
    }
    QString setup = QFileInfo(QString::fromLocal8Bit(qgetenv("FONTCONFIG_FILE"))).completeBaseName();
    if (setup.isEmpty()) setup = QStringLiteral("desktop");
    widget.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QLatin1Char('-') + setup + QStringLiteral(".png")));
    if (!shown) widget.hide();
}
}  // namespace testutil

// The profile file of the application (below the temporary XDG_CONFIG_HOME).
inline QString ProfileFile() {
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Veyrac Tolvane/QX2002.ini");
}

// A small network of known and new points, as a GBK project file.
inline const char* SampleProject() {
    return "[NET]\n"
           "Name:城西控制网\n"
           "Obser:王工\n"
           "[PARA]\n"
           "MO:2.5\n"
           "[STATION]\n"
           "K1,10,3000.000000,5000.000000,\n"
           "K2,10,3400.000000,5900.000000,\n"
           "N1,00,,,\n"
           "N2,00,,,\n"
           "N3,00,,,\n"
           "[OBSER]\n"
           "K1,K2,0,984.886\n"
           "K1,N1,47.3012,520.114\n"
           "K1,N2,98.1540,611.002\n"
           "N1,K1,0,520.114\n"
           "N1,N2,84.2233,402.551\n"
           "N2,N1,0,402.551\n"
           "N2,N3,121.0518,455.880\n"
           "N3,N2,0,455.880\n"
           "N3,K2,95.4431,530.017\n";
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(ProfileFile());
        bresk::SetModalRunner([this](QDialog& d) {
            dialogs.push_back(d.windowTitle().toStdString());
            return onDialog ? onDialog(d) : int(QDialog::Rejected);
        });
        bresk::SetUrlOpener([this](const QUrl& u) {
            urls.push_back(u);
            return openerWorks;
        });
    }
    void TearDown() override {
        theApp.ExitInstance();
        bresk::SetModalRunner({});
        bresk::SetUrlOpener({});
    }

    // Starts the application with the given command line after the program name.
    CMainFrame* Start(const QStringList& args = {}) {
        EXPECT_TRUE(theApp.InitInstance(QStringList{QStringLiteral("bresk")} + args));
        return theApp.MainFrame();
    }
    QAction* Action(int id) { return theApp.MainFrame()->Commands().Action(id); }
    bool Run(int id) { return theApp.MainFrame()->Commands().Execute(id); }

    testutil::TempDir dir;
    std::vector<std::string> dialogs;       // titles of the dialogs run, in order
    std::function<int(QDialog&)> onDialog;  // answers a dialog; Rejected when unset
    std::vector<QUrl> urls;                 // addresses handed to the desktop
    bool openerWorks = true;
};
