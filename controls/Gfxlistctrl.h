// The grid list on which every data-entry table is built: an owner-drawn report list that draws its rows
// itself (selection colours, light grey grid lines, a highlighted focus cell inside the focused row,
// per-cell fonts and colours asked from the owner), with its column header, a tip for truncated cells, a
// column manager holding the column definitions and the current column set, and an in-place editor
// opened over one cell at a time.
//
// The list is virtual: it keeps a row count, the selection and the focused row; every cell's text comes
// from the owner's CGfxListData when the row is drawn, and nothing else is kept per row. The owner
// protocol (cell information, approval, commit) is in Gfxlistowner.h.
//
// Set-up, in this order, right after the list exists: CreateColumnManager; AddColumn for every column
// the list can show (column id 0 the row-number column with GFXCOL_ROWNUMBER, the data columns with
// GFXCOL_DATA); SetCurrentColumns; SubclassHeader; ModifyGfxStyle(0, GFXS_OWNERBITS); ApplyColumnManager;
// SetListData and the first rows; SetRowHeight(17); SetItemInfoCallback.
#pragma once
#include "Gfxheaderctrl.h"
#include "Gfxinedit.h"
#include "Gfxlistowner.h"
#include "Gfxlistrules.h"
#include "Gfxlisttip.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <memory>
#include <set>
#include <vector>

class CGfxColumnManager;
class QStandardItemModel;

// Row states.
constexpr unsigned GFXIS_FOCUSED = 0x1;
constexpr unsigned GFXIS_SELECTED = 0x2;

class CGfxListCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    // One column of the list as it is shown now.
    struct Column {
        int id = 0;                // the owner's column id
        int width = 0;             // pixels
        int align = GfxAlignLeft;  // GfxAlign
        QString heading;
    };

    explicit CGfxListCtrl(QWidget* parent = nullptr, int ctrlId = 0);
    ~CGfxListCtrl() override;

    int GetDlgCtrlID() const { return m_CtrlId; }
    void SetDlgCtrlID(int id) { m_CtrlId = id; }

    // ---- Set-up ----
    // Creates a new, empty column manager (replacing any earlier one) and returns it.
    CGfxColumnManager* CreateColumnManager();
    CGfxColumnManager* GetColumnManager() const { return m_ColumnManager.get(); }
    // Builds the columns from the manager's current set; nothing without a manager.
    void ApplyColumnManager();
    // Takes over the header's behaviour and creates the (hidden) tip window.
    void SubclassHeader();
    void ModifyGfxStyle(unsigned remove, unsigned add, unsigned swpFlags = 0);
    unsigned GetGfxStyle() const { return m_GfxStyle; }
    void SetRowHeight(int height, bool categoryRow = false);
    int GetRowHeight() const { return m_RowHeight + m_ExtraHeight; }
    void SetItemInfoCallback(GfxItemInfoCallback callback) { m_ItemInfoCallback = std::move(callback); }
    // The owner's cells (not owned; must outlive the list or be reset to null first).
    void SetListData(CGfxListData* data);
    CGfxListData* GetListData() const { return m_Data; }
    // Whether selected rows are drawn as selected while the list lacks the keyboard focus (on by default).
    void SetShowSelectionAlways(bool on);

    // ---- Rows ----
    int GetItemCount() const { return m_ItemCount; }
    // The owner's rows changed wholesale: the count is set, the selection and focus beyond it dropped.
    void SetItemCount(int count);
    // A row inserted before row (at the end for row >= count); the selection and focus follow the rows.
    // Returns the new row's index.
    int InsertItem(int row, const QString& text = QString());
    bool DeleteItem(int row);
    void DeleteAllItems();
    // A cell's text by display index (from the owner's data), and setting it (to the owner's data).
    QString GetItemText(int row, int displayIndex) const;
    bool SetItemText(int row, int displayIndex, const QString& text);
    quintptr GetItemData(int row) const;
    bool SetItemData(int row, quintptr data);
    // State bits GFXIS_SELECTED and GFXIS_FOCUSED. Setting focus moves it from the focused row; in a
    // single-selection list, selecting a row deselects the others.
    unsigned GetItemState(int row, unsigned mask) const;
    bool SetItemState(int row, unsigned state, unsigned mask);
    int GetSelectedCount() const { return static_cast<int>(m_Selected.size()); }
    int GetFirstSelectedItem() const { return m_Selected.empty() ? -1 : *m_Selected.begin(); }
    int GetFocusedItem() const { return m_FocusRow; }
    int GetSelectionMark() const { return m_SelectionMark; }
    void SetSelectionMark(int row) { m_SelectionMark = row; }
    // Clears the selection and focus of every selected row.
    void DeselectAll();
    // Scrolls the row into view (partly visible is enough with partialOk). False for no such row.
    bool EnsureVisible(int row, bool partialOk);
    int GetTopIndex() const;
    // The number of whole rows the viewport shows.
    int GetCountPerPage() const;
    void RedrawItems(int first, int last);

    // ---- Columns ----
    int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
    // The column id at a display index, -1 when there is none.
    int GetColumnId(int displayIndex) const;
    // The display index of a column id, -1 when it is not shown.
    int FindColumn(int columnId) const;
    int GetColumnWidth(int displayIndex) const;
    bool SetColumnWidth(int displayIndex, int width);
    int GetColumnAlign(int displayIndex) const;
    QString GetColumnHeading(int displayIndex) const;
    const std::vector<Column>& GetColumns() const { return m_Columns; }
    // Replaces every column (the column manager does this when it applies a set). An open editor is
    // discarded first; the owner's data hears OnColumnsChanged.
    void ReplaceColumns(const std::vector<Column>& columns);
    // Whether the column at a display index has an editor (its id in the edit, drop-list or combo mask).
    bool HasEditor(int displayIndex) const;
    // Display columns with an editor, bit per display index.
    gfx::EditableColumns EditableColumns() const;
    // Sets the width of a column to fit its heading and the texts of all its rows.
    void AutoSizeColumn(int displayIndex);
    void SetHeaderImage(int item, int image);

    // ---- Owner protocol ----
    int RequestItemInfo(CGfxItemInfo* info) const;
    bool IsItemInfoColumn(int displayIndex) const;
    // Asks the owner for a cell's font and colour; when answered, font and colour are set from the
    // answer (font by the flags' ranking, colour only with GFXINFO_COLOR) and true is returned.
    bool ApplyItemInfoFont(CGfxItemInfo* info, QFont& font, QColor& colour) const;
    void GetCellText(int row, int displayIndex, QString& text, quintptr* itemData = nullptr) const;
    void SetCellText(int row, int displayIndex, quintptr itemData, const QString& text);
    void ResetCellText(int row, int displayIndex, quintptr itemData);
    // The editor's end-of-edit notice: text is null for a cancelled edit (nothing happens); otherwise
    // the owner is asked to approve the text and the cell takes it (or is reset when refused).
    void OnEndLabelEdit(int row, int displayColumn, const QString* text);

    // ---- Interaction ----
    // The row under a viewport point and, through column, its display column; -1 over no cell.
    int HitTestCell(const QPoint& point, int* column = nullptr) const;
    // The same for the tip, also giving the cell rectangle (clipped to the viewport's right edge).
    int HitTestTip(const QPoint& point, QRect* cell, int* column) const;
    // A cell's rectangle in viewport coordinates; false (rect unchanged) for a column that does not
    // exist or is 4 pixels wide or less.
    bool GetCellRect(int row, int displayIndex, QRect& rect) const;
    // The rectangle of a row over all its columns (its bounds), in viewport coordinates.
    QRect GetRowBounds(int row) const;
    // Scrolls horizontally so that the column is whole in view; false for a column that does not exist
    // or is narrower than 5 pixels.
    bool EnsureColumnVisible(int displayIndex);
    // Opens the edit box over a cell; null when nothing opened.
    CGfxInEdit* EditCell(int row, int displayIndex, bool repostClick);
    // Opens the combo editor over a cell of a drop-list or combo column. No column of this system has
    // one, so nothing opens; the place is kept for the combo editor.
    virtual QWidget* ComboCell(int row, int displayIndex, bool editable, bool byClick);
    // The editor open now, or null.
    CGfxInEdit* GetInPlaceEdit() const { return m_InEdit; }
    // A move code from the editor, with the cell being left.
    void OnMoveCell(int move, int row, int displayColumn);
    // The list takes the keyboard focus; an open editor loses it and closes (with its commit).
    void TakeFocus();
    // Where the editor was last opened by a click (viewport coordinates).
    QPoint LastClickPos() const { return m_LastClickPos; }

    // ---- Header, tip, drawing ----
    CGfxHeaderCtrl* GetHeaderCtrl() const { return m_Header; }
    CGfxListTip* GetTip() const { return m_Tip.get(); }
    QFont GetListFont() const { return m_Font; }
    // The frame a header drag draws over the list, in the list's own coordinates; empty erases it.
    void SetHeaderDragRect(const QRect& rect);
    QRect GetHeaderDragRect() const { return m_HeaderDragRect; }
    // Draws one row into the painter (viewport coordinates), clipped to clip.
    void DrawItem(QPainter& painter, int row, const QRect& clip);
    // Draws rows in category mode. There is no category mode in this system; the place is kept for it.
    virtual void CategoryDrawItem(QPainter& painter, int row, const QRect& clip);

    // The text shown in a list without rows.
    static const char* const kEmptyListText;

    // Column masks, bit 1 << column id, rebuilt by the column manager.
    unsigned m_DropListMask = 0;
    unsigned m_ComboMask = 0;
    unsigned m_EditMask = 0;
    unsigned m_NumSortMask = 0;
    unsigned m_DotSortMask = 0;
    unsigned m_ImageColumnMask = 0;
    // The current column (display index) whose cell is the focus cell of the focused row; -1 none.
    int m_CurColumn = -1;
    // When 0 or more, replaces the control id in cell-information requests and notices.
    int m_NotifyId = -1;
    // Colours: selected rows, unselected rows and the focus cell, the background, category rows.
    QColor m_TextColor;
    QColor m_HighlightColor;
    QColor m_TextBkColor;
    QColor m_BkColor;
    QColor m_CategoryBkColor;
    int m_ExtraHeight = 0;
    int m_CategoryRowHeight = 16;

