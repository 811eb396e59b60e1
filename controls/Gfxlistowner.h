// What passes between a grid list (CGfxListCtrl) and the window that owns it.
//
// The list knows nothing of the data it shows. Its owner
//  - supplies the cells' texts on demand through CGfxListData (the list is virtual: it holds a row
//    count, the selection and the focus, nothing per row);
//  - may answer cell-information requests (CGfxItemInfo): a cell's font and colour, approval of an
//    edited text, the strings of a combo cell, drawing over a row;
//  - receives every finished cell edit through CGfxEditTarget::OnEndCellEdit, looked up by the list's
//    control id in a process-wide registry (a list whose id has no target gets no commit), and hears
//    every change the user makes to the text of the cell being edited (OnEditTextChanged), typed,
//    pasted, cut, deleted or undone alike.
//
// The life of one edit, as the owner sees it: the editor opens (request GFXREQ_DISPLAY for the cell's
// font and colour); while it is open every change of its text reaches OnEditTextChanged; when it ends
// with a changed text the list asks GFXREQ_APPROVE and stores the approved text through
// CGfxListData::SetCellText (a refused one through ResetCellText); unless the edit was cancelled with
// Esc, OnEndCellEdit follows with the text the cell had when the editor opened, also when the text did
// not change; after Tab, Shift+Tab or an arrow key the list then moves to the next cell. Columns are
// given as display indices (position from the left) except CGfxItemInfo::m_Column, which is the
// column id.
#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class QPainter;

// Requests (CGfxItemInfo::m_Request).
constexpr int GFXREQ_DISPLAY = 0;       // a cell is drawn, or an editor opens over it: its font and colour
constexpr int GFXREQ_COMBOSTRINGS = 1;  // a combo cell opens: the strings to choose from
constexpr int GFXREQ_APPROVE = 2;       // an edited text: approve it (and optionally rewrite m_Text)
constexpr int GFXREQ_DRAWROW = 3;       // the owner may draw over a row (GFXS_CUSTOMDRAW)
constexpr int GFXREQ_DRAWEXTRA = 4;     // the band of the extra height under a row

// Answer flags (CGfxItemInfo::m_Flags) of GFXREQ_DISPLAY. The fonts rank FONT, BOLD, ITALIC, UNDERLINE;
// an answer without any of them gives the list's normal font. COLOR combines with any font.
constexpr unsigned GFXINFO_BOLD = 0x1;
constexpr unsigned GFXINFO_ITALIC = 0x2;
constexpr unsigned GFXINFO_UNDERLINE = 0x4;
constexpr unsigned GFXINFO_FONT = 0x8;
constexpr unsigned GFXINFO_COLOR = 0x10;

// One request of the list to its owner, built for that request (or for one row's drawing) and never
// kept by the owner.
class CGfxItemInfo {
public:
    CGfxItemInfo() = default;
    CGfxItemInfo(const CGfxItemInfo&) = default;
    CGfxItemInfo& operator=(const CGfxItemInfo&) = default;
    virtual ~CGfxItemInfo() = default;

    int m_Request = -1;      // GFXREQ_*
    int m_CtrlId = -1;       // the list's control id (owners with two lists tell them apart by it)
    int m_Item = 0;          // the row
    int m_Column = 0;        // the column ID (not the display index)
    quintptr m_ItemData = 0; // the row's item data
    int m_Param = 0;         // 128 in GFXREQ_COMBOSTRINGS, 0 otherwise
    unsigned m_Flags = 0;    // the answer flags, cleared by the list before each request
    QColor m_Color;          // with GFXINFO_COLOR: the text colour
    QFont m_Font;            // with GFXINFO_FONT: the font
    QString m_Text;          // GFXREQ_APPROVE: the edited text; what it holds after the answer is stored
    QStringList* m_Strings = nullptr;  // GFXREQ_COMBOSTRINGS: the list to fill
};

