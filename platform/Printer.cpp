#include "Printer.h"

#include <QPrinter>

namespace bresk {

QPrinter& AppPrinter() {
    // Kept until the process ends: destroying a printer after the application object is gone is unsafe.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

}  // namespace bresk
