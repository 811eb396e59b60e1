/*
 * Shared cell helpers of the station and observation panes: focusing a row, formatting a number or
 * angle cell, and reading an edited cell back. A refused text is reported through DocUi and leaves
 * the caller's value unchanged.
 */
#include "PaneCells.h"

#include "AngleText.h"
#include "DocUi.h"
#include "Gfxlistctrl.h"
#include "Numbers.h"
#include "TextFile.h"

namespace panecells {

void FocusRow(CGfxListCtrl* list, int row) {
    list->setFocus(Qt::OtherFocusReason);
    // A row outside the list still gives the list the focus, but nothing is selected.
    if (row >= 0 && row < list->GetItemCount()) list->SetItemState(row, kSelectFocus, kSelectFocus);
}

std::string NumberCellText(double value, const char* format, bool angle) {
    return angle ? FormatStoredDms(value, 6) : bresk::Format(format, value);
}

bool ReadNumberCell(const std::string& text, double& value) {
    if (bresk::Trim(text).empty()) {
        value = 0;
        return true;
    }
    if (bresk::ParseDouble(text, value)) return true;
    DocUi().Message("“" + bresk::QuotedText(text) + "”不是有效的数字，数据未被接受！");
    return false;
}

bool ReadAngleCell(const std::string& text, double& value) {
    double read = 0;
    if (!ReadNumberCell(text, read)) return false;
    if (!IsDmsText(text)) {
        DocUi().Message(NotDmsText(text) + "，数据未被接受！");
        return false;
    }
    // read is copied to value only after both checks pass, so a refused angle leaves value as it
    // was.
    value = read;
    return true;
}

}  // namespace panecells
