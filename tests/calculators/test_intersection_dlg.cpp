// The intersection dialog: what 计算 and 提取坐标 do to the table, the messages of data without a point,
// and the figure's labels.
#include "CalcFixture.h"
#include "IntersectionDlg.h"
#include "Numbers.h"

#include <QFontMetrics>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <cmath>

namespace {

// Rows of a table by their cells from the name on (column 1).
void SetRows(CCalcTable& table, const std::vector<calc::Row>& rows) {
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) table.SetText(static_cast<int>(r), static_cast<int>(c) + 1, rows[r][c]);
}

}  // namespace

using IntersectionDialog = CalcTest;

TEST_F(IntersectionDialog, ComputeWritesPAndCommitsTheCellBeingEdited) {
    g_IntersectionType = 3;
    CIntersectionDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "侧方交会");
    ASSERT_EQ(Column(dlg.Table(), 0), (std::vector<std::string>{"A", "B", "P"}));
    SetRows(dlg.Table(), {{"A", "0", "0", "60"}, {"B", "0", "100"}, {"P"}});
    // γ is still in the editor when 计算 is pressed: the edit is taken first.
    ASSERT_NE(StartTyping(dlg.Table(), 2, 4, QStringLiteral("60.0000")), nullptr);
    dlg.Button(CIntersectionDlg::kCompute)->click();
    EXPECT_EQ(dlg.Table().Utf8(2, 4), "60.0000");
    EXPECT_EQ(dlg.Table().Utf8(2, 2), "86.6025");
    EXPECT_EQ(dlg.Table().Utf8(2, 3), "50.0000");
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(dlg.isVisible()) << "计算 keeps the dialog open";
}

// Data that admit no point: the kind's message, and row P keeps what it showed; a distance resection with
// one pair that meets still gives that pair's P.
TEST_F(IntersectionDialog, DataWithoutAPointLeaveRowPAsItWas) {
    struct Case {
        int kind;
        std::vector<calc::Row> rows;  // A, B, [C] from the name on
        std::vector<std::string> messages;
        bool pWritten;
    };
    const Case cases[] = {
        // Distance-angle resection with sides that do not reach across.
        {4, {{"A", "0", "0", "", "10"}, {"B", "0", "100", "", "10"}}, {"边长太短或交会角p大于180度,测站点交会不上！"}, false},
        // Distance resection: neither pair meets.
        {2, {{"A", "0", "0", "1"}, {"B", "0", "100", "1"}, {"C", "0", "200", "1"}}, {"边长太短,交会不上!", "边长太短,交会不上!"}, false},
        // Distance resection: (A, B) meets, (B, C) cannot (one circle inside the other).
        {2,
         {{"A", "940", "1920", "100"}, {"B", "900", "2000", "100"}, {"C", "950", "2050", "500"}},
         {"边长相差太大,交会不上!"},
         true},
        // Forward intersection whose angles sum to 180°.
        {1, {{"A", "0", "0", "90"}, {"B", "0", "100", "90", "60"}, {"C", "0", "200", "60"}}, {"交会图形不良，无法计算！"}, false},
        // A cell that is not a number.
        {3, {{"A", "0", "12a", "60"}, {"B", "0", "100"}}, {"A行“Y(m)”列的内容“12a”不是一个数，请改正后再计算。"}, false},
    };
    for (const Case& c : cases) {
        ui.boxes.clear();
        g_IntersectionType = c.kind;
        CIntersectionDlg dlg;
        SetRows(dlg.Table(), c.rows);
        const int p = dlg.Table().RowCount() - 1;
        if (c.kind == 3) dlg.Table().SetText(p, 4, QStringLiteral("60"));
        dlg.Table().SetText(p, 2, QStringLiteral("1.0000"));
        dlg.Table().SetText(p, 3, QStringLiteral("2.0000"));
        dlg.OnOK();
        EXPECT_EQ(ui.Texts(), c.messages) << c.kind;
        if (c.pWritten) {
            // The pair (A, B) puts P at (1000, 2000), on the side the figure shows.
            EXPECT_EQ(dlg.Table().Utf8(p, 2), "1000.0000");
            EXPECT_EQ(dlg.Table().Utf8(p, 3), "2000.0000");
        } else {
            EXPECT_EQ(dlg.Table().Utf8(p, 2), "1.0000") << c.kind;
            EXPECT_EQ(dlg.Table().Utf8(p, 3), "2.0000") << c.kind;
        }
    }
}

