// The network drawing on a recording canvas: ellipse axes and outlines from the cofactors, observation
// lines, grid and scale bar, the relative ellipses' rows, symbols, names, the flag and the condition
// outlines; positions worked out by hand.
#include "DrawingFixture.h"
#include "NetDrawing.h"
#include "NetFixture.h"
#include "RecordingCanvas.h"
#include "ReportSettings.h"
#include "ViewTransform.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

using netfix::Obs;
using netfix::Point;
using Kind = CRecordingCanvas::Kind;

constexpr COLORREF kEllipse = 0x0000FF00;  // green
constexpr COLORREF kObserve = 0x00FF0000;  // blue
constexpr COLORREF kStation = 0x00808080;
constexpr COLORREF kBack = 0x00FFFFFF;
constexpr COLORREF kRed = 0x000000FF;

class Drawing : public ::testing::Test {
protected:
    void SetUp() override { SetTestDrawingSettings(kEllipse, kBack, kObserve, kStation); }
    // Points given at their pixel positions (x east, y down).
    static CStation At(const char* name, short type, int x, int y) { return Point(name, type, x, -y); }
    // A plane result: m0 and the cofactors of the new points (row-major, rows 2k+1 east, 2k+2 north).
    void Result(double m0, int n, std::vector<double> q) {
        doc.m_PlaneM0 = m0;
        doc.m_PointCount = static_cast<int>(doc.m_Stations.size());
        doc.m_QPlane.SetDense(n, std::move(q));
    }
    std::vector<CRecordingCanvas::Call> Draw(CDrawSurface surface = CDrawSurface::Screen(600, 400)) {
        canvas.calls.clear();
        DrawNetwork(canvas, doc, surface);
        return canvas.calls;
    }
    CBreskDoc doc;
    CRecordingCanvas canvas;
};

TEST_F(Drawing, PointErrorEllipseAxesFollowTheCofactors) {
    // m0 1, 10 pixels per metre; the new point at pixel (100, 100). Axis ends truncated toward zero.
    struct Case {
        const char* what;
        double qee, qnn, qne;
        CDrawPoint major1, major2, minor1, minor2;
        int a;  // semi-major axis, pixels
    };
    const Case cases[] = {
        // E = 2, F = 1 along east.
        {"east major axis", 4, 1, 0, {120, 100}, {80, 100}, {100, 90}, {100, 110}, 20},
        // E = 1.732, F = 1 at 45° (north-east) and 135° (south-east).
        {"45 degrees", 2, 2, 1, {112, 87}, {87, 112}, {92, 92}, {107, 107}, 17},
        {"135 degrees", 2, 2, -1, {112, 112}, {87, 87}, {107, 92}, {92, 107}, 17},
        // E = 2, F = 1 along north.
        {"north major axis", 1, 4, 0, {100, 80}, {100, 120}, {90, 100}, {110, 100}, 20},
        // A circle has no orientation of its own: drawn as one, without a NaN.
        {"circle", 1, 1, 0, {100, 90}, {100, 110}, {90, 100}, {110, 100}, 10},
    };
    doc.m_Stations = {At("K1", 10, 0, 0), At("N1", 0, 100, 100)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result(1.0, 2, {c.qee, c.qne, c.qne, c.qnn});
        Draw();
        const auto lines = canvas.Of(Kind::Line, kEllipse);
        const auto outlines = canvas.Of(Kind::Polyline, kEllipse);
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(lines[0].points, (std::vector<CDrawPoint>{c.major1, c.major2}));
        EXPECT_EQ(lines[1].points, (std::vector<CDrawPoint>{c.minor1, c.minor2}));
        // 63 points t = 0 ... 6.2 after the first end of the major axis, closed back on it.
        const auto& pts = outlines[0].points;
        ASSERT_EQ(pts.size(), 65u);
        EXPECT_EQ(pts.front(), c.major1);
        EXPECT_EQ(pts.back(), c.major1);
        EXPECT_EQ(pts[1], c.major1);  // t = 0
        // Half way round (t = 3.1) lies near the other end of the major axis.
        EXPECT_LE(std::abs(pts[32].x - c.major2.x) + std::abs(pts[32].y - c.major2.y), 2);
        for (const CDrawPoint& p : pts) EXPECT_LE(std::hypot(p.x - 100, p.y - 100), c.a + 1.5);
    }
}

