/*
 * Changes the global view transform for zooms and mouse drags. CDrawingDrag turns a press, moves
 * and a release into one of those changes. Pan and window zoom convert client points to world
 * coordinates with the transform as it stood before they change it.
 */
#include "DrawingTools.h"

#include "NetDrawing.h"
#include "ViewTransform.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>

namespace {

bool UsableScale(float s) { return std::isfinite(s) && s > 0; }

}  // namespace

void ZoomViewAboutCentre(bool zoomIn, int clientCx, int clientCy) {
    SaveViewTransform();
    const double old = g_ViewScale;
    // The scale is metres per pixel, so zooming in makes it smaller.
    const float scale = static_cast<float>(zoomIn ? old / 1.5 : old * 1.5);
    // Many steps one way end in a scale the single-precision value cannot hold (0 or infinite).
    if (!UsableScale(scale)) return;
    g_ViewScale = scale;
    // Moving left and top by half the client size times the change keeps the centre. From scale 2,
    // zooming in gives 1.333; on an 800-pixel width left rises by 400 × 0.667 ≈ 266.7, so left +
    // 400 × scale stays the same.
    const double change = static_cast<double>(g_ViewScale) - old;
    g_ViewLeft -= (clientCx / 2) * change;
    g_ViewTop += (clientCy / 2) * change;
}

void PanView(CClientPoint down, CClientPoint up) {
    double downEast = 0, downNorth = 0, upEast = 0, upNorth = 0;
    PixelToWorld(down.x, down.y, &downEast, &downNorth);
    PixelToWorld(up.x, up.y, &upEast, &upNorth);
    // Both ends are converted before the transform is saved and changed.
    SaveViewTransform();
    g_ViewLeft += downEast - upEast;
    g_ViewTop += downNorth - upNorth;
}

void WindowZoomView(CClientPoint down, CClientPoint up, int clientCx, int clientCy) {
    double downEast = 0, downNorth = 0, upEast = 0, upNorth = 0;
    PixelToWorld(down.x, down.y, &downEast, &downNorth);
    PixelToWorld(up.x, up.y, &upEast, &upNorth);
    // The previous corner is saved here; the previous scale is saved only when the scale changes
    // below.
    g_PrevViewLeft = g_ViewLeft;
    g_PrevViewTop = g_ViewTop;
    g_ViewLeft = std::min(downEast, upEast);
    g_ViewTop = std::max(downNorth, upNorth);
    // A client width or height of 0 makes the quotient infinite or NaN, which UsableScale rejects.
    // A 400 m by 150 m window in 800 × 600 pixels gives 0.5 and 0.25, so 0.5.
    const float sx = static_cast<float>(std::fabs(upEast - downEast) / clientCx);
    const float sy = static_cast<float>(std::fabs(upNorth - downNorth) / clientCy);
    // The larger quotient, sx when they are equal; a quotient over an empty client area is not one.
    float scale = UsableScale(sx) ? sx : 0;
    if (UsableScale(sy) && sy > scale) scale = sy;
    if (!UsableScale(scale)) return;
    g_PrevViewScale = g_ViewScale;
    g_ViewScale = scale;
}

int LocatePoint(const CBreskDoc& doc, CClientPoint p) {
    for (size_t i = 0; i < doc.m_Stations.size(); ++i)
        if (HitTest(doc.m_Stations[i], p.x, p.y)) return static_cast<int>(i);
    return -1;
}

int CDrawingDrag::Press(int tool, CClientPoint p, const CBreskDoc& doc) {
    // Every tool starts a drag; only the locate tool looks for a point.
    m_Dragging = true;
    m_DownPoint = m_LastPoint = p;
    return tool == kToolLocate ? LocatePoint(doc, p) : -1;
}

void CDrawingDrag::Move(CClientPoint p) {
    if (m_Dragging) m_LastPoint = p;
}

bool CDrawingDrag::Release(int tool, CClientPoint p, bool drawingShown, int clientCx, int clientCy) {
    const bool moved = m_Dragging && p != m_DownPoint;
    // The press point is copied before the drag state is cleared; a release with no press counts
    // as not moved.
    const CClientPoint down = m_DownPoint;
    m_Dragging = false;
    m_LastPoint = p;
    if (!moved || !drawingShown) return false;
    if (tool == kToolPan) {
        PanView(down, p);
        return true;
    }
    if (tool == kToolZoomWindow) {
        WindowZoomView(down, p, clientCx, clientCy);
        return true;
    }
    return false;
}
