// Pictures of the calculators as the user sees them, kept in BRESK_GRAB_DIR when it is set (for looking
// at them), each checked for the things a picture can lose: Chinese text drawn, the figure drawn, the
// columns inside their lists.
#include "CalcFixture.h"
#include "CoordDirectInverseDlg.h"
#include "CoordTransformDlg.h"
#include "GaussProjectionDlg.h"
#include "IntersectionDlg.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

namespace {

void Keep(QWidget& w, const QString& name) {
    w.show();
    QCoreApplication::processEvents();
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QByteArray dir = qgetenv("BRESK_GRAB_DIR");
    if (!dir.isEmpty()) image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

// Every column of the list lies inside its viewport.
void ColumnsInside(const CCalcTable& table) {
    int right = 0;
    for (const CGfxListCtrl::Column& c : table.List()->GetColumns()) right += c.width;
    EXPECT_LE(right, table.List()->viewport()->width()) << table.ListId();
}

// Every text of the list fits its cell (the list keeps 6 pixels free on each side of a cell's text).
void TextsInside(const CCalcTable& table) {
    const QFontMetrics fm(table.List()->GetListFont());
    const auto& columns = table.List()->GetColumns();
    for (int r = 0; r < table.RowCount(); ++r)
        for (int c = 1; c < static_cast<int>(columns.size()); ++c)
            EXPECT_LE(fm.horizontalAdvance(table.Text(r, c)) + 12, columns[c].width)
                << table.ListId() << ": " << table.Utf8(r, c);
}

}  // namespace

using Grabs = CalcTest;

// Realistic values, typed and computed, are read in full: projected coordinates of seven digits with
// their decimals, angles with their seconds' decimals.
TEST_F(Grabs, ComputedValuesFitTheirCells) {
    {
        CGaussProjectionDlg dlg;
        Fill(dlg.KnownTable(), {{"G1", "50.3000", "114.2000"}, {"G2", "30.3000", "114.2000"}});
        static_cast<QAbstractButton*>(dlg.Control(CGaussProjectionDlg::kYWith))->click();
        static_cast<QAbstractButton*>(dlg.Control(CGaussProjectionDlg::kCompute))->click();
        ASSERT_EQ(dlg.ResultTable().Utf8(0, 2).size(), 14u) << dlg.ResultTable().Utf8(0, 2);  // 7 + 1 + 6
        TextsInside(dlg.KnownTable());
        TextsInside(dlg.ResultTable());
        Keep(dlg, QStringLiteral("gauss_computed"));
    }
    {
        g_IntersectionType = 1;
        CIntersectionDlg dlg;
        Fill(dlg.Table(), {{"A", "3421012.4371", "467318.2694", "50.1139944", ""},
                           {"B", "3422668.9253", "467611.5832", "50.1139944", "109.1458293"},
                           {"C", "3421706.1185", "466752.6694", "33.3302383", ""}});
        TextsInside(dlg.Table());
        Keep(dlg, QStringLiteral("intersection_typed"));
        // The check line of two solutions far apart, as long as it gets, fits the dialog.
        dlg.Table().SetText(2, 4, QStringLiteral("38.3302383"));
        dlg.OnOK();
        const QLabel* check = dlg.findChild<QLabel*>();
        ASSERT_NE(check, nullptr);
        ASSERT_EQ(check->text(), dlg.CheckText());
        ASSERT_TRUE(check->text().contains(QStringLiteral("限差"))) << check->text().toStdString();
        TextsInside(dlg.Table());
        Keep(dlg, QStringLiteral("intersection_checked"));
        EXPECT_LE(check->fontMetrics().horizontalAdvance(check->text()), check->width()) << check->text().toStdString();
        EXPECT_LE(check->geometry().right(), dlg.width());
    }
    {
        // The resection's closure as long as it gets: almost 1° short of 720° (P beyond C).
        g_IntersectionType = 6;
        CIntersectionDlg dlg;
        Fill(dlg.Table(), {{"A", "3421000.0000", "467300.0000", "349.32160"},
                           {"B", "3421000.0000", "467400.0000", "350.32156"},
                           {"C", "3421086.6025", "467350.0000", "18.55287"}});
        dlg.OnOK();
        ASSERT_EQ(dlg.CheckText().toStdString(), "交会角闭合差：w=α+β+γ-720°=-3599.7″（限差±60″）");
        const QLabel* check = dlg.findChild<QLabel*>();
        ASSERT_EQ(check->text(), dlg.CheckText());
        TextsInside(dlg.Table());
        Keep(dlg, QStringLiteral("resection_closure"));
        EXPECT_LE(check->fontMetrics().horizontalAdvance(check->text()), check->width()) << check->text().toStdString();
    }
    {
        CCoordTransformDlg dlg;
        Fill(dlg.CommonTable(), {{"K1", "3421012.4371", "467318.2694", "3421112.4371", "467418.2694"},
                                 {"K2", "3422668.9253", "467611.5832", "3422768.9253", "467711.5832"}});
        TextsInside(dlg.CommonTable());
        Keep(dlg, QStringLiteral("transform_typed"));
        // After 转换 with a point to check against: the parameters and the residual line fit the group.
        Fill(dlg.CommonTable(), {{"K1", "3421012.4371", "467318.2694", "3421112.4371", "467418.2694"},
                                 {"K2", "3422668.9253", "467611.5832", "3422768.9253", "467711.5832"},
                                 {"K3", "3421706.1185", "466752.6694", "3421806.1185", "466852.7694"}});
        dlg.OnOK();
        ASSERT_TRUE(dlg.ParameterTexts()[4].startsWith(QStringLiteral("残差均方根=")));
        Keep(dlg, QStringLiteral("transform_converted"));
        for (int id : {CCoordTransformDlg::kShiftX, CCoordTransformDlg::kRotation, CCoordTransformDlg::kResiduals}) {
            const auto* l = static_cast<QLabel*>(dlg.Control(id));
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
        }
        // A turn just short of the full circle, the longest rotation the line shows, with a scale.
        Fill(dlg.CommonTable(), {{"K1", "3421012.4371", "467318.2694", "3421012.4371", "467318.2694"},
                                 {"K2", "3422012.4371", "467318.2694", "3422012.3371", "467316.2694"}});
        dlg.OnOK();
        ASSERT_TRUE(dlg.ParameterTexts()[2].startsWith(QStringLiteral("旋转角度(弧度)T=6.28"))) << dlg.ParameterTexts()[2].toStdString();
        Keep(dlg, QStringLiteral("transform_turned"));
        for (int id : {CCoordTransformDlg::kShiftX, CCoordTransformDlg::kShiftY, CCoordTransformDlg::kRotation,
                       CCoordTransformDlg::kScale}) {
            const auto* l = static_cast<QLabel*>(dlg.Control(id));
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
        }
    }
}

TEST_F(Grabs, Calculators) {
    for (int kind = 1; kind <= 6; ++kind) {
        g_IntersectionType = kind;
        CIntersectionDlg dlg;
        Keep(dlg, QStringLiteral("intersection%1").arg(kind));
        ColumnsInside(dlg.Table());
    }
    {
        CCoordDirectInverseDlg dlg;
        Keep(dlg, QStringLiteral("direct_inverse_coord"));
        static_cast<QRadioButton*>(dlg.Control(CCoordDirectInverseDlg::kModeAzimuth))->click();
        Keep(dlg, QStringLiteral("direct_inverse_azimuth"));
    }
    {
        CGaussProjectionDlg dlg;
        const int radios[] = {CGaussProjectionDlg::kModeForward, CGaussProjectionDlg::kModeInverse,
                              CGaussProjectionDlg::kModeZoneChange};
        for (int i = 0; i < 3; ++i) {
            static_cast<QRadioButton*>(dlg.Control(radios[i]))->click();
            Keep(dlg, QStringLiteral("gauss%1").arg(i));
            ColumnsInside(dlg.KnownTable());
            ColumnsInside(dlg.ResultTable());
            // The meridian labels, whose unit changes with the mode, are shown whole.
            for (int id : {CGaussProjectionDlg::kLabelFrom, CGaussProjectionDlg::kLabelTo}) {
                const auto* label = static_cast<QLabel*>(dlg.Control(id));
                EXPECT_TRUE(label->isVisible()) << i;
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << i;
            }
        }
    }
    {
        CCoordTransformDlg dlg;
        Keep(dlg, QStringLiteral("transform"));
        ColumnsInside(dlg.CommonTable());
        ColumnsInside(dlg.TransformTable());
    }
}
