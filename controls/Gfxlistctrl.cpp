/*
 * Draws and drives a grid list whose cell texts and item data come from the owner's CGfxListData
 * by data row. Display rows equal data rows except in category view, where m_CategoryRows maps
 * each display row to a data row or to a category header row. Selection, focus row and selection
 * mark are display-row numbers, shifted or remapped whenever rows are inserted, deleted, reordered
 * or regrouped. Clicks, Enter and typed text open at most one in-place editor over the current
 * cell; TakeFocus commits it and DiscardEditors cancels it. Owner requests go through
 * RequestItemInfo; painting, sorting and printing all use the widths in m_Columns.
 */
#include "Gfxlistctrl.h"

#include "Gfxcolumnmanager.h"
#include "Gfxincombo.h"
#include "Gfxinedit.h"
#include "PdfTextLayer.h"
#include "Printer.h"
#include "TextLine.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>

const char* const CGfxListCtrl::kEmptyListText = "Nessun elemento presente nella lista";

// Any value other than right or centre, unknown values included, maps to left alignment.
Qt::Alignment GfxHorizontalAlignment(int align) {
    switch (align) {
    case GfxAlignRight: return Qt::AlignRight;
    case GfxAlignCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

namespace {

// One-pixel lines as the platform draws them: a vertical line over [top, bottom) at x, a horizontal one
// over [left, right) at y.
void GridVLine(QPainter& p, int x, int top, int bottom, const QColor& colour) {
    // An empty or inverted span draws nothing.
    if (bottom > top) p.fillRect(QRect(x, top, 1, bottom - top), colour);
}
void GridHLine(QPainter& p, int y, int left, int right, const QColor& colour) {
    if (right > left) p.fillRect(QRect(left, y, right - left, 1), colour);
}

}  // namespace

CGfxListCtrl::CGfxListCtrl(QWidget* parent, int ctrlId) : QAbstractScrollArea(parent), m_CtrlId(ctrlId) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Focus given to the viewport goes to the list itself, so hasFocus() and the focus handlers
    // act on the list.
    viewport()->setFocusProxy(this);
    // Text an input method commits on the list opens the current cell with it.
    setAttribute(Qt::WA_InputMethodEnabled);

    const QPalette pal = palette();
    m_TextColor = pal.color(QPalette::Text);
    m_HighlightColor = pal.color(QPalette::Highlight);
    m_TextBkColor = pal.color(QPalette::Base);
    m_BkColor = pal.color(QPalette::Base);
    m_CategoryBkColor = pal.color(QPalette::Button);

    m_Font = font();
    // The minimum row height is one pixel more than a line of the list font as measured by
    // ChineseTextLine.
    m_MinRowHeight = bresk::ChineseTextLine(m_Font).height + 1;
    // The underline, bold and italic fonts are copies of the list font; ApplyItemInfoFont picks
    // among them from the owner's flags.
    m_UnderlineFont = m_Font;
    m_UnderlineFont.setUnderline(true);
    m_BoldFont = m_Font;
    m_BoldFont.setWeight(QFont::Bold);
    m_ItalicFont = m_Font;
    m_ItalicFont.setItalic(true);

    m_Header = new CGfxHeaderCtrl(this);
    m_Header->setFont(m_Font);
    // The model starts empty; SyncHeader sizes it to the column count and fills in headings and
    // alignment.
    m_HeaderModel = new QStandardItemModel(0, 0, this);
    m_Header->setModel(m_HeaderModel);
    // A header drag shows where a column would go but moves none.
    m_Header->SetColumnMoveCallback([](CGfxListCtrl*, int*, int*) {});
    connect(m_Header, &QHeaderView::sectionResized, this, &CGfxListCtrl::OnHeaderSectionResized);
    connect(m_Header, &QHeaderView::sectionHandleDoubleClicked, this, &CGfxListCtrl::AutoSizeColumn);
    connect(m_Header, &QHeaderView::sectionClicked, this, &CGfxListCtrl::OnColumnClick);
    // Any user action on either bar commits an open editor and hides the tip. setValue calls from
    // EnsureVisible and the like trigger no action, so they close nothing.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { OnUserScroll(); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { OnUserScroll(); });
    // The vertical bar counts rows, one per step; the horizontal bar counts pixels, 20 per step.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);

    // The tip exists from here on, but mouseMoveEvent shows it only after SubclassHeader has
    // created its window.
    m_Tip = std::make_unique<CGfxListTip>();
    LayoutHeader();
}

CGfxListCtrl::~CGfxListCtrl() {
    // An editor still open when the list goes is discarded: its owner may be going too.
    DiscardEditors();
    // The header and the scroll bars go after this list's own members: they must not call back.
    disconnect(m_Header, nullptr, this, nullptr);
    disconnect(verticalScrollBar(), nullptr, this, nullptr);
    disconnect(horizontalScrollBar(), nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Set-up

CGfxColumnManager* CGfxListCtrl::CreateColumnManager() {
    // A later call replaces the earlier manager, which the unique_ptr then destroys.
    m_ColumnManager = std::make_unique<CGfxColumnManager>();
    return m_ColumnManager.get();
}

void CGfxListCtrl::ApplyColumnManager() {
    if (m_ColumnManager) m_ColumnManager->ApplyColumns(this, true);
}

void CGfxListCtrl::SubclassHeader() {
    // Creates the tip window, hidden; until this runs, IsCreated keeps mouseMoveEvent from showing
    // any tip.
    m_HeaderSubclassed = true;
    m_Tip->Create(this);
    m_Tip->Hide();
}

void CGfxListCtrl::ModifyGfxStyle(unsigned remove, unsigned add, unsigned) {
    const unsigned before = m_GfxStyle;
    // The removed bits are cleared before the added ones are set, so a bit in both ends up set.
    // The header and the scroll bars are touched only for bits that changed, found by XOR with the
    // old style.
    m_GfxStyle = (m_GfxStyle & ~remove) | add;
    // Only a sorting list's header acts as a row of buttons.
    if ((before ^ m_GfxStyle) & GFXS_SORTHEADER) m_Header->setSectionsClickable((m_GfxStyle & GFXS_SORTHEADER) != 0);
    if ((before ^ m_GfxStyle) & GFXS_SCROLLBARS) {
        // With GFXS_SCROLLBARS both bars always show, and UpdateScrollBars enables each only when
        // there is something to scroll. Without it, they appear as needed.
        const Qt::ScrollBarPolicy policy =
            (m_GfxStyle & GFXS_SCROLLBARS) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
        setVerticalScrollBarPolicy(policy);
        setHorizontalScrollBarPolicy(policy);
        UpdateScrollBars();
    }
    viewport()->update();
}

void CGfxListCtrl::SetRowHeight(int height, bool categoryRow) {
    // Heights below one pixel are ignored. Category header rows keep a height of their own.
    if (height < 1) return;
    if (categoryRow)
        m_CategoryRowHeight = height;
    else
        m_RowHeight = height;
    UpdateScrollBars();
    viewport()->update();
}

void CGfxListCtrl::SetListData(CGfxListData* data) {
    m_Data = data;
    viewport()->update();
}

void CGfxListCtrl::SetShowSelectionAlways(bool on) {
    m_ShowSelAlways = on;
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------------
// Rows

void CGfxListCtrl::SetItemCount(int count) {
    // A negative count is taken as zero.
    count = std::max(0, count);
    // In category view the count is the owner's data-row count. Every editor is cancelled, and
    // BuildCategories groups the rows again.
    if (IsCategoryView()) {
        // The owner's rows changed wholesale: they are grouped again.
        DiscardEditors();
        m_DataCount = count;
        m_CategoryManager->BuildCategories(this);
        return;
    }
    // Only an editor on a row at or past the new count is cancelled; an editor on a surviving row
    // stays open.
    DiscardEditors(-1, count);
    m_ItemCount = count;
    // lower_bound finds the first selected row at or past the count, and all from there on are
    // dropped. Selected {1,4,7} with count 5 leaves {1,4}.
    m_Selected.erase(m_Selected.lower_bound(count), m_Selected.end());
    if (m_FocusRow >= count) m_FocusRow = -1;
    if (m_SelectionMark >= count) m_SelectionMark = -1;
    // Going from 99 to 100 rows adds a digit, so the row-number columns may widen.
    FitRowNumberColumns();
    UpdateScrollBars();
    viewport()->update();
}

int CGfxListCtrl::InsertItem(int row, const QString& text) {
    // In category view the item data defaults to zero and the category manager places the row.
    if (IsCategoryView()) return InsertItem(row, text, 0);
    return InsertPlainRow(row, text, nullptr);
}

int CGfxListCtrl::InsertPlainRow(int row, const QString& text, const quintptr* itemData) {
    // A row outside 0..m_ItemCount appends: -1 with 5 rows inserts at 5.
    if (row < 0 || row > m_ItemCount) row = m_ItemCount;
    // The data object hears of the row first, so the data row exists before its item data and
    // first-column text are set below.
    if (m_Data) m_Data->OnInsertRow(row);
    ++m_ItemCount;
    // States at or after the insertion point move down one: selected {2,5} with an insertion at 3
    // becomes {2,6}.
    ShiftRowStates(row, 1);
    if (itemData && m_Data) m_Data->SetItemData(row, *itemData);
    // A null text writes nothing, while an empty but non-null text is written. The text goes to
    // display column 0 under that column's id.
    if (!text.isNull() && m_Data && !m_Columns.empty()) m_Data->SetCellText(row, 0, m_Columns[0].id, text);
    FitRowNumberColumns();
    UpdateScrollBars();
    viewport()->update();
    return row;
}

int CGfxListCtrl::InsertItem(int row, const QString& text, quintptr itemData) {
    if (!IsCategoryView()) return InsertPlainRow(row, text, &itemData);
    // The owner's new row goes after its others; the manager places it.
    const int dataRow = m_DataCount;
    if (m_Data) m_Data->OnInsertRow(dataRow);
    ++m_DataCount;
    if (m_Data) m_Data->SetItemData(dataRow, itemData);
    if (!text.isNull() && m_Data && !m_Columns.empty()) m_Data->SetCellText(dataRow, 0, m_Columns[0].id, text);
    return m_CategoryManager->AddItem(this, dataRow);
}

bool CGfxListCtrl::DeleteItem(int row) {
    // A category header row has no data row, so it is never deleted and the call returns false.
    if (row < 0 || row >= m_ItemCount) return false;
    if (IsCategoryView()) {
        // An item's row: the owner's row goes and the rows are grouped again. A header row stays.
        const int dataRow = GetDataRow(row);
        if (dataRow < 0) return false;
        // Every editor is cancelled, not only the row's, because regrouping renumbers the display
        // rows.
        DiscardEditors();
        if (m_Data) m_Data->OnDeleteRow(dataRow);
        --m_DataCount;
        m_CategoryManager->BuildCategories(this);
        return true;
    }
    // Only an editor on the deleted row is cancelled.
    DiscardEditors(row);
    if (m_Data) m_Data->OnDeleteRow(row);
    --m_ItemCount;
    // The deleted row's states vanish and later rows move up: after deleting row 2, a focus row of
    // 4 becomes 3 and a focus row of 2 becomes -1.
    ShiftRowStates(row, -1);
    FitRowNumberColumns();
    UpdateScrollBars();
    viewport()->update();
    return true;
}

void CGfxListCtrl::DeleteAllItems() {
    // Editors are cancelled before the data is cleared, so none commits into a row that no longer
    // exists.
    DiscardEditors();
    if (m_Data) m_Data->OnDeleteAllRows();
    if (IsCategoryView()) {
        m_DataCount = 0;
        m_CategoryManager->BuildCategories(this);
        verticalScrollBar()->setValue(0);
        return;
    }
    m_ItemCount = 0;
    m_Selected.clear();
    m_FocusRow = -1;
    m_SelectionMark = -1;
    verticalScrollBar()->setValue(0);
    FitRowNumberColumns();
    UpdateScrollBars();
    viewport()->update();
}

QString CGfxListCtrl::GetItemText(int row, int displayIndex) const {
    // An out-of-range row or column, or a list without data, gives an empty string.
    QString text;
    GetCellText(row, displayIndex, text);
    return text;
}

bool CGfxListCtrl::SetItemText(int row, int displayIndex, const QString& text) {
    // The write goes through SetCellText, which maps the display row to its data row and leaves
    // header rows alone.
    if (row < 0 || row >= m_ItemCount || displayIndex < 0 || displayIndex >= GetColumnCount()) return false;
    SetCellText(row, displayIndex, GetItemData(row), text);
    return true;
}

quintptr CGfxListCtrl::GetItemData(int row) const {
    // Zero without data, for an out-of-range row, or for a category header row (data row -1).
    if (!m_Data || row < 0 || row >= m_ItemCount) return 0;
    const int dataRow = GetDataRow(row);
    return dataRow >= 0 ? m_Data->GetItemData(dataRow) : 0;
}

bool CGfxListCtrl::SetItemData(int row, quintptr data) {
    if (!m_Data || row < 0 || row >= m_ItemCount) return false;
    const int dataRow = GetDataRow(row);
    if (dataRow < 0) return false;
    m_Data->SetItemData(dataRow, data);
    return true;
}

unsigned CGfxListCtrl::GetItemState(int row, unsigned mask) const {
    // Only two bits exist. Selected comes from membership in m_Selected, focused from equality
    // with m_FocusRow, and the mask then filters them.
    unsigned state = 0;
    if (m_Selected.count(row)) state |= GFXIS_SELECTED;
    if (row >= 0 && row == m_FocusRow) state |= GFXIS_FOCUSED;
    return state & mask;
}

void CGfxListCtrl::ChangeState(int row, unsigned newState) {
    const unsigned old = GetItemState(row, GFXIS_SELECTED | GFXIS_FOCUSED);
    // newState is the final state. When it equals the old one nothing happens: no repaint and no
    // itemChanged.
    if (old == newState) return;
    if (newState & GFXIS_SELECTED)
        m_Selected.insert(row);
    else
        m_Selected.erase(row);
    if (newState & GFXIS_FOCUSED)
        m_FocusRow = row;
    else if (m_FocusRow == row)
        m_FocusRow = -1;
    InvalidateRow(row);
    // The signal carries the old and new bits, so a listener can tell a selection change from a
    // focus change.
    emit itemChanged(row, old, newState);
}

bool CGfxListCtrl::SetItemState(int row, unsigned state, unsigned mask) {
    if (row < 0 || row >= m_ItemCount) return false;
    // Bits other than selected and focused are dropped. New state = old bits outside the mask plus
    // the given bits inside it. Old SELECTED with state FOCUSED and mask FOCUSED gives
    // SELECTED|FOCUSED.
    mask &= GFXIS_SELECTED | GFXIS_FOCUSED;
    const unsigned newState = (GetItemState(row, GFXIS_SELECTED | GFXIS_FOCUSED) & ~mask) | (state & mask);
    // Only one row holds the focus: the previous focus row loses it first but keeps its selection.
    if ((newState & GFXIS_FOCUSED) && m_FocusRow >= 0 && m_FocusRow != row)
        ChangeState(m_FocusRow, GetItemState(m_FocusRow, GFXIS_SELECTED));
    if (newState & GFXIS_SELECTED) {
        // Single selection: the other rows lose theirs.
        if (m_SingleSelection) {
            // The set is copied because ChangeState erases from m_Selected during the loop.
            const std::set<int> others = m_Selected;
            for (int r : others)
                if (r != row) ChangeState(r, GetItemState(r, GFXIS_FOCUSED));
        }
        // A row that becomes selected also becomes the selection mark, in multi-selection too.
        m_SelectionMark = row;
    }
    ChangeState(row, newState);
    return true;
}

void CGfxListCtrl::SelectAndFocus(int row) {
    // In a multi-selection list the other rows are cleared here; with single selection
    // SetItemState clears them. Either way the row ends up the only selected row and the focus
    // row.
    if (!m_SingleSelection) {
        const std::set<int> others = m_Selected;
        for (int r : others)
            if (r != row) ChangeState(r, GetItemState(r, GFXIS_FOCUSED));
    }
    SetItemState(row, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
}

void CGfxListCtrl::SetSingleSelection(bool single) {
    m_SingleSelection = single;
    if (single && m_Selected.size() > 1) {
        // The kept row is the focus row when it is selected, otherwise the lowest selected row.
        // With {3,5,8} selected, focus 5 keeps 5 and focus 9 keeps 3.
        const int keep = m_FocusRow >= 0 && m_Selected.count(m_FocusRow) ? m_FocusRow : *m_Selected.begin();
        const std::set<int> others = m_Selected;
        for (int r : others)
            if (r != keep) ChangeState(r, GetItemState(r, GFXIS_FOCUSED));
    }
}

void CGfxListCtrl::DeselectAll() {
    // ChangeState(r, 0) also takes the focus from a selected focus row; an unselected focus row
    // keeps it.
    const std::set<int> selected = m_Selected;
    for (int r : selected) ChangeState(r, 0);
}

// The vertical bar counts rows, so its value is the top row.
int CGfxListCtrl::GetTopIndex() const { return verticalScrollBar()->value(); }

// Only whole rows count: a 95-pixel viewport with 20-pixel rows gives 4.
int CGfxListCtrl::GetCountPerPage() const { return std::max(0, viewport()->height() / GetRowHeight()); }

// Scrolls the least amount. A row above the top becomes the top row, and a row below the page
// becomes the last whole row. With top 10, 4 rows per page and row 20, the new top is 17.
bool CGfxListCtrl::EnsureVisible(int row, bool partialOk) {
    if (row < 0 || row >= m_ItemCount) return false;
    const int top = GetTopIndex();
    const int perPage = GetCountPerPage();
    // True when part of a row shows under the whole rows; with partialOk, that part row counts as
    // visible.
    const bool partlyShown = viewport()->height() > perPage * GetRowHeight();
    if (row < top) {
        verticalScrollBar()->setValue(row);
    } else if (row >= top + perPage) {
        if (!(partialOk && partlyShown && row == top + perPage))
            verticalScrollBar()->setValue(std::max(0, row - std::max(1, perPage) + 1));
    }
    return true;
}

void CGfxListCtrl::RedrawItems(int first, int last) {
    // Only rows on screen are repainted, including the part row after the whole ones.
    for (int r = std::max(first, GetTopIndex()); r <= last && r <= GetTopIndex() + GetCountPerPage(); ++r)
        InvalidateRow(r);
}

// ---------------------------------------------------------------------------------------------------
// Columns

int CGfxListCtrl::GetColumnId(int displayIndex) const {
    // Ids are the stable keys used by the masks and the owner; display indexes are positions in
    // m_Columns.
    return displayIndex >= 0 && displayIndex < GetColumnCount() ? m_Columns[displayIndex].id : -1;
}

int CGfxListCtrl::FindColumn(int columnId) const {
    for (int i = 0; i < GetColumnCount(); ++i)
        if (m_Columns[i].id == columnId) return i;
    return -1;
}

int CGfxListCtrl::GetColumnWidth(int displayIndex) const {
    return displayIndex >= 0 && displayIndex < GetColumnCount() ? m_Columns[displayIndex].width : 0;
}

bool CGfxListCtrl::SetColumnWidth(int displayIndex, int width) {
    // Negative widths are refused. Zero is allowed, and GetCellRect then gives the column no cell,
    // so nothing opens there.
    if (displayIndex < 0 || displayIndex >= GetColumnCount() || width < 0) return false;
    m_Columns[displayIndex].width = width;
    SyncHeader();
    UpdateScrollBars();
    viewport()->update();
    return true;
}

int CGfxListCtrl::GetColumnAlign(int displayIndex) const {
    return displayIndex >= 0 && displayIndex < GetColumnCount() ? m_Columns[displayIndex].align : GfxAlignLeft;
}

QString CGfxListCtrl::GetColumnHeading(int displayIndex) const {
    return displayIndex >= 0 && displayIndex < GetColumnCount() ? m_Columns[displayIndex].heading : QString();
}

void CGfxListCtrl::ReplaceColumns(const std::vector<Column>& columns) {
    // An open editor is cancelled, since its display index may stand for another column
    // afterwards.
    DiscardEditors();
    m_Columns = columns;
    // The current column is clamped to the last column; with no columns it becomes -1.
    if (m_CurColumn >= GetColumnCount()) m_CurColumn = GetColumnCount() - 1;
    if (m_Data) m_Data->OnColumnsChanged();
    // Resetting the digit count makes FitRowNumberColumns measure the new columns again.
    m_RowNumberDigits = 0;
    FitRowNumberColumns();
    SyncHeader();
    m_Header->ResetItems();
    UpdateScrollBars();
    viewport()->update();
}

bool CGfxListCtrl::HasEditor(int displayIndex) const {
    // A column has an editor when its id's bit is in the edit, drop-list or combo mask.
    const unsigned bit = GfxColumnBit(GetColumnId(displayIndex));
    return (bit & (m_EditMask | m_DropListMask | m_ComboMask)) != 0;
}

gfx::EditableColumns CGfxListCtrl::EditableColumns() const {
    gfx::EditableColumns editable = 0;
    // Bit i stands for display index i, not for the column id, and only the first 32 columns fit.
    for (int i = 0; i < GetColumnCount() && i < 32; ++i)
        if (HasEditor(i)) editable |= 1u << i;
    return editable;
}

void CGfxListCtrl::FitRowNumberColumns() {
    // The digit count of the row count, at least one: 0 or 9 rows give 1, and 100 rows give 3.
    const int digits = static_cast<int>(QString::number(std::max(m_ItemCount, 1)).size());
    // Nothing is done in category view, without row-number columns, or when the digit count has
    // not changed since the last fit.
    if (IsCategoryView() || !m_RowNumberMask || digits == m_RowNumberDigits) return;
    m_RowNumberDigits = digits;
    const QFontMetrics fm(m_Font);
    int digitWidth = 0;
    // The widest digit is used, so any number of that many digits fits.
    for (char d = '0'; d <= '9'; ++d) digitWidth = std::max(digitWidth, fm.horizontalAdvance(QLatin1Char(d)));
    bool changed = false;
    for (int i = 0; i < GetColumnCount(); ++i) {
        Column& column = m_Columns[i];
        if (!(m_RowNumberMask & GfxColumnBit(column.id))) continue;
        int made = column.width;  // without a manager the width only grows
        if (m_ColumnManager)
            if (const int k = m_ColumnManager->FindColumnDef(column.id); k >= 0)
                made = m_ColumnManager->Definitions()[k].width;
        // The text stands 2 pixels in from each side of the first column, 6 in the others.
        const int width = std::max(made, digits * digitWidth + (i == 0 ? 4 : 12));
        changed = changed || width != column.width;
        column.width = width;
    }
    // The header is rewritten only when some width changed.
    if (changed) SyncHeader();
}

void CGfxListCtrl::AutoSizeColumn(int displayIndex) {
    if (displayIndex < 0 || displayIndex >= GetColumnCount()) return;
    const QFontMetrics fm(m_Font);
    // The width fits the heading and every row's text, each with 12 pixels of padding, the 6 a
    // cell keeps on each side.
    int width = fm.horizontalAdvance(m_Columns[displayIndex].heading) + 12;
    for (int row = 0; row < m_ItemCount; ++row)
        width = std::max(width, fm.horizontalAdvance(GetItemText(row, displayIndex)) + 12);
    SetColumnWidth(displayIndex, width);
}

void CGfxListCtrl::SetHeaderImage(int item, int image) {
    if (item < 0 || item >= GetColumnCount()) return;
    // The heading becomes the image number followed by '_', and the header is told to draw that
    // section itself.
    m_Columns[item].heading = QString::number(image) + QLatin1Char('_');
    SyncHeader();
    m_Header->SetOwnerDrawn(item);
}

// ---------------------------------------------------------------------------------------------------
// Owner protocol

int CGfxListCtrl::RequestItemInfo(CGfxItemInfo* info) const {
    // Without a callback GfxDefaultItemInfo answers; zero means the owner gave no answer.
    return m_ItemInfoCallback ? m_ItemInfoCallback(info) : GfxDefaultItemInfo(info);
}

bool CGfxListCtrl::IsItemInfoColumn(int displayIndex) const {
    // Cell info is asked for only with GFXS_CELLINFO, and with GFXS_ROWINFO as well only for
    // column 0.
    if (!(m_GfxStyle & GFXS_CELLINFO)) return false;
    if (m_GfxStyle & GFXS_ROWINFO) return displayIndex == 0;
    return true;
}

bool CGfxListCtrl::ApplyItemInfoFont(CGfxItemInfo* info, QFont& font, QColor& colour) const {
    // Flags are cleared first, so a callback that sets none leaves the defaults.
    info->m_Flags = 0;
    if (!RequestItemInfo(info)) return false;
    const unsigned flags = info->m_Flags;
    // The font flags are tried in the order font, bold, italic, underline, and the first one set
    // wins. With none of them the list font replaces whatever font was passed in.
    if (flags & GFXINFO_FONT)
        font = info->m_Font;
    else if (flags & GFXINFO_BOLD)
        font = m_BoldFont;
    else if (flags & GFXINFO_ITALIC)
        font = m_ItalicFont;
    else if (flags & GFXINFO_UNDERLINE)
        font = m_UnderlineFont;
    else
        font = m_Font;
    // The colour changes only with GFXINFO_COLOR; otherwise the caller's colour stays.
    if (flags & GFXINFO_COLOR) colour = info->m_Color;
    return true;
}

void CGfxListCtrl::GetCellText(int row, int displayIndex, QString& text, quintptr* itemData) const {
    if (!m_Data || row < 0 || row >= m_ItemCount || displayIndex < 0 || displayIndex >= GetColumnCount()) {
        text.clear();
        return;
    }
    // The item data is filled even for a header row, where it is zero.
    if (itemData) *itemData = GetItemData(row);
    const int dataRow = GetDataRow(row);
    if (dataRow < 0) {
        // A category's header row holds its text in the first column.
        text = displayIndex == 0 ? m_CategoryManager->GetCategoryText(GetCategoryAt(row)) : QString();
        return;
    }
    // The owner is given the data row, the display index and the column id.
    text = m_Data->GetCellText(dataRow, displayIndex, m_Columns[displayIndex].id);
}

void CGfxListCtrl::SetCellText(int row, int displayIndex, quintptr, const QString& text) {
    if (!m_Data || row < 0 || row >= m_ItemCount || displayIndex < 0 || displayIndex >= GetColumnCount()) return;
    const int dataRow = GetDataRow(row);
    if (dataRow < 0) return;
    m_Data->SetCellText(dataRow, displayIndex, m_Columns[displayIndex].id, text);
    // In category mode every row showing the same owner's row shows the new text.
    if (IsCategoryView())
        viewport()->update();
    else
        InvalidateRow(row);
}

void CGfxListCtrl::ResetCellText(int row, int displayIndex, quintptr) {
    if (!m_Data || row < 0 || row >= m_ItemCount || displayIndex < 0 || displayIndex >= GetColumnCount()) return;
    const int dataRow = GetDataRow(row);
    if (dataRow < 0) return;
    // The owner puts back its own text for the cell; header rows are left alone.
    m_Data->ResetCellText(dataRow, displayIndex, m_Columns[displayIndex].id);
    if (IsCategoryView())
        viewport()->update();
    else
        InvalidateRow(row);
}

void CGfxListCtrl::OnEndLabelEdit(int row, int displayColumn, const QString* text) {
    if (!text) return;  // a cancelled edit changes nothing
    // Each row's value is offered to the owner as a GFXREQ_APPROVE request carrying the typed
    // text. An answer stores whatever text the owner left in info.m_Text; no answer resets the
    // cell to the owner's text.
    auto approve = [&](int r) {
        if (r < 0 || r >= m_ItemCount) return;
        CGfxItemInfo info = CellRequest(GFXREQ_APPROVE, r, displayColumn);
        info.m_Text = *text;
        if (RequestItemInfo(&info))
            SetCellText(r, displayColumn, info.m_ItemData, info.m_Text);
        else
            ResetCellText(r, displayColumn, info.m_ItemData);
    };
    // With GFXS_EDITSELECTED and more than one row selected, the one value goes to every selected
    // row, each approved on its own. The edited row gets it only if it is selected.
    if ((m_GfxStyle & GFXS_EDITSELECTED) && GetSelectedCount() > 1) {
        const std::set<int> rows = m_Selected;
        for (int r : rows) approve(r);
        setFocus(Qt::OtherFocusReason);
    } else {
        approve(row);
    }
}

// ---------------------------------------------------------------------------------------------------
// Geometry and hit tests

int CGfxListCtrl::RowsLeft() const { return -horizontalScrollBar()->value(); }

// The viewport y of a row; rows above the top get negative values. With top 10 and 18-pixel rows,
// row 12 starts at 36.
int CGfxListCtrl::RowTop(int row) const { return (row - GetTopIndex()) * GetRowHeight(); }

int CGfxListCtrl::TotalWidth() const {
    int total = 0;
    for (const Column& c : m_Columns) total += c.width;
    return total;
}

// Spans every column, even past the viewport's right edge.
QRect CGfxListCtrl::GetRowBounds(int row) const { return QRect(RowsLeft(), RowTop(row), TotalWidth(), GetRowHeight()); }

int CGfxListCtrl::HitTestCell(const QPoint& point, int* column) const {
    QRect cell;
    int col = 0;
    const int row = HitTestTip(point, &cell, &col);
    // The column is 0 when no row is hit.
    if (column) *column = row >= 0 ? col : 0;
    return row;
}

int CGfxListCtrl::HitTestTip(const QPoint& point, QRect* cell, int* column) const {
    if (m_ItemCount == 0 || m_Columns.empty()) return -1;
    const int top = GetTopIndex();
    // Only rows on screen are tested, the part row after the whole ones included.
    const int last = std::min(m_ItemCount - 1, top + GetCountPerPage());
    std::vector<int> widths;
    widths.reserve(m_Columns.size());
    for (const Column& c : m_Columns) widths.push_back(c.width);
    for (int row = top; row <= last; ++row) {
        const QRect bounds = GetRowBounds(row);
        if (!bounds.contains(point)) continue;
        // ColumnAt works on the x offset from the row's left edge; a negative result means no
        // column is there, and the row is skipped.
        const int col = gfx::ColumnAt(widths, point.x() - bounds.left());
        if (col < 0) continue;
        // A point to the right of the viewport hits nothing.
        if (point.x() > viewport()->width()) return -1;
        const int left = bounds.left() + gfx::ColumnLeft(widths, col);
        // The cell is cut at the viewport's right edge, so the tip covers only the visible part.
        const int right = std::min(left + widths[col], viewport()->width());
        if (cell) *cell = QRect(left, bounds.top(), right - left, bounds.height());
        if (column) *column = col;
        return row;
    }
    return -1;
}

bool CGfxListCtrl::GetCellRect(int row, int displayIndex, QRect& rect) const {
    // A column of 4 pixels or less counts as hidden and has no cell. The rectangle is one pixel
    // shorter than the row, leaving out the bottom line.
    if (displayIndex < 0 || displayIndex >= GetColumnCount() || m_Columns[displayIndex].width <= 4) return false;
    int left = RowsLeft();
    for (int i = 0; i < displayIndex; ++i) left += m_Columns[i].width;
    rect = QRect(left, RowTop(row), m_Columns[displayIndex].width, GetRowHeight() - 1);
    return true;
}

bool CGfxListCtrl::EnsureColumnVisible(int displayIndex) {
    // A column narrower than 5 pixels is refused, and an empty list needs no scrolling. A left
    // edge off screen is scrolled to; otherwise a right edge past the viewport is scrolled just
    // into view. Left 300 and width 100 in a 350-pixel viewport scroll by 50.
    if (displayIndex < 0 || displayIndex >= GetColumnCount() || m_Columns[displayIndex].width < 5) return false;
    if (m_ItemCount == 0) return true;
    int left = RowsLeft();
    for (int i = 0; i < displayIndex; ++i) left += m_Columns[i].width;
    const int right = left + m_Columns[displayIndex].width;
    QScrollBar* bar = horizontalScrollBar();
    if (left < 0)
        bar->setValue(bar->value() + left);
    else if (right > viewport()->width())
        bar->setValue(bar->value() + right - viewport()->width());
    return true;
}

void CGfxListCtrl::InvalidateCell(int row, int displayIndex) {
    QRect rect;
    // One pixel wider on the left and one taller below, so the grid lines beside and under the
    // cell repaint too.
    if (row >= 0 && GetCellRect(row, displayIndex, rect)) viewport()->update(rect.adjusted(-1, 0, 0, 1));
}

void CGfxListCtrl::InvalidateRow(int row) {
    // Rows off screen are skipped; the strip spans the viewport's whole width.
    if (row < GetTopIndex() || row > GetTopIndex() + GetCountPerPage()) return;
    viewport()->update(QRect(0, RowTop(row), viewport()->width(), GetRowHeight()));
}

// ---------------------------------------------------------------------------------------------------
// Editors and navigation

bool CGfxListCtrl::IsEditorOpen() const {
    // A stored editor counts only while it is open.
    return (m_InEdit && m_InEdit->IsOpen()) || (m_InCombo && m_InCombo->IsOpen());
}

bool CGfxListCtrl::PrepareEditorCell(int row, int displayIndex) {
    // A category's header row has no cells to edit.
    if (IsCategoryRow(row)) return false;
    // The row is scrolled into view first, and a row out of range stops here; a partly shown last
    // row is enough.
    if (!EnsureVisible(row, true)) return false;
    EnsureColumnVisible(displayIndex);
    // Checked after the scroll: a hidden column, 4 pixels or narrower, opens nothing.
    if (displayIndex < 0 || displayIndex >= GetColumnCount() || m_Columns[displayIndex].width <= 4) return false;
    if (IsEditorOpen()) {
        // One editor at a time: the open one closes (and commits) first.
        TakeFocus();
        // Committing runs the owner's handling, which can change the rows or columns, so the cell
        // is checked again.
        if (row >= m_ItemCount || displayIndex >= GetColumnCount()) return false;
    }
    return true;
}

// The editor stands 6 pixels in from the cell's left edge and one pixel below the row's top. It
// ends 2 pixels above the row's bottom, less the extra band, and each side is at least one pixel.
// A row at top 40, 20 high with no band, gives top 41 and height 17.
QRect CGfxListCtrl::EditorRect(int row, int displayIndex, int rightInset, bool clipToViewport) const {
    const QRect bounds = GetRowBounds(row);
    int left = bounds.left();
    for (int i = 0; i < displayIndex; ++i) left += m_Columns[i].width;
    int right = left + m_Columns[displayIndex].width - rightInset;
    if (clipToViewport) right = std::min(right, viewport()->width());
    const int top = bounds.top() + 1;
    const int bottom = bounds.top() + bounds.height() - m_ExtraHeight - 2;
    return QRect(left + 6, top, std::max(1, right - (left + 6)), std::max(1, bottom - top));
}

// Fills a request for one cell: the column id rather than the display index, and the row's item
// data.
CGfxItemInfo CGfxListCtrl::CellRequest(int request, int row, int displayIndex) const {
    CGfxItemInfo info;
    info.m_Request = request;
    info.m_CtrlId = NotifyCtrlId();
    info.m_Item = row;
    info.m_Column = GetColumnId(displayIndex);
    info.m_ItemData = GetItemData(row);
    info.m_Flags = 0;
    return info;
}

bool CGfxListCtrl::EditorCellFont(int row, int displayIndex, QFont& font, QColor& colour) const {
    font = m_Font;
    // True only when the owner answered with a colour; the font stays the list font unless the
    // owner answered.
    if (!(m_GfxStyle & GFXS_CELLINFO)) return false;
    CGfxItemInfo info = CellRequest(GFXREQ_DISPLAY, row, displayIndex);
    return ApplyItemInfoFont(&info, font, colour) && (info.m_Flags & GFXINFO_COLOR);
}

CGfxInEdit* CGfxListCtrl::EditCell(int row, int displayIndex, bool repostClick) {
    if (!PrepareEditorCell(row, displayIndex)) return nullptr;
    // The cell editor keeps 6 pixels from the cell's right edge and stays within the window.
    const QRect rect = EditorRect(row, displayIndex, 6, true);

    QString text;
    quintptr itemData = 0;
    GetCellText(row, displayIndex, text, &itemData);
    auto* editor = new CGfxInEdit(row, displayIndex, text, repostClick);
    m_InEdit = editor;
    if (!editor->Create(this, rect, GfxHorizontalAlignment(m_Columns[displayIndex].align), m_LastClickPos)) {
        // A failed Create leaves no pointer behind, and the editor is deleted at once, not later.
        m_InEdit = nullptr;
        delete editor;
        return nullptr;
    }
    QFont font;
    QColor colour;
    // Font and colour are set after Create and override the list font that Create gave the editor.
    const bool coloured = EditorCellFont(row, displayIndex, font, colour);
    editor->setFont(font);
    if (coloured) {
        QPalette pal = editor->palette();
        pal.setColor(QPalette::Text, colour);
        editor->setPalette(pal);
    }
    return editor;
}

void CGfxListCtrl::OpenCellEditor(int row, int displayIndex, bool byClick) {
    // The edit mask wins over the drop list, and the drop list over the combo; a column in none of
    // them opens nothing. A drop list opens with no typing (editable false), a combo with typing.
    const unsigned bit = GfxColumnBit(GetColumnId(displayIndex));
    if (m_EditMask & bit)
        EditCell(row, displayIndex, byClick);
    else if (m_DropListMask & bit)
        ComboCell(row, displayIndex, false, byClick);
    else if (m_ComboMask & bit)
        ComboCell(row, displayIndex, true, byClick);
}

void CGfxListCtrl::EditorClosed(CGfxInEdit* editor) {
    // Only the editor the list still holds is forgotten, so a late call from an older editor
    // leaves a newer one alone.
    if (m_InEdit == editor) m_InEdit = nullptr;
}

void CGfxListCtrl::TakeFocus() {
    // Focus is set only when the list lacks it, so no extra focus event runs when it already has
    // it.
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event arrives; the editor still loses the focus.
    if (m_InEdit && m_InEdit->IsOpen()) m_InEdit->OnKillFocus();
    if (m_InCombo && m_InCombo->IsOpen()) m_InCombo->OnKillFocus();
}

void CGfxListCtrl::DiscardEditors(int onlyRow, int fromRow) {
    // With neither row given, every editor goes. onlyRow picks an editor on that row, and fromRow
    // one on that row or any later row: fromRow 5 cancels an editor on row 7.
    auto hit = [&](int item) {
        if (onlyRow < 0 && fromRow < 0) return true;
        return item == onlyRow || (fromRow >= 0 && item >= fromRow);
    };
    if (m_InEdit && m_InEdit->IsOpen() && hit(m_InEdit->m_Item)) {
        // Cancelled first, so OnKillFocus closes the editor without notice or commit.
        m_InEdit->m_Cancelled = true;
        m_InEdit->OnKillFocus();
    }
    if (m_InCombo && m_InCombo->IsOpen() && hit(m_InCombo->m_Item)) {
        m_InCombo->m_Cancelled = true;
        m_InCombo->OnKillFocus();
    }
}

void CGfxListCtrl::ShiftRowStates(int at, int delta) {
    // Rows at or after `at` move by delta; with delta < 0 the rows [at, at - delta) are gone.
    auto moved = [&](int r) -> int {
        if (r < at) return r;
        if (delta < 0 && r < at - delta) return -1;
        return r + delta;
    };
    std::set<int> selected;
    // A std::set's values cannot change in place, so a new set is built and swapped in.
    for (int r : m_Selected)
        if (moved(r) >= 0) selected.insert(moved(r));
    m_Selected.swap(selected);
    if (m_FocusRow >= 0) m_FocusRow = moved(m_FocusRow);
    if (m_SelectionMark >= 0) m_SelectionMark = moved(m_SelectionMark);
}

void CGfxListCtrl::OnMoveCell(int move, int row, int displayColumn) {
    switch (move) {
    case GFXMOVE_NEXT:
    case GFXMOVE_PREV: {
        // TabTarget picks the next or previous editable cell from the editable-column bits, across
        // rows; no result means no move.
        const auto cell = gfx::TabTarget(m_ItemCount, GetColumnCount(), EditableColumns(), {row, displayColumn},
                                         move == GFXMOVE_NEXT);
        if (!cell) return;
        m_CurColumn = cell->column;
        // A single selected row other than the target is cleared before the target is selected.
        if (GetSelectedCount() == 1 && !GetItemState(cell->row, GFXIS_SELECTED)) DeselectAll();
        SelectAndFocus(cell->row);
        OpenCellEditor(cell->row, cell->column, false);  // nothing opens on a category's header row
        return;
    }
    case GFXMOVE_LEFT:
    case GFXMOVE_RIGHT: {
        // Left and right change only the current column; repainting the selected row shows the new
        // current cell.
        m_CurColumn = gfx::HorizontalTarget(move, m_CurColumn, GetColumnCount());
        const int selected = GetFirstSelectedItem();
        if (selected >= 0) {
            InvalidateRow(selected);
            EnsureColumnVisible(m_CurColumn);
        }
        return;
    }
    case GFXMOVE_UP:
    case GFXMOVE_DOWN: {
        // Up and down move the focus row; with a single row selected, it is cleared before the new
        // one is selected.
        const auto target = gfx::VerticalTarget(move, m_FocusRow, m_ItemCount);
        if (!target) return;
        if (GetSelectedCount() == 1) ChangeState(m_FocusRow, 0);
        SelectAndFocus(*target);
        return;
    }
    default: return;
    }
}

// ---------------------------------------------------------------------------------------------------
// Mouse and keys

void CGfxListCtrl::OnUserScroll() {
    // Scrolling repaints the rows but does not move the editor widget, so an open editor is
    // committed rather than left over another cell.
    TakeFocus();
    HideTip();
}

void CGfxListCtrl::HideTip() {
    if (m_Tip) m_Tip->Hide();
}

void CGfxListCtrl::mousePressEvent(QMouseEvent* event) {
    HideTip();
    const QPoint point = event->position().toPoint();
    // Every press commits an open editor before the click can open another.
    TakeFocus();
    if (event->button() == Qt::LeftButton && !m_SingleSelection && (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+click in a list of several selected rows adds or removes one row.
        const int row = HitTestCell(point);
        if (row >= 0) {
            // The selected bit is toggled and the row focused: a selected row becomes unselected
            // but keeps the focus.
            const unsigned selected = GetItemState(row, GFXIS_SELECTED) ^ GFXIS_SELECTED;
            SetItemState(row, selected | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
        }
    } else if (event->button() == Qt::LeftButton) {
        // Kept so that an editor opened by this click can put its caret where the click fell.
        m_LastClickPos = point;
        OnClick(point);
        // The input method is told where the new current cell is (inputMethodQuery).
        updateMicroFocus(Qt::ImCursorRectangle);
    } else if (event->button() == Qt::RightButton) {
        const int row = HitTestCell(point);
        // A right click on the focus row keeps a multi-selection as it is; a right click on any
        // other row selects that row alone.
        if (row >= 0 && row != m_FocusRow) SelectAndFocus(row);
    }
    event->accept();
}

void CGfxListCtrl::OnClick(const QPoint& point) {
    int col = 0;
    const int row = HitTestCell(point, &col);
    if (row < 0) {
        // A click beside the rows clears the selection.
        if (point.y() >= 0 && point.y() >= RowTop(m_ItemCount)) DeselectAll();
        return;
    }
    const int focused = m_FocusRow;
    if (IsCategoryRow(row)) {
        // A click in the first column opens or closes the category; elsewhere it selects the row.
        if (row != focused || !GetItemState(row, GFXIS_SELECTED)) SelectAndFocus(row);
        if (col == 0) ToggleCategory(row);
        return;
    }
    // A change of column repaints both the old and the new current cell.
    if (col != m_CurColumn) {
        InvalidateCell(row, m_CurColumn);
        InvalidateCell(row, col);
        m_CurColumn = col;
    }
    // The first click on a row only selects it; a click on the focus row opens the editor.
    if (row != focused) {
        SelectAndFocus(row);
        return;
    }
    // A focus row that was deselected, for instance by Ctrl+click, is selected again before
    // editing.
    if (!GetItemState(row, GFXIS_SELECTED)) SelectAndFocus(row);
    OpenCellEditor(row, col, true);
}

void CGfxListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    HideTip();
    TakeFocus();
    if (event->button() == Qt::LeftButton) {
        int col = 0;
        const int row = HitTestCell(event->position().toPoint(), &col);
        if (IsCategoryRow(row)) {
            // The first column's click has opened or closed it already.
            if (col != 0) ToggleCategory(row);
        } else {
            // A double click on an item row, or beside the rows, goes to the owner as
            // dblClickNotify.
            emit dblClickNotify(NotifyCtrlId());
        }
    }
    event->accept();
}

void CGfxListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_Tip->isVisible()) {
        // While the tip shows, moving inside it keeps it. Moving elsewhere hides it, and a new tip
        // may then open below.
        if (m_Tip->CoversListPoint(point)) return;
        m_Tip->Hide();
    }
    // A tip needs GFXS_TIP, no button or modifier held, a created tip window and the keyboard
    // focus.
    if (!(m_GfxStyle & GFXS_TIP) || event->buttons() != Qt::NoButton || event->modifiers() != Qt::NoModifier ||
        !m_Tip->IsCreated() || !hasFocus())
        return;
    QRect cell;
    int col = 0;
    const int row = HitTestTip(point, &cell, &col);
    if (row < 0 || IsCategoryRow(row)) return;
    // The text offset handed to the tip is offset - 1: 2 for column 0 and 5 for the others. The
    // cell is raised by one pixel.
    const int offset = col == 0 ? 3 : 6;
    cell.setTop(cell.top() - 1);
    const bool imageColumn = (m_GfxStyle & GFXS_IMAGECOLS) && (m_ImageColumnMask & GfxColumnBit(GetColumnId(col)));
    // Image columns hold image numbers as their text, so they get no tip.
    if (!imageColumn) m_Tip->Show(cell, GetItemText(row, col), offset - 1);
}

bool CGfxListCtrl::viewportEvent(QEvent* event) {
    // The tip goes when the pointer leaves the viewport.
    if (event->type() == QEvent::Leave) HideTip();
    return QAbstractScrollArea::viewportEvent(event);
}

void CGfxListCtrl::wheelEvent(QWheelEvent* event) {
    // The wheel commits an open editor, like the scroll bars do, before scrolling.
    OnUserScroll();
    QAbstractScrollArea::wheelEvent(event);
}

bool CGfxListCtrl::MoveFocusByKey(int key) {
    // Navigation keys are taken even on an empty list; any other key returns false.
    if (m_ItemCount == 0) return true;
    const int focused = m_FocusRow;
    // A page step is one row less than a page, so the old focus row stays in view: 10 rows per
    // page moves 9.
    const int step = std::max(1, GetCountPerPage() - 1);
    int target = focused;
    switch (key) {
    // With no focus row, Up and Down go to row 0, Page Up gives 0 and Page Down starts counting
    // from 0.
    case Qt::Key_Up: target = focused < 0 ? 0 : std::max(0, focused - 1); break;
    case Qt::Key_Down: target = focused < 0 ? 0 : std::min(m_ItemCount - 1, focused + 1); break;
    case Qt::Key_PageUp: target = std::max(0, focused - step); break;
    case Qt::Key_PageDown: target = std::min(m_ItemCount - 1, std::max(0, focused) + step); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = m_ItemCount - 1; break;
    default: return false;
    }
    SelectAndFocus(target);
    EnsureVisible(target, false);
    return true;
}

void CGfxListCtrl::keyPressEvent(QKeyEvent* event) {
    HideTip();
    const int key = event->key();
    // Enter acts only with GFXS_ENTEREDIT or GFXS_ENTERNOTIFY; otherwise it falls through to the
    // other checks and ends up ignored.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (m_GfxStyle & (GFXS_ENTEREDIT | GFXS_ENTERNOTIFY))) {
        const int row = GetFirstSelectedItem();
        // On a category header row, Enter opens or closes the category.
        if (IsCategoryRow(row)) {
            ToggleCategory(row);
            event->accept();
            return;
        }
        // When both styles are set, opening the editor wins over the notification.
        if ((m_GfxStyle & GFXS_ENTEREDIT) && row >= 0 && m_CurColumn >= 0 && HasEditor(m_CurColumn)) {
            OpenCellEditor(row, m_CurColumn, false);
            event->accept();
            return;
        }
        if (m_GfxStyle & GFXS_ENTERNOTIFY) {
            emit dblClickNotify(NotifyCtrlId());
            event->accept();
            return;
        }
    }
    // Keys with Ctrl, Alt or Meta are ignored here, so they reach the window's shortcuts.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    const QString typed = event->text();
    // A first character that is printable (not a control character or DEL) may open the current
    // cell with it.
    if (!typed.isEmpty() && typed[0] >= QLatin1Char(' ') && typed[0] != QChar(0x7F) &&
        TypeIntoCurrentCell(event, typed)) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int old = m_CurColumn;
        // The current column moves within bounds. The cells repaint only when it moved, a row is
        // focused and the column can be scrolled into view.
        if (key == Qt::Key_Left && m_CurColumn >= 1) --m_CurColumn;
        if (key == Qt::Key_Right && m_CurColumn < GetColumnCount() - 1) ++m_CurColumn;
        if (old != m_CurColumn && m_FocusRow >= 0 && EnsureColumnVisible(m_CurColumn)) {
            InvalidateCell(m_FocusRow, old);
            InvalidateCell(m_FocusRow, m_CurColumn);
        }
        updateMicroFocus(Qt::ImCursorRectangle);
        event->accept();
        return;
    }
    // Up, Down, Page Up, Page Down, Home and End move the focus row; any other key is ignored for
    // the parent.
    if (MoveFocusByKey(key)) {
        updateMicroFocus(Qt::ImCursorRectangle);
        event->accept();
        return;
    }
    event->ignore();
}

bool CGfxListCtrl::TypeIntoCurrentCell(QEvent* event, const QString& text) {
    const int row = GetFirstSelectedItem();
    // True means the event was used, even when the text was refused. Nothing opens without a
    // selected item row and an editable current column, or while an editor is open.
    if (row < 0 || m_CurColumn < 0 || IsCategoryRow(row) || !HasEditor(m_CurColumn) || IsEditorOpen()) return false;
    if (m_EditMask & GfxColumnBit(GetColumnId(m_CurColumn))) {
        // In an edit-mask column the text is first checked against the column's rules. A refusal
        // beeps only for input-method text; a refused key is simply swallowed.
        const std::optional<std::u32string> taken = gfx::TakeInsertion(m_CurColumn, text.toStdU32String());
        if (!taken) {
            if (event->type() == QEvent::InputMethod) QApplication::beep();
            return true;
        }
        // Blanks alone would only empty the cell.
        if (taken->empty()) return true;
    }
    // Opens the cell, whose editor starts with all its text selected.
    OpenCellEditor(row, m_CurColumn, false);
    QWidget* editor = nullptr;
    if (m_InEdit && m_InEdit->IsOpen())
        editor = m_InEdit;
    else if (m_InCombo && m_InCombo->IsOpen())
        editor = m_InCombo;
    // The editor opened with the cell's text all selected: what the event brings replaces it.
    if (editor) QCoreApplication::sendEvent(editor, event);
    return true;
}

void CGfxListCtrl::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text opens an editor; text still being composed goes to the base class.
    if (!event->commitString().isEmpty() && TypeIntoCurrentCell(event, event->commitString())) {
        event->accept();
        return;
    }
    QAbstractScrollArea::inputMethodEvent(event);
}

QVariant CGfxListCtrl::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle) {
        QRect cell;
        const int row = GetFirstSelectedItem();
        if (row >= 0 && m_CurColumn >= 0 && GetCellRect(row, m_CurColumn, cell))
            return QRect(cell.topLeft() + viewport()->pos() + QPoint(6, 0), QSize(1, cell.height()));
    }
    return QAbstractScrollArea::inputMethodQuery(query);
}

void CGfxListCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    updateMicroFocus(Qt::ImCursorRectangle);
    // How a selection is drawn depends on the focus (IsDrawnSelected), so the whole viewport
    // repaints.
    viewport()->update();
}

void CGfxListCtrl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    HideTip();
    // The viewport repaints so that selected rows take their unfocused look.
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------------
// Layout, scrolling and the header

void CGfxListCtrl::LayoutHeader() {
    const int height = m_Header->sizeHint().height();
    // The viewport starts below the header. The header is laid over that margin at the viewport's
    // width and raised above it.
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    m_Header->setGeometry(area.left(), area.top() - height, area.width(), height);
    m_Header->raise();
}

void CGfxListCtrl::SyncHeader() {
    // The flag keeps OnHeaderSectionResized from taking back the widths this loop sets.
    m_SyncingHeader = true;
    const int n = GetColumnCount();
    if (m_HeaderModel->columnCount() != n) m_HeaderModel->setColumnCount(n);
    for (int i = 0; i < n; ++i) {
        m_HeaderModel->setHeaderData(i, Qt::Horizontal, m_Columns[i].heading);
        m_HeaderModel->setHeaderData(i, Qt::Horizontal, int(GfxHorizontalAlignment(m_Columns[i].align) | Qt::AlignVCenter),
                                     Qt::TextAlignmentRole);
        // A column is fixed when its id's bit is in the header's fixed mask; all other columns can
        // be dragged.
        const bool fixed = (m_Header->m_FixedMask & GfxColumnBit(m_Columns[i].id)) != 0;
        m_Header->setSectionResizeMode(i, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
        m_Header->resizeSection(i, m_Columns[i].width);
    }
    m_SyncingHeader = false;
    LayoutHeader();
}

void CGfxListCtrl::OnHeaderSectionResized(int logicalIndex, int, int newSize) {
    // Ignored while SyncHeader runs. A drag by the user commits an open editor, whose rectangle
    // would no longer fit its cell.
    if (m_SyncingHeader || logicalIndex < 0 || logicalIndex >= GetColumnCount()) return;
    if (IsEditorOpen()) TakeFocus();
    m_Columns[logicalIndex].width = newSize;
    UpdateScrollBars();
    viewport()->update();
}

void CGfxListCtrl::UpdateScrollBars() {
    const int perPage = GetCountPerPage();
    QScrollBar* v = verticalScrollBar();
    v->setPageStep(std::max(1, perPage));
    // The range ends where the last page starts: 50 rows at 10 per page give 0..40.
    v->setRange(0, std::max(0, m_ItemCount - perPage));
    QScrollBar* h = horizontalScrollBar();
    h->setPageStep(std::max(1, viewport()->width()));
    // The horizontal range is in pixels: 900 pixels of columns in a 600-pixel viewport give
    // 0..300.
    h->setRange(0, std::max(0, TotalWidth() - viewport()->width()));
    if (m_GfxStyle & GFXS_SCROLLBARS) {
        // With bars always shown, each is enabled only when there is something to scroll.
        v->setEnabled(m_ItemCount >= perPage && m_ItemCount > 0 && v->maximum() > 0);
        h->setEnabled(m_ItemCount > 0 && TotalWidth() >= viewport()->width());
    }
    // The header scrolls sideways with the rows.
    m_Header->setOffset(h->value());
}

void CGfxListCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    LayoutHeader();
    // DrawPlainItem stretches rows to this width under GFXS_FILLROW.
    m_ClientWidth = viewport()->width();
    UpdateScrollBars();
    viewport()->update();
}

