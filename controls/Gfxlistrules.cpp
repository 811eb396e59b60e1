/*
 * Window-free rules of the grid list: the editor's character and insertion filters, the keys that
 * leave an editor, the Tab, vertical and horizontal moves, hit tests that sum column widths from
 * the left into edges, and exact sort keys for numeric and dot-numbered texts. Every function
 * works only on its arguments. A sort key is built once per text by MakeNumberKey or MakeDotKey
 * and then ordered by the matching Compare function.
 */
#include "Gfxlistrules.h"

#include <algorithm>

namespace gfx {

bool EditAcceptsChar(int displayColumn, char32_t ch) {
    if (displayColumn == kNameColumn) return true;
    if (ch >= U'0' && ch <= U'9') return true;
    switch (ch) {
    case U'-':
    case U'.':
    case 0x08:  // Backspace
    case 0x09:  // Tab
    case 0x0D:  // Enter
    case 0x1B:  // Esc
        return true;
    default:
        return false;
    }
}

namespace {

// Unicode's white space outside the control characters: the blanks a spreadsheet, a web page or a
// Chinese input method may put around a number (no-break and ideographic spaces among them).
bool IsWhiteSpace(char32_t ch) {
    return ch == 0x20 || ch == 0x85 || ch == 0xA0 || ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A) ||
           ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

}  // namespace

// Empty text gives an empty string, not nothing. Example outside the name column: "12 \r\n" drops
// the line end and the blank and gives "12"; "1e20" stops at 'e' and gives nothing.
std::optional<std::u32string> TakeInsertion(int displayColumn, const std::u32string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t ch : text) {
        // Control characters reach a cell only as editing keys, never as its text (a pasted line end
        // would otherwise split a name across lines of the project file).
        if (ch < 0x20 || ch == 0x7F) continue;
        // Checked before white space, so the name column keeps its blanks while a number column
        // drops them instead of refusing.
        if (EditAcceptsChar(displayColumn, ch)) {
            out.push_back(ch);
            continue;
        }
        if (IsWhiteSpace(ch)) continue;
        return std::nullopt;
    }
    return out;
}

EditKeyAction EditorKey(EditKey key, int caret, int selStart, int selEnd, int textLength) {
    const bool noSelection = selStart == selEnd;
    switch (key) {
    case EditKey::Left:
        // With a selection, Left at caret 0 returns None and the key stays in the editor.
        if (noSelection && caret == 0) return {EditKeyAction::Move, GFXMOVE_LEFT};
        return {};
    case EditKey::Right:
        if (noSelection && caret == textLength) return {EditKeyAction::Move, GFXMOVE_RIGHT};
        return {};
    case EditKey::Up: return {EditKeyAction::Move, GFXMOVE_UP};
    case EditKey::Down: return {EditKeyAction::Move, GFXMOVE_DOWN};
    case EditKey::Tab: return {EditKeyAction::Move, GFXMOVE_NEXT};
    case EditKey::BackTab: return {EditKeyAction::Move, GFXMOVE_PREV};
    case EditKey::Enter: return {EditKeyAction::Enter, -1};
    case EditKey::Escape: return {EditKeyAction::Cancel, -1};
    case EditKey::Other: break;
    }
    return {};
}

std::optional<Cell> TabTarget(int rowCount, int columnCount, EditableColumns editable, Cell from, bool forward) {
    if (rowCount <= 0 || columnCount <= 0) return std::nullopt;
    // The editable mask holds 32 bits, so columns past 31 are never targets.
    if (columnCount > 32) columnCount = 32;
    int row = from.row;
    int col = from.column;
    // Every row has the same editable columns: when a whole row has passed without one, none follows.
    for (int step = 0; step <= 2 * columnCount + 1; ++step) {
        if (forward) {
            if (++col >= columnCount) {
                col = 0;
                ++row;
            }
            if (row >= rowCount) return std::nullopt;
        } else {
            if (--col < 0) {
                col = columnCount - 1;
                --row;
            }
            if (row < 0) return std::nullopt;
        }
        if (row >= 0 && row < rowCount && HasEditor(editable, col)) return Cell{row, col};
    }
    return std::nullopt;
}

std::optional<int> VerticalTarget(int move, int focusedRow, int rowCount) {
    // Example with 5 rows, row 4 the entry row: Down from 2 gives 3, Down from 3 gives nothing
    // since 4 is not below rowCount - 1; other move codes also give nothing.
    if (focusedRow < 0 || focusedRow >= rowCount) return std::nullopt;
    if (move == GFXMOVE_UP) {
        if (focusedRow >= 1) return focusedRow - 1;
    } else if (move == GFXMOVE_DOWN) {
        if (focusedRow + 1 < rowCount - 1) return focusedRow + 1;
    }
    return std::nullopt;
}

int HorizontalTarget(int move, int currentColumn, int columnCount) {
    // Other move codes, and moves past the first or last column, leave the column unchanged.
    if (move == GFXMOVE_LEFT && currentColumn > 0) return currentColumn - 1;
    if (move == GFXMOVE_RIGHT && currentColumn < columnCount - 1) return currentColumn + 1;
    return currentColumn;
}

int ColumnAt(const std::vector<int>& widths, int x) {
    int left = 0;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        // Both edges are inclusive, so a border matches the left column first. Example widths {40,
        // 60}: x 40 gives 0, x 41 gives 1, x 101 gives -1.
        if (left <= x && x <= left + widths[c]) return c;
        left += widths[c];
    }
    return -1;
}

