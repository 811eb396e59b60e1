// The combo editor over drop-list and combo cells: the owner's strings, completion while typing,
// Backspace, Up and Down, the first-letter search of a drop list, the drop-down list, the keys that end
// the edit and what the list and the owner hear of it, and the edit part's menu.
#include "CommandTable.h"
#include "GfxTestSupport.h"
#include "Gfxincombo.h"
#include "Gfxincomboedit.h"
#include "Gfxincombolist.h"
#include "Gfxincombostatic.h"
#include "Gfxpopupmenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <set>

namespace {

// Columns: 0 the row number, 1 a name (edit box), 2 a drop list, 3 a combo.
class GfxCombo : public GfxListFixture {
public:
    enum { kDrop = 2, kCombo = 3 };
    void SetUp() override {
        Build({0, 1, 2, 3}, {40, 80, 100, 100}, 3, QSize(420, 200));
        CGfxColumnManager* columns = list->CreateColumnManager();
        columns->AddColumn(0, QStringLiteral("序号"), QString(), GfxAlignLeft, 40, GFXCOL_ROWNUMBER);
        columns->AddColumn(1, QStringLiteral("点名"), QString(), GfxAlignLeft, 80, GFXCOL_EDIT);
        columns->AddColumn(2, QStringLiteral("等级"), QString(), GfxAlignLeft, 100, GFXCOL_DROPLIST);
        columns->AddColumn(3, QStringLiteral("标志"), QString(), GfxAlignLeft, 100, GFXCOL_COMBO);
        columns->SetCurrentColumns({0, 1, 2, 3});
        list->ApplyColumnManager();
        for (int row = 0; row < 3; ++row) {
            list->SetItemText(row, 0, QString::asprintf("%3.3d", row + 1));
            list->SetItemText(row, 1, QStringLiteral("N%1").arg(row + 1));
        }
        list->SetItemInfoCallback([this](CGfxItemInfo* info) {
            if (info->m_Request != GFXREQ_COMBOSTRINGS) return owner.Answer(info);
            owner.log.push_back("strings " + std::to_string(info->m_Item) + "," + std::to_string(info->m_Column) +
                                " param=" + std::to_string(info->m_Param));
            if (!giveStrings) return 0;
            *info->m_Strings = strings;
            return 1;
        });
        owner.log.clear();
    }
    // Opens the combo of a cell the way a user does: a click selects the row, a second one opens it.
    CGfxInCombo* OpenCombo(int row, int col, const QString& text) {
        list->SetItemText(row, col, text);
        Click(row, col);
        Click(row, col);
        Flush();
        return list->GetInPlaceCombo();
    }
    QString EditText() { return list->GetInPlaceCombo()->GetEditPart()->text(); }
    QString Selected() { return list->GetInPlaceCombo()->GetEditPart()->selectedText(); }

    QStringList strings{QStringLiteral("Bravo"), QStringLiteral("alpha"), QStringLiteral("Baker"),
                        QStringLiteral("Charlie"), QStringLiteral("Beta")};
    bool giveStrings = true;
};

using Log = std::vector<std::string>;

TEST_F(GfxCombo, TypingCompletesAndBackspaceTakesTheCompletionAway) {
    strings = {QStringLiteral("xyz"), QStringLiteral("Abde"), QStringLiteral("Abc")};
    CGfxInCombo* combo = OpenCombo(0, kCombo, QString());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->IsDropList());
    EXPECT_EQ(owner.log, (Log{"strings 0,3 param=128"}));
    Type("ab");
    EXPECT_EQ(EditText(), "Abc");
    EXPECT_EQ(Selected(), "c");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(EditText(), "Ab");
    EXPECT_EQ(Selected(), "");
    Type("d");
    EXPECT_EQ(EditText(), "Abde");
    EXPECT_EQ(Selected(), "e");
    Key(Qt::Key_Delete);
    EXPECT_EQ(EditText(), "Abd");
    Type("Q");  // nothing begins so: the text stays as typed
    EXPECT_EQ(EditText(), "AbdQ");
    // Left and Right move the caret in a combo; Enter ends the edit.
    Key(Qt::Key_Left);
    ASSERT_NE(list->GetInPlaceCombo(), nullptr);
    owner.log.clear();
    Key(Qt::Key_Return);
    EXPECT_EQ(list->GetInPlaceCombo(), nullptr);
    EXPECT_EQ(owner.log, (Log{"approve 0,3 AbdQ", "commit 0,3 old= now=AbdQ"}));
    EXPECT_EQ(list->GetItemText(0, kCombo), "AbdQ");
}