void CGfxListCtrl::scrollContentsBy(int, int) {
    // No pixels are moved: the viewport repaints from the new bar values, which GetTopIndex and
    // RowsLeft read.
    m_Header->setOffset(horizontalScrollBar()->value());
    HideTip();
    viewport()->update();
}

void CGfxListCtrl::SetHeaderDragRect(const QRect& rect) {
    const QPoint origin = viewport()->pos();
    // The rectangle is in list coordinates and is moved by the viewport's position for painting.
    // The old frame's area repaints one pixel taller above and below.
    if (!m_HeaderDragRect.isNull()) viewport()->update(m_HeaderDragRect.translated(-origin).adjusted(0, -1, 0, 1));
    m_HeaderDragRect = rect;
    if (!rect.isNull()) viewport()->update(rect.translated(-origin));
}

// ---------------------------------------------------------------------------------------------------
// Drawing

void CGfxListCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect clip = event->rect();
    // The whole damaged area is filled first, which also covers the space below the last row and
    // right of the columns.
    if (HasBkImage())
        DrawBackground(painter, clip, false);
    else
        painter.fillRect(clip, m_BkColor);
    // Kept for DrawPlainItem's GFXS_FILLROW width.
    m_ClientWidth = viewport()->width();
    if (m_ItemCount == 0) {
        // An empty list says so, in grey, on one line from 2 pixels under the header.
        const QRect area(0, 2, viewport()->width(), std::max(0, viewport()->height() - 2));
        painter.fillRect(area, m_TextBkColor);
        painter.setFont(m_Font);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(area, int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine), QString::fromUtf8(kEmptyListText));
    } else {
        const int top = GetTopIndex();
        // The last row is the part row after the whole rows, or the list's last row.
        const int last = std::min(m_ItemCount - 1, top + GetCountPerPage());
        for (int row = top; row <= last; ++row) {
            const int y = RowTop(row);
            // Rows wholly above the damaged area are skipped, and the loop stops at the first row
            // below it.
            if (y + GetRowHeight() <= clip.top()) continue;
            if (y > clip.bottom()) break;
            DrawItem(painter, row, clip);
        }
    }
    if (!m_HeaderDragRect.isNull()) {
        // The drag frame, 2 pixels wide, inverting what lies under it.
        const QRect frame = m_HeaderDragRect.translated(-viewport()->pos());
        // XOR with white inverts the pixels under the frame.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QColor white(255, 255, 255);
        painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), 2), white);
        painter.fillRect(QRect(frame.left(), frame.bottom() - 1, frame.width(), 2), white);
        painter.fillRect(QRect(frame.left(), frame.top() + 2, 2, frame.height() - 4), white);
        painter.fillRect(QRect(frame.right() - 1, frame.top() + 2, 2, frame.height() - 4), white);
    }
}

