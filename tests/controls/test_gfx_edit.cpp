// Editing in the grid list with real key and mouse events: opening a cell, the commit order the owner
// sees, cancelling, navigation at the list's ends, the key filter for typed and pasted text, the text
// changes reported to the owner, approval and refusal, and the edit menu.
#include "GfxTestSupport.h"
#include "Gfxpopupmenu.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <functional>

namespace {

using Log = std::vector<std::string>;

struct Cell {
    int row;
    int col;
};

class GfxEdit : public GfxListFixture {
public:
    void SetUp() override { Build({0, 1, 2, 3}, {40, 80, 80, 80}, 3); }
    // The cell of the open editor, or {-1, -1}.
    std::pair<int, int> Editing() {
        CGfxInEdit* edit = list->GetInPlaceEdit();
        return edit ? std::make_pair(edit->m_Item, edit->m_Column) : std::make_pair(-1, -1);
    }
};

TEST_F(GfxEdit, AClickSelectsTheRowAndASecondClickOpensTheCellWithTheCaretAtTheClick) {
    Click(2, 2);
    EXPECT_EQ(list->GetFocusedItem(), 2);
    EXPECT_EQ(list->GetItemState(2, GFXIS_SELECTED), GFXIS_SELECTED);
    EXPECT_EQ(list->m_CurColumn, 2);
    EXPECT_EQ(list->GetInPlaceEdit(), nullptr);

    // Second click near the left edge of the text: the caret lands at the start, nothing selected.
    QRect cell;
    list->GetCellRect(2, 2, cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 7, cell.center().y()));
    CGfxInEdit* edit = list->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Editing(), std::make_pair(2, 2));
    EXPECT_EQ(edit->text(), QStringLiteral("2.2"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_TRUE(edit->hasFocus());
    // The editor lies 6 pixels inside the cell, one pixel under its top.
    EXPECT_EQ(edit->geometry().left(), cell.left() + 6);
    EXPECT_EQ(edit->geometry().top(), cell.top() + 1);
}

TEST_F(GfxEdit, AClickOnTheRowNumberColumnOfTheFocusedRowOpensNothing) {
    Click(1, 2);
    Click(1, 0);
    EXPECT_EQ(list->m_CurColumn, 0);
    EXPECT_EQ(list->GetInPlaceEdit(), nullptr);
}

// Every way an edit of cell (0, 2) can end, with what the owner sees and where the list is afterwards.
TEST_F(GfxEdit, TheOwnerSeesApprovalThenCommitThenTheMove) {
    struct Case {
        const char* name;
        std::function<void(GfxEdit&)> keys;
        Log log;
        std::pair<int, int> editorAfter;
        int focusedAfter;
        QString cellAfter;
    };
    const std::vector<Case> cases = {
        {"Tab, unchanged", [](GfxEdit& t) { t.Key(Qt::Key_Tab); }, {"commit 0,2 old=0.2 now=0.2"}, {0, 3}, 0, "0.2"},
        {"Tab, changed",
         [](GfxEdit& t) {
             t.Type("5");
             t.Key(Qt::Key_Tab);
         },
         {"changed 0,2", "approve 0,2 5", "approve 0,2 5", "commit 0,2 old=0.2 now=5"},
         {0, 3},
         0,
         "5"},
        {"Shift+Tab, changed",
         [](GfxEdit& t) {
             t.Type("5");
             t.Key(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         {"changed 0,2", "approve 0,2 5", "approve 0,2 5", "commit 0,2 old=0.2 now=5"},
         {0, 1},
         0,
         "5"},
        {"Esc",
         [](GfxEdit& t) {
             t.Type("5");
             t.Key(Qt::Key_Escape);
         },
         {"changed 0,2"},
         {-1, -1},
         0,
         "0.2"},
        {"Enter, changed",
         [](GfxEdit& t) {
             t.Type("7");
             t.Key(Qt::Key_Return);
         },
         {"changed 0,2", "approve 0,2 7", "commit 0,2 old=0.2 now=7"},
         {-1, -1},
         0,
         "7"},
        {"Down, changed",
         [](GfxEdit& t) {
             t.Type("8");
             t.Key(Qt::Key_Down);
         },
         {"changed 0,2", "approve 0,2 8", "approve 0,2 8", "commit 0,2 old=0.2 now=8"},
         {-1, -1},
         1,
         "8"},
        {"Up on the first row",
         [](GfxEdit& t) { t.Key(Qt::Key_Up); },
         {"commit 0,2 old=0.2 now=0.2"},
         {-1, -1},
         0,
         "0.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->SetItemText(0, 2, QStringLiteral("0.2"));
        list->m_CurColumn = -1;
        Open(0, 2);
        ASSERT_EQ(Editing(), std::make_pair(0, 2));
        owner.log.clear();
        c.keys(*this);
        EXPECT_EQ(owner.log, c.log);
        EXPECT_EQ(Editing(), c.editorAfter);
        EXPECT_EQ(list->GetFocusedItem(), c.focusedAfter);
        EXPECT_EQ(list->GetItemText(0, 2), c.cellAfter);
        // Close whatever is open without committing, for the next case.
        if (list->GetInPlaceEdit()) Key(Qt::Key_Escape);
        list->SetItemState(0, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    }
}

// A text longer than a line edit holds by default (32767 characters), as a file may bring it, opens
// whole in the editor: leaving the cell commits it unchanged, and a character typed at its end adds to the
// whole text.
TEST_F(GfxEdit, ATextLongerThanAnEditsDefaultOpensWhole) {
    const QString name(40000, QLatin1Char('W'));
    list->SetItemText(0, 1, name);
    Open(0, 1);
    owner.log.clear();
    Key(Qt::Key_Tab);
    EXPECT_EQ(list->GetItemText(0, 1), name);
    ASSERT_FALSE(owner.log.empty());
    EXPECT_EQ(owner.log.back(), "commit 0,1 old=" + name.toStdString() + " now=" + name.toStdString());
    if (list->GetInPlaceEdit()) Key(Qt::Key_Escape);
    CGfxInEdit* edit = Open(0, 1);
    ASSERT_NE(edit, nullptr);
    edit->end(false);
    Type("X");
    Key(Qt::Key_Return);
    EXPECT_EQ(list->GetItemText(0, 1), name + QLatin1Char('X'));
}

TEST_F(GfxEdit, EnterMovesTheCurrentColumnRightSoTheNextEnterOpensTheNextCell) {
    Open(1, 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(list->GetInPlaceEdit(), nullptr);
    EXPECT_EQ(list->m_CurColumn, 2);
    EXPECT_TRUE(list->hasFocus());
    Key(Qt::Key_Return);
    EXPECT_EQ(Editing(), std::make_pair(1, 2));
}

// After Enter closed an editor, typing goes on in the next cell as in a spreadsheet: the first character
// opens the current cell with it (the cell's old text replaced), the rest follow in the editor.
TEST_F(GfxEdit, TypingOnTheListOpensTheCurrentCellWithTheKey) {
    Open(1, 1);
    Type("N9");
    Key(Qt::Key_Return);
    ASSERT_EQ(list->GetInPlaceEdit(), nullptr);
    ASSERT_EQ(list->m_CurColumn, 2);
    owner.log.clear();
    Type("250.5");
    ASSERT_EQ(Editing(), std::make_pair(1, 2));
    EXPECT_EQ(list->GetInPlaceEdit()->text(), "250.5");
    Key(Qt::Key_Return);
    Type("-3");
    Key(Qt::Key_Return);
    EXPECT_EQ(list->GetItemText(1, 1), "N9");
    EXPECT_EQ(list->GetItemText(1, 2), "250.5");
    EXPECT_EQ(list->GetItemText(1, 3), "-3");
    // The owner hears the typing, the notice and the commit of each cell, in that order.
    EXPECT_EQ(owner.log.front(), "changed 1,2");
    EXPECT_NE(std::find(owner.log.begin(), owner.log.end(), "commit 1,2 old=1.2 now=250.5"), owner.log.end());
    EXPECT_EQ(owner.log.back(), "commit 1,3 old=1.3 now=-3");

    // An input method's committed text opens the cell as a key does (blanks around a number left out).
    struct Ime {
        int col;
        const char* commit;
        const char* editor;  // nullptr: nothing opens
    };
    const Ime imes[] = {{1, "江城", "江城"}, {2, " 12 ", "12"}, {2, "三", nullptr}, {2, "\u3000", nullptr}};
    for (const Ime& c : imes) {
        SCOPED_TRACE(c.commit);
        list->m_CurColumn = c.col;
        list->SetItemState(0, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(c.commit));
        QApplication::sendEvent(list, &commit);
        Flush();
        if (!c.editor) {
            EXPECT_EQ(list->GetInPlaceEdit(), nullptr);
            continue;
        }
        ASSERT_EQ(Editing(), std::make_pair(0, c.col));
        EXPECT_EQ(list->GetInPlaceEdit()->text(), QString::fromUtf8(c.editor));
        Key(Qt::Key_Escape);
    }
    // The input method's candidates show at the current cell.
    list->m_CurColumn = 2;
    QRect cell;
    list->GetCellRect(0, 2, cell);
    const QRect caret = list->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(QRect(list->viewport()->mapTo(list, cell.topLeft()), cell.size()).contains(caret.center()));
}

// Keys that open nothing on the list: a character the cell refuses, blanks, characters with Ctrl or
// Alt (the window's shortcuts), the keys with roles of their own, a cell without an editor, a list
// without a selected row. Enter still opens the cell with its text whole and selected.
TEST_F(GfxEdit, KeysThatOpenNoCellFromTheList) {
    struct Case {
        const char* name;
        int col;
        bool selected;
        std::function<void(GfxEdit&)> keys;
    };
    const std::vector<Case> cases = {
        {"a letter in a number cell", 2, true, [](GfxEdit& t) { t.Type("a"); }},
        {"a blank in a number cell", 2, true, [](GfxEdit& t) { t.Type(" "); }},
        {"Ctrl+5", 1, true, [](GfxEdit& t) { t.Key(Qt::Key_5, Qt::ControlModifier); }},
        {"Alt+F", 1, true, [](GfxEdit& t) { t.Key(Qt::Key_F, Qt::AltModifier); }},
        {"Tab", 1, true, [](GfxEdit& t) { t.Key(Qt::Key_Tab); }},
        {"Esc", 1, true, [](GfxEdit& t) { t.Key(Qt::Key_Escape); }},
        {"Backspace", 1, true, [](GfxEdit& t) { t.Key(Qt::Key_Backspace); }},
        {"Delete", 1, true, [](GfxEdit& t) { t.Key(Qt::Key_Delete); }},
        {"the row-number column", 0, true, [](GfxEdit& t) { t.Type("5"); }},
        {"no selected row", 1, false, [](GfxEdit& t) { t.Type("5"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->setFocus();
        list->DeselectAll();
        if (c.selected) list->SetItemState(1, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
        list->m_CurColumn = c.col;
        owner.log.clear();
        c.keys(*this);
        EXPECT_EQ(list->GetInPlaceEdit(), nullptr);
        EXPECT_TRUE(owner.log.empty());
        EXPECT_EQ(list->GetItemText(1, 1), "1.1");
        EXPECT_EQ(list->GetItemText(1, 2), "1.2");
    }
    list->setFocus();
    list->SetItemState(1, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    list->m_CurColumn = 2;
    Key(Qt::Key_Return);
    ASSERT_EQ(Editing(), std::make_pair(1, 2));
    EXPECT_EQ(list->GetInPlaceEdit()->selectedText(), "1.2");
}

TEST_F(GfxEdit, ArrowsLeaveTheCellOnlyAtTheEdgesOfTheText) {
    CGfxInEdit* edit = Open(1, 2);
    ASSERT_NE(edit, nullptr);
    // All selected: Left only moves within the text; from the start it leaves.
    Key(Qt::Key_Left);
    ASSERT_EQ(Editing(), std::make_pair(1, 2));
    EXPECT_FALSE(edit->hasSelectedText());
    Key(Qt::Key_Home);
    ASSERT_EQ(Editing(), std::make_pair(1, 2));
    Key(Qt::Key_Left);
    EXPECT_EQ(Editing(), std::make_pair(-1, -1));
    EXPECT_EQ(list->m_CurColumn, 1);

    edit = Open(1, 2);
    Key(Qt::Key_End);
    Key(Qt::Key_Right);
    EXPECT_EQ(Editing(), std::make_pair(-1, -1));
    EXPECT_EQ(list->m_CurColumn, 3);

    // Up in the middle of the text leaves at once and selects the row above, opening nothing.
    edit = Open(1, 2);
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    EXPECT_EQ(Editing(), std::make_pair(-1, -1));
    EXPECT_EQ(list->GetFocusedItem(), 0);
    EXPECT_EQ(list->GetSelectedCount(), 1);
}

TEST_F(GfxEdit, TabStopsAtTheEndsAndDownNeverReachesTheEntryRow) {
    // Tab from the last data column goes to the first editable column of the next row.
    Open(0, 3);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Editing(), std::make_pair(1, 1));
    // Shift+Tab from column 1 goes to the last column of the previous row.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Editing(), std::make_pair(0, 3));
    Key(Qt::Key_Escape);

    // The last cell of the last row: the commit comes, nothing opens.
    Open(2, 3);
    owner.log.clear();
    Key(Qt::Key_Tab);
    EXPECT_EQ(owner.log, Log{"commit 2,3 old=2.3 now=2.3"});
    EXPECT_EQ(Editing(), std::make_pair(-1, -1));
    // Shift+Tab from the first editable cell of row 0 opens nothing either.
    Open(0, 1);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Editing(), std::make_pair(-1, -1));

    // Down from the second-to-last row stays: the last row is the entry row.
    Open(1, 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(list->GetFocusedItem(), 1);
}

TEST_F(GfxEdit, AnOwnerThatAppendsARowDuringTheCommitGetsTheNewRowOpenedByTab) {
    owner.onCommit = [this](int row, int col) {
        if (row == list->GetItemCount() - 1 && col == 3) list->InsertItem(list->GetItemCount(), QStringLiteral("004"));
    };
    Open(2, 3);
    Key(Qt::Key_Tab);
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(Editing(), std::make_pair(3, 1));
}

TEST_F(GfxEdit, AnOwnerThatDeletesTheEditedRowInTheCommitLeavesNothingBehind) {
    owner.onCommit = [this](int row, int) { list->DeleteItem(row); };
    QPointer<CGfxInEdit> edit = Open(1, 1);
    Key(Qt::Key_Down);
    Flush();
    EXPECT_TRUE(edit.isNull());
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 1), QStringLiteral("2.1"));
}

TEST_F(GfxEdit, ClickingAnotherRowCommitsTheOpenEditOnce) {
    Open(0, 1);
    Type("K9");
    QPointer<CGfxInEdit> edit = list->GetInPlaceEdit();
    owner.log.clear();
    Click(2, 2);
    Flush();
    EXPECT_EQ(owner.log, (Log{"approve 0,1 K9", "commit 0,1 old=0.1 now=K9"}));
    EXPECT_TRUE(edit.isNull());
    EXPECT_EQ(list->GetFocusedItem(), 2);
}

// Typed characters a column does not take have no effect; a pasted or composed text holding one is
// refused whole with a beep (inputRejected), the cell keeping its text; blanks and line ends around a
// pasted number are left out. Each case opens row 1 of the column with its text ("1.<col>") selected.
TEST_F(GfxEdit, NumericCellsTakeOnlyTheCharactersOfANumberTypedOrPasted) {
    enum How { Typed, Pasted, Composed };
    struct Case {
        int col;
        How how;
        QString text;
        QString expected;
        int beeps;
    };
    const std::vector<Case> cases = {
        // Typing, as it always was: the characters of a number go in, the others do nothing, silently.
        {2, Typed, "a+1.5", "1.5", 0},
        {2, Typed, "-3x", "-3", 0},
        {2, Typed, " 1e5", "15", 0},
        {1, Typed, "K1 点", "K1 点", 0},
        // A paste that would become another number is refused whole.
        {2, Pasted, "1e20", "1.2", 1},
        {3, Pasted, "12a", "1.3", 1},
        {3, Pasted, "12a.5\n", "1.3", 1},
        {3, Pasted, "三百八十万", "1.3", 1},
        {2, Pasted, "1,234.5", "1.2", 1},
        // A number with a line end or blanks around it, as a spreadsheet gives it, goes in.
        {3, Pasted, "123.45\n", "123.45", 0},
        {3, Pasted, " 123.45 ", "123.45", 0},
        {2, Pasted, "-12.5\r\n", "-12.5", 0},
        // An input method's text is an insertion like a paste.
        {2, Composed, "三", "1.2", 1},
        {2, Composed, "12", "12", 0},
        // The name column takes everything but control characters.
        {1, Pasted, "N2\t北\n", "N2北", 0},
        {1, Pasted, "1e20", "1e20", 0},
        {1, Composed, "北山", "北山", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " " + std::to_string(c.how) + " " + c.text.toStdString());
        CGfxInEdit* edit = Open(1, c.col);
        ASSERT_NE(edit, nullptr);
        QSignalSpy beeps(edit, &QLineEdit::inputRejected);
        switch (c.how) {
        case Typed:
            edit->clear();
            Type(c.text);
            break;
        case Pasted:
            QGuiApplication::clipboard()->setText(c.text);
            Key(Qt::Key_V, Qt::ControlModifier);
            break;
        case Composed: {
            QInputMethodEvent commit;
            commit.setCommitString(c.text);
            QApplication::sendEvent(edit, &commit);
            break;
        }
        }
        EXPECT_EQ(edit->text(), c.expected);
        EXPECT_EQ(beeps.count(), c.beeps);
        // A refused insertion leaves the selection too, so the next keystroke still replaces the text.
        if (c.beeps) {
            EXPECT_EQ(edit->selectedText(), c.expected);
        }
        Key(Qt::Key_Escape);
    }

    // Only the inserted text is judged, never what the cell held; the caret stays after what went in.
    CGfxInEdit* edit = Open(1, 2);
    ASSERT_NE(edit, nullptr);
    Key(Qt::Key_End);
    QGuiApplication::clipboard()->setText(QStringLiteral(" 5\t"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("1.25"));
    EXPECT_EQ(edit->cursorPosition(), 4);
    QGuiApplication::clipboard()->setText(QStringLiteral("6e"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("1.25"));
    Key(Qt::Key_Escape);
}

TEST_F(GfxEdit, BackspaceWorksAndARefusedCharacterLeavesTheSelectionAlone) {
    CGfxInEdit* edit = Open(1, 2);
    Type("q");  // refused: the selected text stays
    EXPECT_EQ(edit->text(), QStringLiteral("1.2"));
    EXPECT_TRUE(edit->hasSelectedText());
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("1."));
}

// Whatever way the text of the cell changes, the owner hears of it while the editor is open.
TEST_F(GfxEdit, EveryChangeOfTheTextIsReportedToTheOwner) {
    struct Case {
        const char* name;
        std::function<void(GfxEdit&, CGfxInEdit&)> change;
    };
    const std::vector<Case> cases = {
        {"typed", [](GfxEdit& t, CGfxInEdit&) { t.Type("4"); }},
        {"pasted",
         [](GfxEdit& t, CGfxInEdit&) {
             QGuiApplication::clipboard()->setText(QStringLiteral("9"));
             t.Key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"cut", [](GfxEdit& t, CGfxInEdit&) { t.Key(Qt::Key_X, Qt::ControlModifier); }},
        {"deleted", [](GfxEdit& t, CGfxInEdit&) { t.Key(Qt::Key_Delete); }},
        {"undone",
         [](GfxEdit& t, CGfxInEdit& e) {
             t.Type("4");
             t.owner.log.clear();
             t.Key(Qt::Key_Z, Qt::ControlModifier);
             EXPECT_EQ(e.text(), QStringLiteral("1.2"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGfxInEdit* edit = Open(1, 2);
        ASSERT_NE(edit, nullptr);
        owner.log.clear();
        c.change(*this, *edit);
        EXPECT_EQ(owner.log, Log{"changed 1,2"});
        Key(Qt::Key_Escape);
    }
    // Opening, moving the caret and closing unchanged report nothing.
    Open(1, 2);
    owner.log.clear();
    Key(Qt::Key_End);
    Key(Qt::Key_Tab);
    EXPECT_EQ(owner.log, Log{"commit 1,2 old=1.2 now=1.2"});
}

TEST_F(GfxEdit, TheOwnerMayRefuseOrRewriteTheEditedText) {
    owner.approve = false;
    Open(1, 2);
    Type("5");
    Key(Qt::Key_Return);
    EXPECT_EQ(owner.log.back(), "commit 1,2 old=1.2 now=");

    owner.approve = true;
    owner.rewriteTo = QStringLiteral("5.000");
    list->SetItemText(1, 2, QStringLiteral("1.2"));
    Key(Qt::Key_Left);
    Key(Qt::Key_Return);
    Type("5");
    Key(Qt::Key_Return);
    EXPECT_EQ(owner.log.back(), "commit 1,2 old=1.2 now=5.000");
    EXPECT_EQ(list->GetItemText(1, 2), QStringLiteral("5.000"));
}

TEST_F(GfxEdit, AListWithoutCallbackOrTargetApprovesEditsAndCommitsToNobody) {
    list->SetItemInfoCallback({});
    registration.reset();
    Open(1, 2);
    Type("6");
    Key(Qt::Key_Tab);
    EXPECT_TRUE(owner.log.empty());
    EXPECT_EQ(list->GetItemText(1, 2), QStringLiteral("6"));
    EXPECT_EQ(Editing(), std::make_pair(1, 3));
}

TEST_F(GfxEdit, EnterOnAFreshListNotifiesTheOwnerAndOpensNothing) {
    QSignalSpy notices(list, &CGfxListCtrl::dblClickNotify);
    list->SetItemState(0, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    Key(Qt::Key_Return);
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(list->GetInPlaceEdit(), nullptr);
    // Right makes column 0 and then 1 current; Enter then opens column 1 of the selected row.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    EXPECT_EQ(Editing(), std::make_pair(0, 1));
}

TEST_F(GfxEdit, ALongTextWidensTheEditorToTheListsEdgeAndItNeverNarrows) {
    CGfxInEdit* edit = Open(0, 1);
    const int narrow = edit->width();
    Type("ABCDEFGHIJKLMNOP");
    EXPECT_GT(edit->width(), narrow);
    EXPECT_GE(edit->geometry().right() + 1, list->viewport()->width());
    const int wide = edit->width();
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(edit->width(), wide);
}

TEST_F(GfxEdit, TheEditMenuRunsItsCommandsOnTheEditor) {
    QStringList texts;
    std::vector<bool> enabled;
    std::vector<int> images;
    auto previous = CGfxPopupMenu::SetTrackHook([&](CGfxPopupMenu& menu, const QPoint&) -> QAction* {
        QAction* cut = nullptr;
        for (QAction* a : menu.actions()) {
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            enabled.push_back(a->isEnabled());
            images.push_back(a->isSeparator() ? -9 : menu.FindImage(a->data().toInt()));
            if (a->data().toInt() == gfxcmd::kEditCut) cut = a;
        }
        return cut;
    });
    CGfxInEdit* edit = Open(1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("3"));
    owner.log.clear();
    QTest::mouseClick(edit, Qt::RightButton, {}, QPoint(4, 4));
    CGfxPopupMenu::SetTrackHook(previous);

    EXPECT_EQ(texts, (QStringList{"&撤消(&z)", "-", "&剪切(&x)", "&复制(&c)", "&粘贴(&v)"}));
    // Nothing to undo yet; the text is selected, the clipboard holds text.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(images, (std::vector<int>{3, -9, 0, 1, 2}));
    // The cut ran on the editor, which is still open and reported the change.
    ASSERT_EQ(list->GetInPlaceEdit(), edit);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1.2"));
    EXPECT_EQ(owner.log, Log{"changed 1,2"});
}

class GfxNarrowEdit : public GfxListFixture {
public:
    void SetUp() override { Build({0, 1, 2, 3}, {40, 80, 80, 80}, 3, QSize(200, 120)); }
};

TEST_F(GfxNarrowEdit, OpeningACellPartlyOutsideTheViewScrollsItInFirst) {
    list->SetItemState(0, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    list->OnMoveCell(GFXMOVE_NEXT, 0, 2);  // as Tab from column 2 does
    CGfxInEdit* edit = list->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_Column, 3);
    EXPECT_GT(list->horizontalScrollBar()->value(), 0);
    QRect cell;
    list->GetCellRect(0, 3, cell);
    EXPECT_LE(cell.right() + 1, list->viewport()->width());
    EXPECT_EQ(edit->geometry().left(), cell.left() + 6);
    // The header follows the rows.
    EXPECT_EQ(list->GetHeaderCtrl()->offset(), list->horizontalScrollBar()->value());
}

}  // namespace
