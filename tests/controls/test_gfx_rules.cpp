// The grid list's window-free rules, as tables: the key filter, the keys that end an edit, the cell
// navigation of the move codes, hit tests over column widths, the header's resizable places, the
// header drag target and when a tip is needed.
#include "Gfxlistrules.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using gfx::Cell;

TEST(GfxRules, KeyFilterLetsOnlyNumbersOutsideTheNameColumn) {
    struct Case {
        int col;
        char32_t ch;
        bool accepted;
    };
    const Case cases[] = {
        {2, U'0', true},   {2, U'9', true},   {2, U'-', true},   {2, U'.', true},   {2, 0x08, true},
        {2, 0x09, true},   {2, 0x0D, true},   {2, 0x1B, true},   {2, U'a', false},  {2, U'+', false},
        {2, U'e', false},  {2, U' ', false},  {2, U',', false},  {2, U'点', false}, {0, U'x', false},
        {5, U'E', false},  {1, U'a', true},   {1, U'+', true},   {1, U'点', true},  {1, U' ', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::EditAcceptsChar(c.col, c.ch), c.accepted) << "column " << c.col << " char " << int(c.ch);
}

// An insertion is taken without its blanks and control characters, or refused whole (nullopt).
TEST(GfxRules, AnInsertionWithACharacterTheColumnRefusesIsRefusedWhole) {
    struct Case {
        int col;
        std::u32string in;
        std::optional<std::u32string> out;
    };
    const Case cases[] = {
        // Refused: the cell would silently hold another number.
        {2, U"1e20", std::nullopt},
        {2, U"12a", std::nullopt},
        {2, U"三百八十万", std::nullopt},
        {2, U"1,234.5", std::nullopt},
        {2, U"+5", std::nullopt},
        {3, U"abc", std::nullopt},
        {2, U"１２３", std::nullopt},  // full-width digits are no digits of a number cell
        {2, U"a", std::nullopt},       // a typed refused character is an insertion of one
        // Taken: only blanks and control characters are left out.
        {2, U"123.45\n", U"123.45"},
        {2, U" 123.45 ", U"123.45"},
        {2, U"-12.5\r\n", U"-12.5"},
        {2, U"\t3000.125\t", U"3000.125"},
        {2, U"\u00A0" U"5\u3000", U"5"},  // no-break and ideographic spaces
        {2, U"  \n", U""},
        {2, U"7", U"7"},
        {2, U"", U""},
        // The name column takes everything but control characters.
        {1, U"K1\t点\n", U"K1点"},
        {1, U"A B", U"A B"},
        {1, U"1e20", U"1e20"},
        {1, U"三百八十万", U"三百八十万"},
    };
    for (const Case& c : cases) {
        const std::optional<std::u32string> got = gfx::TakeInsertion(c.col, c.in);
        EXPECT_EQ(got.has_value(), c.out.has_value()) << "column " << c.col << " case " << &c - cases;
        if (got && c.out) {
            EXPECT_TRUE(*got == *c.out) << "column " << c.col << " case " << &c - cases;
        }
    }
}

TEST(GfxRules, KeysEndAnEditOnlyWhereTheyShould) {
    using gfx::EditKey;
    using A = gfx::EditKeyAction;
    struct Case {
        EditKey key;
        int caret, selStart, selEnd, length;
        A action;
    };
    const Case cases[] = {
        {EditKey::Left, 0, 0, 0, 3, {A::Move, GFXMOVE_LEFT}},
        {EditKey::Left, 1, 1, 1, 3, {}},
        {EditKey::Left, 0, 0, 3, 3, {}},  // all selected, caret at the start
        {EditKey::Right, 3, 3, 3, 3, {A::Move, GFXMOVE_RIGHT}},
        {EditKey::Right, 3, 0, 3, 3, {}},  // all selected, caret at the end
        {EditKey::Right, 0, 0, 0, 0, {A::Move, GFXMOVE_RIGHT}},  // empty text: start and end at once
        {EditKey::Up, 1, 0, 3, 3, {A::Move, GFXMOVE_UP}},
        {EditKey::Down, 2, 2, 2, 3, {A::Move, GFXMOVE_DOWN}},
        {EditKey::Tab, 1, 1, 1, 3, {A::Move, GFXMOVE_NEXT}},
        {EditKey::BackTab, 1, 1, 1, 3, {A::Move, GFXMOVE_PREV}},
        {EditKey::Enter, 1, 1, 1, 3, {A::Enter, -1}},
        {EditKey::Escape, 1, 1, 1, 3, {A::Cancel, -1}},
        {EditKey::Other, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::EditorKey(c.key, c.caret, c.selStart, c.selEnd, c.length), c.action)
            << "key " << int(c.key) << " caret " << c.caret;
}

TEST(GfxRules, TabAndShiftTabSkipColumnsWithoutEditorAndStopAtTheEnds) {
    // 3 rows x 4 columns, column 0 without editor.
    const gfx::EditableColumns editable = 0b1110;
    struct Case {
        Cell from;
        bool forward;
        std::optional<Cell> to;
    };
    const Case cases[] = {
        {{0, 1}, true, Cell{0, 2}},
        {{0, 3}, true, Cell{1, 1}},
        {{2, 3}, true, std::nullopt},
        {{1, 1}, false, Cell{0, 3}},
        {{0, 1}, false, std::nullopt},
        {{2, 2}, false, Cell{2, 1}},
        {{1, 0}, true, Cell{1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::TabTarget(3, 4, editable, c.from, c.forward), c.to)
            << c.from.row << "," << c.from.column << (c.forward ? " Tab" : " Shift+Tab");
    // No editable column: nothing, without walking the rows.
    EXPECT_EQ(gfx::TabTarget(1000000, 4, 0, {0, 0}, true), std::nullopt);
    EXPECT_EQ(gfx::TabTarget(0, 4, editable, {0, 0}, true), std::nullopt);
}

TEST(GfxRules, UpAndDownMoveTheFocusedRowButNeverIntoTheEntryRow) {
    struct Case {
        int move, focused, rows;
        std::optional<int> to;
    };
    const Case cases[] = {
        {GFXMOVE_DOWN, 0, 3, 1},
        {GFXMOVE_DOWN, 1, 3, std::nullopt},  // row 2 is the entry row
        {GFXMOVE_DOWN, 0, 1, std::nullopt},
        {GFXMOVE_UP, 0, 3, std::nullopt},
        {GFXMOVE_UP, 2, 3, 1},
        {GFXMOVE_UP, -1, 3, std::nullopt},
        {GFXMOVE_DOWN, 49997, 50000, 49998},
    };
    for (const Case& c : cases) EXPECT_EQ(gfx::VerticalTarget(c.move, c.focused, c.rows), c.to);
}

TEST(GfxRules, LeftAndRightMoveTheCurrentColumnWithinTheColumns) {
    EXPECT_EQ(gfx::HorizontalTarget(GFXMOVE_LEFT, 0, 4), 0);
    EXPECT_EQ(gfx::HorizontalTarget(GFXMOVE_LEFT, 2, 4), 1);
    EXPECT_EQ(gfx::HorizontalTarget(GFXMOVE_RIGHT, 3, 4), 3);
    EXPECT_EQ(gfx::HorizontalTarget(GFXMOVE_RIGHT, -1, 4), 0);
}

TEST(GfxRules, APointOnAColumnBorderBelongsToTheColumnOnItsLeft) {
    const std::vector<int> widths = {40, 80, 80};
    struct Case {
        int x, col;
    };
    const Case cases[] = {{-1, -1}, {0, 0}, {40, 0}, {41, 1}, {120, 1}, {121, 2}, {200, 2}, {201, -1}};
    for (const Case& c : cases) EXPECT_EQ(gfx::ColumnAt(widths, c.x), c.col) << "x " << c.x;
    EXPECT_EQ(gfx::ColumnLeft(widths, 2), 120);
}

TEST(GfxRules, TheDividerOfAFixedColumnIsRefusedWithinHalfACursor) {
    const std::vector<int> widths = {40, 80, 80};
    const std::vector<int> ids = {0, 1, 2};
    struct Case {
        int x;
        bool resizable;
    };
    const Case cases[] = {{24, true}, {25, false}, {40, false}, {55, false}, {56, true}, {120, true}};
    for (const Case& c : cases)
        EXPECT_EQ(gfx::IsResizableAt(widths, ids, GfxColumnBit(0), c.x, 16), c.resizable) << "x " << c.x;
    EXPECT_TRUE(gfx::IsResizableAt(widths, ids, 0, 40, 16));
    // Fixed by id, not by position: id 4 shown second.
    EXPECT_FALSE(gfx::IsResizableAt(widths, {0, 4, 5}, GfxColumnBit(4), 120, 16));
    EXPECT_TRUE(gfx::IsResizableAt(widths, {0, 4, 5}, GfxColumnBit(4), 40, 16));
}

TEST(GfxRules, AHeaderDragDropsBeforeTheItemUnderThePointer) {
    const std::vector<int> widths = {40, 80, 80};
    struct Case {
        int x, target;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {39, 0}, {40, 1}, {199, 2}, {200, 3}, {500, 3}};
    for (const Case& c : cases) EXPECT_EQ(gfx::DragTarget(widths, c.x), c.target) << "x " << c.x;
}

TEST(GfxRules, ATipShowsOnlyForTextThatDoesNotFit) {
    // A cell 50 wide whose text starts 5 in: the tip's right edge, 5 + width + 3, must pass 50 - 5.
    EXPECT_FALSE(gfx::TipNeeded(50, 5, 37));
    EXPECT_TRUE(gfx::TipNeeded(50, 5, 38));
    EXPECT_TRUE(gfx::TipNeeded(50, 5, 100));
}

}  // namespace
