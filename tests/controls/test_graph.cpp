// The chart: its integer layout with GBK text widths, bar and line pixels in both Y modes, the calling
// contract, and the kinds no window draws yet (pie, legend, line labels, printing).
#include "Graph.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>

namespace {

const QString kClassLabels[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ">9(cm)"};

// Ten single-valued series as the precision statistics build them.
std::unique_ptr<CGraph> TenSeries(int type, int tickScale, const std::vector<int>& values, int maxValue, int step) {
    auto graph = std::make_unique<CGraph>(type, tickScale);
    graph->SetGraphTitle("精度统计图");
    graph->SetXAxisTitle("点位误差");
    graph->SetYAxisTitle("点数");
    graph->SetTickStep(step);
    graph->SetMaxValue(maxValue);
    graph->SetXLabelAngle(0);
    for (int k = 0; k < 10; ++k) {
        auto s = std::make_unique<CGraphSeries>();
        s->SetLabel(kClassLabels[k]);
        s->SetValue(0, k < int(values.size()) ? values[k] : 0);
        graph->AddSeries(std::move(s));
    }
    return graph;
}

QImage Render(CGraph& graph, QSize size = QSize(400, 300)) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    graph.DrawGraph(p, size);
    return img;
}

QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kGreen = 0x00FF00, kBlue = 0x0000FF;

const CGraph::TextSpot* Spot(const CGraph& g, const QString& text) {
    for (const auto& s : g.TextSpots())
        if (s.text == text) return &s;
    return nullptr;
}

void SaveShot(const QImage& img, const char* name) {
    const QByteArray dir = qgetenv("BRESK_CONTROLS_SHOTS");
    if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(name), "PNG");
}

}  // namespace

TEST(Graph, LayoutAndTextPositionsCountChineseAsTwoBytes) {
    auto g = TenSeries(CGraph::kBar, 1, {6, 29, 30, 45}, 30, 3);
    Render(*g);
    const CGraph::Layout l = g->GetLayout();
    EXPECT_EQ(l.areaWidth, 395);
    EXPECT_EQ(l.areaHeight, 280);
    EXPECT_EQ(l.originX, 62);  // "30" is two digits of 6 pixels, plus 50
    EXPECT_EQ(l.originY, 230);
    EXPECT_EQ(l.plotHeight, 190);
    EXPECT_EQ(l.plotWidth, 328);
    EXPECT_EQ(l.ticks, 10);
    EXPECT_FLOAT_EQ(l.tickPixels, 19.0f);
    EXPECT_EQ(l.slotWidth, 32);

    struct Case { QString text; int x, y, angle; };
    const Case cases[] = {
        {"精度统计图", 137, 10, 0},         // 395/2 - 10 bytes * 12 / 2
        {"点位误差", 150, 269, 0},          // 62 + 164 - (8/2) * 19, 280 - 11
        {"点数", 10, 148, 90},              // rotated, 140 + (4/2) * 4
        {"3", 62 - 10 - 6, 230 - 19 - 6, 0},
        {"30", 62 - 10 - 12, 40 - 6, 0},    // the last tick at the top of the axis
    };
    for (const Case& c : cases) {
        const CGraph::TextSpot* s = Spot(*g, c.text);
        ASSERT_NE(s, nullptr) << c.text.toStdString();
        EXPECT_EQ(s->x, c.x) << c.text.toStdString();
        EXPECT_EQ(s->y, c.y) << c.text.toStdString();
        EXPECT_EQ(s->angle, c.angle) << c.text.toStdString();
    }

    // The slot labels stand under their slots (slot j centred at 62 + 32 j - 16), centred by their width
    // in the face that draws them, each clear of the next.
    int right = 0;
    for (int j = 1; j <= 10; ++j) {
        const QString text = j < 10 ? QString::number(j) : QStringLiteral(">9(cm)");
        const CGraph::TextSpot* s = nullptr;
        for (const auto& spot : g->TextSpots())
            if (spot.text == text && spot.y == 238) s = &spot;
        ASSERT_NE(s, nullptr) << j;
        EXPECT_LE(std::abs(s->x + s->size.width() / 2 - (62 + 32 * j - 16)), 1) << j;
        EXPECT_LT(right, s->x) << j;
        right = s->x + s->size.width();
    }

    // Each drawing lays the chart out again for the size it is given.
    Render(*g, QSize(600, 400));
    EXPECT_EQ(g->GetLayout().originY, 330);
    EXPECT_EQ(g->GetLayout().plotWidth, 595 - 5 - 62);
    EXPECT_EQ(Spot(*g, "精度统计图")->x, 297 - 60);
}

