// The main window's surface: menus, accelerators, toolbars, status bar and pane layout.
#include "ShellFixture.h"
#include "ObserView.h"
#include "StationView.h"
#include "breskView.h"
#include "resource.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

namespace {

// "menu/submenu/text=id" for each item, "menu/-" for each separator.
void Flatten(const QMenu* menu, const QString& path, std::vector<std::string>& out) {
    // Walks the menu's actions in order: a separator adds "path/-", an action with a submenu
    // recurses with its text appended to the path, and any other action adds its text and its data
    // as an int. For example, 75% under 报表显示比例 under 窗口(&W) becomes "窗口(&W)/报表显示比例/75%=32838".
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) out.push_back((path + "/-").toStdString());
        else if (a->menu()) Flatten(a->menu(), path + "/" + a->text(), out);
        else out.push_back((path + "/" + a->text() + "=" + QString::number(a->data().toInt())).toStdString());
    }
}

}  // namespace

// The whole tree is compared as one ordered list, so an item that is moved, renamed, renumbered or
// added fails the test. The id 32834 appears twice in the expected list, under 打开(&O) and under
// 导入控制精灵..., so both entries must keep it.
TEST_F(ShellTest, MenuTreeTextsAndIds) {
    CMainFrame* frame = Start();
    std::vector<std::string> items;
    // Each top-level action's text becomes the root of its items' paths, and the menus are read in
    // menu-bar order.
    for (QAction* top : frame->menuBar()->actions()) Flatten(top->menu(), top->text(), items);
    const std::vector<std::string> expected = {
        "文件(&F)/新建(&N)=32788", "文件(&F)/打开(&O)=32834", "文件(&F)/保存(&S)=32789",
        "文件(&F)/另存为(&A)...=32790", "文件(&F)/-", "文件(&F)/导入控制精灵...=32834", "文件(&F)/-",
        "文件(&F)/平差向导...=32815", "文件(&F)/-", "文件(&F)/打印(&P)...=57607", "文件(&F)/打印预览(&V)=57609",
        "文件(&F)/打印设置(&R)...=57606", "文件(&F)/-", "文件(&F)/退出(&X)=57665",
        "编辑(&E)/查找记录=32841", "编辑(&E)/删除记录=32842",
        "平差(&A)/控制网属性=32801", "平差(&A)/-", "平差(&A)/计算方案=32771", "平差(&A)/闭合差计算=32776",
        "平差(&A)/显示闭合差=32829", "平差(&A)/-", "平差(&A)/坐标推算=32778", "平差(&A)/三角锁坐标推算=32826",
        "平差(&A)/无定向导线坐标推算=32803", "平差(&A)/-", "平差(&A)/选择概算...=32797", "平差(&A)/平差计算=32779",
        "成果(&R)/精度统计=32810", "成果(&R)/网形分析=32811", "成果(&R)/输出闭合差统计表…=32814", "成果(&R)/-",
        "成果(&R)/输出Tessora坐标文件…=32798", "成果(&R)/输出到WORD=32821", "成果(&R)/输出平差略图=32827",
        "窗口(&W)/平差报告=32784", "窗口(&W)/网图显示=32783", "窗口(&W)/报表显示比例/适合高度=32835",
        "窗口(&W)/报表显示比例/适合宽度=32836", "窗口(&W)/报表显示比例/75%=32838", "窗口(&W)/报表显示比例/100%=32839",
        "窗口(&W)/报表显示比例/125%=32840", "窗口(&W)/报表显示比例/150%=32837", "窗口(&W)/-",
        "窗口(&W)/报表设置=32785", "窗口(&W)/网图设置=32786", "窗口(&W)/-", "窗口(&W)/工具栏=59392",
        "窗口(&W)/状态栏=59393", "窗口(&W)/分隔=57653",
        "工具(&T)/坐标变换=32802", "工具(&T)/解析交会/角度前方交会=32804", "工具(&T)/解析交会/边长后方交会=32805",
        "工具(&T)/解析交会/边角后方交会=32806", "工具(&T)/解析交会/侧方交会=32807", "工具(&T)/解析交会/单三角形=32808",
        "工具(&T)/解析交会/后方交会=32828", "工具(&T)/大地正反算=32777", "工具(&T)/坐标正反算=32809",
        "帮助(&H)/在线帮助=57667", "帮助(&H)/关于 QX2002=57664"};
    // Vector equality checks the length, then each entry in order, so an extra item at the end
    // also fails.
    EXPECT_EQ(items, expected);
}

