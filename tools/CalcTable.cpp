#include "CalcTable.h"

#include "DocUi.h"
#include "ExchangeFiles.h"
#include "Gbk.h"
#include "Gfxcolumnmanager.h"
#include "MessageList.h"
#include "breskDoc.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <map>

CCalcTable::CCalcTable(QWidget* parent, int listId) : m_List(new CGfxListCtrl(parent, listId)) {}

CCalcTable::~CCalcTable() {
    // The list may outlive this store for a moment (it is a child of the dialog).
    m_List->SetListData(nullptr);
}

void CCalcTable::Define(const std::vector<ColumnDef>& columns, const std::vector<int>& shownIds) {
    m_Columns = columns;
    // A value column holds at least a coordinate of seven digits and six decimals (a projected northing)
    // inside the 6 pixels the list keeps free on each side of a cell's text, so no result is cut short.
    const int valueWidth =
        QFontMetrics(m_List->GetListFont()).horizontalAdvance(QStringLiteral("0000000.000000")) + 12 + 2;
    for (ColumnDef& c : m_Columns)
        if (c.id >= 2) c.width = std::max(c.width, valueWidth);
    CGfxColumnManager* manager = m_List->CreateColumnManager();
    for (const ColumnDef& c : m_Columns)
        manager->AddColumn(c.id, QString::fromUtf8(c.title), QString(), GfxAlignLeft, c.width,
                           c.id == 0 ? GFXCOL_ROWNUMBER : GFXCOL_DATA);
    manager->SetCurrentColumns(shownIds);
    m_List->SubclassHeader();
    m_List->ModifyGfxStyle(0, GFXS_OWNERBITS);
    m_List->ApplyColumnManager();
    m_List->SetListData(this);
    m_List->SetRowHeight(17);
}

void CCalcTable::ShowColumns(const std::vector<int>& ids) {
    // The texts by column id, taken before the columns (and with them the texts) are replaced.
    std::map<int, std::vector<QString>> kept;
    const int rows = RowCount();
    for (int d = 0; d < m_List->GetColumnCount(); ++d) {
        std::vector<QString>& texts = kept[m_List->GetColumnId(d)];
        for (int r = 0; r < rows; ++r) texts.push_back(Text(r, d));
    }
    m_List->GetColumnManager()->SetCurrentColumns(ids);
    m_List->ApplyColumnManager();
    for (int d = 0; d < m_List->GetColumnCount(); ++d) {
        auto it = kept.find(m_List->GetColumnId(d));
        if (it == kept.end()) continue;
        for (int r = 0; r < rows; ++r) SetText(r, d, it->second[r]);
    }
    m_List->viewport()->update();
}

int CCalcTable::ColumnsWidth() const {
    int width = 0;
    for (const CGfxListCtrl::Column& c : m_List->GetColumns()) width += c.width;
    const int scrollBar = m_List->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_List);
    return width + 2 * m_List->frameWidth() + scrollBar + 2;
}

std::vector<calc::Row> CCalcTable::Rows(int count) const {
    const int n = count < 0 ? RowCount() : std::min(count, RowCount());
    std::vector<calc::Row> rows;
    for (int r = 0; r < n; ++r) {
        calc::Row row;
        for (int d = 0; d < m_List->GetColumnCount(); ++d) row.push_back(Utf8(r, d));
        rows.push_back(std::move(row));
    }
    return rows;
}

int CCalcTable::AppendRow(const QString& label) {
    const int row = m_List->InsertItem(RowCount());
    SetText(row, 0, label);
    return row;
}

int CCalcTable::AppendNumberedRow() { return AppendRow(QString::asprintf("%3.3d", RowCount() + 1)); }

void CCalcTable::Reset() {
    m_List->DeleteAllItems();
    AppendNumberedRow();
}

void CCalcTable::Renumber(int first) {
    for (int r = std::max(first, 0); r < RowCount(); ++r) SetText(r, 0, QString::asprintf("%3.3d", r + 1));
}

