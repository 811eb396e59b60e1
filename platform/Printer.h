// The application's printer: the printer and page settings that print setup changes and that every
// print and preview starts from, kept for the life of the process.
#pragma once

class QPrinter;

namespace bresk {

QPrinter& AppPrinter();

}  // namespace bresk
