// How the surveying calculators read the numbers typed into their tables and fields (plain C++).
//
// A cell that is empty or holds only blanks reads 0, as the calculators have always done; anything else
// must be one plain decimal number (platform/Numbers.h: no "nan", "inf" or hexadecimal forms). Text that
// is not a number stops the calculation with a message that names the cell, so a typing slip never
// becomes a silent 0.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class CBreskDoc;

namespace calc {

// One row of a calculator table: the cell texts by display column.
using Row = std::vector<std::string>;

// The text of a cell, "" when the row is shorter.
const std::string& CellText(const Row& row, size_t column);

// Reads a table cell: empty or blank gives 0. False (value untouched) when the text is not a number.
bool ReadCell(std::string_view text, double& value);

// Reads a single-value field (a dialog's edit box): the text must be a number; empty is refused, as the
// dialogs' number fields have always refused it.
bool ReadField(std::string_view text, double& value);

// "A行“X(m)”列的内容“12a”不是一个数，请改正后再计算。": the message for a cell that is not a number.
// row is the row's label (column 0 of the table), column the column's title.
std::string CellNotNumberMessage(std::string_view row, std::string_view column, std::string_view text);

// "中央子午线经度“abc”不是一个数，请改正后再计算。": the same for a field, named by its label.
std::string FieldNotNumberMessage(std::string_view label, std::string_view text);

// "A行“交会角”列的内容“30.6000”不是有效的角度（度.分秒，分和秒都须小于60），请改正后再计算。": the message
// for a ddd.mmss cell whose minutes or seconds reach 60 (IsDmsText, the rule of the panes).
std::string CellNotAngleMessage(std::string_view row, std::string_view column, std::string_view text);

// "方位角“45.6000”不是有效的角度（…），请改正后再计算。": the same for a field.
std::string FieldNotAngleMessage(std::string_view label, std::string_view text);

// 提取坐标 of the intersection and transformation tables: for each of the first rowCount rows, the first
// document point named like the row's name (column 1) gives its X and Y to columns 2 and 3 as "%.4f".
// Rows without such a point (or without a name) keep their cells. Returns the rows filled, in order.
std::vector<size_t> FetchCoordinates(const CBreskDoc& doc, std::vector<Row>& rows, size_t rowCount);

// The message of a dialog's number field that holds no number.
inline constexpr const char* kTypeANumber = "请键入一个数。";

}  // namespace calc
