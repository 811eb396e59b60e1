// The drawing transform and the fit to all points, checked against values worked out by hand (the
// single-precision scales with a few lines of Python's struct module).
#include "ViewTransform.h"
#include "breskDoc.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

void SetView(float scale, double left, double top) {
    g_ViewScale = scale;
    g_ViewLeft = left;
    g_ViewTop = top;
}

TEST(ViewTransform, PixelsAndWorldCoordinates) {
    SetView(0.5f, 100, 0);
    int px = 7, py = 7;
    WorldToPixel(100, 0, &px, &py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    double east = 1, north = 1;
    PixelToWorld(0, 0, &east, &north);
    EXPECT_EQ(east, 100);
    EXPECT_EQ(north, 0);
    PixelToWorld(10, 20, &east, &north);
    EXPECT_EQ(east, 105);
    EXPECT_EQ(north, -10);

    // Truncation toward zero on both sides of the origin; north above the top is above the client.
    struct Case {
        double east, north;
        int px, py;
    };
    const Case cases[] = {
        {100.9, 0, 1, 0},    // 1.8 pixels
        {99.4, 0, -1, 0},    // -1.2 pixels
        {99.6, 0, 0, 0},     // -0.8 pixels
        {100, 10, 0, -20},   // 10 m north of the top
        {100, -3.3, 0, 6},   // 6.6 pixels down
        {1e12, -1e12, kMaxViewPixel, kMaxViewPixel},  // far out: clamped, no overflow
        {-1e12, 1e12, -kMaxViewPixel, -kMaxViewPixel},
        {std::nan(""), 0, kMaxViewPixel, 0},          // not a number: out of sight
    };
    for (const Case& c : cases) {
        WorldToPixel(c.east, c.north, &px, &py);
        EXPECT_EQ(px, c.px) << c.east;
        EXPECT_EQ(py, c.py) << c.north;
    }
}

struct Pt {
    double x, y;  // north, east
};

CBreskDoc& Doc(const std::vector<Pt>& points) {
    static CBreskDoc doc;
    doc.m_Stations.clear();
    for (const Pt& p : points) {
        CStation st;
        st.m_Name = std::to_string(doc.m_Stations.size() + 1);
        st.m_X = p.x;
        st.m_Y = p.y;
        doc.m_Stations.push_back(st);
    }
    return doc;
}

TEST(ViewTransform, ZoomToAllPoints) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<Pt> points;
        int cx, cy;
        float before;  // the scale in force
        double scale, left, top;
    };
    const Case cases[] = {
        // 500 m east, 300 m north in 1100 x 700: max(500/1000, 300/600) = 0.5, centre (250, 150).
        {"1100 x 700", {{0, 0}, {300, 500}, {120, 80}}, 1100, 700, 2.0f, 0.5, 250 - 550 * 0.5, 150 + 350 * 0.5},
        // 1000 m by 500 m: 1000/1000 against 500/600.
        {"1000 m wide", {{0, 0}, {500, 1000}}, 1100, 700, 2.0f, 1.0, -50, 600},
        // One point, or all on one spot: the scale in force stays, the view centres on them.
        {"one point", {{300, 200}}, 1100, 700, 0.5f, 0.5, -75, 475},
        {"one spot", {{300, 200}, {300, 200}}, 1100, 700, 2.0f, 2.0, 200 - 550 * 2, 300 + 350 * 2},
        // 100 pixels or less: the side itself divides, no margins.
        {"100 x 100", {{0, 0}, {300, 500}}, 100, 100, 0.5f, 5.0, 0, 400},
        {"101 x 101", {{0, 0}, {300, 500}}, 101, 101, 0.5f, 500.0, 250 - 50 * 500.0, 150 + 50 * 500.0},
        {"60 x 40", {{0, 0}, {300, 500}}, 60, 40, 0.5f, 8.333333015441895, 9.5367431640625e-06, 316.6666603088379},
        // A view never shown (no client area): the scale in force stays.
        {"0 x 0", {{0, 0}, {300, 500}}, 0, 0, 0.5f, 0.5, 250, 150},
        // Single precision: 1000 / 3000 is taken as the float nearest to 1/3.
        {"single precision", {{0, 0}, {0, 1000}}, 3100, 700, 0.5f, 0.3333333432674408, -16.666682064533234,
         116.66667014360428},
        // An extent too wide for a float scale: the scale in force stays.
        {"float overflow", {{0, -1e300}, {0, 1e300}}, 1100, 700, 0.5f, 0.5, -275, 175},
        // Points without finite coordinates are left out.
        {"non-finite point", {{0, 0}, {inf, 1e9}, {300, 500}, {std::nan(""), 0}}, 1100, 700, 2.0f, 0.5, -25, 325},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(c.before, 11, 22);
        ASSERT_TRUE(ZoomToAllPoints(Doc(c.points), c.cx, c.cy));
        EXPECT_EQ(g_ViewScale, static_cast<float>(c.scale));
        EXPECT_EQ(static_cast<double>(g_ViewScale), c.scale);
        EXPECT_NEAR(g_ViewLeft, c.left, 1e-9);
        EXPECT_NEAR(g_ViewTop, c.top, 1e-9);
        // The view before is kept.
        EXPECT_EQ(g_PrevViewScale, c.before);
        EXPECT_EQ(g_PrevViewLeft, 11);
        EXPECT_EQ(g_PrevViewTop, 22);
    }

    // Without points nothing changes.
    SetView(0.75f, 1, 2);
    g_PrevViewScale = 9;
    EXPECT_FALSE(ZoomToAllPoints(Doc({}), 1100, 700));
    EXPECT_FALSE(ZoomToAllPoints(Doc({{std::nan(""), 0}}), 1100, 700));
    EXPECT_EQ(g_ViewScale, 0.75f);
    EXPECT_EQ(g_ViewLeft, 1);
    EXPECT_EQ(g_PrevViewScale, 9);
}

