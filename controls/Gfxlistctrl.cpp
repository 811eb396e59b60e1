#include "Gfxlistctrl.h"

#include "Gfxcolumnmanager.h"
#include "Gfxinedit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>

const char* const CGfxListCtrl::kEmptyListText = "Nessun elemento presente nella lista";

namespace {

Qt::Alignment HorizontalAlignment(int align) {
    switch (align) {
    case GfxAlignRight: return Qt::AlignRight;
    case GfxAlignCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// One-pixel lines as the platform draws them: a vertical line over [top, bottom) at x, a horizontal one
// over [left, right) at y.
void GridVLine(QPainter& p, int x, int top, int bottom, const QColor& colour) {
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
    viewport()->setFocusProxy(this);

    const QPalette pal = palette();
    m_TextColor = pal.color(QPalette::Text);
    m_HighlightColor = pal.color(QPalette::Highlight);
    m_TextBkColor = pal.color(QPalette::Base);
    m_BkColor = pal.color(QPalette::Base);
    m_CategoryBkColor = pal.color(QPalette::Button);

    m_Font = font();
    m_UnderlineFont = m_Font;
    m_UnderlineFont.setUnderline(true);
    m_BoldFont = m_Font;
    m_BoldFont.setWeight(QFont::Bold);
    m_ItalicFont = m_Font;
    m_ItalicFont.setItalic(true);

    m_Header = new CGfxHeaderCtrl(this);
    m_Header->setFont(m_Font);
    m_HeaderModel = new QStandardItemModel(0, 0, this);
    m_Header->setModel(m_HeaderModel);
    // A header drag shows where a column would go but moves none.
    m_Header->SetColumnMoveCallback([](CGfxListCtrl*, int*, int*) {});
    connect(m_Header, &QHeaderView::sectionResized, this, &CGfxListCtrl::OnHeaderSectionResized);
    connect(m_Header, &QHeaderView::sectionHandleDoubleClicked, this, &CGfxListCtrl::AutoSizeColumn);
    connect(m_Header, &QHeaderView::sectionClicked, this, &CGfxListCtrl::columnClicked);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { OnUserScroll(); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { OnUserScroll(); });
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);

    m_Tip = std::make_unique<CGfxListTip>();
    LayoutHeader();
}

CGfxListCtrl::~CGfxListCtrl() {
    // An editor still open when the list goes is discarded: its owner may be going too.
    if (m_InEdit && m_InEdit->IsOpen()) {
        m_InEdit->m_Cancelled = true;
        m_InEdit->OnKillFocus();
    }
    // The header and the scroll bars go after this list's own members: they must not call back.
    disconnect(m_Header, nullptr, this, nullptr);
    disconnect(verticalScrollBar(), nullptr, this, nullptr);
    disconnect(horizontalScrollBar(), nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Set-up

CGfxColumnManager* CGfxListCtrl::CreateColumnManager() {
    m_ColumnManager = std::make_unique<CGfxColumnManager>();
    return m_ColumnManager.get();
}

void CGfxListCtrl::ApplyColumnManager() {
    if (m_ColumnManager) m_ColumnManager->ApplyColumns(this, true);
}

void CGfxListCtrl::SubclassHeader() {
    m_HeaderSubclassed = true;
    m_Tip->Create(this);
    m_Tip->Hide();
}

void CGfxListCtrl::ModifyGfxStyle(unsigned remove, unsigned add, unsigned) {
    const unsigned before = m_GfxStyle;
    m_GfxStyle = (m_GfxStyle & ~remove) | add;
    if ((before ^ m_GfxStyle) & GFXS_SCROLLBARS) {
        const Qt::ScrollBarPolicy policy =
            (m_GfxStyle & GFXS_SCROLLBARS) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
        setVerticalScrollBarPolicy(policy);
        setHorizontalScrollBarPolicy(policy);
        UpdateScrollBars();
    }
    viewport()->update();
}

void CGfxListCtrl::SetRowHeight(int height, bool categoryRow) {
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
    count = std::max(0, count);
    if (m_InEdit && m_InEdit->IsOpen() && m_InEdit->m_Item >= count) {
        m_InEdit->m_Cancelled = true;
        m_InEdit->OnKillFocus();
    }
    m_ItemCount = count;
    m_Selected.erase(m_Selected.lower_bound(count), m_Selected.end());
    if (m_FocusRow >= count) m_FocusRow = -1;
    if (m_SelectionMark >= count) m_SelectionMark = -1;
    UpdateScrollBars();
    viewport()->update();
}

int CGfxListCtrl::InsertItem(int row, const QString& text) {
    if (row < 0 || row > m_ItemCount) row = m_ItemCount;
    if (m_Data) m_Data->OnInsertRow(row);
    ++m_ItemCount;
    std::set<int> moved;
    for (int r : m_Selected) moved.insert(r >= row ? r + 1 : r);
    m_Selected.swap(moved);
    if (m_FocusRow >= row) ++m_FocusRow;
    if (m_SelectionMark >= row) ++m_SelectionMark;
    if (!text.isNull() && m_Data && !m_Columns.empty()) m_Data->SetCellText(row, 0, m_Columns[0].id, text);
    UpdateScrollBars();
    viewport()->update();
    return row;
}

bool CGfxListCtrl::DeleteItem(int row) {
    if (row < 0 || row >= m_ItemCount) return false;
    if (m_InEdit && m_InEdit->IsOpen() && m_InEdit->m_Item == row) {
        m_InEdit->m_Cancelled = true;
        m_InEdit->OnKillFocus();
    }
    if (m_Data) m_Data->OnDeleteRow(row);
    --m_ItemCount;
    std::set<int> moved;
    for (int r : m_Selected)
        if (r != row) moved.insert(r > row ? r - 1 : r);
    m_Selected.swap(moved);
    if (m_FocusRow == row)
        m_FocusRow = -1;
    else if (m_FocusRow > row)
        --m_FocusRow;
    if (m_SelectionMark == row)
        m_SelectionMark = -1;
    else if (m_SelectionMark > row)
        --m_SelectionMark;
    UpdateScrollBars();
    viewport()->update();
    return true;
}

void CGfxListCtrl::DeleteAllItems() {
    if (m_InEdit && m_InEdit->IsOpen()) {
        m_InEdit->m_Cancelled = true;
        m_InEdit->OnKillFocus();
    }
    if (m_Data) m_Data->OnDeleteAllRows();
    m_ItemCount = 0;
    m_Selected.clear();
    m_FocusRow = -1;
    m_SelectionMark = -1;
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

QString CGfxListCtrl::GetItemText(int row, int displayIndex) const {
    QString text;
    GetCellText(row, displayIndex, text);
    return text;
}

bool CGfxListCtrl::SetItemText(int row, int displayIndex, const QString& text) {
    if (row < 0 || row >= m_ItemCount || displayIndex < 0 || displayIndex >= GetColumnCount()) return false;
    SetCellText(row, displayIndex, GetItemData(row), text);
    return true;
}

quintptr CGfxListCtrl::GetItemData(int row) const {
    return m_Data && row >= 0 && row < m_ItemCount ? m_Data->GetItemData(row) : 0;
}

bool CGfxListCtrl::SetItemData(int row, quintptr data) {
    if (!m_Data || row < 0 || row >= m_ItemCount) return false;
    m_Data->SetItemData(row, data);
    return true;
}

unsigned CGfxListCtrl::GetItemState(int row, unsigned mask) const {
    unsigned state = 0;
    if (m_Selected.count(row)) state |= GFXIS_SELECTED;
    if (row >= 0 && row == m_FocusRow) state |= GFXIS_FOCUSED;
    return state & mask;
}

void CGfxListCtrl::ChangeState(int row, unsigned newState) {
    const unsigned old = GetItemState(row, GFXIS_SELECTED | GFXIS_FOCUSED);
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
    emit itemChanged(row, old, newState);
}

bool CGfxListCtrl::SetItemState(int row, unsigned state, unsigned mask) {
    if (row < 0 || row >= m_ItemCount) return false;
    mask &= GFXIS_SELECTED | GFXIS_FOCUSED;
    const unsigned newState = (GetItemState(row, GFXIS_SELECTED | GFXIS_FOCUSED) & ~mask) | (state & mask);
    if ((newState & GFXIS_FOCUSED) && m_FocusRow >= 0 && m_FocusRow != row)
        ChangeState(m_FocusRow, GetItemState(m_FocusRow, GFXIS_SELECTED));
    if (newState & GFXIS_SELECTED) {
        // Single selection: the other rows lose theirs.
        const std::set<int> others = m_Selected;
        for (int r : others)
            if (r != row) ChangeState(r, GetItemState(r, GFXIS_FOCUSED));
        m_SelectionMark = row;
    }
    ChangeState(row, newState);
    return true;
}

void CGfxListCtrl::SelectAndFocus(int row) { SetItemState(row, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED); }

void CGfxListCtrl::DeselectAll() {
    const std::set<int> selected = m_Selected;
    for (int r : selected) ChangeState(r, 0);
}

int CGfxListCtrl::GetTopIndex() const { return verticalScrollBar()->value(); }

int CGfxListCtrl::GetCountPerPage() const { return std::max(0, viewport()->height() / GetRowHeight()); }

bool CGfxListCtrl::EnsureVisible(int row, bool partialOk) {
    if (row < 0 || row >= m_ItemCount) return false;
    const int top = GetTopIndex();
    const int perPage = GetCountPerPage();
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
    for (int r = std::max(first, GetTopIndex()); r <= last && r <= GetTopIndex() + GetCountPerPage(); ++r)
        InvalidateRow(r);
}

// ---------------------------------------------------------------------------------------------------
// Columns

int CGfxListCtrl::GetColumnId(int displayIndex) const {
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
    if (m_InEdit && m_InEdit->IsOpen()) {
        m_InEdit->m_Cancelled = true;
        m_InEdit->OnKillFocus();
    }
    m_Columns = columns;
    if (m_CurColumn >= GetColumnCount()) m_CurColumn = GetColumnCount() - 1;
    if (m_Data) m_Data->OnColumnsChanged();
    SyncHeader();
    m_Header->ResetItems();
    UpdateScrollBars();
    viewport()->update();
}

bool CGfxListCtrl::HasEditor(int displayIndex) const {
    const unsigned bit = GfxColumnBit(GetColumnId(displayIndex));
    return (bit & (m_EditMask | m_DropListMask | m_ComboMask)) != 0;
}

gfx::EditableColumns CGfxListCtrl::EditableColumns() const {
    gfx::EditableColumns editable = 0;
    for (int i = 0; i < GetColumnCount() && i < 32; ++i)
        if (HasEditor(i)) editable |= 1u << i;
    return editable;
}

void CGfxListCtrl::AutoSizeColumn(int displayIndex) {
    if (displayIndex < 0 || displayIndex >= GetColumnCount()) return;
    const QFontMetrics fm(m_Font);
    int width = fm.horizontalAdvance(m_Columns[displayIndex].heading) + 12;
    for (int row = 0; row < m_ItemCount; ++row)
        width = std::max(width, fm.horizontalAdvance(GetItemText(row, displayIndex)) + 12);
    SetColumnWidth(displayIndex, width);
}

void CGfxListCtrl::SetHeaderImage(int item, int image) {
    if (item < 0 || item >= GetColumnCount()) return;
    m_Columns[item].heading = QString::number(image) + QLatin1Char('_');
    SyncHeader();
    m_Header->SetOwnerDrawn(item);
}

// ---------------------------------------------------------------------------------------------------
// Owner protocol

int CGfxListCtrl::RequestItemInfo(CGfxItemInfo* info) const {
    return m_ItemInfoCallback ? m_ItemInfoCallback(info) : GfxDefaultItemInfo(info);
}

bool CGfxListCtrl::IsItemInfoColumn(int displayIndex) const {
    if (!(m_GfxStyle & GFXS_CELLINFO)) return false;
    if (m_GfxStyle & GFXS_ROWINFO) return displayIndex == 0;
    return true;
}

bool CGfxListCtrl::ApplyItemInfoFont(CGfxItemInfo* info, QFont& font, QColor& colour) const {
    info->m_Flags = 0;
    if (!RequestItemInfo(info)) return false;
    const unsigned flags = info->m_Flags;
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
    if (flags & GFXINFO_COLOR) colour = info->m_Color;
    return true;
}

void CGfxListCtrl::GetCellText(int row, int displayIndex, QString& text, quintptr*) const {
    if (!m_Data || row < 0 || row >= m_ItemCount || displayIndex < 0 || displayIndex >= GetColumnCount()) {
        text.clear();
        return;
    }
    text = m_Data->GetCellText(row, displayIndex, m_Columns[displayIndex].id);
}

void CGfxListCtrl::SetCellText(int row, int displayIndex, quintptr, const QString& text) {
    if (!m_Data || row < 0 || row >= m_ItemCount || displayIndex < 0 || displayIndex >= GetColumnCount()) return;
    m_Data->SetCellText(row, displayIndex, m_Columns[displayIndex].id, text);
    InvalidateRow(row);
}

void CGfxListCtrl::ResetCellText(int row, int displayIndex, quintptr) {
    if (!m_Data || row < 0 || row >= m_ItemCount || displayIndex < 0 || displayIndex >= GetColumnCount()) return;
    m_Data->ResetCellText(row, displayIndex, m_Columns[displayIndex].id);
    InvalidateRow(row);
}

void CGfxListCtrl::OnEndLabelEdit(int row, int displayColumn, const QString* text) {
    if (!text) return;  // a cancelled edit changes nothing
    CGfxItemInfo info;
    info.m_Request = GFXREQ_APPROVE;
    info.m_CtrlId = NotifyCtrlId();
    info.m_Column = GetColumnId(displayColumn);
    auto approve = [&](int r) {
        if (r < 0 || r >= m_ItemCount) return;
        info.m_Item = r;
        info.m_ItemData = GetItemData(r);
        info.m_Text = *text;
        info.m_Flags = 0;
        if (RequestItemInfo(&info))
            SetCellText(r, displayColumn, info.m_ItemData, info.m_Text);
        else
            ResetCellText(r, displayColumn, info.m_ItemData);
    };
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

int CGfxListCtrl::RowTop(int row) const { return (row - GetTopIndex()) * GetRowHeight(); }

int CGfxListCtrl::TotalWidth() const {
    int total = 0;
    for (const Column& c : m_Columns) total += c.width;
    return total;
}

QRect CGfxListCtrl::GetRowBounds(int row) const { return QRect(RowsLeft(), RowTop(row), TotalWidth(), GetRowHeight()); }

int CGfxListCtrl::HitTestCell(const QPoint& point, int* column) const {
    QRect cell;
    int col = 0;
    const int row = HitTestTip(point, &cell, &col);
    if (column) *column = row >= 0 ? col : 0;
    return row;
}

int CGfxListCtrl::HitTestTip(const QPoint& point, QRect* cell, int* column) const {
    if (m_ItemCount == 0 || m_Columns.empty()) return -1;
    const int top = GetTopIndex();
    const int last = std::min(m_ItemCount - 1, top + GetCountPerPage());
    std::vector<int> widths;
    widths.reserve(m_Columns.size());
    for (const Column& c : m_Columns) widths.push_back(c.width);
    for (int row = top; row <= last; ++row) {
        const QRect bounds = GetRowBounds(row);
        if (!bounds.contains(point)) continue;
        const int col = gfx::ColumnAt(widths, point.x() - bounds.left());
        if (col < 0) continue;
        if (point.x() > viewport()->width()) return -1;
        const int left = bounds.left() + gfx::ColumnLeft(widths, col);
        const int right = std::min(left + widths[col], viewport()->width());
        if (cell) *cell = QRect(left, bounds.top(), right - left, bounds.height());
        if (column) *column = col;
        return row;
    }
    return -1;
}

bool CGfxListCtrl::GetCellRect(int row, int displayIndex, QRect& rect) const {
    if (displayIndex < 0 || displayIndex >= GetColumnCount() || m_Columns[displayIndex].width <= 4) return false;
    int left = RowsLeft();
    for (int i = 0; i < displayIndex; ++i) left += m_Columns[i].width;
    rect = QRect(left, RowTop(row), m_Columns[displayIndex].width, GetRowHeight() - 1);
    return true;
}

bool CGfxListCtrl::EnsureColumnVisible(int displayIndex) {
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
    if (row >= 0 && GetCellRect(row, displayIndex, rect)) viewport()->update(rect.adjusted(-1, 0, 0, 1));
}

void CGfxListCtrl::InvalidateRow(int row) {
    if (row < GetTopIndex() || row > GetTopIndex() + GetCountPerPage()) return;
    viewport()->update(QRect(0, RowTop(row), viewport()->width(), GetRowHeight()));
}

// ---------------------------------------------------------------------------------------------------
// Editors and navigation

CGfxInEdit* CGfxListCtrl::EditCell(int row, int displayIndex, bool repostClick) {
    if (!EnsureVisible(row, true)) return nullptr;
    EnsureColumnVisible(displayIndex);
    if (displayIndex < 0 || displayIndex >= GetColumnCount() || m_Columns[displayIndex].width <= 4) return nullptr;
    if (m_InEdit && m_InEdit->IsOpen()) {
        // One editor at a time: the open one closes (and commits) first.
        TakeFocus();
        if (row >= m_ItemCount || displayIndex >= GetColumnCount()) return nullptr;
    }
    const QRect bounds = GetRowBounds(row);
    int left = bounds.left();
    for (int i = 0; i < displayIndex; ++i) left += m_Columns[i].width;
    const int cellRight = left + m_Columns[displayIndex].width;
    const int top = bounds.top() + 1;
    const int bottom = bounds.top() + bounds.height() - m_ExtraHeight - 2;
    const int right = std::min(cellRight - 6, viewport()->width());
    const QRect rect(left + 6, top, std::max(1, right - (left + 6)), std::max(1, bottom - top));

    QString text;
    quintptr itemData = 0;
    GetCellText(row, displayIndex, text, &itemData);
    auto* editor = new CGfxInEdit(row, displayIndex, text, repostClick);
    m_InEdit = editor;
    if (!editor->Create(this, rect, HorizontalAlignment(m_Columns[displayIndex].align), m_LastClickPos)) {
        m_InEdit = nullptr;
        delete editor;
        return nullptr;
    }
    if (m_GfxStyle & GFXS_CELLINFO) {
        CGfxItemInfo info;
        info.m_Request = GFXREQ_DISPLAY;
        info.m_CtrlId = NotifyCtrlId();
        info.m_Item = row;
        info.m_Column = m_Columns[displayIndex].id;
        info.m_ItemData = GetItemData(row);
        QFont font = m_Font;
        QColor colour = editor->palette().color(QPalette::Text);
        if (ApplyItemInfoFont(&info, font, colour)) {
            editor->setFont(font);
            if (info.m_Flags & GFXINFO_COLOR) {
                QPalette pal = editor->palette();
                pal.setColor(QPalette::Text, colour);
                editor->setPalette(pal);
            }
        }
    }
    return editor;
}

QWidget* CGfxListCtrl::ComboCell(int, int, bool, bool) { return nullptr; }

void CGfxListCtrl::OpenCellEditor(int row, int displayIndex, bool byClick) {
    const unsigned bit = GfxColumnBit(GetColumnId(displayIndex));
    if (m_EditMask & bit)
        EditCell(row, displayIndex, byClick);
    else if (m_DropListMask & bit)
        ComboCell(row, displayIndex, false, byClick);
    else if (m_ComboMask & bit)
        ComboCell(row, displayIndex, true, byClick);
}

void CGfxListCtrl::EditorClosed(CGfxInEdit* editor) {
    if (m_InEdit == editor) m_InEdit = nullptr;
}

void CGfxListCtrl::TakeFocus() {
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event arrives; the editor still loses the focus.
    if (m_InEdit && m_InEdit->IsOpen()) m_InEdit->OnKillFocus();
}

void CGfxListCtrl::OnMoveCell(int move, int row, int displayColumn) {
    switch (move) {
    case GFXMOVE_NEXT:
    case GFXMOVE_PREV: {
        const auto cell = gfx::TabTarget(m_ItemCount, GetColumnCount(), EditableColumns(), {row, displayColumn},
                                         move == GFXMOVE_NEXT);
        if (!cell) return;
        m_CurColumn = cell->column;
        if (GetSelectedCount() == 1 && !GetItemState(cell->row, GFXIS_SELECTED)) DeselectAll();
        SelectAndFocus(cell->row);
        OpenCellEditor(cell->row, cell->column, false);
        return;
    }
    case GFXMOVE_LEFT:
    case GFXMOVE_RIGHT: {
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
    TakeFocus();
    HideTip();
}

void CGfxListCtrl::HideTip() {
    if (m_Tip) m_Tip->Hide();
}

void CGfxListCtrl::mousePressEvent(QMouseEvent* event) {
    HideTip();
    const QPoint point = event->position().toPoint();
    TakeFocus();
    if (event->button() == Qt::LeftButton) {
        m_LastClickPos = point;
        OnClick(point);
    } else if (event->button() == Qt::RightButton) {
        const int row = HitTestCell(point);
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
    if (col != m_CurColumn) {
        InvalidateCell(row, m_CurColumn);
        InvalidateCell(row, col);
        m_CurColumn = col;
    }
    if (row != focused) {
        SelectAndFocus(row);
        return;
    }
    if (!GetItemState(row, GFXIS_SELECTED)) SelectAndFocus(row);
    OpenCellEditor(row, col, true);
}

void CGfxListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    HideTip();
    TakeFocus();
    if (event->button() == Qt::LeftButton) emit dblClickNotify(NotifyCtrlId());
    event->accept();
}

void CGfxListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_Tip->isVisible()) {
        if (m_Tip->CoversListPoint(point)) return;
        m_Tip->Hide();
    }
    if (!(m_GfxStyle & GFXS_TIP) || event->buttons() != Qt::NoButton || event->modifiers() != Qt::NoModifier ||
        !m_Tip->IsCreated() || !hasFocus())
        return;
    QRect cell;
    int col = 0;
    const int row = HitTestTip(point, &cell, &col);
    if (row < 0) return;
    const int offset = col == 0 ? 3 : 6;
    cell.setTop(cell.top() - 1);
    const bool imageColumn = (m_GfxStyle & GFXS_IMAGECOLS) && (m_ImageColumnMask & GfxColumnBit(GetColumnId(col)));
    if (!imageColumn) m_Tip->Show(cell, GetItemText(row, col), offset - 1);
}

bool CGfxListCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) HideTip();
    return QAbstractScrollArea::viewportEvent(event);
}

void CGfxListCtrl::wheelEvent(QWheelEvent* event) {
    OnUserScroll();
    QAbstractScrollArea::wheelEvent(event);
}

bool CGfxListCtrl::MoveFocusByKey(int key) {
    if (m_ItemCount == 0) return true;
    const int focused = m_FocusRow;
    const int step = std::max(1, GetCountPerPage() - 1);
    int target = focused;
    switch (key) {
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
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (m_GfxStyle & (GFXS_ENTEREDIT | GFXS_ENTERNOTIFY))) {
        const int row = GetFirstSelectedItem();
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
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int old = m_CurColumn;
        if (key == Qt::Key_Left && m_CurColumn >= 1) --m_CurColumn;
        if (key == Qt::Key_Right && m_CurColumn < GetColumnCount() - 1) ++m_CurColumn;
        if (old != m_CurColumn && m_FocusRow >= 0 && EnsureColumnVisible(m_CurColumn)) {
            InvalidateCell(m_FocusRow, old);
            InvalidateCell(m_FocusRow, m_CurColumn);
        }
        event->accept();
        return;
    }
    if (MoveFocusByKey(key)) {
        event->accept();
        return;
    }
    event->ignore();
}

void CGfxListCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CGfxListCtrl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    HideTip();
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------------
// Layout, scrolling and the header

void CGfxListCtrl::LayoutHeader() {
    const int height = m_Header->sizeHint().height();
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    m_Header->setGeometry(area.left(), area.top() - height, area.width(), height);
    m_Header->raise();
}

void CGfxListCtrl::SyncHeader() {
    m_SyncingHeader = true;
    const int n = GetColumnCount();
    if (m_HeaderModel->columnCount() != n) m_HeaderModel->setColumnCount(n);
    for (int i = 0; i < n; ++i) {
        m_HeaderModel->setHeaderData(i, Qt::Horizontal, m_Columns[i].heading);
        m_HeaderModel->setHeaderData(i, Qt::Horizontal, int(HorizontalAlignment(m_Columns[i].align) | Qt::AlignVCenter),
                                     Qt::TextAlignmentRole);
        const bool fixed = (m_Header->m_FixedMask & GfxColumnBit(m_Columns[i].id)) != 0;
        m_Header->setSectionResizeMode(i, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
        m_Header->resizeSection(i, m_Columns[i].width);
    }
    m_SyncingHeader = false;
    LayoutHeader();
}

void CGfxListCtrl::OnHeaderSectionResized(int logicalIndex, int, int newSize) {
    if (m_SyncingHeader || logicalIndex < 0 || logicalIndex >= GetColumnCount()) return;
    if (m_InEdit && m_InEdit->IsOpen()) TakeFocus();
    m_Columns[logicalIndex].width = newSize;
    UpdateScrollBars();
    viewport()->update();
}

void CGfxListCtrl::UpdateScrollBars() {
    const int perPage = GetCountPerPage();
    QScrollBar* v = verticalScrollBar();
    v->setPageStep(std::max(1, perPage));
    v->setRange(0, std::max(0, m_ItemCount - perPage));
    QScrollBar* h = horizontalScrollBar();
    h->setPageStep(std::max(1, viewport()->width()));
    h->setRange(0, std::max(0, TotalWidth() - viewport()->width()));
    if (m_GfxStyle & GFXS_SCROLLBARS) {
        v->setEnabled(m_ItemCount >= perPage && m_ItemCount > 0 && v->maximum() > 0);
        h->setEnabled(m_ItemCount > 0 && TotalWidth() >= viewport()->width());
    }
    m_Header->setOffset(h->value());
}

void CGfxListCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    LayoutHeader();
    m_ClientWidth = viewport()->width();
    UpdateScrollBars();
    viewport()->update();
}

void CGfxListCtrl::scrollContentsBy(int, int) {
    m_Header->setOffset(horizontalScrollBar()->value());
    HideTip();
    viewport()->update();
}

void CGfxListCtrl::SetHeaderDragRect(const QRect& rect) {
    const QPoint origin = viewport()->pos();
    if (!m_HeaderDragRect.isNull()) viewport()->update(m_HeaderDragRect.translated(-origin).adjusted(0, -1, 0, 1));
    m_HeaderDragRect = rect;
    if (!rect.isNull()) viewport()->update(rect.translated(-origin));
}

// ---------------------------------------------------------------------------------------------------
// Drawing

void CGfxListCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect clip = event->rect();
    painter.fillRect(clip, m_BkColor);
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
        const int last = std::min(m_ItemCount - 1, top + GetCountPerPage());
        for (int row = top; row <= last; ++row) {
            const int y = RowTop(row);
            if (y + GetRowHeight() <= clip.top()) continue;
            if (y > clip.bottom()) break;
            DrawItem(painter, row, clip);
        }
    }
    if (!m_HeaderDragRect.isNull()) {
        // The drag frame, 2 pixels wide, inverting what lies under it.
        const QRect frame = m_HeaderDragRect.translated(-viewport()->pos());
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QColor white(255, 255, 255);
        painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), 2), white);
        painter.fillRect(QRect(frame.left(), frame.bottom() - 1, frame.width(), 2), white);
        painter.fillRect(QRect(frame.left(), frame.top() + 2, 2, frame.height() - 4), white);
        painter.fillRect(QRect(frame.right() - 1, frame.top() + 2, 2, frame.height() - 4), white);
    }
}

