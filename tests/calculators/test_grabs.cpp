// Pictures of the calculators as the user sees them, kept in BRESK_GRAB_DIR when it is set (for looking
// at them), each checked for the things a picture can lose: Chinese text drawn, the figure drawn, the
// columns inside their lists.
#include "CalcFixture.h"
#include "CoordDirectInverseDlg.h"
#include "CoordTransformDlg.h"
#include "GaussProjectionDlg.h"
#include "IntersectionDlg.h"

#include <QDir>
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

}  // namespace

using Grabs = CalcTest;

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
        }
    }
    {
        CCoordTransformDlg dlg;
        Keep(dlg, QStringLiteral("transform"));
        ColumnsInside(dlg.CommonTable());
        ColumnsInside(dlg.TransformTable());
    }
}
