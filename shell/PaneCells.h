// What the station and observation panes share in showing and taking their cells: the state of a row
// that is selected and focused, putting the user back on a row after a message, the text of a number or
// angle cell, and reading a number or angle cell.
#pragma once
#include "Gfxlistctrl.h"

#include <string>

namespace panecells {

inline constexpr unsigned kSelectFocus = GFXIS_SELECTED | GFXIS_FOCUSED;

// Gives the list the focus and selects and focuses the row (when the list has it).
void FocusRow(CGfxListCtrl* list, int row);

// The text of a number cell: a ddd.mmss angle with six decimals, its seconds carried at 60 where its
// digits are an angle (FormatStoredDms); any other value with the cell's printf format.
std::string NumberCellText(double value, const char* format, bool angle);

// Reads the text of an edited number cell: an empty cell is 0, a number is taken as it is. Any other text
// is told to the user ("“text”不是有效的数字，数据未被接受！") and false is returned with value untouched.
bool ReadNumberCell(const std::string& text, double& value);

// Reads the text of an edited ddd.mmss angle cell as ReadNumberCell does; a number whose minutes or whole
// seconds, read from its digits, are 60 or more is told to the user ("“text”不是有效的角度（度.分秒，分和秒都
// 须小于60），数据未被接受！") and refused the same way.
bool ReadAngleCell(const std::string& text, double& value);

}  // namespace panecells