int ColumnLeft(const std::vector<int>& widths, int column) {
    int left = 0;
    // A column past the end gives the total width; column 0 or below gives 0.
    for (int c = 0; c < column && c < static_cast<int>(widths.size()); ++c) left += widths[c];
    return left;
}

bool IsResizableAt(const std::vector<int>& widths, const std::vector<int>& ids, std::uint32_t fixedIds, int x,
                   int halfCursor) {
    if (fixedIds == 0) return true;
    int right = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        right += widths[c];
        // A display index without an id maps to -1, whose bit is 0, so that column never counts as
        // fixed.
        const int id = c < ids.size() ? ids[c] : -1;
        // Example widths {40, 100}, column 0 fixed, halfCursor 3: x from 38 to 42 is refused, 37
        // and 43 are not.
        if ((fixedIds & GfxColumnBit(id)) != 0 && x > right - halfCursor && x < right + halfCursor) return false;
    }
    return true;
}

int DragTarget(const std::vector<int>& widths, int x) {
    if (x <= 0) return 0;
    int left = 0;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        // Half-open spans, unlike ColumnAt: a border belongs to the item on its right, and a
        // zero-width item never matches.
        if (x >= left && x < left + widths[c]) return c;
        left += widths[c];
    }
    return static_cast<int>(widths.size());
}


// ---- Sort keys ----

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i;
}

// Whole numbers given as digits without leading zeros: the longer is the greater.
int CompareWholeDigits(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

NumberKey MakeNumberKey(std::string_view text) {
    const size_t n = text.size();
    size_t i = SkipBlanks(text);
    int sign = 1;
    if (i < n && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
    std::string all;          // every mantissa digit, in order
    long long wholeCount = 0;  // how many of them stand before the point
    while (i < n && IsDigit(text[i])) {
        all.push_back(text[i++]);
        ++wholeCount;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) all.push_back(text[i++]);
    }
    // A lone sign, a lone point or text without a digit keys as zero.
    if (all.empty()) return {};
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        int expSign = 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) expSign = text[j++] == '-' ? -1 : 1;
        // Far beyond any digit count a cell can hold; larger exponents are held at this bound.
        constexpr long long kExponentBound = 1000000000;
        while (j < n && IsDigit(text[j])) {
            // Clamping at each step keeps exponent * 10 within long long.
            exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentBound);
            ++j;
        }
        exponent *= expSign;
    }
    size_t lead = 0;
    while (lead < all.size() && all[lead] == '0') ++lead;
    // All-zero digits such as "-0.00" key as zero whatever the sign or exponent.
    if (lead == all.size()) return {};
    size_t end = all.size();
    while (end > lead && all[end - 1] == '0') --end;
    NumberKey key;
    key.sign = sign;
    key.digits = all.substr(lead, end - lead);
    // Example " -0.0120e2": all is "00120", wholeCount 1, exponent 2; two leading zeros and one
    // trailing zero go, giving digits "12" and exponent 1 - 2 + 2 = 1, so -0.12 * 10^1 = -1.2.
    key.exponent = wholeCount - static_cast<long long>(lead) + exponent;
    return key;
}

int CompareNumberKeys(const NumberKey& a, const NumberKey& b) {
    if (a.sign != b.sign) return a.sign < b.sign ? -1 : 1;
    if (a.sign == 0) return 0;
    int magnitude = 0;
    // Exponents alone order the magnitudes because digits starts with a non-zero digit, so each
    // value lies in [0.1, 1) times 10^exponent.
    if (a.exponent != b.exponent) {
        magnitude = a.exponent < b.exponent ? -1 : 1;
    } else {
        // Same exponent: the digits compare as the fractions 0.digits do.
        const int c = a.digits.compare(b.digits);
        magnitude = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // For negatives the larger magnitude is the smaller value.
    return a.sign > 0 ? magnitude : -magnitude;
}

DotKey MakeDotKey(std::string_view text) {
    const size_t n = text.size();
    size_t i = SkipBlanks(text);
    DotKey key;
    if (i < n && (text[i] == '+' || text[i] == '-')) key.negative = text[i++] == '-';
    key.parts.emplace_back();
    bool anyDigit = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            std::string& part = key.parts.back();
            // Leading zeros are dropped as they come, so "007" and "7" give the same part.
            if (!(part.empty() && c == '0')) part.push_back(c);
            anyDigit = true;
        } else if (c == '.') {
            key.parts.emplace_back();
        } else {
            break;
        }
    }
    // Text with no digit keys as a single empty part, the key of "0".
    if (!anyDigit) return DotKey{false, {std::string()}};
    bool zero = true;
    for (const std::string& part : key.parts) zero = zero && part.empty();
    // A zero such as "-0.0" loses its sign and sorts among the non-negative keys.
    if (zero) key.negative = false;
    return key;
}

int CompareDotKeys(const DotKey& a, const DotKey& b) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    int magnitude = 0;
    const size_t common = std::min(a.parts.size(), b.parts.size());
    // Example "1.2.10" against "1.2.9": the third parts compare by length, two digits against one,
    // so "1.2.10" is the greater.
    for (size_t k = 0; k < common && magnitude == 0; ++k) magnitude = CompareWholeDigits(a.parts[k], b.parts[k]);
    if (magnitude == 0 && a.parts.size() != b.parts.size()) magnitude = a.parts.size() < b.parts.size() ? -1 : 1;
    return a.negative ? -magnitude : magnitude;
}

}  // namespace gfx
