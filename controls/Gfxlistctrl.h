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
#include "Gfxcategorymanager.h"
#include "Gfxheaderctrl.h"
#include "Gfxinedit.h"
#include "Gfxlistowner.h"
#include "Gfxlistrules.h"
#include "Gfxlisttip.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

class CGfxColumnManager;
class CGfxInCombo;
class QFontMetrics;
class QPrinter;
class QStandardItemModel;

// Row states.
constexpr unsigned GFXIS_FOCUSED = 0x1;
constexpr unsigned GFXIS_SELECTED = 0x2;

// What a printed page carries besides the header and the rows (CGfxListCtrl::m_PrintFlags).
constexpr unsigned GFXPRINT_TITLE = 0x1;       // the print title at the top
constexpr unsigned GFXPRINT_PAGENUMBER = 0x2;  // the page number at the bottom
constexpr unsigned GFXPRINT_DATE = 0x4;        // today's date at the top right, day/month/year

// The horizontal Qt alignment of a column's GfxAlign, for its cells, its editor, its header item and
// its printout.
Qt::Alignment GfxHorizontalAlignment(int align);

// The background bitmap of the grid list's resources.
constexpr int IDB_GFX_LISTBK = 171;

// Sorts a list's rows by one column for as long as it lives: made for the column, it keeps every row's
// key and item data; Sort puts the rows in order through the owner's data; when it goes, every row has
// its own item data again wherever it went.
//
// Keys: a numeric column compares the numbers its texts start with, exactly, whatever their length
// (1.5 before 1.7); a dot-numeric column compares "1.2.10" part by part (1.2.9, 1.2.10, 2.1); text that
// is no number keys as 0. Other columns compare their texts without regard to case. Rows with equal
// keys keep their order in either direction.
class CGfxListSorter {
public:
    // displayColumn is the display index; dotNumeric wins over numeric.
    CGfxListSorter(CGfxListCtrl* list, int displayColumn, bool numeric, bool dotNumeric);
    virtual ~CGfxListSorter();
    CGfxListSorter(const CGfxListSorter&) = delete;
    CGfxListSorter& operator=(const CGfxListSorter&) = delete;

    // Puts the rows in ascending or descending order; false when the owner cannot reorder its rows.
    bool Sort(bool ascending);

private:
    struct Record {
        quintptr itemData = 0;
        QString text;
        gfx::NumberKey number;
        gfx::DotKey dot;
    };
    int Compare(const Record& a, const Record& b) const;

