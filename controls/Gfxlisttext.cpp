/*
 * Keeps, for each row, a vector of cell texts and one item value, indexed by display position; the
 * column id is ignored. Reads outside the stored range give an empty string or 0. Writes beyond it
 * grow the rows and cells to fit, so callers may set cells in any order.
 */
#include "Gfxlisttext.h"

QString CGfxListTextData::GetCellText(int row, int displayIndex, int) const {
    if (row < 0 || row >= RowCount() || displayIndex < 0) return QString();
    const std::vector<QString>& cells = m_Rows[row].cells;
    return displayIndex < static_cast<int>(cells.size()) ? cells[displayIndex] : QString();
}

void CGfxListTextData::SetCellText(int row, int displayIndex, int, const QString& text) {
    if (row < 0 || displayIndex < 0) return;
    // Writing to row 5 of a 3-row store first adds empty rows 3, 4 and 5.
    if (row >= RowCount()) m_Rows.resize(row + 1);
    std::vector<QString>& cells = m_Rows[row].cells;
    if (displayIndex >= static_cast<int>(cells.size())) cells.resize(displayIndex + 1);
    cells[displayIndex] = text;
}

quintptr CGfxListTextData::GetItemData(int row) const { return row >= 0 && row < RowCount() ? m_Rows[row].data : 0; }

void CGfxListTextData::SetItemData(int row, quintptr data) {
    if (row < 0) return;
    if (row >= RowCount()) m_Rows.resize(row + 1);
    m_Rows[row].data = data;
}

void CGfxListTextData::OnInsertRow(int row) {
    if (row < 0) return;
    // Inserting at row 7 of a 4-row store pads to 7 rows first, so the new row lands at index 7
    // and the store holds 8.
    if (row > RowCount()) m_Rows.resize(row);
    m_Rows.insert(m_Rows.begin() + row, Row{});
}

void CGfxListTextData::OnDeleteRow(int row) {
    if (row >= 0 && row < RowCount()) m_Rows.erase(m_Rows.begin() + row);
}

void CGfxListTextData::OnDeleteAllRows() { m_Rows.clear(); }

void CGfxListTextData::OnColumnsChanged() {
    // Rows and their item values stay; only the texts of the old columns go.
    for (Row& row : m_Rows) row.cells.clear();
}

bool CGfxListTextData::ReorderRows(const std::vector<int>& order) {
    // Only a permutation of the rows is applied; anything else leaves every row where it is.
    const int n = static_cast<int>(order.size());
    // The check runs before anything moves, so a rejected order changes nothing. Duplicates and
    // out-of-range indices are rejected.
    std::vector<bool> used(n, false);
    for (int from : order) {
        if (from < 0 || from >= n || used[from]) return false;
        used[from] = true;
    }
    // An order longer than the store pads it with empty rows, so every index in it is valid.
    if (RowCount() < n) m_Rows.resize(n);
    std::vector<Row> rows(m_Rows.size());
    // With order {2, 0, 1}, new row 0 takes old row 2, new row 1 takes old row 0, and so on.
    for (int i = 0; i < n; ++i) rows[i] = std::move(m_Rows[order[i]]);
    // Rows past the order's length keep their places.
    for (int i = n; i < RowCount(); ++i) rows[i] = std::move(m_Rows[i]);
    m_Rows.swap(rows);
    return true;
}