TEST_F(Drawing, EllipsesOnlyWithAResultThatDescribesThePoints) {
    // A height-known point (01) is a plane unknown: it gets an ellipse and a triangle.
    doc.m_Stations = {At("K1", 10, 0, 0), At("H1", 1, 100, 100)};
    Result(1.0, 2, {4, 0, 0, 1});
    Draw();
    EXPECT_EQ(canvas.Of(Kind::Polyline, kEllipse).size(), 1u);
    EXPECT_EQ(canvas.Of(Kind::Polygon).size(), 2u);

    struct Case {
        const char* what;
        double m0;
        int showWC;
        bool addPoint;
    };
    const Case none[] = {
        {"no result", -1, 1, false},
        {"no unit-weight error", CBreskDoc::kM0NotAvailable, 1, false},
        {"ellipses switched off", 1.0, 0, false},
        {"a point added since", 1.0, 1, true},
    };
    for (const Case& c : none) {
        SCOPED_TRACE(c.what);
        doc.m_Stations = {At("K1", 10, 0, 0), At("H1", 1, 100, 100)};
        Result(1.0, 2, {4, 0, 0, 1});
        doc.m_PlaneM0 = c.m0;
        g_ShowWC = c.showWC;
        if (c.addPoint) {
            doc.m_Stations.push_back(At("N2", 0, 50, 50));
            doc.m_PointCount = 3;
        }
        Draw();
        EXPECT_TRUE(canvas.Of(Kind::Polyline, kEllipse).empty());
        EXPECT_TRUE(canvas.Of(Kind::Line, kEllipse).empty());
    }
}

TEST_F(Drawing, ObservationLines) {
    // Known points (any known type) at both ends: two lines 2 pixels either side, none along the side.
    struct Case {
        const char* what;
        short from, to;
        std::vector<std::vector<CDrawPoint>> lines;
    };
    const Case cases[] = {
        {"10 to 01", 10, 1, {{{0, 2}, {100, 2}}, {{0, -2}, {100, -2}}}},
        {"11 to 11", 11, 11, {{{0, 2}, {100, 2}}, {{0, -2}, {100, -2}}}},
        {"00 to 10", 0, 10, {{{0, 0}, {100, 0}}}},
        {"10 to 00", 10, 0, {{{0, 0}, {100, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_Stations = {At("A", c.from, 0, 0), At("B", c.to, 100, 0)};
        doc.m_Stations[0].m_Obs = {Obs("B", 0), Obs("nowhere", 10)};
        Draw();
        const auto lines = canvas.Of(Kind::Line, kObserve);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].points, c.lines[i]);
    }
    // A vertical side, and two known points on one spot (no length: nothing).
    doc.m_Stations = {At("A", 10, 0, 0), At("B", 10, 0, 100), At("C", 10, 0, 100)};
    doc.m_Stations[0].m_Obs = {Obs("B", 0)};
    doc.m_Stations[1].m_Obs = {Obs("C", 0)};
    Draw();
    const auto lines = canvas.Of(Kind::Line, kObserve);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<CDrawPoint>{{-2, 0}, {-2, 100}}));
    EXPECT_EQ(lines[1].points, (std::vector<CDrawPoint>{{2, 0}, {2, 100}}));
}