void CGfxListCtrl::CategoryDrawItem(QPainter&, int, const QRect&) {}

void CGfxListCtrl::DrawItem(QPainter& painter, int row, const QRect& clip) {
    // Edges as the platform's rectangles give them: left and top inclusive, right and bottom exclusive.
    const QRect boundsRect = GetRowBounds(row);
    const int rowLeft = boundsRect.left();
    const int rowTop = boundsRect.top();
    const int rowBottom = rowTop + boundsRect.height() - m_ExtraHeight;
    int rowRight = rowLeft + boundsRect.width();
    if ((m_GfxStyle & GFXS_FILLROW) && rowRight < m_ClientWidth) rowRight = m_ClientWidth;
    const int clipLeft = clip.left();
    const int clipRight = clip.left() + clip.width();

    const bool listFocused = hasFocus() || (m_InEdit && m_InEdit->hasFocus());
    const bool selected = m_Selected.count(row) && (listFocused || m_ShowSelAlways);
    const bool focused = row == m_FocusRow;
    const bool cellFocus = (m_GfxStyle & GFXS_CELLFOCUS) && focused;
    const QPalette& pal = palette();
    const QColor rowText = pal.color(selected ? QPalette::HighlightedText : QPalette::ButtonText);
    const QColor focusText = pal.color(QPalette::ButtonText);

    painter.fillRect(QRect(rowLeft, rowTop, rowRight - rowLeft, rowBottom - rowTop),
                     selected ? m_HighlightColor : m_TextBkColor);
    if (m_Columns.empty()) return;

    QFont font = m_Font;
    QColor colour = rowText;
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
        if (align == GfxAlignRight)
            x = box.left() + box.width() - width;
        else if (align == GfxAlignCenter)
            x = box.left() + (box.width() - width) / 2;
        const int y = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
        painter.drawText(QPoint(x, y), shown);
    };

    // Column 0: the label, its text 2 pixels in from each side.
    const quintptr itemData = GetItemData(row);
    CGfxItemInfo info;
    info.m_Request = GFXREQ_DISPLAY;
    info.m_CtrlId = NotifyCtrlId();
    info.m_Item = row;
    info.m_Column = m_Columns[0].id;
    info.m_ItemData = itemData;
    const int cell0Left = rowLeft;
    const int cell0Right = rowLeft + m_Columns[0].width;
    const QRect text0(cell0Left + 2, rowTop, cell0Right - cell0Left - 4, rowBottom - rowTop);
    bool answered = false;
    if (IsItemInfoColumn(0)) answered = ApplyItemInfoFont(&info, font, colour);
    if (cellFocus && m_CurColumn == 0) {
        if (!(answered && (info.m_Flags & GFXINFO_COLOR))) colour = focusText;
        if (text0.width() > 4) painter.fillRect(text0, m_TextBkColor);
    }
    if (cell0Left < clipRight && clipLeft < cell0Right && cell0Right > cell0Left) {
        const QString text = m_Data ? m_Data->GetCellText(row, 0, m_Columns[0].id) : QString();
        if (!text.isEmpty()) drawCellText(text0, text, m_Columns[0].align, false);
    }
    if (answered && (info.m_Flags & GFXINFO_COLOR) && !(m_GfxStyle & GFXS_ROWINFO)) colour = rowText;
    if (m_GfxStyle & GFXS_VGRID) GridVLine(painter, text0.left() + text0.width() - 1, rowTop, rowBottom, m_GridColor);

    // The other columns, each from the previous one's right edge.
    int cellRight = cell0Right;
    for (int col = 1; col < GetColumnCount(); ++col) {
        const int cellLeft = cellRight;
        cellRight = cellLeft + m_Columns[col].width;
        if (cellLeft >= clipRight) break;
        if (cellRight <= clipLeft) continue;
        const bool isFocusCell = cellFocus && col == m_CurColumn;
        const QString text = m_Data ? m_Data->GetCellText(row, col, m_Columns[col].id) : QString();
        if (!text.isEmpty()) {
            colour = isFocusCell ? focusText : rowText;
            answered = false;
            if (IsItemInfoColumn(col)) {
                info.m_Column = m_Columns[col].id;
                answered = ApplyItemInfoFont(&info, font, colour);
            }
            if (isFocusCell)
                painter.fillRect(QRect(cellLeft - 1, rowTop, cellRight - cellLeft + 1, rowBottom - rowTop), m_TextBkColor);
            const QRect box(cellLeft + 6, rowTop, cellRight - cellLeft - 12, rowBottom - rowTop);
            drawCellText(box, text, m_Columns[col].align, true);
            if ((answered && (info.m_Flags & GFXINFO_COLOR)) || (focused && m_CurColumn >= 0)) colour = rowText;
        } else if (isFocusCell) {
            painter.fillRect(QRect(cellLeft, rowTop, cellRight - cellLeft, rowBottom - rowTop), m_TextBkColor);
        }
        if (m_GfxStyle & GFXS_VGRID) GridVLine(painter, cellRight - 1, rowTop, rowBottom, m_GridColor);
    }

    // The band of the extra height under the row, for the owner to draw in.
    if (m_ExtraHeight > 0) {
        const QRect band(rowLeft, rowBottom, rowRight - rowLeft, m_ExtraHeight);
        painter.fillRect(band, m_TextBkColor);
        painter.setFont(m_Font);
        CGfxItemDrawInfo extra(info);
        extra.m_Request = GFXREQ_DRAWEXTRA;
        extra.m_DC = &painter;
        extra.m_Rect = band;
        painter.save();
        RequestItemInfo(&extra);
        painter.restore();
        GridHLine(painter, rowBottom + m_ExtraHeight - 1, rowLeft, rowRight - 1, m_GridColor);
    }

    // The bottom line, unless the owner drew over the row.
    bool ownerDrew = false;
    if (m_GfxStyle & GFXS_CUSTOMDRAW) {
        CGfxItemDrawInfo drawInfo(info);
        drawInfo.m_Request = GFXREQ_DRAWROW;
        drawInfo.m_DC = &painter;
        drawInfo.m_Rect = QRect(rowLeft, rowTop, rowRight - rowLeft, rowBottom - rowTop);
        painter.save();
        ownerDrew = RequestItemInfo(&drawInfo) != 0;
        painter.restore();
    }
    if (!ownerDrew && (m_GfxStyle & GFXS_HGRID)) GridHLine(painter, rowBottom - 1, rowLeft, rowRight - 1, m_GridColor);

    // The focused row's dotted frame (black and the background colour), one pixel above the bottom.
    if (focused) {
        const QRect frame(rowLeft, rowTop, rowRight - rowLeft, rowBottom - 1 - rowTop);
        const QColor back = selected ? m_HighlightColor : m_TextBkColor;
        const QBrush dots(Qt::black, Qt::Dense4Pattern);
        const QRect sides[4] = {QRect(frame.left(), frame.top(), frame.width(), 1),
                                QRect(frame.left(), frame.bottom(), frame.width(), 1),
                                QRect(frame.left(), frame.top(), 1, frame.height()),
                                QRect(frame.right(), frame.top(), 1, frame.height())};
        for (const QRect& side : sides) {
            painter.fillRect(side, back);
            painter.fillRect(side, dots);
        }
    }
}