void CGfxListCtrl::DrawItem(QPainter& painter, int row, const QRect& clip) {
    if (IsCategoryView())
        CategoryDrawItem(painter, row, clip);
    else
        DrawPlainItem(painter, row, clip, m_GridColor, false);
}

void CGfxListCtrl::DrawPlainItem(QPainter& painter, int row, const QRect& clip, const QColor& gridColor, bool gutter) {
    // Edges as the platform's rectangles give them: left and top inclusive, right and bottom exclusive.
    const QRect boundsRect = GetRowBounds(row);
    const int rowLeft = boundsRect.left();
    const int rowTop = boundsRect.top();
    // Category mode has no extra band.
    const int extraHeight = IsCategoryView() ? 0 : m_ExtraHeight;
    const int rowBottom = rowTop + boundsRect.height() - extraHeight;
    int rowRight = rowLeft + boundsRect.width();
    // With GFXS_FILLROW, a row narrower than the viewport is drawn out to the viewport's right
    // edge.
    if ((m_GfxStyle & GFXS_FILLROW) && rowRight < m_ClientWidth) rowRight = m_ClientWidth;
    const int clipLeft = clip.left();
    const int clipRight = clip.left() + clip.width();

    const bool selected = IsDrawnSelected(row);
    const bool focused = row == m_FocusRow;
    const bool cellFocus = (m_GfxStyle & GFXS_CELLFOCUS) && focused;
    const QPalette& pal = palette();
    // A drawn-selected row's text uses the highlighted-text colour, any other row button text. The
    // current cell of a focused row uses button text on the text background.
    const QColor rowText = pal.color(selected ? QPalette::HighlightedText : QPalette::ButtonText);
    const QColor focusText = pal.color(QPalette::ButtonText);

    // Covers the row less the extra band: the highlight or the blended image when selected.
    DrawBackground(painter, QRect(rowLeft, rowTop, rowRight - rowLeft, rowBottom - rowTop), selected);
    if (m_Columns.empty()) return;

    QFont font = m_Font;
    QColor colour = rowText;
    // Draws one line of text from a computed baseline; only columns after the first are elided. A
    // box at 40, 20 high, with line height 16 and ascent 12 gives y = 40 + 2 + 12 = 54.
    auto drawCellText = [&](const QRect& box, const QString& text, int align, bool elide) {
        painter.setFont(font);
        painter.setPen(colour);
        const QFontMetrics fm = painter.fontMetrics();
        QString shown = text;
        int width = fm.horizontalAdvance(shown);
        if (elide && width > box.width()) {
            shown = fm.elidedText(text, Qt::ElideRight, std::max(0, box.width()));
            width = fm.horizontalAdvance(shown);
        }
        int x = box.left();
        // With right alignment, a 60-pixel text in a 100-pixel box starts 40 pixels in.
        if (align == GfxAlignRight)
            x = box.left() + box.width() - width;
        else if (align == GfxAlignCenter)
            x = box.left() + (box.width() - width) / 2;
        // The line centred by the faces that draw it (a Chinese face standing in may be taller).
        const bresk::TextLineMetrics line = bresk::ChineseTextLine(font);
        const int y = box.top() + (box.height() - line.height) / 2 + line.ascent;
        painter.drawText(QPoint(x, y), shown);
    };

    // Column 0: the label, its text 2 pixels in from each side.
    CGfxItemInfo info = CellRequest(GFXREQ_DISPLAY, row, 0);
    const int cell0Left = rowLeft;
    const int cell0Right = rowLeft + m_Columns[0].width;
    const QRect text0(cell0Left + 2, rowTop, cell0Right - cell0Left - 4, rowBottom - rowTop);
    bool answered = false;
    // The owner chooses column 0's font and colour only when IsItemInfoColumn(0). The font chosen
    // stays for the later columns until one of them asks again.
    if (IsItemInfoColumn(0)) answered = ApplyItemInfoFont(&info, font, colour);
    if (cellFocus && m_CurColumn == 0) {
        // The current cell of a focused row under GFXS_CELLFOCUS takes the button-text colour
        // unless the owner gave a colour. Its background is filled only when wider than 4 pixels.
        if (!(answered && (info.m_Flags & GFXINFO_COLOR))) colour = focusText;
        if (text0.width() > 4) painter.fillRect(text0, m_TextBkColor);
    }
    if (gutter) {
        // In category mode the first column is the items' indent.
        painter.fillRect(QRect(cell0Left, rowTop, cell0Right - cell0Left, rowBottom - rowTop), m_CategoryBkColor);
    } else if (cell0Left < clipRight && clipLeft < cell0Right && cell0Right > cell0Left) {
        QString text;
        GetCellText(row, 0, text);
        if (!text.isEmpty()) drawCellText(text0, text, m_Columns[0].align, false);
    }
    if (answered && (info.m_Flags & GFXINFO_COLOR) && !(m_GfxStyle & GFXS_ROWINFO)) colour = rowText;
    // Column 0's line falls one pixel inside its text box, 3 pixels left of the cell's right edge.
    if (m_GfxStyle & GFXS_VGRID) GridVLine(painter, text0.left() + text0.width() - 1, rowTop, rowBottom, gridColor);

    // The other columns, each from the previous one's right edge.
    int cellRight = cell0Right;
    for (int col = 1; col < GetColumnCount(); ++col) {
        const int cellLeft = cellRight;
        cellRight = cellLeft + m_Columns[col].width;
        // Columns right of the damaged area end the loop, and those left of it are skipped.
        if (cellLeft >= clipRight) break;
        if (cellRight <= clipLeft) continue;
        const bool isFocusCell = cellFocus && col == m_CurColumn;
        QString text;
        GetCellText(row, col, text);
        if (!text.isEmpty()) {
            // Each column with text starts again from the row's colour, or the focus colour in the
            // current cell.
            colour = isFocusCell ? focusText : rowText;
            answered = false;
            if (IsItemInfoColumn(col)) {
                info.m_Column = m_Columns[col].id;
                answered = ApplyItemInfoFont(&info, font, colour);
            }
            if (isFocusCell)
                painter.fillRect(QRect(cellLeft - 1, rowTop, cellRight - cellLeft + 1, rowBottom - rowTop), m_TextBkColor);
            // The text keeps 6 pixels from each side: a 100-pixel column leaves 88, and longer
            // text is elided.
            const QRect box(cellLeft + 6, rowTop, cellRight - cellLeft - 12, rowBottom - rowTop);
            drawCellText(box, text, m_Columns[col].align, true);
            if ((answered && (info.m_Flags & GFXINFO_COLOR)) || (focused && m_CurColumn >= 0)) colour = rowText;
        } else if (isFocusCell) {
            painter.fillRect(QRect(cellLeft, rowTop, cellRight - cellLeft, rowBottom - rowTop), m_TextBkColor);
        }
        // Each column's grid line is its last pixel column.
        if (m_GfxStyle & GFXS_VGRID) GridVLine(painter, cellRight - 1, rowTop, rowBottom, gridColor);
    }

    // The band of the extra height under the row, for the owner to draw in.
    if (extraHeight > 0) {
        const QRect band(rowLeft, rowBottom, rowRight - rowLeft, extraHeight);
        if (!HasBkImage()) painter.fillRect(band, m_TextBkColor);
        painter.setFont(m_Font);
        CGfxItemDrawInfo extra(info);
        extra.m_Request = GFXREQ_DRAWEXTRA;
        extra.m_DC = &painter;
        extra.m_Rect = band;
        painter.save();
        // The owner draws in the band through GFXREQ_DRAWEXTRA with this painter. save and restore
        // keep its pen, brush and clip changes out of the rest of the row.
        RequestItemInfo(&extra);
        painter.restore();
        // The band's last pixel row gets a grid line, with or without GFXS_HGRID.
        GridHLine(painter, rowBottom + extraHeight - 1, rowLeft, rowRight - 1, gridColor);
    }

    // The bottom line, unless the owner drew over the row.
    bool ownerDrew = false;
    if (m_GfxStyle & GFXS_CUSTOMDRAW) {
        CGfxItemDrawInfo drawInfo(info);
        drawInfo.m_Request = GFXREQ_DRAWROW;
        drawInfo.m_DC = &painter;
        drawInfo.m_Rect = QRect(rowLeft, rowTop, rowRight - rowLeft, rowBottom - rowTop);
        painter.save();
        // An owner answering GFXREQ_DRAWROW has drawn over the row, and the horizontal grid line
        // is left out.
        ownerDrew = RequestItemInfo(&drawInfo) != 0;
        painter.restore();
    }
    if (!ownerDrew && (m_GfxStyle & GFXS_HGRID)) GridHLine(painter, rowBottom - 1, rowLeft, rowRight - 1, gridColor);

    // The focused row's dotted frame (black and the background colour), one pixel above the bottom.
    if (focused) {
        const QColor back = selected ? m_HighlightColor : m_TextBkColor;
        // The frame is one pixel shorter than the row, above the bottom grid line. Its gaps show
        // the highlight on a selected row and the text background otherwise.
        DrawFocusFrame(painter, QRect(rowLeft, rowTop, rowRight - rowLeft, rowBottom - 1 - rowTop), &back);
    }
}

