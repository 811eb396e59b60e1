// The application's printer: the printer and page settings that print setup changes and that every
// print and preview starts from, kept for the life of the process.
#pragma once
#include <functional>
#include <string>

class QPrinter;
class QPrintDialog;
class QPrintPreviewDialog;
class QWidget;

namespace bresk {

// The printer. With no printer installed it prints to a PDF file (QX2002.pdf in the user's documents
// folder until the user picks another one).
QPrinter& AppPrinter();

// Prepares a print dialog on the application's printer as print setup: titled 打印设置, with the choice
// of printer (or PDF file) and its page properties, no page range, and 确定 in place of 打印.
void PreparePrintSetup(QPrintDialog& dialog);
// Runs print setup modally over parent; the choices are kept in the application's printer on OK.
// Returns whether the user confirmed.
bool RunPrintSetup(QWidget* parent);

// Whether the system has a printer installed (with none, printouts go to PDF files).
bool PrinterInstalled();
// Lets tests answer PrinterInstalled in place of the system; an empty probe asks the system again.
// Returns the previous probe.
using PrinterProbe = std::function<bool()>;
PrinterProbe SetPrinterProbe(PrinterProbe probe);

// Writes a print job to the PDF file at path whole or not at all: the job prints to a temporary file,
// which then replaces the file only when it was written completely. The printer's own output file is left
// as it was. A job that prints no page writes nothing and counts as done. The file's text layer gives
// back the text drawn (PdfTextLayer.h): the job's painters tell NoteDrawnText what they draw. false when
// the job or the file failed, with the writer's reason (if any) in *error.
bool WritePdfWhole(QPrinter& printer, const std::string& path, const std::function<bool(QPrinter&)>& job,
                   std::string* error);
// Runs a print job on the printer: to a PDF printer's file through WritePdfWhole (unless WritePdfWhole is
// writing it already), on any other printer or a preview as it is. Every print loop runs through here.
// false when the job or the file failed (the reason in *error, where there is one).
bool RunPrintJob(QPrinter& printer, const std::function<bool(QPrinter&)>& job, std::string* error);
// Takes back what a job printed so far into the PDF file WritePdfWhole is writing for it (after the job
// ended its painter): the writer then finds no page and writes nothing. On any other printer, or a
// preview, nothing happens.
void DropPdfPages(QPrinter& printer);

// Runs a print preview modally with its tool bar's 打印 and 打印设置 buttons taken over, so that they
// act as the program's own commands do: 打印设置 runs print setup over the preview, which then redraws;
// 打印 closes the preview and the result is true, for the caller to print through its print command
// (its printer choice, and PDF files written whole). false when the preview was closed otherwise.
bool RunPrintPreview(QPrintPreviewDialog& preview);

}  // namespace bresk