// A drop list: a letter takes the next string that begins with it, wrapping to the top; Up and Down
// step through the sorted strings and stop at the ends; Esc leaves the cell as it was.
TEST_F(GfxCombo, DropListLettersAndArrows) {
    CGfxInCombo* combo = OpenCombo(0, kDrop, QStringLiteral("Charlie"));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->IsDropList());
    EXPECT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(0), "alpha");  // sorted without regard to case
    EXPECT_EQ(combo->currentIndex(), 4);
    CGfxInComboStatic* shown = combo->GetStaticPart();
    ASSERT_NE(shown, nullptr);
    struct Step {
        int key;
        const char* shown;
    };
    const Step steps[] = {
        {Qt::Key_B, "Baker"}, {Qt::Key_B, "Beta"},  {Qt::Key_B, "Bravo"}, {Qt::Key_B, "Baker"},
        {Qt::Key_A, "Baker"},  // "alpha" begins with a small a: the A key does not find it
        {Qt::Key_C, "Charlie"}, {Qt::Key_Down, "Charlie"}, {Qt::Key_Up, "Bravo"},
        {Qt::Key_Up, "Beta"},   {Qt::Key_Up, "Baker"},  {Qt::Key_Up, "alpha"}, {Qt::Key_Up, "alpha"},
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(shown->text(), step.shown) << step.key;
    }
    owner.log.clear();
    Key(Qt::Key_Escape);
    EXPECT_EQ(list->GetInPlaceCombo(), nullptr);
    EXPECT_TRUE(owner.log.empty());
    EXPECT_EQ(list->GetItemText(0, kDrop), "Charlie");
}

// A character typed on the list opens a combo cell as it opens an edit box: a combo takes it as typed
// text (and completes it), a drop list takes the next string that begins with it.
TEST_F(GfxCombo, TypingOnTheListOpensTheComboWithTheKey) {
    list->SetItemText(0, kCombo, QStringLiteral("old"));
    list->SetItemText(0, kDrop, QStringLiteral("alpha"));
    Click(0, kCombo);
    ASSERT_EQ(list->GetInPlaceCombo(), nullptr);
    Type("b");
    ASSERT_NE(list->GetInPlaceCombo(), nullptr);
    EXPECT_EQ(EditText(), "Baker");
    Type("r");
    EXPECT_EQ(EditText(), "Bravo");
    Key(Qt::Key_Return);
    EXPECT_EQ(list->GetItemText(0, kCombo), "Bravo");

    list->m_CurColumn = kDrop;
    Type("C");
    CGfxInCombo* drop = list->GetInPlaceCombo();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->IsDropList());
    EXPECT_EQ(drop->GetStaticPart()->text(), "Charlie");
    Key(Qt::Key_Return);
    EXPECT_EQ(list->GetItemText(0, kDrop), "Charlie");
}

// Tab commits (notice, then commit) before the next cell opens; Left and Right leave a drop list.
TEST_F(GfxCombo, KeysThatLeaveTheCell) {
    ASSERT_NE(OpenCombo(0, kDrop, QStringLiteral("Beta")), nullptr);
    Key(Qt::Key_B);
    owner.log.clear();
    Key(Qt::Key_Tab);
    EXPECT_EQ(owner.log, (Log{"approve 0,2 Bravo", "commit 0,2 old=Beta now=Bravo", "strings 0,3 param=128"}));
    CGfxInCombo* next = list->GetInPlaceCombo();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_Column, kCombo);
    Key(Qt::Key_Tab, Qt::ShiftModifier);  // back, unchanged: a commit without a notice
    EXPECT_EQ(owner.log.back(), "strings 0,2 param=128");
    EXPECT_NE(std::find(owner.log.begin(), owner.log.end(), "commit 0,3 old= now="), owner.log.end());
    ASSERT_NE(list->GetInPlaceCombo(), nullptr);
    EXPECT_EQ(list->GetInPlaceCombo()->m_Column, kDrop);

    Key(Qt::Key_Right);
    EXPECT_EQ(list->GetInPlaceCombo(), nullptr);
    EXPECT_EQ(list->m_CurColumn, kCombo);
    EXPECT_EQ(owner.log.back(), "commit 0,2 old=Bravo now=Bravo");
}

TEST_F(GfxCombo, NoStringsNoCombo) {
    giveStrings = false;
    EXPECT_EQ(OpenCombo(1, kDrop, QStringLiteral("Beta")), nullptr);
    EXPECT_EQ(owner.log, (Log{"strings 1,2 param=128"}));
    EXPECT_EQ(list->GetItemText(1, kDrop), "Beta");
}