TEST_F(Drawing, ScaleBarAndGridLabels) {
    g_ShowRato = 1;
    g_ShowGrid = 1;
    g_ViewScale = 0.5f;
    g_ViewLeft = 1000;
    g_ViewTop = 5000;
    const COLORREF ink = 0;  // the complement of white
    Draw(CDrawSurface::Screen(600, 400));

    // The bar of 100 pixels in the bottom-right corner, 12 up, its ticks and its labels 0, 25 and 50 m
    // above it.
    const auto bar = canvas.Of(Kind::Line);
    auto wide = std::find_if(bar.begin(), bar.end(), [](const auto& c) { return c.pen.width == 4; });
    ASSERT_NE(wide, bar.end());
    EXPECT_EQ(wide->points, (std::vector<CDrawPoint>{{460, 388}, {560, 388}}));
    // An opaque label in the complement of the background, with its top-left corner at the point.
    auto label = [&](const std::string& s, CDrawPoint at) {
        return std::any_of(canvas.calls.begin(), canvas.calls.end(), [&](const auto& t) {
            return t.kind == Kind::Text && t.text == s && t.points[0] == at && t.fill == ink && t.opaque &&
                   t.background == kBack;
        });
    };
    EXPECT_TRUE(label("0", {457, 366}));
    EXPECT_TRUE(label("25", {500, 366}));
    EXPECT_TRUE(label("50", {550, 366}));

    // Dashed grid lines every 100 pixels up to 1100, whatever the window's size, the east of each
    // vertical line along the top, the north of each horizontal line down the left edge.
    const auto dashed = [&] {
        std::vector<CRecordingCanvas::Call> out;
        for (const auto& c : canvas.Of(Kind::Line))
            if (c.pen.style == DrawPenStyle::Dash) out.push_back(c);
        return out;
    };
    auto grid = dashed();
    ASSERT_EQ(grid.size(), 22u);
    EXPECT_EQ(grid[0].points, (std::vector<CDrawPoint>{{100, 0}, {100, 400}}));
    EXPECT_EQ(grid[1].points, (std::vector<CDrawPoint>{{0, 100}, {600, 100}}));
    EXPECT_EQ(grid[20].points, (std::vector<CDrawPoint>{{1100, 0}, {1100, 400}}));
    EXPECT_TRUE(label("1050", {101, 0}));
    EXPECT_TRUE(label("4950", {0, 101}));
    EXPECT_TRUE(label("1550", {1101, 0}));
    EXPECT_TRUE(label("4450", {0, 1101}));

    // A larger client area has its grid to its edges; truncation toward zero gives no "-0".
    g_ViewLeft = -50.25;
    Draw(CDrawSurface::Screen(1600, 1000));
    grid = dashed();
    ASSERT_EQ(grid.size(), 30u);
    EXPECT_EQ(grid[28].points, (std::vector<CDrawPoint>{{1500, 0}, {1500, 1000}}));
    EXPECT_TRUE(label("0", {101, 0}));  // 100 px: -0.25 m
    EXPECT_FALSE(label("-0", {101, 0}));
    EXPECT_TRUE(label("699", {1501, 0}));
    EXPECT_TRUE(label("4250", {0, 1501}));

    // The printed page: lines to its edges and no further (7 across, 11 down), the bar and labels at their
    // places, y down; sideways the other way round.
    g_ViewLeft = 1000;
    struct Page {
        CDrawSurface surface;
        size_t vertical, horizontal;
        std::vector<CDrawPoint> bar;
        CDrawPoint zero;
    };
    for (const Page& p : {Page{CDrawSurface::PrinterPage(), 7, 11, {{640, 1107}, {740, 1107}}, {637, 1085}},
                          Page{CDrawSurface::PrinterPage(true), 11, 7, {{979, 768}, {1079, 768}}, {976, 746}}}) {
        const int r = p.surface.width, b = p.surface.height;
        SCOPED_TRACE(r);
        Draw(p.surface);
        EXPECT_EQ(canvas.calls[0].points, (std::vector<CDrawPoint>{{0, 0}, {r, b}}));
        grid = dashed();
        size_t across = 0, down = 0;
        for (const auto& g : grid) {
            if (g.points[0].x == g.points[1].x) {
                ++across;
                EXPECT_EQ(g.points[1], (CDrawPoint{g.points[0].x, b}));
                EXPECT_LT(g.points[0].x, r);
                EXPECT_TRUE(label(std::to_string(1000 + g.points[0].x / 2), {g.points[0].x + 1, 0}));
            } else {
                ++down;
                EXPECT_EQ(g.points[1], (CDrawPoint{r, g.points[0].y}));
                EXPECT_LT(g.points[0].y, b);
                EXPECT_TRUE(label(std::to_string(5000 - g.points[0].y / 2), {0, g.points[0].y - 1}));
            }
        }
        EXPECT_EQ(across, p.vertical);
        EXPECT_EQ(down, p.horizontal);
        // Nothing beyond the page: every label, opaque or not, starts on it.
        for (const auto& t : canvas.Of(Kind::Text)) EXPECT_TRUE(t.points[0].x < r && t.points[0].y < b) << t.text;
        const auto page = canvas.Of(Kind::Line);
        wide = std::find_if(page.begin(), page.end(), [](const auto& c) { return c.pen.width == 4; });
        ASSERT_NE(wide, page.end());
        EXPECT_EQ(wide->points, p.bar);
        EXPECT_TRUE(label("0", p.zero));
        EXPECT_TRUE(label("25", {p.zero.x + 43, p.zero.y}));
        EXPECT_TRUE(label("50", {p.zero.x + 93, p.zero.y}));
    }
}