// Slots narrower than ">9(cm)" (the precision dialog's chart, and narrower): that label goes to a second
// row under the others, inside the chart, and the axis moves up by that row; the labels of one row stand
// apart, and nothing reaches the X title.
TEST(Graph, AWideLabelOfANarrowSlotTakesASecondRow) {
    for (const int width : {326, 260}) {
        SCOPED_TRACE(width);
        auto g = TenSeries(CGraph::kBar, 1, {6, 29, 30, 45}, 30, 3);
        const QImage img = Render(*g, QSize(width, 284));
        SaveShot(img, width == 326 ? "graph-narrow.png" : "graph-narrower.png");
        const CGraph::Layout l = g->GetLayout();
        ASSERT_LT(l.slotWidth, Spot(*g, ">9(cm)")->size.width());
        std::vector<const CGraph::TextSpot*> labels;
        for (const auto& s : g->TextSpots())
            if (s.y > l.originY && s.angle == 0 && s.text != "点位误差") labels.push_back(&s);
        ASSERT_EQ(labels.size(), 10u);
        const int rowHeight = labels[0]->size.height();
        EXPECT_EQ(l.originY, 284 - 20 - 50 - rowHeight);
        for (int j = 0; j < 9; ++j) EXPECT_EQ(labels[j]->y, l.originY + 8) << j;
        const CGraph::TextSpot& wide = *labels[9];
        EXPECT_EQ(wide.text, ">9(cm)");
        EXPECT_EQ(wide.y, l.originY + 8 + rowHeight);
        EXPECT_LE(wide.x + wide.size.width(), width - 2);
        for (int j = 1; j < 9; ++j) EXPECT_LE(labels[j - 1]->x + labels[j - 1]->size.width() + 4, labels[j]->x) << j;
        EXPECT_LE(wide.y + wide.size.height(), Spot(*g, "点位误差")->y);
    }
}

TEST(Graph, RotatedLabelsMakeRoomBelowTheAxis) {
    auto g = TenSeries(CGraph::kBar, 1, {1}, 10, 1);
    g->SetXLabelAngle(45);
    Render(*g);
    // 280 - 15 - 6 * 6 bytes of ">9(cm)"
    EXPECT_EQ(g->GetLayout().originY, 229);
    auto slotLabel = [&] {
        for (const auto& s : g->TextSpots())
            if (s.text == "1" && s.angle != 0) return s;  // the tick label "1" is not rotated
        return CGraph::TextSpot{};
    };
    EXPECT_EQ(slotLabel().angle, 45);
    EXPECT_EQ(slotLabel().x, 62 + 16 - 8);
    EXPECT_EQ(slotLabel().y, 229 + 36 + 8);
    g->SetXLabelAngle(270);
    Render(*g);
    EXPECT_EQ(slotLabel().x, 62 + 16 + 2);
    EXPECT_EQ(slotLabel().y, g->GetLayout().originY + 8);
}

TEST(Graph, BarTopsInBothYModes) {
    struct Case { int tickScale, maxValue, step, value, top; };
    const Case cases[] = {
        {1, 30, 3, 6, 192},   // 6 * 19 / 3 = 38 pixels
        {1, 30, 3, 29, 46},   // 183.67 pixels, truncated
        {1, 30, 3, 30, 40},   // at the maximum: the top of the axis
        {1, 30, 3, 45, 40},   // above it: held there
        {0, 100, 10, 40, 190},  // a pixel per unit while the maximum fits the plot height
        {0, 100, 10, 150, 130}, // held at the maximum
        {0, 380, 38, 100, 180}, // 190 / 380 pixels per unit
    };
    for (const Case& c : cases) {
        auto g = TenSeries(CGraph::kBar, c.tickScale, {c.value}, c.maxValue, c.step);
        const QImage img = Render(*g);
        const int x = g->GetLayout().originX + 16;  // centre of slot 1
        SCOPED_TRACE(testing::Message() << "value " << c.value << " max " << c.maxValue);
        EXPECT_EQ(At(img, x, c.top - 1), kWhite);
        EXPECT_EQ(At(img, x, c.top), kBlack);  // outline
        EXPECT_EQ(At(img, x, c.top + 1), kGreen);
        EXPECT_EQ(At(img, x, 228), kGreen);
    }
}

