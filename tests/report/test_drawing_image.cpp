// The drawing painted on images: key pixels of lines, symbols and ellipses (the same whether the lines
// are set directly or by the painter), the kept picture drawn again only when what it shows changed,
// and the view's repaint over it (flag, pan offset, rubber band).
#include "DrawingFixture.h"
#include "DrawingSnapshot.h"
#include "NetDrawing.h"
#include "NetFixture.h"
#include "RecordingCanvas.h"
#include "TestUtil.h"
#include "ReportSettings.h"
#include "ViewTransform.h"
#include "breskDoc.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using netfix::Obs;
using netfix::Point;

constexpr COLORREF kEllipse = 0x0000C000;  // green
constexpr COLORREF kObserve = 0x00FF0000;  // blue
constexpr COLORREF kStation = 0x00000080;  // dark red
constexpr COLORREF kBack = 0x00FFFFFF;

QRgb Rgb(COLORREF c) { return bresk::ToQColor(c).rgb(); }

class DrawingImage : public ::testing::Test {
protected:
    void SetUp() override {
        SetTestDrawingSettings(kEllipse, kBack, kObserve, kStation);
        // K1 (known) at pixel (50, 100), K2 (known) at (250, 100), N1 (new) at (150, 200).
        doc.m_Stations = {Point("K1", 10, 50, -100), Point("K2", 10, 250, -100), Point("N1", 0, 150, -200)};
        doc.m_Stations[0].m_Obs = {Obs("K2", 0)};
        doc.m_Stations[2].m_Obs = {Obs("K1", 0)};
        doc.m_PlaneM0 = 1;
        doc.m_PointCount = 3;
        doc.m_QPlane.SetDense(2, {9, 0, 0, 1});  // E = 3 m east: 30 pixels
    }
    // The network on an image, the painter clipped or not (a clip sends every line through the painter).
    QImage Paint(bool clipped) {
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter p(&image);
        if (clipped) p.setClipRect(QRect(0, 0, 400, 300));
        CPainterDrawCanvas canvas(p, DrawingFont());
        DrawNetwork(canvas, doc, CDrawSurface::Screen(400, 300));
        return image;
    }
    CBreskDoc doc;
};

TEST_F(DrawingImage, KeyPixelsWhicheverWayLinesAreSet) {
    for (bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "painter" : "direct");
        const QImage im = Paint(clipped);
        EXPECT_EQ(im.pixel(0, 0), Rgb(kBack));
        // The double line K1-K2 at 2 pixels either side, nothing along the side.
        EXPECT_EQ(im.pixel(150, 98), Rgb(kObserve));
        EXPECT_EQ(im.pixel(150, 102), Rgb(kObserve));
        EXPECT_EQ(im.pixel(150, 100), Rgb(kBack));
        // The single line N1-K1 through its middle (100, 150).
        EXPECT_EQ(im.pixel(100, 150), Rgb(kObserve));
        // The ellipse of N1: the ends of its major axis 30 pixels east and west, its minor axis 10.
        EXPECT_EQ(im.pixel(180, 200), Rgb(kEllipse));
        EXPECT_EQ(im.pixel(120, 200), Rgb(kEllipse));
        EXPECT_EQ(im.pixel(150, 190), Rgb(kEllipse));
        EXPECT_EQ(im.pixel(135, 200), Rgb(kEllipse));  // on the axis, west of the point (its name stands east)
        EXPECT_EQ(im.pixel(150, 185), Rgb(kBack));     // beyond the minor axis
        // K1's triangle: apex 8 above, base 5 below, filled with the background; the black pixel.
        EXPECT_EQ(im.pixel(50, 92), Rgb(kStation));
        EXPECT_EQ(im.pixel(50, 105), Rgb(kStation));
        EXPECT_EQ(im.pixel(50, 100), qRgb(0, 0, 0));
        EXPECT_EQ(im.pixel(50, 102), Rgb(kBack));
        // N1's circle of 5 pixels.
        EXPECT_EQ(im.pixel(148, 200), Rgb(kStation));
        EXPECT_EQ(im.pixel(152, 200), Rgb(kStation));
    }
    // A line to a point far beyond the image is cut at the image's edge, without a walk to the point.
    doc.m_Stations[2].m_Y = 1e12;
    const QImage im = Paint(false);
    EXPECT_EQ(im.pixel(300, 100), Rgb(kObserve));
    EXPECT_EQ(im.pixel(399, 100), Rgb(kObserve));
}