// Each key must belong to exactly one action among the frame's actions, and that action's data
// must be the listed id.
TEST_F(ShellTest, AcceleratorsReachTheirCommands) {
    CMainFrame* frame = Start();
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW_DATA}, {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN_DATA},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE_DATA}, {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::Key_F2), ID_CALC_MISCLOSURE},         {QKeySequence(Qt::Key_F3), ID_EDIT_FIND_RECORD},
        {QKeySequence(Qt::Key_F4), ID_CALC_LSQ},                {QKeySequence(Qt::Key_F5), ID_CALC_APPROX_COORD},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},               {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE}, {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO}};
    for (const auto& [key, id] : keys) {
        // Failures inside the loop are labelled with the key's text, so it is clear which
        // accelerator broke.
        SCOPED_TRACE(key.toString().toStdString());
        std::vector<int> owners;
        for (QAction* a : frame->actions())
            if (a->shortcuts().contains(key)) owners.push_back(a->data().toInt());
        // Comparing against a one-element vector fails on a key that no action owns and also on a
        // key shared by two actions.
        EXPECT_EQ(owners, std::vector<int>{id});
    }
    // The Gauss projection has no key; the menu shows each command's real key.
    EXPECT_TRUE(Action(ID_TOOL_GAUSS_PROJECTION)->shortcuts().isEmpty());
    EXPECT_EQ(Action(ID_CALC_APPROX_COORD)->text(), "坐标推算");
}

// Every toolbar must sit in the top area with no break before it, which keeps all of them on one
// row.
TEST_F(ShellTest, ToolbarsInOneRowWithTheirButtonsAndTips) {
    CMainFrame* frame = Start();
    std::vector<QToolBar*> bars;
    for (QToolBar* b : frame->findChildren<QToolBar*>()) {
        EXPECT_EQ(frame->toolBarArea(b), Qt::TopToolBarArea);
        EXPECT_FALSE(frame->toolBarBreak(b));
        bars.push_back(b);
    }
    // ASSERT stops the test here, so bars[0..2] below are never read when the count differs.
    ASSERT_EQ(bars.size(), 3u);
    // Sorting by x puts the bars in their left-to-right order on the row, which the titles and
    // contents below depend on.
    std::sort(bars.begin(), bars.end(), [](QToolBar* a, QToolBar* b) { return a->x() < b->x(); });
    auto describe = [](QToolBar* bar) {
        std::vector<std::string> out;
        for (QAction* a : bar->actions())
            out.push_back(a->isSeparator() ? "|" : QString("%1 %2").arg(a->data().toInt()).arg(a->toolTip()).toStdString());
        return out;
    };
    EXPECT_EQ(bars[0]->windowTitle(), "普通工具条");
    EXPECT_EQ(bars[1]->windowTitle(), "图形工具条");
    EXPECT_EQ(bars[2]->windowTitle(), "平差工具条");
    EXPECT_EQ(describe(bars[0]), (std::vector<std::string>{"32788 新建", "32834 打开文件", "32789 保存", "|",
                                                            "32815 平差向导", "|", "57609 打印预览", "57607 打印", "|",
                                                            "57667 在线帮助"}));
    EXPECT_EQ(describe(bars[1]),
              (std::vector<std::string>{"32791 放大", "32792 缩小", "32793 移动", "32794 窗选放大图形",
                                        "32795 显示整个控制网图", "|", "32796 标定控制点", "|", "32800 全屏显示"}));
    EXPECT_EQ(describe(bars[2]),
              (std::vector<std::string>{"32771 设置平差方案", "32776 计算闭合差", "32829 显示闭合差", "|", "32778 坐标推算",
                                        "32779 平差计算", "|", "32810 精度统计", "|", "32784 平差报告", "32783 网图显示",
                                        "|", "32830 转到第一页", "32831 前一页", "32832 下一页", "32833 转到最后一页"}));
    // Every button has an image; the status line of a command is the first half of its string.
    for (QToolBar* b : bars)
        for (QAction* a : b->actions())
            if (!a->isSeparator()) {
                // The tooltip is streamed with the failure so the button without an image can be
                // named.
                EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
            }
    // The status tip and the tooltip come from the same command but differ: for
    // ID_RESULT_EXPORT_MISCLOSURE the status tip is the long text and the tooltip is the short
    // one.
    EXPECT_EQ(Action(ID_CALC_MISCLOSURE)->statusTip(), "计算观测值中图形闭合差");
    EXPECT_EQ(Action(ID_RESULT_EXPORT_MISCLOSURE)->statusTip(), "输出闭合差统计情况到文件");
    EXPECT_EQ(Action(ID_RESULT_EXPORT_MISCLOSURE)->toolTip(), "输出闭合差");
}