TEST(Graph, BarsAreSixtyPercentOfTheSlotAndColouredByValueIndex) {
    auto g = TenSeries(CGraph::kBar, 1, {6, 0, 0, 0, 0, 0, 0, 0, 0, 6}, 30, 3);
    QImage img = Render(*g);
    SaveShot(img, "chart-bar.png");
    // Slot 1 centred at 78: 19 pixels from 69 to 87; slot 10 at 366: 357 to 375.
    for (int left : {69, 357}) {
        EXPECT_EQ(At(img, left - 1, 210), kWhite);
        EXPECT_EQ(At(img, left, 210), kBlack);
        EXPECT_EQ(At(img, left + 1, 210), kGreen);
        EXPECT_EQ(At(img, left + 17, 210), kGreen);
        EXPECT_EQ(At(img, left + 18, 210), kBlack);
        EXPECT_EQ(At(img, left + 19, 210), kWhite);
    }

    // Two values in a slot: two bars of 9 pixels side by side, the first green, the second blue,
    // whatever the series.
    auto two = std::make_unique<CGraph>(CGraph::kBar, 1);
    two->SetTickStep(3);
    two->SetMaxValue(30);
    for (int k = 0; k < 10; ++k) {
        auto s = std::make_unique<CGraphSeries>();
        s->SetValue(0, 15);
        s->SetValue(1, 15);
        two->AddSeries(std::move(s));
    }
    img = Render(*two);
    EXPECT_EQ(two->GetLayout().valuesPerSlot, 2);
    EXPECT_EQ(At(img, 78 - 5, 200), kGreen);
    EXPECT_EQ(At(img, 78 + 4, 200), kBlue);
    EXPECT_EQ(At(img, 366 + 4, 200), kBlue);
}

TEST(Graph, SeriesWithoutPositiveValuesDrawAxesAndLabelsOnly) {
    for (int type : {CGraph::kBar, CGraph::kLine}) {
        auto g = TenSeries(type, 1, {}, 30, 3);
        const QImage img = Render(*g);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) ASSERT_NE(At(img, x, y), kGreen) << x << "," << y;
        int ticks = 0, slotLabels = 0;
        for (const auto& s : g->TextSpots()) {
            if (s.x < 62) ++ticks;            // tick labels stand left of the Y axis
            else if (s.y == 238) ++slotLabels;     // slot labels under the X axis
        }
        EXPECT_EQ(ticks, 11);  // ten tick labels and the rotated Y title
        EXPECT_EQ(slotLabels, 10);
        EXPECT_EQ(At(img, 62, 100), kBlack);  // Y axis
        EXPECT_EQ(At(img, 200, 230), kBlack); // X axis
    }
}