TEST_F(IntersectionDialog, FetchFillsTheRowsNamedLikePoints) {
    g_IntersectionType = 1;
    CIntersectionDlg dlg;
    SetRows(dlg.Table(), {{"K1"}, {"X9", "7", "8"}, {"K2"}});
    dlg.Button(CIntersectionDlg::kFetchCoord)->click();
    EXPECT_EQ(Column(dlg.Table(), 2), (std::vector<std::string>{"3000.0000", "7", "3400.1235", ""}));
    EXPECT_EQ(Column(dlg.Table(), 3), (std::vector<std::string>{"5000.0000", "8", "5900.5000", ""}));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(IntersectionDialog, PrintOpensThePreviewOverTheDialog) {
    g_IntersectionType = 5;
    CIntersectionDlg dlg;
    int mode = -1;
    onDialog = [&](QDialog& d) {
        mode = g_PrintMode;
        return int(QDialog::Rejected);
    };
    dlg.Button(CIntersectionDlg::kPrint)->click();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].className, "QPrintPreviewDialog");
    EXPECT_EQ(dialogs[0].parent, &dlg);
    EXPECT_EQ(dialogs[0].title, "单三角形");
    EXPECT_EQ(mode, kPrintIntersection);
}

// Every label of every figure lies inside the figure's frame, and the resection's angles stand where
// they are measured: α upper right of P (clockwise from C to B), β upper left (A to C), γ below (B to A).
TEST_F(IntersectionDialog, FigureLabelsStayInTheirFrameAndTheResectionAnglesOnTheirSides) {
    for (int kind = 1; kind <= 6; ++kind) {
        g_IntersectionType = kind;
        CIntersectionDlg dlg;
        const QFontMetrics fm(dlg.font());
        const int side = fm.horizontalAdvance(QStringLiteral("A(a1)")) + 10, end = fm.height() + 6;
        const CIntersectionDlg::Figure fig =
            CIntersectionDlg::KindFigure(kind, dlg.size(), QMargins(side, end, side, end), fm.height());
        ASSERT_FALSE(fig.lines.empty());
        std::map<QString, QRect> at;
        for (const CIntersectionDlg::FigureLabel& l : fig.labels) {
            const QRect r = CIntersectionDlg::LabelRect(l, QSize(fm.horizontalAdvance(l.text), fm.height()));
            EXPECT_TRUE(fig.frame.contains(r)) << kind << " " << l.text.toStdString();
            at[l.text] = r;
        }
        if (kind != 6) continue;
        const QPoint I = fig.lines[3].first;  // the inner point P
        EXPECT_GT(at[QStringLiteral("α")].center().x(), I.x());
        EXPECT_LT(at[QStringLiteral("α")].center().y(), I.y());
        EXPECT_LT(at[QStringLiteral("β")].center().x(), I.x());
        EXPECT_LT(at[QStringLiteral("β")].center().y(), I.y());
        EXPECT_GT(at[QStringLiteral("γ")].center().y(), I.y());
        EXPECT_FALSE(at[QStringLiteral("α")].intersects(at[QStringLiteral("P")]));
        EXPECT_FALSE(at[QStringLiteral("β")].intersects(at[QStringLiteral("P")]));
        EXPECT_FALSE(at[QStringLiteral("γ")].intersects(at[QStringLiteral("P")]));
    }
}