// The drop-down list: the sorted strings below the combo, at most 100 pixels high, the current one
// selected; Esc closes it, Enter picks a string and the combo stays open with it; losing the focus
// commits it.
TEST_F(GfxCombo, TheDropDownList) {
    strings.clear();
    for (int i = 0; i < 30; ++i) strings << QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
    CGfxInCombo* combo = OpenCombo(1, kCombo, QStringLiteral("S07"));
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    Flush();
    CGfxInComboList* dropped = combo->GetListPart();
    ASSERT_TRUE(combo->IsDropped());
    EXPECT_EQ(dropped->m_Selection, 7);
    EXPECT_EQ(dropped->m_SelText, "S07");
    EXPECT_LE(dropped->viewport()->height(), CGfxInComboList::kMaxHeight);
    EXPECT_GE(dropped->viewport()->height(), 3 * dropped->sizeHintForRow(0));
    EXPECT_GE(dropped->mapToGlobal(QPoint(0, 0)).y(), combo->mapToGlobal(QPoint(0, combo->height())).y() - 1);

    // Esc only closes it; Enter picks the selected string.
    QTest::keyClick(dropped, Qt::Key_Escape);
    Flush();
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_EQ(EditText(), "S07");
    combo->showPopup();
    Flush();
    QTest::keyClick(dropped, Qt::Key_Down);
    QTest::keyClick(dropped, Qt::Key_Down);
    QTest::keyClick(dropped, Qt::Key_Return);
    Flush();
    EXPECT_FALSE(combo->IsDropped());
    ASSERT_EQ(list->GetInPlaceCombo(), combo);
    EXPECT_EQ(EditText(), "S09");
    EXPECT_EQ(combo->currentIndex(), 9);

    owner.log.clear();
    Click(2, 1);  // elsewhere in the list
    EXPECT_EQ(list->GetInPlaceCombo(), nullptr);
    EXPECT_EQ(owner.log, (Log{"approve 1,3 S09", "commit 1,3 old=S07 now=S09"}));
}

// A window command while a cell is open, for the cell editor, a drop list and a combo (whose edit part
// has the focus) alike: the keys the editor handles never reach the window's shortcuts; any other key
// does, and the command commits the cell first (as Enter would) and runs only when the owner took the
// value.
TEST_F(GfxCombo, WindowShortcutsCommitTheCellFirstAndLeaveTheEditorsKeysAlone) {
    constexpr int kCommand = 32001;
    bresk::CCommandTable table;
    table.SetRouter([&](int id, bresk::CCmdUI* ui) {
        if (id != kCommand) return false;
        if (!ui) owner.log.push_back("command");
        return true;
    });
    QAction* action = table.Add(kCommand, QStringLiteral("命令"), {}, {}, {}, {});
    host->addAction(action);
    struct Case {
        QKeySequence key;
        bool windows;  // the window's command rather than the editor's key
    };
    const Case cases[] = {{QKeySequence(Qt::Key_Delete), false},           {QKeySequence(Qt::Key_Left), false},
                          {QKeySequence(Qt::Key_Up), false},               {QKeySequence(Qt::Key_Return), false},
                          {QKeySequence(Qt::Key_Home), false},             {QKeySequence(Qt::Key_End), false},
                          {QKeySequence(Qt::CTRL | Qt::Key_C), false},     {QKeySequence(Qt::CTRL | Qt::Key_V), false},
                          {QKeySequence(Qt::CTRL | Qt::Key_Z), false},     {QKeySequence(Qt::CTRL | Qt::Key_A), false},
                          {QKeySequence(Qt::CTRL | Qt::Key_S), true},      {QKeySequence(Qt::CTRL | Qt::Key_O), true},
                          {QKeySequence(Qt::Key_F2), true}};
    auto isOpen = [&](int col) {
        return col == 1 ? list->GetInPlaceEdit() != nullptr : list->GetInPlaceCombo() != nullptr;
    };
    for (int col : {1, int(kDrop), int(kCombo)}) {
        for (const Case& c : cases) {
            for (bool take : {true, false}) {
                if (!c.windows && !take) continue;
                SCOPED_TRACE(std::to_string(col) + " " + c.key.toString().toStdString() + (take ? "" : " refused"));
                const bool opened =
                    col == 1 ? Open(0, col) != nullptr : OpenCombo(0, col, QStringLiteral("Beta")) != nullptr;
                ASSERT_TRUE(opened);
                action->setShortcut(c.key);
                owner.takeCommit = take;
                owner.log.clear();
                const QKeyCombination combination = c.key[0];
                Key(combination.key(), combination.keyboardModifiers());
                const bool commandRan = std::count(owner.log.begin(), owner.log.end(), "command") == 1;
                if (!c.windows) {
                    EXPECT_FALSE(commandRan);
                } else {
                    EXPECT_FALSE(isOpen(col)) << "the command ends the edit";
                    EXPECT_EQ(commandRan, take);
                    ASSERT_GE(owner.log.size(), 1u);
                    EXPECT_EQ(owner.log.front().rfind("commit 0," + std::to_string(col), 0), 0u) << owner.log.front();
                }
                owner.takeCommit = true;
                action->setShortcut({});
                Click(2, 0);  // closes whatever is still open
                Flush();
            }
        }
    }
}