TEST_F(DrawingImage, KeptPictureIsDrawnAgainOnlyWhenWhatItShowsChanged) {
    CDrawingSnapshot snap;
    const QSize size(400, 300);
    snap.Image(doc, size);
    EXPECT_EQ(snap.DrawCount(), 1);
    snap.Image(doc, size);
    EXPECT_EQ(snap.DrawCount(), 1);

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool redraw;
    };
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"flag or outline state", [] { g_SelectedLoop = 3; }, false},
        {"a point moved", [this] { doc.m_Stations[2].m_X -= 1; }, true},
        {"a point renamed", [this] { doc.m_Stations[0].m_Name = "K9"; }, true},
        {"a point's type", [this] { doc.m_Stations[2].m_Type = 1; }, true},
        {"an observation's target", [this] { doc.m_Stations[0].m_Obs[0].m_Target = "N1"; }, true},
        {"the results", [this] { doc.m_PlaneM0 = -1; }, true},
        {"the side table", [this] { doc.m_SidePrecision = CResultTable(1, 5); }, true},
        {"the scale", [] { g_ViewScale = 2; }, true},
        {"the left edge", [] { g_ViewLeft = 5; }, true},
        {"the top edge", [] { g_ViewTop = 5; }, true},
        {"the grid", [] { g_ShowGrid = 1; }, true},
        {"the background", [] { g_BackColor = 0x00EEEEEE; }, true},
        {"the ellipse scale", [] { g_BkScale = 20; }, true},
        {"the ellipses", [] { g_ShowWC = 2; }, true},
        {"invalidated", [&snap] { snap.Invalidate(); }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const int before = snap.DrawCount();
        c.apply();
        snap.Image(doc, size);
        EXPECT_EQ(snap.DrawCount(), before + (c.redraw ? 1 : 0));
    }
    const int before = snap.DrawCount();
    EXPECT_EQ(snap.Image(doc, QSize(401, 300)).size(), QSize(401, 300));
    EXPECT_EQ(snap.DrawCount(), before + 1);
    g_SelectedLoop = 0;
}

TEST_F(DrawingImage, RepaintOverTheKeptPicture) {
    CDrawingSnapshot snap;
    const QSize size(400, 300);
    const QImage& picture = snap.Image(doc, size);
    QImage screen(size, QImage::Format_RGB32);
    auto paint = [&](const CDrawingOverlay& o) {
        screen.fill(Qt::magenta);
        QPainter p(&screen);
        PaintDrawingView(p, picture, doc, size, o);
    };
    // The flag of N1 (150, 200): a red pole up to (150, 180); the kept picture has none.
    CDrawingOverlay flag;
    flag.curStation = 2;
    paint(flag);
    EXPECT_EQ(screen.pixel(150, 185), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(150, 185), Rgb(kBack));

    // Panning 40 right and 30 down: the picture follows, the uncovered strips show the background.
    CDrawingOverlay pan;
    pan.panning = true;
    pan.curStation = 2;
    pan.panOffset = {40, 30};
    paint(pan);
    EXPECT_EQ(screen.pixel(10, 10), Rgb(kBack));
    EXPECT_EQ(screen.pixel(220, 230), Rgb(kEllipse));  // the east end of the ellipse axis, moved
    EXPECT_EQ(screen.pixel(190, 215), Rgb(kBack));     // no flag while panning

    // The rubber band in the complement of the background.
    CDrawingOverlay band;
    band.rubberBand = true;
    band.bandFrom = {300, 250};
    band.bandTo = {20, 30};
    paint(band);
    EXPECT_EQ(screen.pixel(20, 100), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(200, 250), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(200, 251), Rgb(kBack));
}

}  // namespace

namespace {

// Whether a pixel of the colour lies within two pixels of the point.
bool ColourNear(const QImage& image, int x, int y, QRgb colour) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour) return true;
    return false;
}

int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