bool CGfxListCtrl::IsDrawnSelected(int row) const {
    // A selection shows while the list or its cell editor has the focus; the combo is not checked
    // here. With m_ShowSelAlways it always shows.
    const bool listFocused = hasFocus() || (m_InEdit && m_InEdit->hasFocus());
    return m_Selected.count(row) && (listFocused || m_ShowSelAlways);
}

void CGfxListCtrl::DrawFocusFrame(QPainter& painter, const QRect& frame, const QColor* back) {
    // Each side is a one-pixel strip, first filled with back when it is given, then covered with a
    // black half-dot pattern, so the gaps show back.
    const QBrush dots(Qt::black, Qt::Dense4Pattern);
    const QRect sides[4] = {QRect(frame.left(), frame.top(), frame.width(), 1),
                            QRect(frame.left(), frame.bottom(), frame.width(), 1),
                            QRect(frame.left(), frame.top(), 1, frame.height()),
                            QRect(frame.right(), frame.top(), 1, frame.height())};
    for (const QRect& side : sides) {
        if (back) painter.fillRect(side, *back);
        painter.fillRect(side, dots);
    }
}

// ---------------------------------------------------------------------------------------------------
// The combo editor

namespace {

// The wait cursor for as long as it lives.
class WaitCursor {
public:
    // The override cursor lasts until the object leaves scope, early returns included.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

CGfxInCombo* CGfxListCtrl::GetInPlaceCombo() const { return m_InCombo; }

void CGfxListCtrl::ComboClosed(CGfxInCombo* combo) {
    // Only the combo the list still holds is forgotten.
    if (m_InCombo == combo) m_InCombo = nullptr;
}

CGfxInCombo* CGfxListCtrl::ComboCell(int row, int displayIndex, bool editable, bool byClick) {
    if (!PrepareEditorCell(row, displayIndex)) return nullptr;
    // The combo reaches the cell's right edge, past the window's when the cell does.
    const QRect rect = EditorRect(row, displayIndex, 0, false);

    QString text;
    GetCellText(row, displayIndex, text);
    // The owner fills the local string list through GFXREQ_COMBOSTRINGS, with m_Param set to 128.
    // No answer opens no combo.
    CGfxItemInfo info = CellRequest(GFXREQ_COMBOSTRINGS, row, displayIndex);
    info.m_Param = 128;
    QStringList strings;
    info.m_Strings = &strings;
    if (!RequestItemInfo(&info)) return nullptr;

    auto* combo = new CGfxInCombo(row, displayIndex, text, strings, editable, byClick);
    QFont font;
    QColor colour;
    const bool coloured = EditorCellFont(row, displayIndex, font, colour);
    // Unlike the cell editor, the combo gets its font and colour before Create.
    combo->SetFont(font);
    if (coloured) combo->SetTextColor(colour);
    m_InCombo = combo;
    if (!combo->Create(this, rect, m_LastClickPos)) {
        // A failed Create leaves no pointer behind, and the combo is deleted at once.
        m_InCombo = nullptr;
        delete combo;
        return nullptr;
    }
    return combo;
}

// ---------------------------------------------------------------------------------------------------
// Sorting

CGfxListSorter::CGfxListSorter(CGfxListCtrl* list, int displayColumn, bool numeric, bool dotNumeric)
    : m_Column(displayColumn), m_List(list), m_Numeric(numeric && !dotNumeric), m_DotNumeric(dotNumeric) {
    Q_ASSERT(list);
    // Keys are made once per row, so the sort compares stored keys and reads no cells. Dot keys
    // win over numbers (m_Numeric is false when both flags are set); the other columns keep their
    // text.
    if (!list) return;
    const int n = list->GetItemCount();
    m_Records.resize(n);
    for (int row = 0; row < n; ++row) {
        Record& record = m_Records[row];
        // Each record keeps its row's item data, which the destructor writes back wherever the row
        // went.
        record.itemData = list->GetItemData(row);
        const QString text = list->GetItemText(row, displayColumn);
        if (m_DotNumeric)
            record.dot = gfx::MakeDotKey(text.toStdString());
        else if (m_Numeric)
            record.number = gfx::MakeNumberKey(text.toStdString());
        else
            record.text = text;
    }
}

CGfxListSorter::~CGfxListSorter() {
    // Every row gets back its own item data, wherever it went.
    if (!m_List || m_Order.empty() || static_cast<int>(m_Order.size()) != m_List->GetItemCount()) return;
    // Row i now shows record m_Order[i], and its saved data is written only where it differs.
    // Order {2,0,1} gives row 0 the data of old row 2.
    for (int row = 0; row < static_cast<int>(m_Order.size()); ++row) {
        const quintptr saved = m_Records[m_Order[row]].itemData;
        if (m_List->GetItemData(row) != saved) m_List->SetItemData(row, saved);
    }
}

int CGfxListSorter::Compare(const Record& a, const Record& b) const {
    if (m_DotNumeric) return gfx::CompareDotKeys(a.dot, b.dot);
    if (m_Numeric) return gfx::CompareNumberKeys(a.number, b.number);
    // Text compares without case, folded to -1, 0 or 1.
    const int c = QString::compare(a.text, b.text, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool CGfxListSorter::Sort(bool ascending) {
    if (!m_List) return false;
    std::vector<int> order(m_Records.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Stable in both directions: rows with equal keys keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Descending swaps the arguments rather than negating the result, so ties still compare
        // false and keep their order.
        return ascending ? Compare(m_Records[a], m_Records[b]) < 0 : Compare(m_Records[b], m_Records[a]) < 0;
    });
    // order[i] is the old row shown at position i. When the reorder is refused, m_Order stays
    // empty and the destructor restores nothing.
    if (!m_List->ReorderItems(order)) return false;
    m_Order = std::move(order);
    return true;
}

bool CGfxListCtrl::ReorderItems(const std::vector<int>& order) {
    if (!m_Data) return false;
    // An open editor commits first: its row is about to move.
    if (IsEditorOpen()) TakeFocus();
    const int n = DataRowCount();
    // The order covers the owner's data rows, not display rows; any other size is refused.
    if (static_cast<int>(order.size()) != n) return false;
    std::vector<int> newIndex(n, -1);
    // Builds the inverse order and refuses any index out of range or repeated: {1,0,2} gives
    // newIndex {1,0,2}, while {1,1,2} fails.
    for (int i = 0; i < n; ++i) {
        const int from = order[i];
        if (from < 0 || from >= n || newIndex[from] >= 0) return false;
        newIndex[from] = i;
    }
    // The owner moves its rows; a refusal leaves the list unchanged.
    if (!m_Data->ReorderRows(order)) return false;
    // In grouped category view the rows are grouped again instead of moving the states.
    if (IsCategoryView() && m_CategoryManager->IsGrouped()) {
        m_CategoryManager->BuildCategories(this);
        return true;
    }
    // Outside the groups row i shows data row i: the row states follow their rows.
    std::set<int> selected;
    // Under order {2,0,1}, a selected old row 2 becomes row 0.
    for (int r : m_Selected) selected.insert(newIndex[r]);
    m_Selected.swap(selected);
    if (m_FocusRow >= 0) m_FocusRow = newIndex[m_FocusRow];
    if (m_SelectionMark >= 0) m_SelectionMark = newIndex[m_SelectionMark];
    viewport()->update();
    return true;
}

void CGfxListCtrl::OnColumnClick(int displayIndex) {
    // Sorting needs GFXS_SORTHEADER and a real column; any other click only emits columnClicked.
    if ((m_GfxStyle & GFXS_SORTHEADER) && displayIndex >= 0 && displayIndex < GetColumnCount()) {
        WaitCursor wait;
        const int id = GetColumnId(displayIndex);
        const unsigned bit = GfxColumnBit(id);
        if (!m_ExternalSort) {
            bool sortable = true;
            // A column defined in the manager without GFXCOL_SORTABLE is not sorted; a column the
            // manager does not define is.
            if (m_ColumnManager) {
                const int k = m_ColumnManager->FindColumnDef(id);
                if (k >= 0 && !(m_ColumnManager->Definitions()[k].dwdata & GFXCOL_SORTABLE)) sortable = false;
            }
            if (sortable) {
                // An open editor commits before the rows move.
                if (IsEditorOpen()) TakeFocus();
                // In category view FillFlat runs before the sort and BuildCategories after it.
                if (IsCategoryView()) m_CategoryManager->FillFlat(this);
                // The direction bit is the column id's, wherever the column stands.
                const bool ascending = !m_Header->IsAscending(id);
                m_Header->SetSortColumn(displayIndex, ascending);
                {
                    // The sorter lives in its own block, so its destructor restores the item data
                    // before the rows are grouped or scrolled.
                    CGfxListSorter sorter(this, displayIndex, (m_NumSortMask & bit) != 0, (m_DotSortMask & bit) != 0);
                    sorter.Sort(ascending);
                }
                if (IsCategoryView()) {
                    m_CategoryManager->BuildCategories(this);
                } else {
                    const int first = GetFirstSelectedItem();
                    // The first selected row is scrolled into view at its new place.
                    if (first >= 0) EnsureVisible(first, false);
                }
                viewport()->update();
            }
        } else if (displayIndex != 0) {
            // The rows are left to the owner, which reorders them when it hears the click.
            const bool ascending = !m_Header->IsAscending(id);
            // With external sorting, column 0 only emits columnClicked once. Other columns flip
            // the arrow first and, in category view, are grouped again after the owner has heard
            // the click.
            m_Header->SetSortColumn(displayIndex, ascending);
            viewport()->update();
            emit columnClicked(displayIndex);
            if (IsCategoryView()) m_CategoryManager->BuildCategories(this);
            return;
        }
    }
    emit columnClicked(displayIndex);
}

void CGfxListCtrl::OnSortAscending() {
    if (!CanSortByCommand()) return;
    setFocus(Qt::OtherFocusReason);
    WaitCursor wait;
    if (m_Header->GetSortColumn() < 0) return;
}

void CGfxListCtrl::OnSortDescending() {
    if (!CanSortByCommand()) return;
    setFocus(Qt::OtherFocusReason);
    WaitCursor wait;
    if (m_Header->GetSortColumn() < 0) return;
}

// ---------------------------------------------------------------------------------------------------
// Category mode

bool CGfxListCtrl::IsCategoryRow(int row) const {
    // A header row needs category view, a row in range, and a record that is a header.
    return IsCategoryView() && row >= 0 && row < static_cast<int>(m_CategoryRows.size()) &&
           m_CategoryRows[row].IsHeader();
}

int CGfxListCtrl::GetCategoryAt(int row) const {
    if (!IsCategoryView() || row < 0 || row >= static_cast<int>(m_CategoryRows.size())) return -1;
    return m_CategoryRows[row].category;
}

int CGfxListCtrl::GetDataRow(int row) const {
    // In plain view rows map one to one; in category view a row out of range gives -1.
    if (!IsCategoryView()) return row;
    if (row < 0 || row >= static_cast<int>(m_CategoryRows.size())) return -1;
    return m_CategoryRows[row].item;
}

quintptr CGfxListCtrl::DataItemData(int dataRow) const {
    // Zero without data, or for a data row outside the owner's count.
    return m_Data && dataRow >= 0 && dataRow < DataRowCount() ? m_Data->GetItemData(dataRow) : 0;
}

void CGfxListCtrl::SetCategoryRows(std::vector<CGfxCategoryRow> rows) {
    // The new rows renumber the display, so selection, focus and mark are cleared.
    m_CategoryRows = std::move(rows);
    m_ItemCount = static_cast<int>(m_CategoryRows.size());
    m_Selected.clear();
    m_FocusRow = -1;
    m_SelectionMark = -1;
    UpdateScrollBars();
    viewport()->update();
}

void CGfxListCtrl::InsertCategoryRows(int at, const std::vector<CGfxCategoryRow>& rows) {
    if (rows.empty()) return;
    // The insertion point is clamped to the existing rows, and later states move down by the
    // number inserted.
    at = std::clamp(at, 0, static_cast<int>(m_CategoryRows.size()));
    m_CategoryRows.insert(m_CategoryRows.begin() + at, rows.begin(), rows.end());
    m_ItemCount = static_cast<int>(m_CategoryRows.size());
    ShiftRowStates(at, static_cast<int>(rows.size()));
    UpdateScrollBars();
    viewport()->update();
}

void CGfxListCtrl::RemoveCategoryRows(int at, int count) {
    at = std::clamp(at, 0, static_cast<int>(m_CategoryRows.size()));
    // The count is clamped to the rows after at: removing 5 at 8 of 10 removes 2.
    count = std::clamp(count, 0, static_cast<int>(m_CategoryRows.size()) - at);
    if (count == 0) return;
    // Editors are cancelled, since the display rows renumber.
    DiscardEditors();
    m_CategoryRows.erase(m_CategoryRows.begin() + at, m_CategoryRows.begin() + at + count);
    m_ItemCount = static_cast<int>(m_CategoryRows.size());
    ShiftRowStates(at, -count);
    UpdateScrollBars();
    viewport()->update();
}

bool CGfxListCtrl::ToggleCategory(int row) {
    if (!IsCategoryRow(row)) return false;
    if (!m_CategoryManager->ToggleCategory(this, row)) return false;
    // The header row and every row after it change; the scroll bars follow the new row count.
    UpdateScrollBars();
    viewport()->update(QRect(0, RowTop(row), viewport()->width(), viewport()->height()));
    return true;
}

void CGfxListCtrl::EnableCategoryView(bool enable) {
    if (IsEditorOpen()) TakeFocus();
    if (enable) {
        if (!m_CategoryManager) {
            // The first time, the current row count becomes the owner's data-row count.
            m_DataCount = m_ItemCount;
            m_CategoryManager = std::make_unique<CGfxCategoryManager>();
        }
        // A hidden column 0 widens to 18 pixels: the header rows' box column and the items'
        // indent. Leaving category view hides an 18-pixel column 0 again.
        if (!m_Columns.empty() && m_Columns[0].width == 0) SetColumnWidth(0, 18);
        m_CategoryManager->BuildCategories(this);
    } else if (m_CategoryManager) {
        // The rows are laid out flat first; the display row count then becomes the data-row count.
        m_CategoryManager->FillFlat(this);
        const int rows = m_DataCount;
        m_CategoryManager.reset();
        m_CategoryRows.clear();
        m_ItemCount = rows;
        if (!m_Columns.empty() && m_Columns[0].width == 18) SetColumnWidth(0, 0);
    }
    UpdateScrollBars();
    viewport()->update();
    setFocus(Qt::OtherFocusReason);
}

void CGfxListCtrl::CategoryDrawItem(QPainter& painter, int row, const QRect& clip) {
    if (!IsCategoryRow(row)) {
        // Item rows draw as plain rows, with the dark grid colour and column 0 filled as an
        // indent.
        DrawPlainItem(painter, row, clip, m_DarkGridColor, true);
        return;
    }
    const QRect bounds = GetRowBounds(row);
    const int left = bounds.left();
    const int top = bounds.top();
    const int bottom = top + bounds.height();
    int right = left + bounds.width();
    if ((m_GfxStyle & GFXS_FILLROW) && right < m_ClientWidth) right = m_ClientWidth;
    const bool selected = IsDrawnSelected(row);
    const QPalette& pal = palette();
    const QRect rowRect(left, top, right - left, bottom - top);
    painter.fillRect(rowRect, selected ? m_HighlightColor : m_CategoryBkColor);

    // The raised box: white and black outer edges, light and dark grey inner edges, light grey fill.
    const int size = std::min(11, std::max(5, bounds.height() - 4));
    // 3 pixels in and centred in the height: an 11-pixel box in a 20-pixel row starts 4 pixels
    // down.
    const QRect box(left + 3, top + (bounds.height() - size) / 2, size, size);
    const QColor white(255, 255, 255), black(0, 0, 0), light(192, 192, 192), dark(128, 128, 128);
    painter.fillRect(box, light);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), white);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), white);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), black);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), black);
    painter.fillRect(QRect(box.left() + 1, box.top() + 1, box.width() - 2, 1), light);
    painter.fillRect(QRect(box.left() + 1, box.top() + 1, 1, box.height() - 2), light);
    painter.fillRect(QRect(box.left() + 1, box.bottom() - 1, box.width() - 2, 1), dark);
    painter.fillRect(QRect(box.right() - 1, box.top() + 1, 1, box.height() - 2), dark);

    // The category's text, from the end of the 18-pixel box column.
    const QString text = m_CategoryManager->GetCategoryText(GetCategoryAt(row));
    // The text keeps 2 pixels at the right and is shortened with "..." when it does not fit.
    const QRect textRect(left + 20, top, std::max(0, right - left - 22), bottom - top);
    painter.setFont(m_Font);
    painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
    painter.drawText(textRect, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
                     MakeShortString(painter.fontMetrics(), text, textRect.width()));
    if (m_GfxStyle & GFXS_HGRID) GridHLine(painter, bottom - 1, left, right - 1, m_DarkGridColor);

    // The header row's focus frame has no background colour, only the dots.
    if (row == m_FocusRow) DrawFocusFrame(painter, QRect(left, top, right - left, bottom - 1 - top), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Background bitmap

namespace {

// The bitmaps of the grid list's resources.
QString BitmapPath(int resourceId) {
    // Only IDB_GFX_LISTBK has a bitmap; any other id gives an empty path.
    if (resourceId == IDB_GFX_LISTBK) return QStringLiteral(":/gfx/gfxlistbk.png");
    return QString();
}

}  // namespace

bool CGfxListCtrl::SetBkImage(int resourceId) {
    // -1 removes the image and brings back the plain colours. An unknown id or a file that does
    // not load returns false and keeps the old image.
    if (resourceId == -1) {
        m_BkPixmap = QPixmap();
        viewport()->update();
        return true;
    }
    const QString path = BitmapPath(resourceId);
    if (path.isEmpty()) return false;
    QPixmap pixmap(path);
    if (pixmap.isNull()) return false;
    m_BkPixmap = pixmap;
    viewport()->update();
    return true;
}

void CGfxListCtrl::DrawBackground(QPainter& painter, const QRect& rect, bool selected) {
    // A plain fill when there is no image, or for a selected row without blending.
    if (!HasBkImage() || (selected && !m_BlendSelection)) {
        painter.fillRect(rect, selected ? m_HighlightColor : m_TextBkColor);
        return;
    }
    // Tiled from the first row's top-left corner, so the picture scrolls with the rows.
    const int w = m_BkPixmap.width();
    const int h = m_BkPixmap.height();
    // Offsets are taken modulo the image size and corrected for negatives. A rect 5 pixels left of
    // the rows' origin with a 32-pixel image gives dx = (-5 + 32) % 32 = 27.
    const int dx = ((rect.left() - RowsLeft()) % w + w) % w;
    const int dy = ((rect.top() - RowTop(0)) % h + h) % h;
    painter.drawTiledPixmap(rect, m_BkPixmap, QPoint(dx, dy));
    if (selected) {
        QColor blend = m_HighlightColor;
        // A selected row lays the highlight at half opacity over the image.
        blend.setAlpha(128);
        painter.fillRect(rect, blend);
    }
}

// ---------------------------------------------------------------------------------------------------
// Printing

int CGfxListCtrl::PreparePrint(QPainter& painter) {
    QPaintDevice* device = painter.device();
    // Print fonts: 9-point Arial through TextLayerFont, with bold, italic and underline variants.
    m_PrintFont = bresk::TextLayerFont(QFont(QStringLiteral("Arial")));
    m_PrintFont.setPointSizeF(9);
    m_PrintBoldFont = m_PrintFont;
    m_PrintBoldFont.setWeight(QFont::Bold);
    m_PrintItalicFont = m_PrintFont;
    m_PrintItalicFont.setItalic(true);
    m_PrintUnderlineFont = m_PrintFont;
    m_PrintUnderlineFont.setUnderline(true);
    // A row as high as "XX" with a quarter of that for air above and below the text.
    const int textHeight = QFontMetrics(m_PrintFont, device).size(Qt::TextSingleLine, QStringLiteral("XX")).height();
    // "XX" 40 device pixels high gives rows of 50.
    m_PrintRowHeight = std::max(1, textHeight + textHeight / 4);
    // Margins are in millimetres; dots per inch over 25.4 gives pixels per millimetre, about 23.6
    // at 600 dpi.
    const double mmY = device ? device->logicalDpiY() / 25.4 : 1.0;
    const int pageHeight = device ? device->height() : 0;
    const int usable = pageHeight - int(m_PrintMargins.top() * mmY) - int(m_PrintMargins.bottom() * mmY);
    int lines = usable / m_PrintRowHeight - 1;  // less the header row
    // The title or date takes 2 rows, its line and a gap, and so does the page number.
    if (m_PrintFlags & (GFXPRINT_TITLE | GFXPRINT_DATE)) lines -= 2;
    if (m_PrintFlags & GFXPRINT_PAGENUMBER) lines -= 2;
    m_PrintRowsPerPage = std::max(1, lines);
    // Pages needed, rounded up and at least one: 95 rows at 40 per page give 3.
    return std::max(1, (m_ItemCount + m_PrintRowsPerPage - 1) / m_PrintRowsPerPage);
}

void CGfxListCtrl::PrintList(QPainter& painter, int page) {
    QPaintDevice* device = painter.device();
    // PreparePrint must have set a row height, and pages count from 1.
    if (!device || page < 1 || m_PrintRowHeight < 1) return;
    const double mmX = device->logicalDpiX() / 25.4;
    const double mmY = device->logicalDpiY() / 25.4;
    const QRect area(int(m_PrintMargins.left() * mmX), int(m_PrintMargins.top() * mmY),
                     device->width() - int((m_PrintMargins.left() + m_PrintMargins.right()) * mmX),
                     device->height() - int((m_PrintMargins.top() + m_PrintMargins.bottom()) * mmY));
    if (area.width() <= 0 || area.height() <= 0) return;
    const int rowHeight = m_PrintRowHeight;
    // Column widths grow from the screen's pixels to the device's.
    const double scale = double(device->logicalDpiX()) / std::max(1, logicalDpiX());
    const int pad = std::max(1, int(6 * scale));
    // The grid line grows with the device's resolution: 2 pixels at 600 dpi, never under 1.
    const QPen gridPen(QColor(0, 0, 0), std::max(1, device->logicalDpiX() / 300));
    painter.save();
    painter.setClipRect(area);
    int y = area.top();
    // Every text goes through here, so that a PDF file's text layer learns it.
    auto drawText = [&painter](const QRect& rect, int flags, const QString& text) {
        bresk::NoteDrawnText(text);
        painter.drawText(rect, flags, text);
    };

    if (m_PrintFlags & (GFXPRINT_TITLE | GFXPRINT_DATE)) {
        const QRect line(area.left(), y, area.width(), rowHeight);
        painter.setPen(Qt::black);
        if (m_PrintFlags & GFXPRINT_TITLE) {
            painter.setFont(m_PrintBoldFont);
            drawText(line, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), m_PrintTitle);
        }
        if (m_PrintFlags & GFXPRINT_DATE) {
            const QDate today = QDate::currentDate();
            painter.setFont(m_PrintFont);
            drawText(line, int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine),
                     QString::asprintf("%02d/%02d/%d", today.day(), today.month(), today.year()));
        }
        // The title line and one empty line.
        y += 2 * rowHeight;
    }

    std::vector<int> lefts, rights;
    int x = area.left();
    for (const Column& column : m_Columns) {
        lefts.push_back(x);
        x += int(column.width * scale);
        rights.push_back(x);
    }
    // Columns starting past the area's right edge are not printed; the clip may cut the last one.
    const int tableRight = std::min(x, area.left() + area.width());
    auto drawCells = [&](int top, const std::function<QString(int)>& textOf, const QFont& font) {
        painter.setFont(font);
        const QFontMetrics metrics(font, device);
        for (size_t c = 0; c < m_Columns.size() && lefts[c] < tableRight; ++c) {
            const QRect cell(lefts[c], top, rights[c] - lefts[c], rowHeight);
            painter.setPen(gridPen);
            painter.drawRect(cell);
            const QRect textRect = cell.adjusted(pad, 0, -pad, 0);
            if (textRect.width() <= 0) continue;
            painter.setPen(Qt::black);
            drawText(textRect, int(GfxHorizontalAlignment(m_Columns[c].align) | Qt::AlignVCenter | Qt::TextSingleLine),
                     MakeShortString(metrics, textOf(int(c)), textRect.width()));
        }
    };
    // The headings are printed in bold at the top of every page.
    drawCells(y, [&](int c) { return m_Columns[c].heading; }, m_PrintBoldFont);
    y += rowHeight;
    // Page 2 at 40 rows per page prints rows 40 to 79.
    const int first = (page - 1) * m_PrintRowsPerPage;
    const int last = std::min(m_ItemCount, first + m_PrintRowsPerPage);
    for (int row = first; row < last; ++row, y += rowHeight) {
        // A category header row prints as one box across the table, with its text in bold.
        if (IsCategoryRow(row)) {
            const QRect line(area.left(), y, tableRight - area.left(), rowHeight);
            painter.setPen(gridPen);
            painter.drawRect(line);
            painter.setPen(Qt::black);
            painter.setFont(m_PrintBoldFont);
            drawText(line.adjusted(pad, 0, -pad, 0), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
                     GetItemText(row, 0));
            continue;
        }
        drawCells(y, [&](int c) { return GetItemText(row, c); }, m_PrintFont);
    }

    if (m_PrintFlags & GFXPRINT_PAGENUMBER) {
        const QRect line(area.left(), area.top() + area.height() - rowHeight, area.width(), rowHeight);
        painter.setPen(Qt::black);
        painter.setFont(m_PrintFont);
        drawText(line, int(Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine), QString::asprintf("%d", page));
    }
    painter.restore();
}

