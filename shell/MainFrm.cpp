#include "MainFrm.h"

#include <QLabel>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("控制网平差"));
    setCentralWidget(new QLabel(QStringLiteral("控制网平差"), this));
}