// Each sample project adjusted and drawn as the view shows it: every observed side between its points
// (the observation colour at the middle of nearly every side; a point's symbol or name may cover a
// few), the point error ellipses of an adjusted plane network, the relative ellipses and the grid when
// they are switched on, and after the misclosure command the outline of the condition with the most
// points along each of its sides. Nothing here depends on the fonts installed.
TEST(DrawingPictures, EveryExampleShowsItsSidesEllipsesGridAndConditionOutline) {
    const QSize size(1000, 700);
    const QRgb ink = qRgb(0, 0, 0);  // the grid's, on the white background
    for (const char* name : {"triangulation", "traverse", "combined", "levelling"}) {
        SCOPED_TRACE(name);
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath(std::string("examples/") + name + ".txt")));
        doc.OnCalcLsq();
        SetTestDrawingSettings(kEllipse, kBack, kObserve, kStation);
        g_BkScale = 2000;  // ellipses of millimetres shown some pixels wide
        ZoomToAllPoints(doc, size.width(), size.height());
        auto paint = [&](const CDrawingOverlay& overlay) {
            CDrawingSnapshot snap;
            QImage screen(size, QImage::Format_RGB32);
            QPainter p(&screen);
            PaintDrawingView(p, snap.Image(doc, size), doc, size, overlay);
            p.end();
            return screen;
        };
        // The middles of the sides (a, b) that are long enough to show, and how many show the colour.
        auto middles = [&](const QImage& image, const std::vector<std::pair<const CStation*, const CStation*>>& sides,
                           QRgb colour) {
            int shown = 0, counted = 0;
            for (const auto& [a, b] : sides) {
                int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                WorldToPixel(a->m_Y, a->m_X, &x1, &y1);
                WorldToPixel(b->m_Y, b->m_X, &x2, &y2);
                if (std::hypot(x2 - x1, y2 - y1) < 30) continue;
                ++counted;
                shown += ColourNear(image, (x1 + x2) / 2, (y1 + y2) / 2, colour);
            }
            return std::make_pair(shown, counted);
        };
        auto gridInk = [&](const QImage& image) {
            int n = 0;
            for (int x = 0; x < size.width(); ++x) n += image.pixel(x, 100) == ink;
            return n;
        };

        std::vector<std::pair<const CStation*, const CStation*>> observed;
        for (const CStation& st : doc.m_Stations)
            for (const CObservation& o : st.m_Obs)
                if (const CStation* target = doc.FindPoint(o.m_Target)) observed.push_back({&st, target});
        const bool plane = doc.HasPlaneResult();
        const QImage plain = paint({});
        const auto [sidesShown, sides] = middles(plain, observed, Rgb(kObserve));
        EXPECT_GE(sidesShown * 10, sides * 9) << sidesShown << " of " << sides << " sides";
        EXPECT_EQ(CountColour(plain, Rgb(kEllipse)) > 0, plane);
        EXPECT_LT(gridInk(plain), size.width() / 10);

        g_ShowWC = 2;
        g_ShowGrid = 1;
        UpdateSideTableForDrawing(doc);
        const QImage relative = paint({});
        EXPECT_GT(gridInk(relative), size.width() / 2);
        EXPECT_EQ(CountColour(relative, Rgb(kEllipse)) > 0, plane);
        g_ShowWC = 1;
        g_ShowGrid = 0;

        doc.OnCalcMisclosure();
        ASSERT_FALSE(doc.m_Conditions.empty());
        CDrawingOverlay outline;
        outline.misclosureMode = 1;
        outline.lastLoop = LongestCondition(doc);
        const std::vector<std::string>& path = doc.m_Conditions[outline.lastLoop - 1].m_Path;
        std::vector<std::pair<const CStation*, const CStation*>> along;
        for (size_t k = 0; k + 1 < path.size(); ++k)
            if (doc.FindPoint(path[k]) && doc.FindPoint(path[k + 1]))
                along.push_back({doc.FindPoint(path[k]), doc.FindPoint(path[k + 1])});
        const auto [outlined, pathSides] = middles(paint(outline), along, qRgb(255, 0, 0));
        EXPECT_GT(pathSides, 0);
        EXPECT_EQ(outlined, pathSides);
        g_MisclosureMode = 0;
    }
}

}  // namespace

// The scale bar stands clear of every point's name when the network is fitted to the view, whether the
// window is wider or higher than the network, and when it is fitted to the printed page.
TEST(DrawingPictures, ScaleBarStandsClearOfTheNames) {
    const QFontMetricsF metrics(DrawingFont());
    auto box = [&](const CRecordingCanvas::Call& text) {
        return QRectF(text.points[0].x, text.points[0].y, metrics.horizontalAdvance(QString::fromStdString(text.text)),
                      metrics.height());
    };
    for (const char* name : {"triangulation", "traverse", "combined", "levelling"}) {
        SCOPED_TRACE(name);
        CBreskDoc doc;
        ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath(std::string("examples/") + name + ".txt")));
        SetTestDrawingSettings(kEllipse, kBack, kObserve, kStation);
        g_ShowRato = 1;
        for (const CDrawSurface& surface : {CDrawSurface::Screen(1000, 700), CDrawSurface::Screen(1400, 500),
                                            CDrawSurface::Screen(600, 1000), CDrawSurface::PrinterPage()}) {
            SCOPED_TRACE(surface.width);
            if (surface.printer) ASSERT_TRUE(FitDrawingToPage(doc, surface, kDrawingPageMargin));
            else ASSERT_TRUE(ZoomToAllPoints(doc, surface.width, surface.height));
            CRecordingCanvas canvas;
            DrawNetwork(canvas, doc, surface);
            // The bar (4 units wide) and its labels, the opaque texts.
            QRectF bar;
            for (const auto& c : canvas.Of(CRecordingCanvas::Kind::Line))
                if (c.pen.width == 4) bar = QRectF(QPointF(c.points[0].x, c.points[0].y - 2), QPointF(c.points[1].x, c.points[1].y + 2));
            ASSERT_FALSE(bar.isNull());
            int names = 0;
            for (const auto& c : canvas.Of(CRecordingCanvas::Kind::Text)) {
                if (c.opaque) {
                    bar |= box(c);
                    continue;
                }
                ++names;
            }
            EXPECT_EQ(names, static_cast<int>(doc.m_Stations.size()));
            EXPECT_LE(bar.bottom(), surface.height);
            for (const auto& c : canvas.Of(CRecordingCanvas::Kind::Text))
                if (!c.opaque) {
                    EXPECT_FALSE(box(c).intersects(bar)) << c.text;
                }
        }
    }
}