bool CGfxListCtrl::PrintList(QPrinter& printer) {
    // One painter serves every page. A failed page break ends the painter and returns false.
    return bresk::RunPrintJob(printer, [this](QPrinter& target) {
        QPainter painter;
        if (!painter.begin(&target)) return false;
        const int pages = PreparePrint(painter);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1 && !target.newPage()) {
                painter.end();
                return false;
            }
            PrintList(painter, page);
        }
        return painter.end();
    }, nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Helpers

int CGfxListCtrl::InsertColumn(int displayIndex, const QString& heading, int align, int width, unsigned flags) {
    // The column id equals the display index at insertion, and an index outside 0..count appends.
    // An id with no mask bit inserts nothing and returns -1.
    if (displayIndex < 0 || displayIndex > GetColumnCount()) displayIndex = GetColumnCount();
    const int id = displayIndex;
    const unsigned bit = GfxColumnBit(id);
    if (!bit) return -1;
    // The masks are set before ReplaceColumns, so SyncHeader already sees the new column's
    // fixed-width bit.
    AddColumnMasks(id, flags);
    std::vector<Column> columns = m_Columns;
    columns.insert(columns.begin() + displayIndex, Column{id, width, align, heading});
    ReplaceColumns(columns);
    return displayIndex;
}

void CGfxListCtrl::AddColumnMasks(int columnId, unsigned flags) {
    const unsigned bit = GfxColumnBit(columnId);
    if (flags & GFXCOL_DROPLIST) m_DropListMask |= bit;
    if (flags & GFXCOL_COMBO) m_ComboMask |= bit;
    if (flags & GFXCOL_EDIT) m_EditMask |= bit;
    if (flags & GFXCOL_NUMSORT) m_NumSortMask |= bit;
    if (flags & GFXCOL_DOTSORT) m_DotSortMask |= bit;
    if (flags & GFXCOL_IMAGE) m_ImageColumnMask |= bit;
    if (flags & GFXCOL_SORTABLE) m_Header->m_AscendingMask |= bit;
    if (flags & GFXCOL_NOSORTARROW) m_Header->m_NoArrowMask |= bit;
    if (flags & GFXCOL_FIXEDWIDTH) m_Header->m_FixedMask |= bit;
    // GFXCOL_ROWNUMBER must match in all its bits, unlike the other flags.
    if ((flags & GFXCOL_ROWNUMBER) == GFXCOL_ROWNUMBER) m_RowNumberMask |= bit;
}

