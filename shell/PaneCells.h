// What the station and observation panes share in taking their cell edits: the state of a row that is
// selected and focused, putting the user back on a row after a message, and reading a number cell.
#pragma once
#include "Gfxlistctrl.h"

#include <string>

namespace panecells {

inline constexpr unsigned kSelectFocus = GFXIS_SELECTED | GFXIS_FOCUSED;

// Gives the list the focus and selects and focuses the row (when the list has it).
void FocusRow(CGfxListCtrl* list, int row);

// Reads the text of an edited number cell: an empty cell is 0, a number is taken as it is. Any other text
// is told to the user ("“text”不是有效的数字，数据未被接受！") and false is returned with value untouched.
bool ReadNumberCell(const std::string& text, double& value);

}  // namespace panecells
