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

// The printed drawing's fit. Without marks the extent goes into 680 × 1019 units of the 780 × 1119 page,
// its centre at (390, 559.5). With them (a symbol 6 units left, 9 above and 15 below every point, names
// reaching `right` units right of theirs) the marks of all points fill the page less 50 units on each side
// and the room above, and are centred in it; a name counts at most half the room's width. The view
// before is kept as the previous one.
TEST(ViewTransform, FitToPrintPage) {
    struct Case {
        const char* what;
        std::vector<Pt> points;
        std::vector<double> right;
        double width, height, top;
        float before;
        double scale, left, top0;
    };
    const double W = kDrawingPageWidth, H = kDrawingPageHeight;
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        // 6800 m east, 5000 m north: max(6800 / 680, 5000 / 1019) = 10 m per unit.
        {"6800 x 5000", {{1000, 2000}, {6000, 8800}, {3000, 5000}}, {}, W, H, 50, 2.0f, 10, 5400 - 3900, 3500 + 5595},
        // North decides: 5000 / 1019 = 4.9067713 in single precision, the float above it.
        {"north", {{0, 0}, {5000, 1000}}, {}, W, H, 50, 2.0f, 4.906771659851074, 500 - 390 * 4.906771659851074,
         2500 + 559.5 * 4.906771659851074},
        // All points on one spot: the scale in force stays, the spot in the middle of the page.
        {"one spot", {{300, 200}, {300, 200}}, {}, W, H, 50, 0.25f, 0.25, 200 - 97.5, 300 + 139.875},
        // The eastern point's name of 100 units ends at 730: (680 − 6 − 100) / 5740 m = 0.1 unit per metre.
        // The western symbol starts at 50 (the point at 56); the row of points in the middle of the height,
        // its marks from 547 to 571.
        {"a name at the east edge", {{0, 0}, {0, 5740}}, {20, 100}, W, H, 50, 2.0f, 10, -560, (59 + 497.5) * 10},
        // The western point's long name decides nothing while its end stays left of the eastern one's.
        {"a long name inside", {{0, 0}, {0, 5740}, {0, 2000}}, {200, 100, 300}, W, H, 50, 2.0f, 10, -560,
         (59 + 497.5) * 10},
        // Three title lines take 122 units: (1119 − 122 − 50 − 24) / 9230 m; the northern symbol's top at 122.
        {"room for the title", {{0, 0}, {9230, 0}}, {20, 20}, W, H, 122, 2.0f, 10, -(50 + 6 + 327) * 10.0, 9230 + 1310},
        // A name wider than half the room counts as 340: (680 − 6 − 340) / 3340 m.
        {"a name longer than half the page", {{0, 0}, {0, 3340}}, {20, 500}, W, H, 50, 2.0f, 10, -560,
         (59 + 497.5) * 10},
        // The page sideways: (1019 − 6 − 20) / 9930 m across, the row in the middle of 680 units.
        {"sideways", {{0, 0}, {0, 9930}}, {20, 20}, H, W, 50, 2.0f, 10, -560, (59 + 328) * 10},
        // One spot with its marks: the scale in force, the marks (26 × 24 units) in the middle of the room.
        {"one spot with its name", {{300, 200}}, {20}, W, H, 50, 0.25f, 0.25, 200 - (56 + 327) * 0.25,
         300 + (59 + 497.5) * 0.25},
        // Points without finite coordinates are left out, their names too.
        {"non-finite points", {{0, 0}, {0, inf}, {std::nan(""), 9000}, {0, 5740}}, {20, 900, 900, 100}, W, H, 50, 2.0f,
         10, -560, (59 + 497.5) * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(c.before, 11, 22);
        CPrintFit fit;
        fit.width = c.width, fit.height = c.height, fit.top = c.top;
        if (!c.right.empty()) fit.left = 6, fit.above = 9, fit.below = 15, fit.right = c.right;
        ASSERT_TRUE(FitToPrintPage(Doc(c.points), fit));
        EXPECT_EQ(static_cast<double>(g_ViewScale), c.scale);
        EXPECT_NEAR(g_ViewLeft, c.left, 1e-9);
        EXPECT_NEAR(g_ViewTop, c.top0, 1e-9);
        EXPECT_EQ(g_PrevViewScale, c.before);
        EXPECT_EQ(g_PrevViewLeft, 11);
        EXPECT_EQ(g_PrevViewTop, 22);
    }
    // An extent too wide for a float scale: the scale in force stays, the view finite.
    SetView(0.5f, 0, 0);
    CPrintFit wide;
    wide.left = 6, wide.above = 9, wide.below = 15;
    ASSERT_TRUE(FitToPrintPage(Doc({{0, -1e300}, {0, 1e300}}), wide));
    EXPECT_EQ(g_ViewScale, 0.5f);
    EXPECT_TRUE(std::isfinite(g_ViewLeft) && std::isfinite(g_ViewTop));
    // A scale between two floats: the one above, so that the marks stay within the page. 6801 / 574 m per
    // unit is 11.8484321 m, whose nearest float 11.8484316 lies below it.
    SetView(2.0f, 0, 0);
    CPrintFit fit;
    fit.left = 6, fit.above = 9, fit.below = 15, fit.right = {20, 100};
    ASSERT_TRUE(FitToPrintPage(Doc({{0, 0}, {0, 6801}}), fit));
    EXPECT_GE(static_cast<double>(g_ViewScale), 6801.0 / 574);
    EXPECT_EQ(g_ViewScale, std::nextafter(static_cast<float>(6801.0 / 574), 100.0f));
    int x = 0, y = 0;
    WorldToPixel(6801, 0, &x, &y);
    EXPECT_LE(x + 100, 730);
    // An empty project: nothing changes.
    SetView(0.75f, 1, 2);
    g_PrevViewScale = 9;
    EXPECT_FALSE(FitToPrintPage(Doc({}), CPrintFit()));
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