TEST_F(Drawing, RelativeEllipsesFollowTheSideTableRows) {
    g_ShowWC = 2;
    g_BkScale = 1000;
    // K1, K2 known; N1 new. Sides with a row: K1-N1, N1-K2; K1-K2 (both known) and a side to a name
    // without a point have none.
    doc.m_Stations = {At("K1", 10, 0, 0), At("K2", 10, 200, 0), At("N1", 0, 100, 100)};
    doc.m_Stations[0].m_Obs = {Obs("K2", 0), Obs("N1", 30)};
    doc.m_Stations[2].m_Obs = {Obs("nowhere", 0), Obs("K2", 10)};
    Result(1.0, 2, {1, 0, 0, 1});
    doc.m_SidePrecision = CResultTable(2, 5);
    // Row 1: 0.010 m and 0.005 m at 90°; row 2: 0.020 m and 0.010 m at 0°.
    doc.m_SidePrecision.SetAt(1, 1, 0.010), doc.m_SidePrecision.SetAt(1, 2, 0.005), doc.m_SidePrecision.SetAt(1, 4, 90);
    doc.m_SidePrecision.SetAt(2, 1, 0.020), doc.m_SidePrecision.SetAt(2, 2, 0.010), doc.m_SidePrecision.SetAt(2, 4, 0);
    Draw();
    const auto axes = canvas.Of(Kind::Line, kEllipse);
    ASSERT_EQ(axes.size(), 4u);                                 // two ellipses, no point ellipse
    EXPECT_EQ(canvas.Of(Kind::Polyline, kEllipse).size(), 2u);
    // Middle of K1-N1 (50, 50): 10 px east-west. Middle of N1-K2 (150, 50): 20 px north-south. (The
    // angles come from ddd.mmss a hair off the axes, so a truncated end may fall one pixel short.)
    auto near = [](const std::vector<CDrawPoint>& got, const std::vector<CDrawPoint>& want) {
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1);
            EXPECT_NEAR(got[i].y, want[i].y, 1);
        }
    };
    near(axes[0].points, {{60, 50}, {40, 50}});
    near(axes[2].points, {{150, 30}, {150, 70}});

    // A table shorter than the sides: the sides beyond it get nothing.
    doc.m_SidePrecision = CResultTable(1, 5);
    doc.m_SidePrecision.SetAt(1, 1, 0.010);
    Draw();
    EXPECT_EQ(canvas.Of(Kind::Polyline, kEllipse).size(), 1u);
}

