// The tool commands of the main frame: each runs its calculator over the frame, and after a calculator
// whose table was previewed the print job is the result view's own again.
#include "CoordTransformDlg.h"
#include "GaussProjectionDlg.h"
#include "IntersectionDlg.h"
#include "ShellFixture.h"
#include "ViewPrintPreview.h"
#include "resource.h"

#include <QPushButton>

TEST_F(ShellTest, ToolCommandsRunTheCalculatorsAndGiveThePrintJobBack) {
    CMainFrame* frame = Start();
    struct Case {
        int id;
        const char* title;
        int kind;  // the intersection kind, 0 for the other calculators
        int job;   // the print job its 打印 sets, 0 when it has none
    };
    const Case cases[] = {
        {ID_TOOL_FORWARD_INTERSECTION, "角度前方交会", 1, kPrintIntersection},
        {ID_TOOL_DISTANCE_RESECTION, "边长后方交会", 2, kPrintIntersection},
        {ID_TOOL_SIDE_INTERSECTION, "侧方交会", 3, kPrintIntersection},
        {ID_TOOL_DISTANCE_ANGLE_RESECTION, "边角后方交会", 4, kPrintIntersection},
        {ID_TOOL_SINGLE_TRIANGLE, "单三角形", 5, kPrintIntersection},
        {ID_TOOL_RESECTION, "后方交会", 6, kPrintIntersection},
        {ID_TOOL_COORD_TRANSFORM, "坐标变换", 0, kPrintTransform},
        {ID_TOOL_GAUSS_PROJECTION, "大地正反算", 0, kPrintGauss},
        {ID_TOOL_COORD_DIRECT_INVERSE, "坐标正反算", 0, 0},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        int kind = 0, jobWhileOpen = -1;
        bool published = false, overFrame = false;
        onDialog = [&](QDialog& d) {
            if (qobject_cast<CIntersectionDlg*>(&d) || qobject_cast<CCoordTransformDlg*>(&d) ||
                qobject_cast<CGaussProjectionDlg*>(&d) || d.windowTitle() == QStringLiteral("坐标正反算")) {
                overFrame = d.parentWidget() == frame;
                if (auto* i = qobject_cast<CIntersectionDlg*>(&d)) {
                    kind = i->Kind();
                    published = g_IntersectionDlg == i;
                }
                if (auto* t = qobject_cast<CCoordTransformDlg*>(&d)) published = g_CoordTransformDlg == t;
                if (auto* g = qobject_cast<CGaussProjectionDlg*>(&d)) published = g_GaussProjectionDlg == g;
                // The user previews the table, then closes the calculator.
                for (QPushButton* b : d.findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("打印")) b->click();
                jobWhileOpen = g_PrintMode;
            }
            return int(QDialog::Rejected);
        };
        ASSERT_TRUE(Action(c.id)->isEnabled()) << c.title;
        EXPECT_TRUE(Run(c.id)) << c.title;
        ASSERT_FALSE(dialogs.empty()) << c.title;
        EXPECT_EQ(dialogs[0], c.title);
        EXPECT_TRUE(overFrame) << c.title;
        EXPECT_EQ(jobWhileOpen, c.job) << c.title;
        EXPECT_EQ(g_PrintMode, 0) << c.title;
        EXPECT_EQ(kind, c.kind) << c.title;
        EXPECT_EQ(published, c.job != 0) << c.title;
        EXPECT_EQ(g_IntersectionDlg, nullptr);
        EXPECT_EQ(g_CoordTransformDlg, nullptr);
        EXPECT_EQ(g_GaussProjectionDlg, nullptr);
    }
}