// A drawing request: the request's row record with where to draw.
class CGfxItemDrawInfo : public CGfxItemInfo {
public:
    // Copies the request, control id, row, column and item data; the answer starts empty.
    explicit CGfxItemDrawInfo(const CGfxItemInfo& from);
    QPainter* m_DC = nullptr;
    QRect m_Rect;
};

// The owner's answer to a request: non-zero for answered (GFXREQ_DISPLAY), approved (GFXREQ_APPROVE),
// strings given (GFXREQ_COMBOSTRINGS) or drawn (GFXREQ_DRAWROW).
using GfxItemInfoCallback = std::function<int(CGfxItemInfo*)>;

// The answer a list gives itself when its owner registered no callback: every cell in the list's own
// font and colours, every edited text approved, no combo strings, nothing drawn. Nothing else happens.
int GfxDefaultItemInfo(CGfxItemInfo* info);

// The cells of a list, held by its owner. Rows and display indices are 0-based; columnId is the
// owner's number of the column at that display index.
class CGfxListData {
public:
    virtual ~CGfxListData() = default;
    virtual QString GetCellText(int row, int displayIndex, int columnId) const = 0;
    // An approved edit, or a text set through CGfxListCtrl::SetItemText.
    virtual void SetCellText(int row, int displayIndex, int columnId, const QString& text) = 0;
    // A refused edit: the cell shows what the owner holds again. By default the cell is emptied.
    virtual void ResetCellText(int row, int displayIndex, int columnId) { SetCellText(row, displayIndex, columnId, {}); }
    // The row's item data (a value the owner keeps per row; handed back in requests).
    virtual quintptr GetItemData(int row) const { return 0; }
    virtual void SetItemData(int row, quintptr data) {}
    // Rows inserted and deleted through the list (an owner that derives its rows from its records can
    // ignore them).
    virtual void OnInsertRow(int row) {}
    virtual void OnDeleteRow(int row) {}
    virtual void OnDeleteAllRows() {}
    // The list's columns were replaced (a column set was applied).
    virtual void OnColumnsChanged() {}
    // The rows are put in a new order: new row i holds what old row order[i] held, texts and item data
    // alike (order is a permutation of the list's rows). An owner that cannot reorder its rows returns
    // false, the default, and nothing moves; its list is then not sorted by a header click.
    virtual bool ReorderRows(const std::vector<int>& order) { return false; }
};

// The owner of a list's finished edits.
class CGfxEditTarget {
public:
    virtual ~CGfxEditTarget() = default;
    // The edit of cell (row, displayColumn) of list listId ended without Esc. The approved text is in
    // the cell already (CGfxListCtrl::GetItemText); oldText is the text the cell had when the editor
    // opened. The owner may change the list as it likes: append or delete rows, put a text back.
    // Returns false when the owner refused the value (and said why): a window command waiting for the
    // commit then does not run.
    virtual bool OnEndCellEdit(int listId, int row, int displayColumn, const QString& oldText) = 0;
    // The user changed the text of the cell being edited (typed, pasted, cut, deleted or undone).
    virtual void OnEditTextChanged(int listId, int row, int displayColumn) {}
};

// The registry of edit targets by list control id (user-interface thread only). Registering a second
// target for an id replaces the first; a list whose id has no target commits to nobody.
void GfxRegisterEditTarget(int listId, CGfxEditTarget* target);
// Removes the entry when it still names target (a target that goes away unregisters itself).
void GfxUnregisterEditTarget(int listId, const CGfxEditTarget* target);
CGfxEditTarget* GfxFindEditTarget(int listId);

// Registers a target for some list ids for the guard's lifetime.
class CGfxEditTargetRegistration {
public:
    CGfxEditTargetRegistration(CGfxEditTarget* target, std::initializer_list<int> listIds);
    ~CGfxEditTargetRegistration();
    CGfxEditTargetRegistration(const CGfxEditTargetRegistration&) = delete;
    CGfxEditTargetRegistration& operator=(const CGfxEditTargetRegistration&) = delete;

private:
    CGfxEditTarget* m_Target;
    std::vector<int> m_Ids;
};