bool CCalcTable::ApplyEntryRules(int row, int column, const QString& oldText) {
    if (row < 0 || row >= RowCount()) return true;
    const QString name = Text(row, 1);
    if (!name.isEmpty()) {
        std::string why;
        if (column == 1 && !CBreskDoc::IsFileSafeText(name.toStdString(), &why)) {
            DocUi().Message(why);
            SetText(row, column, oldText);
            return false;
        }
        if (IsEntryRow(row)) AppendNumberedRow();
        return true;
    }
    if (column == 1 && !IsEntryRow(row)) {
        if (DocUi().MessageBox("确实要删除这行数据吗？", std::string(), MsgButtons::YesNo, MsgIcon::Question) ==
            MsgResult::Yes) {
            m_List->DeleteItem(row);
            Renumber(row);
            return true;
        }
        SetText(row, column, oldText);
        return false;
    }
    if (!Text(row, column).isEmpty()) {
        DocUi().Message("点名不能为空，数据未被接受！");
        SetText(row, column, QString());
        m_List->TakeFocus();
        m_List->SetItemState(row, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
        return false;
    }
    return true;
}

std::vector<calc::Row> CCalcTable::NamedRows() const {
    std::vector<calc::Row> rows;
    for (int r = 0; r + 1 < RowCount(); ++r) {
        calc::Row row;
        for (int d = 1; d < m_List->GetColumnCount(); ++d) row.push_back(Utf8(r, d));
        rows.push_back(std::move(row));
    }
    return rows;
}

void CCalcTable::Load(const std::vector<calc::Row>& rows) {
    m_List->DeleteAllItems();
    const int columns = m_List->GetColumnCount();
    for (const calc::Row& cells : rows) {
        const int r = AppendNumberedRow();
        for (size_t i = 0; i < cells.size() && static_cast<int>(i) + 1 < columns; ++i)
            SetText(r, static_cast<int>(i) + 1, cells[i]);
    }
    AppendNumberedRow();
}

namespace {
constexpr const char* kExchangeFilter = "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||";
}

namespace {

// Calls f(row, display column, text) for each cell of a list's named rows, what the exchange file holds.
template <class F>
void ForEachNamedCell(const CCalcTable& table, F f) {
    for (int r = 0; r + 1 < table.RowCount(); ++r)
        for (int d = 1; d < table.List()->GetColumnCount(); ++d) f(r, d, table.Utf8(r, d));
}

// A cell as messages name it: its row number, its column and its content, quoted short.
std::string CellQuoted(const CCalcTable& table, int r, int d, const std::string& text) {
    return table.Utf8(r, 0) + "行“" + table.List()->GetColumnHeading(d).toStdString() + "”列的内容“" +
           bresk::QuotedText(text) + "”";
}

// The first cell of a list's named rows that the exchange file cannot hold as one field (a comma would
// split it, a line break end its line): the message naming it, "" when every cell fits.
std::string UnfitCellMessage(const CCalcTable& table) {
    std::string message;
    ForEachNamedCell(table, [&](int r, int d, const std::string& text) {
        if (message.empty() && text.find_first_of(",\r\n") != std::string::npos)
            message = CellQuoted(table, r, d, text) + "中有逗号或换行符，文件中存不下，请改正后再保存。";
    });
    return message;
}

// The cells holding a character GBK cannot hold, which the file gets as '?': each with that character.
void AddCellsGbkLacks(const CCalcTable& table, CMessageList& cells) {
    ForEachNamedCell(table, [&](int r, int d, const std::string& text) {
        if (const std::string bad = bresk::FirstNonGbkChar(text); !bad.empty())
            cells.Add(CellQuoted(table, r, d, text) + "中的“" + bad + "”");
    });
}

}  // namespace

void SaveExchangeFile(const exchange::Format& format, const CCalcTable& first, const CCalcTable& second) {
    // A cell that would come back split into other cells is told before any file is asked for.
    for (const CCalcTable* table : {&first, &second}) {
        const std::string unfit = UnfitCellMessage(*table);
        if (unfit.empty()) continue;
        DocUi().Message(unfit);
        return;
    }
    // A character the file cannot hold is asked about before anything is written.
    CMessageList lacking;
    AddCellsGbkLacks(first, lacking);
    AddCellsGbkLacks(second, lacking);
    if (!lacking.Empty() &&
        DocUi().MessageBox("下列内容中有GBK编码不能表示的字符，保存时将写为“?”：\n" + lacking.Text() + "是否仍然保存？",
                           std::string(), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return;
    std::string path;
    if (!DocUi().FileDialog(false, kExchangeFilter, "*.txt", std::string(), path)) return;
    exchange::Tables tables{first.NamedRows(), second.NamedRows()};
    if (!exchange::WriteExchangeFile(path, format, tables))
        DocUi().Message("无法写入文件“" + path + "”，数据没有保存。\n请检查路径、磁盘空间和写入权限。", MsgIcon::Stop);
}

bool OpenExchangeFile(const exchange::Format& format, CCalcTable& first, CCalcTable& second) {
    std::string path;
    if (!DocUi().FileDialog(true, kExchangeFilter, "*.txt", std::string(), path)) return false;
    exchange::Tables tables;
    exchange::ReadNotes notes;
    bresk::CTextReader::Error why = bresk::CTextReader::Error::CannotOpen;
    switch (exchange::ReadExchangeFile(path, format, &tables, &why, &notes)) {
    case exchange::ReadStatus::CannotOpen:
        // Missing or unreadable, a folder, UTF-16 without its byte-order mark, changed while it was read.
        DocUi().Message(bresk::CannotReadText(path, why, "交换文件", "打开"), MsgIcon::Stop);
        return false;
    case exchange::ReadStatus::NotText:
        DocUi().Message("文件“" + path + "”含有二进制数据，不是文本文件，没有打开。", MsgIcon::Stop);
        return false;
    case exchange::ReadStatus::NotThisKind: return false;
    case exchange::ReadStatus::Ok: break;
    }
    first.Load(tables.first);
    second.Load(tables.second);
    // The lines whose text the lists do not hold as it stands, as the project file's reading names them.
    if (!notes.Empty())
        DocUi().MessageBox(FileLinesText(path, notes.lines, notes.notes), "读取交换文件", MsgButtons::Ok,
                           MsgIcon::Exclamation);
    return true;
}
