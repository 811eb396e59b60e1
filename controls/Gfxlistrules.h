// The grid list's rules that need no window: its style bits and column flags, the characters the cell
// editor lets into a cell, which key ends an edit and where the edit goes next, the cell navigation of
// the move codes, hit tests over column widths, the header's resizable places, the header drag target
// and whether a truncated cell's tip shows.
//
// Two numberings of columns run through the grid list: the display index (the position from the left,
// used for cell texts, the editor and the current column) and the column id (the owner's fixed number,
// used for the column masks and the owner's cell-information requests). Everything here works on
// display indices unless a name says id.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Style bits of CGfxListCtrl::m_GfxStyle.
constexpr unsigned GFXS_FILLROW = 0x1;        // row background, selection and bottom line run to the client width
constexpr unsigned GFXS_VGRID = 0x2;          // vertical grid line at the right of each column
constexpr unsigned GFXS_HGRID = 0x4;          // horizontal grid line at the bottom of each row
constexpr unsigned GFXS_SORTHEADER = 0x8;     // a header click sorts by that column
constexpr unsigned GFXS_CELLINFO = 0x10;      // the owner is asked for every cell's font and colour
constexpr unsigned GFXS_IMAGECOLS = 0x20;     // image columns draw an image instead of text
constexpr unsigned GFXS_EDITSELECTED = 0x40;  // an approved edit is applied to every selected row
constexpr unsigned GFXS_CUSTOMDRAW = 0x80;    // the owner may draw over each row
constexpr unsigned GFXS_TIP = 0x100;          // a truncated cell shows its whole text in a tip
constexpr unsigned GFXS_ROWINFO = 0x200;      // with GFXS_CELLINFO, the owner is asked for column 0 only
constexpr unsigned GFXS_ENTERNOTIFY = 0x800;  // Enter on a cell without editor notifies the owner (double click)
constexpr unsigned GFXS_ENTEREDIT = 0x1000;   // Enter opens the editor of the current column
constexpr unsigned GFXS_SCROLLBARS = 0x2000;  // both scroll bars always shown, disabled when not needed
constexpr unsigned GFXS_CELLFOCUS = 0x4000;   // the current column's cell of the focused row is drawn as focus cell
// The style a list starts with, and the bits every owner of the system adds.
constexpr unsigned GFXS_DEFAULT = 0x5931;
constexpr unsigned GFXS_OWNERBITS = GFXS_FILLROW | GFXS_VGRID | GFXS_HGRID;

// Column flags of a column definition, turned into the list's and the header's masks (bit 1 << id).
constexpr unsigned GFXCOL_DROPLIST = 0x1;       // editor: drop-down list
constexpr unsigned GFXCOL_COMBO = 0x2;          // editor: editable combo
constexpr unsigned GFXCOL_EDIT = 0x4;           // editor: the in-place edit box
constexpr unsigned GFXCOL_NUMSORT = 0x8;        // sorting compares the numbers the texts start with (NumberKey)
constexpr unsigned GFXCOL_DOTSORT = 0x10;       // sorting compares "1.2.10" part by part (DotKey)
constexpr unsigned GFXCOL_SORTABLE = 0x20;      // a header click may sort it; its direction starts ascending
constexpr unsigned GFXCOL_IMAGE = 0x40;         // image column
constexpr unsigned GFXCOL_NOSORTARROW = 0x80;   // no sort triangle in the header
constexpr unsigned GFXCOL_FIXEDWIDTH = 0x100;   // the width cannot be changed from the header
constexpr unsigned GFXCOL_HEADERIMAGE = 0x200;  // the header shows an image instead of the text
// The flags every owner gives its row-number column and its data columns.
constexpr unsigned GFXCOL_ROWNUMBER = GFXCOL_NOSORTARROW | GFXCOL_FIXEDWIDTH;                         // 0x180
constexpr unsigned GFXCOL_DATA = GFXCOL_EDIT | GFXCOL_NUMSORT | GFXCOL_SORTABLE | GFXCOL_NOSORTARROW;  // 0xAC

// Column ids are bit numbers of the masks.
constexpr int GFX_MAX_COLUMN_ID = 31;
constexpr unsigned GfxColumnBit(int id) { return id >= 0 && id <= GFX_MAX_COLUMN_ID ? 1u << id : 0u; }

// Column alignment.
enum GfxAlign { GfxAlignLeft = 0, GfxAlignRight = 1, GfxAlignCenter = 2 };

// Move codes: where the list goes after the editor closed with a key.
constexpr int GFXMOVE_NEXT = 0;   // Tab: the next cell that has an editor, to the right and on the following rows
constexpr int GFXMOVE_PREV = 1;   // Shift+Tab: the previous cell that has an editor
constexpr int GFXMOVE_LEFT = 2;   // Left at the start of the text: the current column one to the left
constexpr int GFXMOVE_RIGHT = 3;  // Right at the end of the text, or Enter: the current column one to the right
constexpr int GFXMOVE_UP = 4;     // Up: the row above
constexpr int GFXMOVE_DOWN = 5;   // Down: the row below, never the last row (the owners' entry row)

