#include "ViewTransform.h"

#include "breskDoc.h"

#include <cmath>

float g_ViewScale = 0.5f;
double g_ViewLeft = 0;
double g_ViewTop = 0;
float g_PrevViewScale = 0;
double g_PrevViewLeft = 0;
double g_PrevViewTop = 0;

namespace {

// A pixel quotient as an int, truncated toward zero and kept within the drawable range.
int ToPixel(double q) {
    if (std::isnan(q)) return kMaxViewPixel;
    if (q >= kMaxViewPixel) return kMaxViewPixel;
    if (q <= -kMaxViewPixel) return -kMaxViewPixel;
    return static_cast<int>(q);
}

// extent / side in single precision, with the side less the margins when there is room for them.
float FitQuotient(double extent, int side, int margins) {
    const int usable = side - margins > 0 ? side - margins : side;
    return static_cast<float>(extent / usable);
}

}  // namespace

void PixelToWorld(int px, int py, double* east, double* north) {
    const double scale = g_ViewScale;
    *east = px * scale + g_ViewLeft;
    *north = g_ViewTop - py * scale;
}

void WorldToPixel(double east, double north, int* px, int* py) {
    const double scale = g_ViewScale;
    *px = ToPixel((east - g_ViewLeft) / scale);
    *py = ToPixel((g_ViewTop - north) / scale);
}

void SaveViewTransform() {
    g_PrevViewScale = g_ViewScale;
    g_PrevViewLeft = g_ViewLeft;
    g_PrevViewTop = g_ViewTop;
}

void ResetViewTransform() {
    SaveViewTransform();
    g_ViewScale = 0.5f;
    g_ViewLeft = 0;
    g_ViewTop = 0;
}

CPointExtent PointsExtent(const CBreskDoc& doc) {
    CPointExtent e;
    for (const CStation& st : doc.m_Stations) {
        if (!std::isfinite(st.m_X) || !std::isfinite(st.m_Y)) continue;
        if (!e.valid) {
            e.minY = e.maxY = st.m_Y;
            e.minX = e.maxX = st.m_X;
            e.valid = true;
            continue;
        }
        e.minY = std::fmin(e.minY, st.m_Y);
        e.maxY = std::fmax(e.maxY, st.m_Y);
        e.minX = std::fmin(e.minX, st.m_X);
        e.maxX = std::fmax(e.maxX, st.m_X);
    }
    return e;
}

bool ZoomToAllPoints(const CBreskDoc& doc, int clientCx, int clientCy) {
    const CPointExtent e = PointsExtent(doc);
    if (!e.valid) return false;
    SaveViewTransform();
    const float byEast = FitQuotient(e.maxY - e.minY, clientCx, 100);
    const float byNorth = FitQuotient(e.maxX - e.minX, clientCy, 100);
    // The larger quotient; a NaN (an empty extent over an empty side) never wins.
    float scale = byEast;
    if (std::isnan(scale) || byNorth > scale) scale = byNorth;
    // A degenerate extent gives 0, an empty client area an infinite or NaN quotient: the saved scale
    // stays, so the scale is always a finite number above 0.
    g_ViewScale = std::isfinite(scale) && scale > 0 ? scale : g_PrevViewScale;
    const double s = g_ViewScale;
    g_ViewLeft = (e.minY + e.maxY) / 2 - (clientCx / 2) * s;
    g_ViewTop = (e.minX + e.maxX) / 2 + (clientCy / 2) * s;
    return true;
}