TEST_F(GfxCombo, TheEditPartsMenu) {
    ASSERT_NE(OpenCombo(0, kCombo, QStringLiteral("Beta")), nullptr);
    std::vector<std::pair<std::string, bool>> items;
    auto previous = CGfxPopupMenu::SetTrackHook([&](CGfxPopupMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions()) items.push_back({action->text().toStdString(), action->isEnabled()});
        return nullptr;
    });
    list->GetInPlaceCombo()->GetEditPart()->selectAll();
    QTest::mouseClick(list->GetInPlaceCombo()->GetEditPart(), Qt::RightButton, {}, QPoint(5, 5));
    CGfxPopupMenu::SetTrackHook(previous);
    ASSERT_EQ(items.size(), 5u);
    const std::vector<std::string> texts{"&Annulla", "", "&Taglia", "&Copia", "&Incolla"};
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(items[i].first, texts[i]);
    EXPECT_FALSE(items[0].second);  // nothing to undo
    EXPECT_TRUE(items[2].second);   // a selection to cut
    ASSERT_NE(list->GetInPlaceCombo(), nullptr);  // the menu took the focus for a while only
}

// The owner may write other cells when it hears a commit; an editor opened by the owner over another
// cell while a combo is open starts from what the combo's commit left, since the combo closes first.
TEST_F(GfxCombo, AnEditorOpenedWhileTheComboIsOpenStartsAfterTheCombosCommit) {
    owner.onCommit = [this](int row, int col) {
        if (col == kCombo) list->SetItemText(row, 1, QStringLiteral("按标志"));
    };
    for (bool editBox : {true, false}) {
        SCOPED_TRACE(editBox ? "edit box" : "drop list");
        list->SetItemText(0, 1, QStringLiteral("N1"));
        list->SetItemText(0, kDrop, QStringLiteral("Baker"));
        CGfxInCombo* combo = OpenCombo(0, kCombo, QStringLiteral("Beta"));
        ASSERT_NE(combo, nullptr);
        QPointer<CGfxInCombo> first = combo;
        if (editBox) {
            CGfxInEdit* edit = list->EditCell(0, 1, false);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), QStringLiteral("按标志"));
        } else {
            ASSERT_NE(list->ComboCell(0, kDrop, false, false), nullptr);
        }
        EXPECT_TRUE(!first || !first->IsOpen());
        EXPECT_EQ(std::count(owner.log.begin(), owner.log.end(), "commit 0,3 old=Beta now=Beta"), 1);
        Click(2, 0);  // closes whatever is still open
        Flush();
        owner.log.clear();
    }
}

// The owner's font and colour for a cell reach the editor opening over it, whichever kind it is; an
// unanswered request leaves the list's font and the editor's own text colour.
TEST_F(GfxCombo, EditorsTakeTheOwnersFontAndColourForTheirCell) {
    const QColor red(200, 0, 0);
    bool answer = true;
    std::set<int> ctrlIds;
    owner.displayAnswer = [&](CGfxItemInfo* info) {
        ctrlIds.insert(info->m_CtrlId);
        if (!answer) return 0;
        info->m_Flags = GFXINFO_BOLD | GFXINFO_COLOR;
        info->m_Color = red;
        return 1;
    };
    list->m_NotifyId = 77;
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "unanswered");
        answer = answered;
        CGfxInEdit* edit = list->EditCell(1, 1, false);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->font().bold(), answered);
        EXPECT_EQ(edit->palette().color(QPalette::Text) == red, answered);
        CGfxInCombo* combo = list->ComboCell(1, kCombo, true, false);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->font().bold(), answered);
        EXPECT_EQ(combo->GetEditPart()->palette().color(QPalette::Text) == red, answered);
        CGfxInCombo* drop = list->ComboCell(1, kDrop, false, false);
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->font().bold(), answered);
        EXPECT_EQ(drop->GetStaticPart()->m_TextColor == red, answered);
        list->TakeFocus();
        Flush();
    }
    EXPECT_EQ(ctrlIds, std::set<int>{77});
}

}  // namespace
