/*
 * Reads calculator cells and fields as numbers, builds messages naming the cell or field whose
 * text is not a number or angle, and fills coordinate cells from document points. ReadCell reads a
 * blank cell as 0, while ReadField gives every text to bresk::ParseDouble.
 */
#include "CalcCells.h"

#include "AngleText.h"
#include "Numbers.h"
#include "TextFile.h"
#include "breskDoc.h"

namespace calc {

const std::string& CellText(const Row& row, size_t column) {
    // Static, so the returned reference stays valid when a row is shorter than the column asked
    // for.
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

// No blank shortcut here, so an empty text gets whatever ParseDouble decides instead of 0.
bool ReadField(std::string_view text, double& value) { return bresk::ParseDouble(text, value); }

std::string CellNotNumberMessage(std::string_view row, std::string_view column, std::string_view text) {
    return std::string(row) + "行“" + std::string(column) + "”列的内容“" + bresk::QuotedText(bresk::Trim(text)) +
           "”不是一个数，请改正后再计算。";
}

std::string FieldNotNumberMessage(std::string_view label, std::string_view text) {
    return std::string(label) + "“" + bresk::QuotedText(bresk::Trim(text)) + "”不是一个数，请改正后再计算。";
}

std::string CellNotAngleMessage(std::string_view row, std::string_view column, std::string_view text) {
    return std::string(row) + "行“" + std::string(column) + "”列的内容" + NotDmsText(text) + "，请改正后再计算。";
}

std::string FieldNotAngleMessage(std::string_view label, std::string_view text) {
    return std::string(label) + NotDmsText(text) + "，请改正后再计算。";
}

std::vector<size_t> FetchCoordinates(const CBreskDoc& doc, std::vector<Row>& rows, size_t rowCount) {
    std::vector<size_t> filled;
    // Stops at whichever comes first, rowCount or the rows actually present.
    for (size_t r = 0; r < rowCount && r < rows.size(); ++r) {
        const std::string& name = CellText(rows[r], 1);
        if (name.empty()) continue;
        const CStation* st = doc.FindPoint(name);
        if (!st) continue;
        // Pads a short row so columns 2 and 3 exist; longer rows keep their other cells.
        if (rows[r].size() < 4) rows[r].resize(4);
        rows[r][2] = bresk::Format("%.4f", st->m_X);
        rows[r][3] = bresk::Format("%.4f", st->m_Y);
        filled.push_back(r);
    }
    return filled;
}

}  // namespace calc
