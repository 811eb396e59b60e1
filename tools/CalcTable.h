// A calculator's grid list with the texts it holds: the list control, its column definitions, and the
// row handling the calculators share (numbered rows, the entry row at the end, reading the texts out as
// rows for the computations).
//
// The list keeps what the user typed as text; the computations read the texts and the results are
// written back as text.
#pragma once
#include "CalcCells.h"
#include "Gfxlistctrl.h"
#include "Gfxlisttext.h"

#include <QString>
#include <string>
#include <vector>

class QWidget;

class CCalcTable : public CGfxListTextData {
public:
    struct ColumnDef {
        int id;             // column id; 0 is the row-number column (no editor)
        const char* title;  // header text (UTF-8)
        int width;          // pixels
    };

    CCalcTable(QWidget* parent, int listId);
    ~CCalcTable() override;
    CCalcTable(const CCalcTable&) = delete;
    CCalcTable& operator=(const CCalcTable&) = delete;

    CGfxListCtrl* List() const { return m_List; }
    int ListId() const { return m_List->GetDlgCtrlID(); }

    // Sets the list up with its column definitions and the ids shown first: the column manager, the
    // header, the grid lines, row height 17. The list answers its own cell requests (every edit is
    // approved) unless the owner registers a callback afterwards.
    void Define(const std::vector<ColumnDef>& columns, const std::vector<int>& shownIds);
    // Shows another set of column ids. Each row keeps the texts of the columns whose ids stay shown (the
    // row number and the name among them); the cells of columns newly shown start empty.
    void ShowColumns(const std::vector<int>& ids);
    // The width the columns need, with the list's frame and a vertical scroll bar.
    int ColumnsWidth() const;

    int RowCount() const { return m_List->GetItemCount(); }
    QString Text(int row, int column) const { return m_List->GetItemText(row, column); }
    std::string Utf8(int row, int column) const { return Text(row, column).toStdString(); }
    void SetText(int row, int column, const QString& text) { m_List->SetItemText(row, column, text); }
    void SetText(int row, int column, const std::string& text) { SetText(row, column, QString::fromStdString(text)); }

    // The first count rows (all rows for -1), each as its cells' texts by display column.
    std::vector<calc::Row> Rows(int count = -1) const;
    // Appends a row whose column 0 shows the text; returns its index.
    int AppendRow(const QString& label);
    // Appends a row numbered "%3.3d" by its position.
    int AppendNumberedRow();
    // Every row removed; then one entry row "001".
    void Reset();
    // Rows from first to the end numbered "%3.3d" of their position + 1.
    void Renumber(int first);
    // Whether a row is the entry row (the last one).
    bool IsEntryRow(int row) const { return row == RowCount() - 1; }

    // The rules of an edited cell of a list whose rows are named points and whose last row is the entry
    // row (the transformation lists and the Gauss known-data list), after the edit is in the cell:
    //  - a name typed into the entry row makes it a point: a new entry row follows;
    //  - a name cleared on another row asks "确实要删除这行数据吗？": Yes deletes the row (the rows after it
    //    are numbered again), No puts the name back;
    //  - a value typed into a row without a name is refused with "点名不能为空，数据未被接受！": the cell is
    //    emptied and the row becomes the selected and focused one;
    //  - a name that could not be written to the exchange file and read back (a comma in it, blanks at its
    //    ends, ...) is refused with the reason and the old name is put back.
    // Messages go through the document's seam. Returns false when the cell's value was refused (a No to
    // the deletion included).
    bool ApplyEntryRules(int row, int column, const QString& oldText);

    // The rows but the last (the entry row), their cells from the name on (the row number left out):
    // what an exchange file holds of the list.
    std::vector<calc::Row> NamedRows() const;
    // Replaces the rows by rows numbered from 001 with these cells from the name on (cells beyond the
    // list's columns are dropped), then an entry row.
    void Load(const std::vector<calc::Row>& rows);

private:
    CGfxListCtrl* m_List;
    std::vector<ColumnDef> m_Columns;
};

namespace exchange {
struct Format;
}

// 保存 of the Gauss and transformation calculators: asks for the file (through the document's seam) and
// writes the two lists' named rows. A file that cannot be written is reported and left as it was. A cell
// holding a comma or a line break (which would come back split into other cells) is reported by its row
// and column, and no file is asked for. Cells holding characters GBK cannot hold, which the file would
// get as '?', are named in a question first; No writes nothing.
void SaveExchangeFile(const exchange::Format& format, const CCalcTable& first, const CCalcTable& second);
// 打开: asks for the file and, when it is a file of the kind, replaces both lists by its rows. A file of
// another kind changes nothing; one that cannot be read or is no text file is reported by its name. True
// when the lists were replaced; the lines whose text the lists do not hold as it stands (a write would
// not give them back) are then named in one message, "读取交换文件".
bool OpenExchangeFile(const exchange::Format& format, CCalcTable& first, CCalcTable& second);