// The printed drawing's fit: the extent into 680 × 1019 units of the 780 × 1119 page, its centre at
// (390, 559.5); the view before is kept as the previous one.
TEST(ViewTransform, FitToPrintPage) {
    struct Case {
        const char* what;
        std::vector<Pt> points;
        float before;
        double scale, left, top;
    };
    const Case cases[] = {
        // 6800 m east, 5000 m north: max(6800 / 680, 5000 / 1019) = 10 m per unit.
        {"6800 x 5000", {{1000, 2000}, {6000, 8800}, {3000, 5000}}, 2.0f, 10, 5400 - 3900, 3500 + 5595},
        // North decides: 5000 / 1019 in single precision.
        {"north", {{0, 0}, {5000, 1000}}, 2.0f, 4.906771183013916, 500 - 390 * 4.906771183013916,
         2500 + 559.5 * 4.906771183013916},
        // All points on one spot: the scale in force stays, the spot in the middle of the page.
        {"one spot", {{300, 200}, {300, 200}}, 0.25f, 0.25, 200 - 97.5, 300 + 139.875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(c.before, 11, 22);
        ASSERT_TRUE(FitToPrintPage(Doc(c.points)));
        EXPECT_EQ(static_cast<double>(g_ViewScale), c.scale);
        EXPECT_NEAR(g_ViewLeft, c.left, 1e-9);
        EXPECT_NEAR(g_ViewTop, c.top, 1e-9);
        EXPECT_EQ(g_PrevViewScale, c.before);
        EXPECT_EQ(g_PrevViewLeft, 11);
        EXPECT_EQ(g_PrevViewTop, 22);
    }
    // An empty project: nothing changes.
    SetView(0.75f, 1, 2);
    g_PrevViewScale = 9;
    EXPECT_FALSE(FitToPrintPage(Doc({})));
    EXPECT_EQ(g_ViewScale, 0.75f);
    EXPECT_EQ(g_ViewLeft, 1);
    EXPECT_EQ(g_ViewTop, 2);
    EXPECT_EQ(g_PrevViewScale, 9);
}

TEST(ViewTransform, FittedPointsLieInsideTheMargins) {
    // After the fit every point maps inside the client area with 50 pixels free on each side.
    SetView(0.5f, 0, 0);
    const std::vector<Pt> pts = {{3386012.337, 511108.553}, {3386420.158, 512235.742}, {3385100.25, 513001.5}};
    ASSERT_TRUE(ZoomToAllPoints(Doc(pts), 925, 640));
    for (const Pt& p : pts) {
        int px = 0, py = 0;
        WorldToPixel(p.y, p.x, &px, &py);
        EXPECT_GE(px, 49);
        EXPECT_LE(px, 925 - 49);
        EXPECT_GE(py, 49);
        EXPECT_LE(py, 640 - 49);
    }
    // The view's first transform.
    ResetViewTransform();
    EXPECT_EQ(g_ViewScale, 0.5f);
    EXPECT_EQ(g_ViewLeft, 0);
    EXPECT_EQ(g_ViewTop, 0);
    EXPECT_NE(g_PrevViewScale, 0.5f);
}

}  // namespace