// Redundant data: 计算 writes P, shows how far the two solutions differ under the figure, and warns once
// (after P is written) when they differ beyond their tolerance; data without a point clear the line.
TEST_F(IntersectionDialog, ComputeShowsTheCheckAndWarnsAfterWritingP) {
    g_IntersectionType = 1;
    CIntersectionDlg dlg;
    // A(0, 0), B(0, 1000), C(0, 2000), P(1000, 1000): 45° at A and C, 90° at B.
    SetRows(dlg.Table(), {{"A", "0", "0", "45"}, {"B", "0", "1000", "90", "90"}, {"C", "0", "2000", "45"}});
    dlg.OnOK();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(dlg.Table().Utf8(3, 2), "1000.0000");
    EXPECT_EQ(dlg.CheckText().toStdString(), "两组解较差：ΔX=0.0000m，ΔY=0.0000m，ΔS=0.0000m（限差0.1207m）");

    std::string pWhenWarned;
    ui.onBox = [&](const std::string&) { pWhenWarned = dlg.Table().Utf8(3, 2); };
    dlg.Table().SetText(2, 4, QStringLiteral("46"));  // the angle at C one degree off
    dlg.OnOK();
    ASSERT_EQ(ui.Texts().size(), 1u);
    EXPECT_EQ(ui.Texts()[0].rfind("两组解不符：由A、B算得X=1000.0000，Y=1000.0000；由B、C算得X=1035.5303，Y=1000.0000；", 0), 0u)
        << ui.Texts()[0];
    EXPECT_EQ(pWhenWarned, "1017.7652") << "the mean stands before the warning";
    EXPECT_TRUE(dlg.CheckText().startsWith(QStringLiteral("两组解较差：ΔX=-35.5303m")));

    dlg.Table().SetText(2, 4, QStringLiteral("45.6000"));
    dlg.OnOK();
    EXPECT_EQ(ui.Texts().back(), "C行“交会角”列的内容“45.6000”不是有效的角度（度.分秒，分和秒都须小于60），请改正后再计算。");
    EXPECT_EQ(dlg.Table().Utf8(3, 2), "1017.7652") << "row P stays";
    EXPECT_TRUE(dlg.CheckText().isEmpty());
}

// A resection whose angles miss 360° by more than 60″: P is written, the closure stands under the figure,
// and the warning follows; within the limit the closure is shown without a word.
TEST_F(IntersectionDialog, ResectionShowsItsClosureAndWarnsPastTheLimit) {
    g_IntersectionType = 6;
    CIntersectionDlg dlg;
    // P at the centre of the equilateral triangle A(0, 0), B(0, 100), C(86.6025, 50) sees 120° each way.
    SetRows(dlg.Table(), {{"A", "0", "0", "120"}, {"B", "0", "100", "120"}, {"C", "86.6025", "50", "120.0040"}});
    dlg.OnOK();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(dlg.CheckText().toStdString(), "交会角闭合差：w=α+β+γ-360°=+40.0″（限差±60″）");
    EXPECT_NEAR(bresk::AtoF(dlg.Table().Utf8(3, 2)), 28.8675, 0.01);

    std::string pWhenWarned;
    ui.onBox = [&](const std::string&) { pWhenWarned = dlg.Table().Utf8(3, 2); };
    dlg.Table().SetText(2, 4, QStringLiteral("119.5820"));
    dlg.OnOK();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                              "交会角闭合差w=α+β+γ-360°=-100.0″，超过限差±60″，请检查观测角！P点按所测交会角计算，闭合差未分配。"});
    EXPECT_EQ(dlg.CheckText().toStdString(), "交会角闭合差：w=α+β+γ-360°=-100.0″（限差±60″）");
    EXPECT_EQ(pWhenWarned, dlg.Table().Utf8(3, 2)) << "P stands before the warning";
    EXPECT_NEAR(bresk::AtoF(pWhenWarned), 28.8675, 0.02);
}
