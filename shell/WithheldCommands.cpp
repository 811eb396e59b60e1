#include "WithheldCommands.h"

#include "resource.h"

#include <algorithm>
#include <iterator>

namespace shell {

namespace {

// Commands of the right pane's network drawing, which for now is an empty area.
// (A command that no target handles is disabled anyway; these have handlers or soon will.)
constexpr int kWithheld[] = {
    // The drawing: zoom, the mouse tools, the lists hidden for a full-screen drawing.
    ID_DRAWING_ZOOM_IN, ID_DRAWING_ZOOM_OUT, ID_DRAWING_PAN, ID_DRAWING_ZOOM_WINDOW, ID_DRAWING_ZOOM_ALL,
    ID_DRAWING_MARK_POINT, ID_DRAWING_FULL_SCREEN,
};

}  // namespace

bool IsCommandWithheld(int id) { return std::find(std::begin(kWithheld), std::end(kWithheld), id) != std::end(kWithheld); }

}  // namespace shell
