#include "CalcCells.h"

#include "Numbers.h"

namespace calc {

const std::string& CellText(const Row& row, size_t column) {
    static const std::string empty;
    return column < row.size() ? row[column] : empty;
}

bool ReadCell(std::string_view text, double& value) {
    if (bresk::Trim(text).empty()) {
        value = 0;
        return true;
    }
    return bresk::ParseDouble(text, value);
}

bool ReadField(std::string_view text, double& value) { return bresk::ParseDouble(text, value); }

std::string CellNotNumberMessage(std::string_view row, std::string_view column, std::string_view text) {
    return std::string(row) + "行“" + std::string(column) + "”列的内容“" + bresk::Trim(text) +
           "”不是一个数，请改正后再计算。";
}

std::string FieldNotNumberMessage(std::string_view label, std::string_view text) {
    return std::string(label) + "“" + bresk::Trim(text) + "”不是一个数，请改正后再计算。";
}

}  // namespace calc
