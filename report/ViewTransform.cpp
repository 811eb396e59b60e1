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

// The usable length of a client side: the side less the margins when there is room for them.
int UsableSide(int side, int margins) { return side - margins > 0 ? side - margins : side; }

// Fits an extent into a view usableW × usableH units large, its centre at (centreX, centreY) units from
// the top-left corner. The transform is saved first. The scale is the larger of east extent / usableW
// and north extent / usableH, each quotient in single precision; a scale that is not a finite number
// above 0 (one point, all points on one spot, an empty area) is not taken: the previous scale stays.
void FitExtent(const CPointExtent& e, double usableW, double usableH, double centreX, double centreY) {
    SaveViewTransform();
    const float byEast = static_cast<float>((e.maxY - e.minY) / usableW);
    const float byNorth = static_cast<float>((e.maxX - e.minX) / usableH);
    // The larger quotient; a NaN (an empty extent over an empty side) never wins.
    float scale = byEast;
    if (std::isnan(scale) || byNorth > scale) scale = byNorth;
    g_ViewScale = std::isfinite(scale) && scale > 0 ? scale : g_PrevViewScale;
    const double s = g_ViewScale;
    g_ViewLeft = (e.minY + e.maxY) / 2 - centreX * s;
    g_ViewTop = (e.minX + e.maxX) / 2 + centreY * s;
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

CKeptViewTransform::CKeptViewTransform()
    : m_Scale(g_ViewScale), m_PrevScale(g_PrevViewScale), m_Left(g_ViewLeft), m_Top(g_ViewTop),
      m_PrevLeft(g_PrevViewLeft), m_PrevTop(g_PrevViewTop) {}

CKeptViewTransform::~CKeptViewTransform() {
    g_ViewScale = m_Scale, g_ViewLeft = m_Left, g_ViewTop = m_Top;
    g_PrevViewScale = m_PrevScale, g_PrevViewLeft = m_PrevLeft, g_PrevViewTop = m_PrevTop;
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
    FitExtent(e, UsableSide(clientCx, 100), UsableSide(clientCy, 100), clientCx / 2, clientCy / 2);
    return true;
}

bool FitToPrintPage(const CBreskDoc& doc) {
    const CPointExtent e = PointsExtent(doc);
    if (!e.valid) return false;
    FitExtent(e, kDrawingPageWidth - 100, kDrawingPageHeight - 100, kDrawingPageWidth / 2.0, kDrawingPageHeight / 2.0);
    return true;
}