TEST_F(Drawing, SymbolsNamesAndStackingOrder) {
    doc.m_Stations = {At("K1", 10, 50, 60), At("新点", 0, 200, 100)};
    doc.m_Stations[1].m_Obs = {Obs("K1", 0)};
    Result(1.0, 2, {4, 0, 0, 1});
    const auto calls = Draw();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, Kind::FillRect);
    EXPECT_EQ(calls[0].points, (std::vector<CDrawPoint>{{0, 0}, {600, 400}}));
    EXPECT_EQ(calls[0].fill, kBack);

    const auto tri = canvas.Of(Kind::Polygon);
    ASSERT_EQ(tri.size(), 1u);
    EXPECT_EQ(tri[0].points, (std::vector<CDrawPoint>{{50, 52}, {55, 65}, {45, 65}}));
    EXPECT_EQ(tri[0].pen.color, kStation);
    EXPECT_EQ(tri[0].fill, kBack);
    const auto px = canvas.Of(Kind::Pixel);
    ASSERT_EQ(px.size(), 1u);
    EXPECT_EQ(px[0].points[0], (CDrawPoint{50, 60}));
    EXPECT_EQ(px[0].fill, 0u);
    const auto circle = canvas.Of(Kind::Ellipse);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].points, (std::vector<CDrawPoint>{{198, 98}, {203, 103}}));
    const auto names = canvas.Of(Kind::Text);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].text, "新点");
    EXPECT_EQ(names[1].points[0], (CDrawPoint{210, 96}));
    EXPECT_EQ(names[1].fill, kStation);
    EXPECT_FALSE(names[1].opaque);

    // Ellipses and lines first, every symbol and name on top of them.
    size_t lastFigure = 0, firstSymbol = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto k = calls[i].kind;
        if ((k == Kind::Line || k == Kind::Polyline) && i > 0) lastFigure = i;
        if ((k == Kind::Polygon || k == Kind::Ellipse || k == Kind::Text) && i < firstSymbol) firstSymbol = i;
    }
    EXPECT_LT(lastFigure, firstSymbol);
    // No flag in the picture itself.
    EXPECT_TRUE(canvas.Of(Kind::Polyline, kRed).empty());

    // On the screen a name takes the room it needs; on a printed page it may reach the page's free room
    // on the right, 50 units from the edge: a longer one is narrowed to end there, upright or sideways.
    EXPECT_EQ(names[1].width, 0);
    g_ShowRato = 0;
    for (const CDrawSurface& page : {CDrawSurface::PrinterPage(), CDrawSurface::PrinterPage(true)}) {
        SCOPED_TRACE(page.width);
        Draw(page);
        const auto printed = canvas.Of(Kind::Text);
        ASSERT_EQ(printed.size(), 2u);
        EXPECT_EQ(printed[0].width, page.width - 50 - 60);
        EXPECT_EQ(printed[1].width, page.width - 50 - 210);
        EXPECT_EQ(printed[1].points[0], (CDrawPoint{210, 96}));
    }
}

TEST_F(Drawing, HighlightFlagOrOutline) {
    doc.m_Stations = {At("A", 10, 100, 100), At("B", 0, 200, 100), At("C", 0, 200, 200)};
    CGeoCondition loop;
    loop.m_Type = 4;
    loop.m_Path = {"A", "B", "C"};
    doc.m_Conditions = {loop};
    struct Case {
        int cur, last, mode;
        size_t flags, segments;
    };
    const Case cases[] = {
        {1, 1, 0, 1, 0},   // data entry: the current point's flag
        {-1, 1, 0, 0, 0},  // no current point
        {5, -1, 0, 0, 0},  // a current point that is not there
        {1, 1, 1, 0, 3},   // misclosure display: the condition's outline
        {1, -1, 1, 0, 0},  // none selected
        {1, 0, 1, 0, 0},   // condition 0
        {1, 2, 1, 0, 0},   // beyond the conditions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cur << " " << c.last << " " << c.mode);
        canvas.calls.clear();
        DrawHighlight(canvas, doc, c.cur, c.last, c.mode);
        EXPECT_EQ(canvas.Of(Kind::Polyline, kRed).size(), c.flags);
        EXPECT_EQ(canvas.Of(Kind::Line, kRed).size(), c.segments);
    }
    canvas.calls.clear();
    DrawHighlight(canvas, doc, 1, -1, 0);
    const auto flag = canvas.Of(Kind::Polyline, kRed);
    ASSERT_EQ(flag.size(), 1u);
    EXPECT_EQ(flag[0].pen.width, 3);
    EXPECT_EQ(flag[0].points, (std::vector<CDrawPoint>{{200, 100}, {200, 80}, {212, 88}, {200, 88}}));
}

TEST_F(Drawing, HitTest) {
    const CStation p = At("P", 0, 100, 100);
    struct Case {
        int dx, dy;
        bool hit;
    };
    const Case cases[] = {{0, 0, true}, {6, 8, true}, {-6, -8, true}, {10, 0, true}, {0, -10, true},
                          {8, 7, false}, {11, 0, false}, {-8, 7, false}};
    for (const Case& c : cases) EXPECT_EQ(HitTest(p, 100 + c.dx, 100 + c.dy), c.hit) << c.dx << "," << c.dy;
    // Far from the view the position is held at the edge of the drawable range: no overflow.
    const CStation far = Point("F", 0, 1e15, -1e15);
    EXPECT_FALSE(HitTest(far, -2000000000, -2000000000));
    EXPECT_TRUE(HitTest(far, kMaxViewPixel, kMaxViewPixel));
}