namespace gfx {

// ---- The cell editor's key filter ----

// The name column: every character goes in there; every other column takes numbers only.
constexpr int kNameColumn = 1;
// Whether a typed character goes into a cell of the display column. Outside the name column only the
// digits, '-', '.' and the editing controls Backspace, Tab, Enter (CR) and Esc pass.
bool EditAcceptsChar(int displayColumn, char32_t ch);
// What an insertion (a paste, a drop, an input method's text; a typed character is an insertion of one)
// puts into a cell of the display column. Control characters and, outside the name column, white space
// are left out, so a number copied with its line end or padding from a spreadsheet still goes in. Any
// other character the key filter refuses refuses the whole insertion (nothing: the cell keeps its text),
// so that "1e20" never becomes 120 nor "三百" an empty cell. The name column refuses nothing.
std::optional<std::u32string> TakeInsertion(int displayColumn, const std::u32string& text);

// ---- Keys that end an edit ----

enum class EditKey { Left, Right, Up, Down, Tab, BackTab, Enter, Escape, Other };

struct EditKeyAction {
    enum Kind { None, Move, Enter, Cancel } kind = None;
    int move = -1;  // the move code, with Move
    bool operator==(const EditKeyAction&) const = default;
};

// What a key does in an open editor holding textLength characters with the caret at caret and the
// selection [selStart, selEnd) (equal when nothing is selected). Left leaves the cell only from the
// start without selection, Right only from the end without selection; Up, Down and Tab leave it from
// anywhere. Enter and Esc close it; other keys stay in the editor.
EditKeyAction EditorKey(EditKey key, int caret, int selStart, int selEnd, int textLength);

// ---- Cell navigation (the move codes) ----

struct Cell {
    int row = -1;
    int column = -1;
    bool operator==(const Cell&) const = default;
};

// Bit c set: display column c has an editor.
using EditableColumns = std::uint32_t;
constexpr bool HasEditor(EditableColumns editable, int column) {
    return column >= 0 && column < 32 && (editable >> column & 1u) != 0;
}

// Tab (forward) and Shift+Tab (backward) from the cell being left: the next cell with an editor,
// across rows, or nothing past the last cell or before the first (navigation never wraps).
std::optional<Cell> TabTarget(int rowCount, int columnCount, EditableColumns editable, Cell from, bool forward);
// Up and Down from the focused row: the new focused row, or nothing when the move is refused (Up from
// row 0; Down into the last row, which is the owners' entry row; no focused row).
std::optional<int> VerticalTarget(int move, int focusedRow, int rowCount);
// Left and Right (from the editor or the list's own keys) move the current column within the columns.
int HorizontalTarget(int move, int currentColumn, int columnCount);

// ---- Geometry over column widths ----

// The display column under x (measured from the rows' left edge): a point on a border belongs to the
// column on its left; -1 right of the last column or left of the first.
int ColumnAt(const std::vector<int>& widths, int x);
// The left edge of a display column, measured from the rows' left edge.
int ColumnLeft(const std::vector<int>& widths, int column);

// Whether the header's divider may be dragged at x: false when x lies strictly within halfCursor
// pixels of the right edge of a fixed-width column. fixedIds holds bit 1 << id of the fixed columns;
// ids maps display index to column id.
bool IsResizableAt(const std::vector<int>& widths, const std::vector<int>& ids, std::uint32_t fixedIds, int x,
                   int halfCursor);

// The header item before which a dragged item would be dropped: the item whose span contains x,
// item 0 for x <= 0, one past the last item beyond them all.
int DragTarget(const std::vector<int>& widths, int x);

// Whether the tip shows for a cell of the given width whose text starts xOffset pixels into it and is
// textWidth pixels wide: only when the text does not fit.
constexpr bool TipNeeded(int cellWidth, int xOffset, int textWidth) {
    return xOffset + textWidth + 3 > cellWidth - xOffset;
}


// ---- Sort keys ----

// The key of a numeric column's cell: the number the text starts with (after blanks: an optional sign,
// digits with an optional '.', an optional exponent), held exactly as its decimal digits so that any
// length of digits compares right. Text that does not start with a number keys as 0.
struct NumberKey {
    int sign = 0;            // -1, 0 (the value is zero) or 1
    std::string digits;      // the significant digits, without leading or trailing zeros
    long long exponent = 0;  // the value is sign * 0.digits * 10^exponent
};
NumberKey MakeNumberKey(std::string_view text);
// -1, 0 or 1 as a is smaller than, equal to or greater than b.
int CompareNumberKeys(const NumberKey& a, const NumberKey& b);

// The key of a dot-numeric cell ("1.2.10"): the run of digits and dots the text starts with (after
// blanks and an optional '-'), compared part by part as whole numbers, a shorter key before a longer
// one that starts the same. Text that does not start so keys as 0; an empty part counts 0.
struct DotKey {
    bool negative = false;
    std::vector<std::string> parts;  // each part's digits without leading zeros ("" for 0)
};
DotKey MakeDotKey(std::string_view text);
int CompareDotKeys(const DotKey& a, const DotKey& b);

}  // namespace gfx
