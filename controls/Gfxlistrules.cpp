#include "Gfxlistrules.h"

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

std::u32string FilterEditText(int displayColumn, const std::u32string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t ch : text) {
        // Control characters reach a cell only as editing keys, never as its text (a pasted line end
        // would otherwise split a name across lines of the project file).
        if (ch < 0x20 || ch == 0x7F) continue;
        if (EditAcceptsChar(displayColumn, ch)) out.push_back(ch);
    }
    return out;
}

EditKeyAction EditorKey(EditKey key, int caret, int selStart, int selEnd, int textLength) {
    const bool noSelection = selStart == selEnd;
    switch (key) {
    case EditKey::Left:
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
    if (focusedRow < 0 || focusedRow >= rowCount) return std::nullopt;
    if (move == GFXMOVE_UP) {
        if (focusedRow >= 1) return focusedRow - 1;
    } else if (move == GFXMOVE_DOWN) {
        if (focusedRow + 1 < rowCount - 1) return focusedRow + 1;
    }
    return std::nullopt;
}

int HorizontalTarget(int move, int currentColumn, int columnCount) {
    if (move == GFXMOVE_LEFT && currentColumn > 0) return currentColumn - 1;
    if (move == GFXMOVE_RIGHT && currentColumn < columnCount - 1) return currentColumn + 1;
    return currentColumn;
}

int ColumnAt(const std::vector<int>& widths, int x) {
    int left = 0;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        if (left <= x && x <= left + widths[c]) return c;
        left += widths[c];
    }
    return -1;
}

int ColumnLeft(const std::vector<int>& widths, int column) {
    int left = 0;
    for (int c = 0; c < column && c < static_cast<int>(widths.size()); ++c) left += widths[c];
    return left;
}

bool IsResizableAt(const std::vector<int>& widths, const std::vector<int>& ids, std::uint32_t fixedIds, int x,
                   int halfCursor) {
    if (fixedIds == 0) return true;
    int right = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        right += widths[c];
        const int id = c < ids.size() ? ids[c] : -1;
        if ((fixedIds & GfxColumnBit(id)) != 0 && x > right - halfCursor && x < right + halfCursor) return false;
    }
    return true;
}

int DragTarget(const std::vector<int>& widths, int x) {
    if (x <= 0) return 0;
    int left = 0;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        if (x >= left && x < left + widths[c]) return c;
        left += widths[c];
    }
    return static_cast<int>(widths.size());
}

}  // namespace gfx