// The segments of an outline as a set of unordered pairs of pixel positions, without dots.
std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> Segments(const CRecordingCanvas& c) {
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> out;
    for (const auto& l : c.Of(Kind::Line, kRed)) {
        EXPECT_EQ(l.pen.width, 3);
        auto a = std::make_pair(l.points[0].x, l.points[0].y), b = std::make_pair(l.points[1].x, l.points[1].y);
        if (a == b) continue;
        out.insert(std::minmax(a, b));
    }
    return out;
}

TEST_F(Drawing, ConditionOutlineByKind) {
    // Six points on a row 100 pixels apart: point i at (100 i, 0).
    for (int i = 0; i < 6; ++i) doc.m_Stations.push_back(At(std::string(1, char('A' + i)).c_str(), 0, 100 * i, 0));
    auto P = [](int i) { return std::make_pair(100 * i, 0); };
    auto pairOf = [&](int i, int j) {
        const auto a = P(i), b = P(j);
        return std::make_pair(std::min(a, b), std::max(a, b));
    };
    struct Case {
        const char* what;
        short type;
        std::vector<std::string> path;
        std::vector<std::pair<int, int>> segments;  // by point index
    };
    const Case cases[] = {
        {"braced quadrilateral: four sides and both diagonals", 2, {"A", "B", "C", "D"},
         {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}},
        {"central polygon of five: ring and spokes", 3, {"A", "B", "C", "D", "E", "F"},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}},
        {"closed traverse", 4, {"A", "B", "C", "D"}, {{0, 1}, {1, 2}, {2, 3}, {0, 3}}},
        {"connecting traverse", 5, {"A", "B", "C", "D"}, {{0, 1}, {1, 2}, {2, 3}}},
        {"levelling line", 6, {"B", "A", "C"}, {{0, 1}, {0, 2}}},
        {"a deleted point is passed over", 4, {"A", "gone", "C", "D"}, {{0, 2}, {2, 3}, {0, 3}}},
        {"central polygon with two points left", 3, {"gone", "B", "x", "C"}, {{1, 2}}},
        {"central polygon with one point left", 3, {"gone", "x", "C"}, {}},
        {"no point left", 4, {"x", "y"}, {}},
        {"unknown kind", 7, {"A", "B"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGeoCondition cond;
        cond.m_Type = c.type;
        cond.m_Path = c.path;
        doc.m_Conditions = {cond};
        canvas.calls.clear();
        DrawLoopOutline(canvas, doc, 1);
        std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> expected;
        for (auto [i, j] : c.segments) expected.insert(pairOf(i, j));
        EXPECT_EQ(Segments(canvas), expected);
    }
    // The central polygon draws each ring side and spoke once.
    CGeoCondition poly;
    poly.m_Type = 3;
    poly.m_Path = {"A", "B", "C", "D", "E", "F"};
    doc.m_Conditions = {poly};
    canvas.calls.clear();
    DrawLoopOutline(canvas, doc, 1);
    EXPECT_EQ(canvas.Of(Kind::Line, kRed).size(), 10u);
}

TEST_F(Drawing, SideTableIsRefreshedOnlyForRelativeEllipsesWithResults) {
    doc.m_Stations = {At("K1", 10, 0, 0), At("N1", 0, 100, 0)};
    doc.m_Stations[0].m_Obs = {Obs("N1", 0)};
    Result(2.0, 2, {1, 0, 0, 4});
    doc.m_SidePrecision = CResultTable(7, 5);
    g_ShowWC = 1;
    UpdateSideTableForDrawing(doc);
    EXPECT_EQ(doc.m_SidePrecision.GetRows(), 7u);
    g_ShowWC = 2;
    doc.m_PlaneM0 = -1;
    UpdateSideTableForDrawing(doc);
    EXPECT_EQ(doc.m_SidePrecision.GetRows(), 7u);
    doc.m_PlaneM0 = 2.0;
    UpdateSideTableForDrawing(doc);
    ASSERT_EQ(doc.m_SidePrecision.GetRows(), 1u);
    // The side K1-N1: M = m0 sqrt(Qee + Qnn) = 2 sqrt(5).
    EXPECT_NEAR(doc.m_SidePrecision.GetValue(1, 1), 2 * std::sqrt(5.0), 1e-12);
}

}  // namespace
