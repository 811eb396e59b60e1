#include "WithheldCommands.h"

#include "resource.h"

#include <algorithm>
#include <iterator>

namespace shell {

namespace {

// Commands of the right pane, which for now does not show the report pages.
// (A command that no target handles is disabled anyway; these have handlers or soon will.)
constexpr int kWithheld[] = {
    // The report: the switch to it, its page turning and its zoom.
    ID_WINDOW_REPORT, ID_PAGE_FIRST, ID_PAGE_PREV, ID_PAGE_NEXT, ID_PAGE_LAST, ID_REPORT_FIT_HEIGHT,
    ID_REPORT_FIT_WIDTH, ID_REPORT_ZOOM_75, ID_REPORT_ZOOM_100, ID_REPORT_ZOOM_125, ID_REPORT_ZOOM_150,
};

}  // namespace

bool IsCommandWithheld(int id) { return std::find(std::begin(kWithheld), std::end(kWithheld), id) != std::end(kWithheld); }

}  // namespace shell
