// Zoom about the centre, pan, window zoom and the locate tool, on the drawing transform; values worked
// out by hand.
#include "DrawingTools.h"
#include "NetFixture.h"
#include "ViewTransform.h"
#include "breskDoc.h"

#include <cfloat>
#include <gtest/gtest.h>

namespace {

// Each case calls this first, so a case starts from a known scale, left and top rather than from
// where the previous case left the view.
void SetView(float scale, double left, double top) {
    g_ViewScale = scale;
    g_ViewLeft = left;
    g_ViewTop = top;
}

// The client pixel of a world point, unrounded.
void Pixel(double east, double north, double* x, double* y) {
    *x = (east - g_ViewLeft) / g_ViewScale;
    *y = (g_ViewTop - north) / g_ViewScale;
}

// Worked for zooming out by 1.5: the scale becomes 1.5, and keeping east 500 at pixel 500 gives
// left = 500 - 500 * 1.5 = -250 and top = 300 + 300 * 1.5 = 750.
TEST(DrawingZoom, InAndOutAboutTheCentre) {
    struct Case {
        const char* what;
        bool in;
        double scale, left, top;
    };
    // Scale 1, left 0, top 600 in 1000 x 600: the centre shows east 500, north 300.
    const Case cases[] = {
        {"out", false, 1.5, -250, 750},
        {"in", true, 1 / 1.5, 500 - 500 / 1.5, 300 + 300 / 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(1.0f, 0, 600);
        ZoomViewAboutCentre(c.in, 1000, 600);
        // Compared exactly, because the expected double is first cast to the float that
        // g_ViewScale holds.
        EXPECT_EQ(g_ViewScale, static_cast<float>(c.scale));
        EXPECT_NEAR(g_ViewLeft, c.left, 1e-4);
        EXPECT_NEAR(g_ViewTop, c.top, 1e-4);
        // The previous-view globals must hold the view from before the zoom, whichever way it
        // went.
        EXPECT_EQ(g_PrevViewScale, 1.0f);
        EXPECT_EQ(g_PrevViewLeft, 0);
        EXPECT_EQ(g_PrevViewTop, 600);
        double x = 0, y = 0;
        // Whether the zoom goes in or out, the world point that was at the centre stays at pixel
        // (500, 300).
        Pixel(500, 300, &x, &y);
        EXPECT_NEAR(x, 500, 1e-4);
        EXPECT_NEAR(y, 300, 1e-4);
    }

    // Two steps out and two in: the scale and the centre come back within single-precision rounding.
    // An odd client size keeps the whole half (500, 300).
    SetView(0.37f, 3512345.25, 412345.75);
    // The world point at pixel (500, 300) before any zoom. Coordinates in the millions make the
    // float scale's rounding visible, hence the looser tolerances below.
    double e0 = 0, n0 = 0;
    e0 = g_ViewLeft + 500 * static_cast<double>(g_ViewScale);
    n0 = g_ViewTop - 300 * static_cast<double>(g_ViewScale);
    for (bool in : {false, false, true, true}) ZoomViewAboutCentre(in, 1001, 601);
    // After two multiplications and two divisions by 1.5 in single precision, the scale is back
    // within 1e-7.
    EXPECT_NEAR(g_ViewScale, 0.37f, 1e-7);
    double x = 0, y = 0;
    Pixel(e0, n0, &x, &y);
    EXPECT_NEAR(x, 500, 1e-3);
    EXPECT_NEAR(y, 300, 1e-3);

    // A scale that single precision cannot hold is not taken.
    SetView(FLT_MAX / 1.2f, 0, 0);
    // 1.5 / 1.2 of FLT_MAX does not fit in a float, so the scale and the left edge must stay as
    // they were.
    ZoomViewAboutCentre(false, 1000, 600);
    EXPECT_EQ(g_ViewScale, FLT_MAX / 1.2f);
    EXPECT_EQ(g_ViewLeft, 0);
    SetView(FLT_TRUE_MIN, 5, 5);
    // Zooming in from the smallest positive float must also leave the scale and the left edge
    // untouched.
    ZoomViewAboutCentre(true, 1000, 600);
    EXPECT_EQ(g_ViewScale, FLT_TRUE_MIN);
    EXPECT_EQ(g_ViewLeft, 5);
}

// With scale 0.5, a 40-pixel drag moves the view by 20 world units. Right: left 100 - 20 = 80.
// Down: top 200 + 20 = 220. Up and left by (-200, -50): left 200, top 175.
TEST(DrawingTools, PanMovesThePictureWithTheMouse) {
    struct Case {
        const char* what;
        CClientPoint down, up;
        double left, top;
    };
    // Scale 0.5, left 100, top 200.
    const Case cases[] = {
        {"40 px right", {10, 10}, {50, 10}, 80, 200},
        {"40 px down", {10, 10}, {10, 50}, 100, 220},
        {"up and left", {300, 300}, {100, 250}, 200, 175},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(0.5f, 100, 200);
        PanView(c.down, c.up);
        EXPECT_DOUBLE_EQ(g_ViewLeft, c.left);
        EXPECT_DOUBLE_EQ(g_ViewTop, c.top);
        EXPECT_EQ(g_ViewScale, 0.5f);
        // The previous view records the view from before the pan.
        EXPECT_EQ(g_PrevViewLeft, 100);
        EXPECT_EQ(g_PrevViewTop, 200);
    }
}

// A 200 x 100 box in a 400 x 200 client gives scale 0.5, left 100 and top 0 - 50 = -50, whichever
// corner the drag starts from.
TEST(DrawingTools, WindowZoom) {
    struct Case {
        const char* what;
        CClientPoint down, up;
        int cx, cy;
        float scale;  // 0: the scale stays
        double left, top;
    };
    // Scale 1, left 0, top 0 in 400 x 200.
    const Case cases[] = {
        {"upper left to lower right", {100, 50}, {300, 150}, 400, 200, 0.5f, 100, -50},
        {"lower right to upper left", {300, 150}, {100, 50}, 400, 200, 0.5f, 100, -50},
        {"lower left to upper right", {100, 150}, {300, 50}, 400, 200, 0.5f, 100, -50},
        {"along a horizontal line: the width alone", {100, 50}, {300, 50}, 400, 200, 0.5f, 100, -50},
        {"along a vertical line: the height alone", {100, 50}, {100, 150}, 400, 200, 0.5f, 100, -50},
        {"taller than wide: the height decides", {100, 50}, {200, 150}, 400, 200, 0.5f, 100, -50},
        {"wider than tall: the width decides", {0, 0}, {400, 20}, 400, 200, 1.0f, 0, 0},
        {"no size", {100, 50}, {100, 50}, 400, 200, 0, 100, -50},
        {"no client area", {100, 50}, {300, 150}, 0, 0, 0, 100, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(1.0f, 0, 0);
        // Setting 7 here shows whether the zoom wrote the previous scale: only cases that take a
        // new scale replace it with 1.
        g_PrevViewScale = 7;
        WindowZoomView(c.down, c.up, c.cx, c.cy);
        EXPECT_EQ(g_ViewScale, c.scale > 0 ? c.scale : 1.0f);
        EXPECT_EQ(g_PrevViewScale, c.scale > 0 ? 1.0f : 7.0f);
        // Even when the scale stays, left and top move to the box's corner (100, -50).
        EXPECT_EQ(g_ViewLeft, c.left);
        EXPECT_EQ(g_ViewTop, c.top);
        EXPECT_EQ(g_PrevViewLeft, 0);
        EXPECT_EQ(g_PrevViewTop, 0);
    }
}

TEST(DrawingTools, DragEndsAtReleaseAndChangesOnlyWhatItShould) {
    CBreskDoc doc;
    doc.m_Stations = {netfix::Point("A", 0, 10, -10), netfix::Point("B", 0, 14, -10), netfix::Point("C", 0, 100, -100)};
    struct Case {
        const char* what;
        int tool;
        bool press, shown;
        CClientPoint down, up;
        bool changes;
    };
    const Case cases[] = {
        {"pan", kToolPan, true, true, {10, 10}, {50, 10}, true},
        {"pan released outside the view", kToolPan, true, true, {10, 10}, {-500, 2000}, true},
        {"pan click without movement", kToolPan, true, true, {10, 10}, {10, 10}, false},
        {"pan while the report shows", kToolPan, true, false, {10, 10}, {50, 10}, false},
        {"window zoom", kToolZoomWindow, true, true, {10, 10}, {50, 30}, true},
        {"window zoom while the report shows", kToolZoomWindow, true, false, {10, 10}, {50, 30}, false},
        {"no tool", kToolNone, true, true, {10, 10}, {50, 10}, false},
        {"locate", kToolLocate, true, true, {10, 10}, {50, 10}, false},
        {"release without a press", kToolPan, false, true, {10, 10}, {50, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(1.0f, 0, 0);
        CDrawingDrag drag;
        if (c.press) {
            // Every tool starts a drag on press, including no tool and locate.
            drag.Press(c.tool, c.down, doc);
            EXPECT_TRUE(drag.Dragging());
            drag.Move({c.down.x + 1, c.down.y});
            EXPECT_EQ(drag.LastPoint(), (CClientPoint{c.down.x + 1, c.down.y}));
        }
        // Release returns whether the view changed. When the report is shown (c.shown false),
        // nothing changes.
        EXPECT_EQ(drag.Release(c.tool, c.up, c.shown, 400, 200), c.changes);
        // Every release ends the drag, even one without a press.
        EXPECT_FALSE(drag.Dragging());
        const bool changed = g_ViewLeft != 0 || g_ViewTop != 0 || g_ViewScale != 1.0f;
        EXPECT_EQ(changed, c.changes);
    }

    // The locate tool takes the first point within 10 pixels of the press: A, though B is nearer.
    SetView(1.0f, 0, 0);
    CDrawingDrag drag;
    // A is at pixel (10, 10) and B at (14, 10). At (13, 10) A is 3 pixels away, so its index 0 is
    // returned. At (22, 10) only B is within 10 pixels (8 away), so the result is 1.
    EXPECT_EQ(drag.Press(kToolLocate, {13, 10}, doc), 0);
    drag.Release(kToolLocate, {13, 10}, true, 400, 200);
    EXPECT_EQ(drag.Press(kToolLocate, {22, 10}, doc), 1);
    EXPECT_EQ(drag.Press(kToolLocate, {50, 50}, doc), -1);
    // Only the locate tool returns a point. Other tools return -1.
    EXPECT_EQ(drag.Press(kToolPan, {10, 10}, doc), -1);
}

}  // namespace