signals:
    // A row's selection or focus changed (old and new GFXIS_* bits).
    void itemChanged(int row, unsigned oldState, unsigned newState);
    // Enter on a row whose current column has no editor, or a double click (in the list or its editor).
    void dblClickNotify(int idFrom);
    // A header item was clicked (the place kept for sorting by a column).
    void columnClicked(int displayIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class CGfxInEdit;
    void EditorClosed(CGfxInEdit* editor);
    void UpdateScrollBars();
    void LayoutHeader();
    void SyncHeader();
    void OnHeaderSectionResized(int logicalIndex, int oldSize, int newSize);
    void OnUserScroll();
    int RowTop(int row) const;
    int RowsLeft() const;
    int TotalWidth() const;
    int NotifyCtrlId() const { return m_NotifyId >= 0 ? m_NotifyId : m_CtrlId; }
    void InvalidateCell(int row, int displayIndex);
    void InvalidateRow(int row);
    // Selects and focuses one row, the way a click or a key does in a single-selection list.
    void SelectAndFocus(int row);
    void ChangeState(int row, unsigned newState);
    // Opens the editor of the column's kind over a cell.
    void OpenCellEditor(int row, int displayIndex, bool byClick);
    void OnClick(const QPoint& point);
    // Keys the list itself moves on (Up, Down, Page Up, Page Down, Home, End).
    bool MoveFocusByKey(int key);
    void HideTip();

    int m_CtrlId;
    unsigned m_GfxStyle = GFXS_DEFAULT;
    bool m_ShowSelAlways = true;
    bool m_HeaderSubclassed = false;
    int m_RowHeight = 17;
    int m_ClientWidth = 0;
    QFont m_Font;
    QFont m_UnderlineFont;
    QFont m_BoldFont;
    QFont m_ItalicFont;
    QColor m_GridColor{192, 192, 192};
    QColor m_DarkGridColor{128, 128, 128};

    CGfxHeaderCtrl* m_Header;
    QStandardItemModel* m_HeaderModel;
    bool m_SyncingHeader = false;
    std::unique_ptr<CGfxListTip> m_Tip;
    std::unique_ptr<CGfxColumnManager> m_ColumnManager;
    GfxItemInfoCallback m_ItemInfoCallback;
    CGfxListData* m_Data = nullptr;

    std::vector<Column> m_Columns;
    int m_ItemCount = 0;
    std::set<int> m_Selected;
    int m_FocusRow = -1;
    int m_SelectionMark = -1;

    QPointer<CGfxInEdit> m_InEdit;
    QPoint m_LastClickPos;
    QRect m_HeaderDragRect;
};
