#include "WithheldCommands.h"

#include "resource.h"

#include <algorithm>
#include <iterator>

namespace shell {

namespace {

// Commands of the right pane, which for now shows neither the network drawing nor the report pages.
// (A command that no target handles is disabled anyway; these have handlers or soon will.)
constexpr int kWithheld[] = {
    // The drawing: zoom, the mouse tools, the lists hidden for a full-screen drawing, the switch to it.
    ID_DRAWING_ZOOM_IN, ID_DRAWING_ZOOM_OUT, ID_DRAWING_PAN, ID_DRAWING_ZOOM_WINDOW, ID_DRAWING_ZOOM_ALL,
    ID_DRAWING_MARK_POINT, ID_DRAWING_FULL_SCREEN, ID_WINDOW_DRAWING,
    // The report: the switch to it, its page turning and its zoom.
    ID_WINDOW_REPORT, ID_PAGE_FIRST, ID_PAGE_PREV, ID_PAGE_NEXT, ID_PAGE_LAST, ID_REPORT_FIT_HEIGHT,
    ID_REPORT_FIT_WIDTH, ID_REPORT_ZOOM_75, ID_REPORT_ZOOM_100, ID_REPORT_ZOOM_125, ID_REPORT_ZOOM_150,
};

}  // namespace

bool IsCommandWithheld(int id) { return std::find(std::begin(kWithheld), std::end(kWithheld), id) != std::end(kWithheld); }

}  // namespace shell
