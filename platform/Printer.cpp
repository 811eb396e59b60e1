#include "Printer.h"

#include "ModalRunner.h"
#include "PdfTextLayer.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <utility>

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

// The printer whose PDF file WritePdfWhole is writing, while it writes it.
QPrinter*& PrinterBeingWritten() {
    static thread_local QPrinter* printer = nullptr;
    return printer;
}

bool WritesPdfFile(QPrinter& printer) {
    // A preview lends the printer its own engine while it draws its pages: no file is written then.
    const QPaintEngine* engine = printer.paintEngine();
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() && engine &&
           engine->type() == QPaintEngine::Pdf;
}

}  // namespace

bool WritePdfWhole(QPrinter& printer, const std::string& path, const std::function<bool(QPrinter&)>& job,
                   std::string* error) {
    CTextWriter out;
    if (out.Open(path)) {
        QTemporaryDir folder;
        if (folder.isValid()) {
            const QString file = folder.filePath(QStringLiteral("print.pdf"));
            const QString target = printer.outputFileName();
            printer.setOutputFileName(file);
            CDrawnTextScope drawn;
            QPrinter* const outer = std::exchange(PrinterBeingWritten(), &printer);
            const bool printed = job(printer);
            PrinterBeingWritten() = outer;
            printer.setOutputFileName(target);
            QFile pdf(file);
            if (printed && !pdf.exists()) {
                out.Discard();  // no page printed: nothing to write
                return true;
            }
            if (printed && pdf.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = pdf.readAll();
                // Only a whole read is written: a short one would pass a cut-off file for a whole one.
                if (bytes.size() == pdf.size()) {
                    out.WriteBytes(MendPdfTextLayer(bytes.toStdString(), drawn.Drawn()));
                    if (out.Commit()) return true;
                }
            }
        }
    }
    if (error) *error = out.ErrorText();
    return false;
}

bool RunPrintJob(QPrinter& printer, const std::function<bool(QPrinter&)>& job, std::string* error) {
    // Within WritePdfWhole the job already prints to the file being written.
    if (WritesPdfFile(printer) && PrinterBeingWritten() != &printer)
        return WritePdfWhole(printer, printer.outputFileName().toStdString(), job, error);
    return job(printer);
}

void DropPdfPages(QPrinter& printer) {
    // Only the temporary file WritePdfWhole gave the printer: never a file the user named.
    if (PrinterBeingWritten() == &printer && WritesPdfFile(printer)) QFile::remove(printer.outputFileName());
}

bool RunPrintPreview(QPrintPreviewDialog& preview) {
    // The buttons are found by their texts as Qt's preview names them (translated when its Chinese
    // catalogue is loaded); their own actions are disconnected from the preview.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    const QString setupText = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
    bool print = false;
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() == printText) {
            QObject::disconnect(action, &QAction::triggered, &preview, nullptr);
            QObject::connect(action, &QAction::triggered, &preview, [&preview, &print] {
                print = true;
                preview.accept();
            });
        } else if (action->text() == setupText) {
            QObject::disconnect(action, &QAction::triggered, &preview, nullptr);
            QObject::connect(action, &QAction::triggered, &preview, [&preview] {
                if (!RunPrintSetup(&preview)) return;
                if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) widget->updatePreview();
            });
        }
    }
    RunModal(preview);
    return print;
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
