// The tool commands of the main frame: each runs its calculator modally over the frame. After a
// calculator that prints, the print job goes back to the result view's own report or drawing.
#include "CoordDirectInverseDlg.h"
#include "CoordTransformDlg.h"
#include "GaussProjectionDlg.h"
#include "IntersectionDlg.h"
#include "MainFrm.h"
#include "ModalRunner.h"
#include "ViewPrintPreview.h"
#include "breskView.h"
#include "resource.h"

void CMainFrame::MapToolCommands() {
    const std::pair<int, int> intersections[] = {
        {ID_TOOL_FORWARD_INTERSECTION, 1}, {ID_TOOL_DISTANCE_RESECTION, 2},       {ID_TOOL_SIDE_INTERSECTION, 3},
        {ID_TOOL_DISTANCE_ANGLE_RESECTION, 4}, {ID_TOOL_SINGLE_TRIANGLE, 5}, {ID_TOOL_RESECTION, 6}};
    for (auto [id, kind] : intersections)
        OnCommand(id, [this, kind] {
            g_IntersectionType = kind;
            {
                CIntersectionDlg dlg(this);
                bresk::RunModal(dlg);
            }
            g_PrintMode = 0;
        });
    OnCommand(ID_TOOL_COORD_DIRECT_INVERSE, [this] {
        CCoordDirectInverseDlg dlg(this);
        bresk::RunModal(dlg);
    });
    OnCommand(ID_TOOL_COORD_TRANSFORM, [this] {
        if (m_View) m_View->setFocus(Qt::OtherFocusReason);
        {
            CCoordTransformDlg dlg(this);
            bresk::RunModal(dlg);
        }
        g_PrintMode = 0;
    });
    OnCommand(ID_TOOL_GAUSS_PROJECTION, [this] {
        {
            CGaussProjectionDlg dlg(this);
            bresk::RunModal(dlg);
        }
        g_PrintMode = 0;
    });
}
