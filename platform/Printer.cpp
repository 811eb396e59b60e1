#include "Printer.h"

#include "ModalRunner.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>

namespace bresk {

QPrinter& AppPrinter() {
    // Kept until the process ends: destroying a printer after the application object is gone is unsafe.
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(QDir(folder).filePath(QStringLiteral("QX2002.pdf")));
        }
        return p;
    }();
    return *printer;
}

void PreparePrintSetup(QPrintDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    // What to print is chosen when printing; setup keeps the printer, the file and the page.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("确定"));
}

bool RunPrintSetup(QWidget* parent) {
    QPrintDialog dialog(&AppPrinter(), parent);
    PreparePrintSetup(dialog);
    return RunModal(dialog) == QDialog::Accepted;
}

namespace {
PrinterProbe& Probe() {
    static PrinterProbe probe;
    return probe;
}
}  // namespace

bool PrinterInstalled() {
    if (Probe()) return Probe()();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

PrinterProbe SetPrinterProbe(PrinterProbe probe) {
    PrinterProbe old = std::move(Probe());
    Probe() = std::move(probe);
    return old;
}

}  // namespace bresk
