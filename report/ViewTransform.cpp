#include "ViewTransform.h"

#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

bool FitToPrintPage(const CBreskDoc& doc, const CPrintFit& fit) {
    const CPointExtent e = PointsExtent(doc);
    if (!e.valid) return false;
    SaveViewTransform();
    const double roomW = std::max(1.0, fit.width - 2 * fit.margin);
    const double roomH = std::max(1.0, fit.height - fit.top - fit.margin);
    const auto right = [&](size_t i) { return std::min(i < fit.right.size() ? fit.right[i] : fit.left, roomW / 2); };
    // Units per metre: the most that keeps every point's name within the room, the westernmost point's
    // symbol at its left side, and the marks of the northernmost and southernmost points within its
    // height. Names all lie to the right of their points, so each point is a bound of its own.
    double perMetre = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < doc.m_Stations.size(); ++i) {
        const CStation& st = doc.m_Stations[i];
        const double east = st.m_Y - e.minY;
        if (std::isfinite(st.m_X) && std::isfinite(st.m_Y) && east > 0)
            perMetre = std::min(perMetre, (roomW - fit.left - right(i)) / east);
    }
    const double north = e.maxX - e.minX;
    if (north > 0) perMetre = std::min(perMetre, (roomH - fit.above - fit.below) / north);
    // Metres per unit in single precision, never less than the bound allows.
    const double exact = 1 / perMetre;
    float scale = static_cast<float>(exact);
    if (scale < exact) scale = std::nextafter(scale, std::numeric_limits<float>::infinity());
    g_ViewScale = std::isfinite(scale) && scale > 0 ? scale : g_PrevViewScale;

    // The box of all marks centred in the room.
    const double s = g_ViewScale;
    double boxRight = fit.left;
    for (size_t i = 0; i < doc.m_Stations.size(); ++i) {
        const CStation& st = doc.m_Stations[i];
        if (std::isfinite(st.m_X) && std::isfinite(st.m_Y)) boxRight = std::max(boxRight, (st.m_Y - e.minY) / s + right(i));
    }
    const double boxW = fit.left + boxRight, boxH = north / s + fit.above + fit.below;
    g_ViewLeft = e.minY - (fit.margin + fit.left + (roomW - boxW) / 2) * s;
    g_ViewTop = e.maxX + (fit.top + fit.above + (roomH - boxH) / 2) * s;
    return true;
}