void CGfxListCtrl::DeleteAllColumns() { ReplaceColumns({}); }

bool CGfxListCtrl::SetItemImage(int row, int displayIndex, int image) {
    if (!(m_ImageColumnMask & GfxColumnBit(GetColumnId(displayIndex)))) return false;
    // The image number is stored as the cell's text; only image columns accept it.
    return SetItemText(row, displayIndex, QString::asprintf("%d", image));
}

void CGfxListCtrl::ApplyScrollBarRule() { UpdateScrollBars(); }

QString CGfxListCtrl::CopyToClipboard() {
    // Takes the selected rows in order, or the first ten rows when none is selected. Cells are
    // joined with tabs and rows with line breaks, with no break after the last.
    std::vector<int> rows(m_Selected.begin(), m_Selected.end());
    if (rows.empty())
        for (int row = 0; row < std::min(10, m_ItemCount); ++row) rows.push_back(row);
    QStringList lines;
    for (int row : rows) {
        QStringList cells;
        for (int col = 0; col < GetColumnCount(); ++col) cells << GetItemText(row, col);
        lines << cells.join(QLatin1Char('\t'));
    }
    const QString text = lines.join(QLatin1Char('\n'));
    QGuiApplication::clipboard()->setText(text);
    return text;
}

void CGfxListCtrl::ModifyExtendedStyle(unsigned remove, unsigned add, unsigned swpFlags) {
    m_ExtendedStyle = (m_ExtendedStyle & ~remove) | add;
    // A nonzero third argument skips the repaint.
    if (!swpFlags) viewport()->update();
}