TEST_F(ShellTest, SplitterLayoutAndStatusBar) {
    CMainFrame* frame = Start();
    frame->resize(1280, 800);
    // Processing events lets the resize and the splitter layout take effect before the sizes are
    // read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->isMaximized());
    // QList::value returns 0 when the index is missing, so an empty sizes list fails here instead
    // of crashing.
    EXPECT_EQ(frame->m_Splitter->sizes().value(0), 350);
    EXPECT_EQ(frame->m_LeftSplitter->sizes().value(0), 300);
    EXPECT_GT(frame->m_LeftSplitter->sizes().value(1), 0);
    EXPECT_EQ(frame->m_Splitter->widget(1), g_BreskView);
    EXPECT_EQ(frame->m_LeftSplitter->widget(0), g_StationView);
    EXPECT_EQ(frame->m_LeftSplitter->widget(1), g_ObserView);
    // A larger window keeps the left column and the station pane, the view takes the rest.
    frame->resize(1600, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->m_Splitter->sizes().value(0), 350);
    EXPECT_EQ(frame->m_LeftSplitter->sizes().value(0), 300);
    EXPECT_GT(g_BreskView->width(), 1000);

    auto* idle = frame->statusBar()->findChild<QLabel*>("IdleText");
    // ASSERT before reading the text, because findChild returns nullptr when no label has that
    // object name.
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->text(), "就绪");
    // The indicators are expected in the order caps, num, scroll.
    EXPECT_EQ(frame->m_Indicators[0]->text(), "大写");
    EXPECT_EQ(frame->m_Indicators[1]->text(), "数字");
    EXPECT_EQ(frame->m_Indicators[2]->text(), "滚动");
    // The empty project: one entry row in the station list.
    ASSERT_EQ(g_StationView->m_StationList->GetItemCount(), 1);
    EXPECT_EQ(g_StationView->m_StationList->GetItemText(0, 0), "001");
    EXPECT_EQ(g_BreskView->m_DrawingMode, 1);
}

TEST_F(ShellTest, ToolbarCommandHidesOnlyTheStandardBar) {
    CMainFrame* frame = Start();
    EXPECT_TRUE(Action(ID_VIEW_TOOLBAR)->isChecked());
    // Run returns whether the command was handled. Only m_ToolBar hides; the graph and adjustment
    // bars stay visible, and the check mark follows the hidden bar.
    EXPECT_TRUE(Run(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(frame->m_ToolBar->isVisible());
    EXPECT_TRUE(frame->m_GraphBar->isVisible());
    EXPECT_TRUE(frame->m_LsqBar->isVisible());
    EXPECT_FALSE(Action(ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_TRUE(Run(ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_FALSE(Action(ID_VIEW_STATUS_BAR)->isChecked());
}

// The full-screen toggle of the network drawing.
TEST_F(ShellTest, FullScreenToggleRestoresTheLeftColumn) {
    CMainFrame* frame = Start();
    frame->resize(1280, 800);
    QCoreApplication::processEvents();
    // The total of both panes is kept so that the setSizes calls below leave the splitter's
    // overall width unchanged.
    const int total = frame->m_Splitter->sizes().value(0) + frame->m_Splitter->sizes().value(1);
    // Dragged shut by the user before the first toggle: the toggle brings back the layout width.
    frame->m_Splitter->setSizes({0, total});
    // UpdateAll refreshes the check state from the splitter as it is now: with the left pane at 0
    // the lists count as hidden, so the action is unchecked.
    frame->Commands().UpdateAll();
    EXPECT_FALSE(Action(ID_DRAWING_FULL_SCREEN)->isChecked());
    EXPECT_TRUE(Run(ID_DRAWING_FULL_SCREEN));
    // With no width recorded before, the toggle restores the layout's 350.
    EXPECT_EQ(frame->m_Splitter->sizes().value(0), 350);
    EXPECT_TRUE(Action(ID_DRAWING_FULL_SCREEN)->isChecked());  // lists shown

    // Hidden and shown again: the width the column had.
    frame->m_Splitter->setSizes({420, total - 420});
    EXPECT_TRUE(Run(ID_DRAWING_FULL_SCREEN));
    EXPECT_EQ(frame->m_Splitter->sizes().value(0), 0);
    EXPECT_FALSE(Action(ID_DRAWING_FULL_SCREEN)->isChecked());
    EXPECT_TRUE(Run(ID_DRAWING_FULL_SCREEN));
    EXPECT_EQ(frame->m_Splitter->sizes().value(0), 420);
}