    int m_Column;
    CGfxListCtrl* m_List;
    bool m_Numeric;
    bool m_DotNumeric;
    std::vector<Record> m_Records;  // by the rows' order when the sorter was made
    std::vector<int> m_Order;       // after Sort: new row i was row m_Order[i]
};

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
    // The height of every row: the height set (the category row height in category mode), but never less
    // than a line of Chinese text in the list's font and the grid line under it (a face with a tall line,
    // such as Noto Sans CJK, needs more than the 17 pixels usually set).
    int GetRowHeight() const {
        return std::max(IsCategoryView() ? m_CategoryRowHeight : m_RowHeight, MinRowHeight()) +
               (IsCategoryView() ? 0 : m_ExtraHeight);
    }
    void SetItemInfoCallback(GfxItemInfoCallback callback) { m_ItemInfoCallback = std::move(callback); }
    // The owner's cells (not owned; must outlive the list or be reset to null first).
    void SetListData(CGfxListData* data);
    CGfxListData* GetListData() const { return m_Data; }
    // Whether selected rows are drawn as selected while the list lacks the keyboard focus (on by default).
    void SetShowSelectionAlways(bool on);
    // Whether one row at most is selected (on by default, as every list of the system has it). Off,
    // SetItemState and Ctrl+click add rows to the selection; a plain click or key selects one row.
    void SetSingleSelection(bool single);
    bool IsSingleSelection() const { return m_SingleSelection; }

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
    // Widens a row-number column whose width would cut the number of the last row (row 100000 in a column
    // made for "001"), and gives it back the width its owner made it when the rows are fewer again.
    void FitRowNumberColumns();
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
    // Opens the combo editor over a cell of a drop-list (editable false) or combo column, with the
    // strings the owner gives for the cell (GFXREQ_COMBOSTRINGS); null when the owner gives none or the
    // cell cannot be shown.
    virtual CGfxInCombo* ComboCell(int row, int displayIndex, bool editable, bool byClick);
    // The editor open now, or null.
    CGfxInEdit* GetInPlaceEdit() const { return m_InEdit; }
    CGfxInCombo* GetInPlaceCombo() const;
    // A move code from the editor, with the cell being left.
    void OnMoveCell(int move, int row, int displayColumn);
    // The list takes the keyboard focus; an open editor loses it and closes (with its commit).
    void TakeFocus();
    // Where the editor was last opened by a click (viewport coordinates).
    QPoint LastClickPos() const { return m_LastClickPos; }
    // The input method's candidates show at the current cell of the first selected row.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // ---- Header, tip, drawing ----
    CGfxHeaderCtrl* GetHeaderCtrl() const { return m_Header; }
    CGfxListTip* GetTip() const { return m_Tip.get(); }
    QFont GetListFont() const { return m_Font; }
    // The frame a header drag draws over the list, in the list's own coordinates; empty erases it.
    void SetHeaderDragRect(const QRect& rect);
    QRect GetHeaderDragRect() const { return m_HeaderDragRect; }
    // Draws one row into the painter (viewport coordinates), clipped to clip.
    void DrawItem(QPainter& painter, int row, const QRect& clip);
    // Draws a row in category mode: a category's header row on the category colour with a small raised
    // box and the category's text, an item's row with its cells beside the empty first column; grid
    // lines in dark grey.
    virtual void CategoryDrawItem(QPainter& painter, int row, const QRect& clip);

    // ---- Sorting ----
    // A click on a header item. With GFXS_SORTHEADER the rows are sorted by that column: unless the
    // column's definition lacks GFXCOL_SORTABLE, the direction becomes the opposite of the column's
    // ascending bit in the header (by column id) and is shown by the header's triangle, the rows are
    // sorted (numerically for GFXCOL_NUMSORT, part by part for GFXCOL_DOTSORT, else by text without
    // regard to case) and the first selected row is scrolled into view; in category mode the groups
    // are taken out for the sort and built again after it. With m_ExternalSort only the direction is
    // toggled and shown (not for column 0): the owner reorders its rows when it hears columnClicked.
    // columnClicked is emitted in every case.
    void OnColumnClick(int displayIndex);
    // Puts the rows in a new order (new row i is old row order[i], a permutation of the rows) through
    // the owner's data; selection and focus move with their rows. False (nothing moves) when the owner
    // cannot reorder its rows. In category mode the owner's rows are reordered and grouped again.
    bool ReorderItems(const std::vector<int>& order);
    // Two sort commands: they take the focus and show the wait cursor while they look at the sort
    // column, and sort nothing. Enabled with GFXS_SORTHEADER.
    void OnSortAscending();
    void OnSortDescending();
    bool CanSortByCommand() const { return (m_GfxStyle & GFXS_SORTHEADER) != 0; }
    // A header click only toggles and shows the direction; the owner reorders the rows.
    bool m_ExternalSort = false;

    // ---- Category mode ----
    // On: a category manager is made when there is none, column 0 becomes 18 pixels wide when it is 0
    // wide, and the manager groups the rows. Off: the groups are taken out, an 18-pixel column 0 goes
    // back to 0 and the manager goes. Either way the list takes the focus.
    void EnableCategoryView(bool enable);
    CGfxCategoryManager* GetCategoryManager() const { return m_CategoryManager.get(); }
    bool IsCategoryView() const { return m_CategoryManager != nullptr; }
    // In category mode: whether a row is a category's header row, and the row's category (-1 none).
    bool IsCategoryRow(int row) const;
    int GetCategoryAt(int row) const;
    // The owner's data row that a row shows: the row itself outside category mode, -1 for a header row.
    int GetDataRow(int row) const;
    // Opens or closes the category at a header row and repaints the rows from there on.
    bool ToggleCategory(int row);
    // InsertItem with the new row's item data set before anything else sees the row. In category mode
    // the owner's new row goes after its other rows and is placed in its category; the result is the
    // row that shows it, or -1 when it is in no open category.
    int InsertItem(int row, const QString& text, quintptr itemData);

    // ---- Background bitmap ----
    // Tiles the list with a bitmap of the resources (rows drawn over it, from the first row's top-left
    // corner); -1 removes it. False for an unknown resource (nothing changes).
    bool SetBkImage(int resourceId);
    bool HasBkImage() const { return !m_BkPixmap.isNull(); }
    // With a background bitmap, selected rows blend it with the selection colour (otherwise they are
    // filled with it).
    bool m_BlendSelection = true;

    // ---- Printing ----
    // Sets up the print fonts ("Arial" 9 points), the row height (that of "XX") and the rows per page
    // for the painter's device; returns the number of pages (at least 1).
    int PreparePrint(QPainter& painter);
    // Prints page 1, 2, ... of the rows within the margins: the header and the cells with grid lines,
    // and by m_PrintFlags the title, the page number and the date. PreparePrint comes first.
    void PrintList(QPainter& painter, int page);
    // Prints every page on the printer (a PDF file, written whole, when it has an output file name).
    bool PrintList(QPrinter& printer);
    int GetPrintRowsPerPage() const { return m_PrintRowsPerPage; }
    QMargins m_PrintMargins;  // millimetres
    unsigned m_PrintFlags = 0;
    QString m_PrintTitle = QStringLiteral("Gfx list Control");

    // ---- Helpers ----
    // Inserts a column at a display index with the given flags, without the column manager; its id is
    // the display index it is inserted at, and its flags set the masks of that id.
    int InsertColumn(int displayIndex, const QString& heading, int align, int width, unsigned flags);
    void DeleteAllColumns();
    // Writes an image number into a cell of an image column; false for any other column.
    bool SetItemImage(int row, int displayIndex, int image);
    // Applies the GFXS_SCROLLBARS rule now.
    void ApplyScrollBarRule();
    // Copies rows to the clipboard as text, cells separated by tabs and rows by new lines: the selected
    // rows, or the first 10 rows when none is selected. Returns the text copied.
    QString CopyToClipboard();
    // The list view's extended style bits (kept for owners; the drawing does not read them).
    unsigned GetExtendedStyle() const { return m_ExtendedStyle; }
    void ModifyExtendedStyle(unsigned remove, unsigned add, unsigned swpFlags = 0);
    // Selecting a row from the keyboard's commands: the list takes the focus, the row is selected,
    // focused and scrolled into view. Next and previous start from the first selected row and are
    // possible only from a selected row before the last / after the first.
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrev();
    bool CanSelectNext() const;
    bool CanSelectPrev() const;
    // Reads the current column order and widths back from the header into the column manager; possible
    // with a column manager and without m_ExternalSort.
    bool ReadColumnSetFromHeader();
    bool CanReadColumnSet() const { return m_ColumnManager && !m_ExternalSort; }
    // The text cut at its end, with "...", so that it fits the width.
    static QString MakeShortString(const QFontMetrics& metrics, const QString& text, int width);

    // The text shown in a list without rows.
    static const char* const kEmptyListText;

    // Adds a column id's bit to the list's and the header's masks that its GFXCOL_* flags name.
    void AddColumnMasks(int columnId, unsigned flags);
    // Column masks, bit 1 << column id, rebuilt by the column manager.
    unsigned m_DropListMask = 0;
    unsigned m_ComboMask = 0;
    unsigned m_EditMask = 0;
    unsigned m_NumSortMask = 0;
    unsigned m_DotSortMask = 0;
    unsigned m_ImageColumnMask = 0;
    // Row-number columns (GFXCOL_ROWNUMBER): as wide as the owner made them, or wider when the number of
    // the last row needs it (FitRowNumberColumns).
    unsigned m_RowNumberMask = 0;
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
    // A header item was clicked (with GFXS_SORTHEADER), after the list's own sorting.
    void columnClicked(int displayIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Besides the list's own keys: a character typed with a current cell opens that cell's editor, which
    // takes the key as if it had been typed into it (its text then replaces the cell's), as a
    // spreadsheet does; an input method's committed text likewise.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The least row height: a line of Chinese text in the list's font and the grid line.
    int MinRowHeight() const { return m_MinRowHeight; }
    // Whether the cell editor or the combo editor is open.
    bool IsEditorOpen() const;
    // A request to the owner about a cell: the control id, the row, the column id and the row's item
    // data filled in, no answer flags.
    CGfxItemInfo CellRequest(int request, int row, int displayIndex) const;
    // The font and text colour of an editor opening over a cell: with GFXS_CELLINFO the owner is asked
    // (GFXREQ_DISPLAY) and its answer sets them; otherwise, or unanswered, font is the list's and colour
    // stays. Returns whether the colour is the owner's (GFXINFO_COLOR).
    bool EditorCellFont(int row, int displayIndex, QFont& font, QColor& colour) const;
    // Makes a cell ready for an in-place editor: its row and column scrolled into view and, when an
    // editor of either kind is open, that editor closed (and committed) first. False when the cell
    // cannot take one: a category's header row, no such column, a column 4 pixels wide or less, or the
    // row gone with the commit.
    bool PrepareEditorCell(int row, int displayIndex);
    // An editor's rectangle over a cell: 6 pixels in from its left edge and rightInset from its right,
    // one pixel below the row's top and clear of the row's extra height; clipped to the viewport on request.
    QRect EditorRect(int row, int displayIndex, int rightInset, bool clipToViewport) const;
    friend class CGfxInEdit;
    friend class CGfxInCombo;
    friend class CGfxCategoryManager;
    void EditorClosed(CGfxInEdit* editor);
    void ComboClosed(CGfxInCombo* combo);
    // Closes an open editor or combo without notice or commit (its cell is going away).
    void DiscardEditors(int onlyRow = -1, int fromRow = -1);
    // What the category manager works with: the owner's data rows and the rows shown over them.
    int DataRowCount() const { return IsCategoryView() ? m_DataCount : m_ItemCount; }
    quintptr DataItemData(int dataRow) const;
    void SetCategoryRows(std::vector<CGfxCategoryRow> rows);
    void InsertCategoryRows(int at, const std::vector<CGfxCategoryRow>& rows);
    void RemoveCategoryRows(int at, int count);
    // InsertItem outside category mode: the owner's row inserted before row (at the end for row >= count),
    // its item data set when given, then its first cell's text.
    int InsertPlainRow(int row, const QString& text, const quintptr* itemData);
    // The selection, focus and selection mark after rows were inserted or removed at a row.
    void ShiftRowStates(int at, int delta);
    // Draws the cells of an ordinary row (DrawItem's work outside category mode).
    void DrawPlainItem(QPainter& painter, int row, const QRect& clip, const QColor& gridColor, bool gutter);
    void DrawBackground(QPainter& painter, const QRect& rect, bool selected);
    // Whether a row is drawn as selected: selected, and the list (or its editor) has the focus or the
    // list shows its selection always.
    bool IsDrawnSelected(int row) const;
    // The focused row's dotted frame, on the background colour when one is given.
    static void DrawFocusFrame(QPainter& painter, const QRect& frame, const QColor* back);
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
    // Opens the current cell's editor (of the first selected row) for text typed on the list and hands
    // it the event that brought the text. A cell of the edit box opens only for text it takes: a
    // character it refuses is dropped, as the editor drops it, and an input method's text it refuses
    // beeps, as in the editor. Returns whether the event was taken: false without a current cell that
    // has an editor.
    bool TypeIntoCurrentCell(QEvent* event, const QString& text);
    void HideTip();

    int m_CtrlId;
    unsigned m_GfxStyle = GFXS_DEFAULT;
    bool m_ShowSelAlways = true;
    bool m_SingleSelection = true;
    bool m_HeaderSubclassed = false;
    int m_RowHeight = 17;
    int m_RowNumberDigits = 0;  // the digits of the last row's number the row-number columns were fitted to
    int m_ClientWidth = 0;
    QFont m_Font;
    // MinRowHeight, measured once for m_Font: every row's place, the rows a page holds and every change
    // of a row's state ask for it (a data check selects a row for each of 100,000 problems).
    int m_MinRowHeight = 1;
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
    QPointer<CGfxInCombo> m_InCombo;
    std::unique_ptr<CGfxCategoryManager> m_CategoryManager;
    std::vector<CGfxCategoryRow> m_CategoryRows;  // the rows shown in category mode
    int m_DataCount = 0;                          // the owner's rows in category mode
    unsigned m_ExtendedStyle = 0;
    QPixmap m_BkPixmap;
    // Printing: the fonts, the row height and the rows per page of the last PreparePrint.
    QFont m_PrintFont, m_PrintBoldFont, m_PrintItalicFont, m_PrintUnderlineFont;
    int m_PrintRowHeight = 0;
    int m_PrintRowsPerPage = 1;
    QPoint m_LastClickPos;
    QRect m_HeaderDragRect;
};