// The Y axis's labels stand a line apart, the top one always there: in a chart as large as the
// precision dialog's laid out for a face whose line is its em (276 × 213, ticks 9.1 pixels apart under
// labels about 12 high) every other tick is labelled, from 20 down; in a larger chart every tick is. On
// the line chart as on the bars, and without the tick scale.
TEST(Graph, TickLabelsStandALineApart) {
    struct Case {
        QSize size;
        int type, tickScale;
        std::vector<QString> labels;  // from the top down
    };
    const std::vector<QString> all = {"20", "18", "16", "14", "12", "10", "8", "6", "4", "2"};
    const std::vector<QString> everyOther = {"20", "16", "12", "8", "4"};
    const Case cases[] = {{{400, 300}, CGraph::kBar, 1, all},        {{276, 213}, CGraph::kBar, 1, everyOther},
                          {{276, 213}, CGraph::kLine, 1, everyOther},
                          // A pixel to the value: ticks 2 pixels apart, labelled 12 apart from the top.
                          {{276, 213}, CGraph::kBar, 0, {"20", "8"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " type " << c.type << " tick-scale "
                                        << c.tickScale);
        auto g = TenSeries(c.type, c.tickScale, {7}, 20, 2);
        const QImage img = Render(*g, c.size);
        if (&c == &cases[1]) SaveShot(img, "chart-small.png");
        const int originX = g->GetLayout().originX;
        std::vector<const CGraph::TextSpot*> ticks;
        for (const auto& s : g->TextSpots())
            if (s.angle == 0 && s.x < originX) ticks.push_back(&s);
        std::sort(ticks.begin(), ticks.end(), [](auto* a, auto* b) { return a->y < b->y; });
        std::vector<QString> labels;
        for (const auto* s : ticks) labels.push_back(s->text);
        EXPECT_EQ(labels, c.labels);
        for (size_t k = 1; k < ticks.size(); ++k)
            EXPECT_FALSE(QRect(ticks[k - 1]->x, ticks[k - 1]->y, ticks[k - 1]->size.width(), ticks[k - 1]->size.height())
                             .intersects(QRect(ticks[k]->x, ticks[k]->y, ticks[k]->size.width(), ticks[k]->size.height())))
                << ticks[k]->text.toStdString() << " on " << ticks[k - 1]->text.toStdString();
    }
}

TEST(Graph, LineChartPointsAndSegments) {
    auto g = TenSeries(CGraph::kLine, 1, {6, 6, 45, 0}, 30, 3);
    const QImage img = Render(*g);
    SaveShot(img, "chart-line.png");
    // Circles at (centre, 230 - h), filled with the first colour.
    EXPECT_EQ(At(img, 78, 192), kGreen);
    EXPECT_EQ(At(img, 110, 192), kGreen);
    EXPECT_EQ(At(img, 142, 40), kGreen);   // not above the axis top in tick-scale mode
    EXPECT_EQ(At(img, 174, 230), kGreen);
    // The segment between the first two points runs one pixel above their centres.
    EXPECT_EQ(At(img, 94, 191), kGreen);
    EXPECT_EQ(At(img, 94, 192), kWhite);

    // In scale mode a line is not held at the maximum.
    auto free = TenSeries(CGraph::kLine, 0, {150}, 100, 10);
    EXPECT_EQ(At(Render(*free), 68 + 16, 230 - 150), kGreen);
}

TEST(Graph, BrokenContractIsAssertedAndDividesNothing) {
    struct Case { const char* what; int series, step, maxValue; };
    const Case cases[] = {{"no series", 0, 3, 30}, {"step 0", 10, 0, 30}, {"maximum below one step", 10, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGraph g(CGraph::kBar, 1);
        g.SetGraphTitle("标题");
        g.SetTickStep(c.step);
        g.SetMaxValue(c.maxValue);
        for (int k = 0; k < c.series; ++k) g.AddSeries(std::make_unique<CGraphSeries>());
        EXPECT_FALSE(g.ContractHolds());
        // With asserts the drawing stops at once; without them only the frame and the title are drawn.
        EXPECT_DEBUG_DEATH(
            {
                const QImage img = Render(g);
                EXPECT_EQ(g.TextSpots().size(), 1u);
                EXPECT_EQ(At(img, 0, 0), kBlack);
                EXPECT_EQ(At(img, 200, 250), kWhite);
            },
            "tick step");
    }
}

TEST(Graph, ExtremeValuesAndMaximaDrawWithinBounds) {
    // Values and maxima at the ends of the integer range: nothing overflows, the tick loop stays short.
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    struct Case { int type, tickScale, maxValue, step; };
    const Case cases[] = {{CGraph::kBar, 0, 30, 3}, {CGraph::kLine, 0, 30, 3}, {CGraph::kLine, 1, 30, 3},
                          {CGraph::kBar, 0, big, 1}, {CGraph::kPie, 0, 1, 1}};
    for (const Case& c : cases) {
        CGraph g(c.type, c.tickScale);
        g.SetTickStep(c.step);
        g.SetMaxValue(c.maxValue);
        for (int k = 0; k < 3; ++k) {
            auto s = std::make_unique<CGraphSeries>();
            for (int v = 0; v < 10; ++v) s->SetValue(v, v % 2 ? big : small + k);
            g.AddSeries(std::move(s));
        }
        g.SetLegendText(9, "最后");
        Render(g);
        EXPECT_LE(g.TextSpots().size(), 1100u);
    }
}

TEST(Graph, LineLabelsMoveBackWhenTheyWouldCover) {
    CGraph g(CGraph::kLine, 1);
    g.SetTickStep(3);
    g.SetMaxValue(30);
    for (int k = 0; k < 3; ++k) {
        auto s = std::make_unique<CGraphSeries>();
        s->SetValue(0, 10);
        s->SetValue(1, k == 2 ? 11 : 20);
        g.AddSeries(std::move(s));
    }
    SetGraphLineLabel(0, "甲");
    SetGraphLineLabel(1, "乙");
    Render(g);
    SetGraphLineLabelsOn(0);
    const CGraph::TextSpot* a = Spot(g, "甲");
    const CGraph::TextSpot* b = Spot(g, "乙");
    ASSERT_TRUE(a && b);
    // Slots of 109 pixels from 62: centres 117, 226, 335. Value 10 stands at row 166, value 11 at
    // 160, value 20 at 103: the second label would cover the first and moves back to the second point.
    EXPECT_EQ(a->x, 335 + 6);
    EXPECT_EQ(a->y, 166 - 8);
    EXPECT_EQ(b->x, 226 + 6);
    EXPECT_EQ(b->y, 103 - 8);
}

TEST(Graph, PieSlicesRunCounterClockwiseFromTheLeft) {
    CGraph g(CGraph::kPie, 0);
    g.SetTickStep(1);
    g.SetMaxValue(1);
    auto s = std::make_unique<CGraphSeries>();
    s->SetLabel("甲");
    s->SetValue(0, 1);
    s->SetValue(1, 1);
    g.AddSeries(std::move(s));
    const QImage img = Render(g);
    // Plot 385 x 260: s 260, r 96, centre row 160, left (385 - 10)/2 - 96 = 91, centre column 187.
    EXPECT_EQ(At(img, 187, 160 + 40), kGreen);  // the first half runs over the bottom
    EXPECT_EQ(At(img, 187, 160 - 40), kBlue);
    EXPECT_EQ(At(img, 187 - 100, 160), kWhite);
    EXPECT_EQ(Spot(g, "甲")->y, 160 + 96 + 15);
}

TEST(Graph, LegendTakesRoomAtTheRightAndShowsAllTenColours) {
    auto g = TenSeries(CGraph::kBar, 1, {6}, 30, 3);
    g->SetLegendText(0, "第一类");
    const QImage img = Render(*g);
    const CGraph::Layout l = g->GetLayout();
    EXPECT_EQ(l.legendWidth, int(6 * 16 * 0.66 + 25));  // 88
    EXPECT_EQ(l.valuesPerSlot, 10);
    EXPECT_EQ(l.slotWidth, (328 - 88 - 10) / 10);
    // Box right edge at 390; row 0 at top (280 - 206) / 2 + 24 = 61; colour box from 302 + 36 + 10.
    EXPECT_NE(Spot(*g, "图例"), nullptr);
    EXPECT_EQ(At(img, 370, 61 + 6), kGreen);
    EXPECT_EQ(At(img, 370, 61 + 18 + 6), kBlue);
}

TEST(Graph, PrintsOnePageInTwips) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    auto g = TenSeries(CGraph::kBar, 1, {6, 29, 30, 45}, 30, 3);
    g->SetLegendText(0, "第一类");
    ASSERT_TRUE(g->PrintGraph(printer));
    const auto& area = g->PrintArea();
    EXPECT_GT(area[0], 7 * 1440);  // A4 is about 8.3 inches wide, less the printer margins
    EXPECT_EQ(area[4], area[0] - 1440);
    EXPECT_EQ(area[5], std::min(area[1] - 1440, area[4] * 3 / 4));
    // Laid out in twips: 15 to a screen pixel.
    EXPECT_EQ(g->GetLayout().areaHeight, area[5] - 300);
    EXPECT_EQ(Spot(*g, "value 1")->x - Spot(*g, "图例")->x, 5 * 15 - (g->GetLayout().legendWidth / 2 - 24 * 15));

    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("精度统计图")) << out.toStdString();
    EXPECT_TRUE(out.contains("value 10")) << out.toStdString();
    EXPECT_TRUE(out.contains(">9(cm)")) << out.toStdString();
    // Screen layout is untouched by printing.
    Render(*g);
    EXPECT_EQ(g->GetLayout().originX, 62);

    const QByteArray shots = qgetenv("BRESK_CONTROLS_SHOTS");
    if (!shots.isEmpty()) QProcess::execute("pdftoppm", {"-png", "-r", "100", "-singlefile", pdf, QDir(shots).filePath("chart-print")});
}
