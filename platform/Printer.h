// The application's printer: the printer and page settings that print setup changes and that every
// print and preview starts from, kept for the life of the process.
#pragma once
#include <functional>

class QPrinter;
class QPrintDialog;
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

}  // namespace bresk