void CGfxListCtrl::SelectFirst() {
    // The list takes the focus even when it is empty.
    setFocus(Qt::OtherFocusReason);
    if (m_ItemCount == 0) return;
    SelectAndFocus(0);
    EnsureVisible(0, false);
}

void CGfxListCtrl::SelectLast() {
    setFocus(Qt::OtherFocusReason);
    if (m_ItemCount == 0) return;
    SelectAndFocus(m_ItemCount - 1);
    EnsureVisible(m_ItemCount - 1, false);
}

bool CGfxListCtrl::CanSelectNext() const {
    const int row = GetFirstSelectedItem();
    // Possible when the first selected row is not the last row.
    return row >= 0 && row < m_ItemCount - 1;
}

bool CGfxListCtrl::CanSelectPrev() const { return GetFirstSelectedItem() > 0; }

void CGfxListCtrl::SelectNext() {
    setFocus(Qt::OtherFocusReason);
    if (!CanSelectNext()) return;
    // Moves from the first selected row, which reduces a multi-selection to the row after it.
    const int row = GetFirstSelectedItem() + 1;
    SelectAndFocus(row);
    EnsureVisible(row, false);
}

void CGfxListCtrl::SelectPrev() {
    setFocus(Qt::OtherFocusReason);
    if (!CanSelectPrev()) return;
    const int row = GetFirstSelectedItem() - 1;
    SelectAndFocus(row);
    EnsureVisible(row, false);
}

bool CGfxListCtrl::ReadColumnSetFromHeader() {
    if (!CanReadColumnSet()) return false;
    return m_ColumnManager->ReadColumnsFromHeader(this);
}

QString CGfxListCtrl::MakeShortString(const QFontMetrics& metrics, const QString& text, int width) {
    // The text comes back unchanged when it fits. Otherwise characters are dropped from the end
    // until the text plus "..." fits, which may leave only "...", and a surrogate pair goes whole.
    if (metrics.horizontalAdvance(text) <= width) return text;
    const QString dots = QStringLiteral("...");
    qsizetype n = text.size();
    while (n > 0 && metrics.horizontalAdvance(text.left(n) + dots) > width) {
        --n;
        if (n > 0 && text[n - 1].isHighSurrogate()) --n;  // never half a character
    }
    return text.left(n) + dots;
}
