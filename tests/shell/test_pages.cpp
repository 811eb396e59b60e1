// The observation pane's misclosure pages: the information page and the plane gross-error check page
// as models at a pane of 250 x 500 pixels (u = 20, x0 = 10, W/3 = 83, W/2 = 125, 2W/3 = 166, r = 35),
// and the widget that paints them.
#include "MisclosurePage.h"
#include "MisclosurePageModel.h"
#include "Numbers.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "TextLine.h"
#include "TraverseFixture.h"
#include "breskDoc.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <set>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using bresk::Format;
using Kind = CPageItem::Kind;
using travfix::AddTraverse;

constexpr int W = 250, H = 500;

// The texts placed by their top-left corner, as "text@x,y", in drawing order.
std::vector<std::string> Placed(const CPageModel& page) {
    std::vector<std::string> out;
    for (const CPageItem& i : page.m_Items)
        if (i.m_Kind == Kind::Text) out.push_back(i.m_Text + "@" + std::to_string(i.m_X1) + "," + std::to_string(i.m_Y1));
    return out;
}

// The boxed texts as "text@x1,y1-x2,y2" (centred ones marked with a leading '^').
std::vector<std::string> Boxed(const CPageModel& page) {
    std::vector<std::string> out;
    for (const CPageItem& i : page.m_Items)
        if (i.m_Kind == Kind::BoxText || i.m_Kind == Kind::CentredText)
            out.push_back((i.m_Kind == Kind::CentredText ? "^" : "") + i.m_Text + "@" + std::to_string(i.m_X1) + "," +
                          std::to_string(i.m_Y1) + "-" + std::to_string(i.m_X2) + "," + std::to_string(i.m_Y2));
    return out;
}

int Lines(const CPageModel& page) {
    int n = 0;
    for (const CPageItem& i : page.m_Items) n += i.m_Kind == Kind::Line;
    return n;
}

using Texts = std::vector<std::string>;

// Whether text is prefix, a number within 0.0005 of value, then suffix.
bool Near(const std::string& text, const std::string& prefix, double value, const std::string& suffix) {
    if (text.rfind(prefix, 0) != 0 || text.size() < prefix.size() + suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    double v = 0;
    return bresk::ParseDouble(text.substr(prefix.size(), text.size() - prefix.size() - suffix.size()), v) &&
           std::fabs(v - value) <= 0.0005;
}

// ---- misclosure information page ----

TEST(MisclosureInfoPage, NothingWithoutAConditionOrForALeftoverSelection) {
    CBreskDoc doc;
    doc.m_Conditions.push_back({2, {"A", "B", "C", "D"}});
    doc.m_MisclosureRows.resize(1);
    for (int loop : {0, 2, -1}) {
        EXPECT_TRUE(BuildMisclosureInfoPage(doc, loop, W, H).Empty()) << loop;
        EXPECT_TRUE(BuildPlaneErrorCheckPage(doc, loop, W, H).Empty()) << loop;
    }
}

// The pole conditions show the list's text as it stands, its leading blank included; a kind without
// lines of its own shows the title and the serial.
TEST(MisclosureInfoPage, PoleConditionsShowTheListText) {
    CBreskDoc doc;
    doc.m_Conditions = {{2, {"A", "B", "C", "D"}}, {3, {"A", "B", "C", "Z"}}, {7, {"A"}}};
    doc.m_MisclosureRows.resize(3);
    doc.m_MisclosureRows[0].m_Text[1] = " 12";
    doc.m_MisclosureRows[1].m_Text[1] = "-3";
    EXPECT_EQ(Placed(BuildMisclosureInfoPage(doc, 1, W, H)),
              (Texts{"序号：<1>@10,100", "几何条件：大地四边形@83,100", "A-B-C-D@10,180", "闭合差： 12@10,260"}));
    EXPECT_EQ(Boxed(BuildMisclosureInfoPage(doc, 1, W, H)), (Texts{"^闭合差信息如下@0,20-250,80"}));
    EXPECT_EQ(Placed(BuildMisclosureInfoPage(doc, 2, W, H)),
              (Texts{"序号：<2>@10,100", "几何条件：中点多边形@83,100", "A-B-C-Z@10,180", "极条件闭合差：-3@10,260"}));
    EXPECT_EQ(Placed(BuildMisclosureInfoPage(doc, 3, W, H)), (Texts{"序号：<3>@10,100"}));
}

// A closed traverse with known coordinates and heights: the coordinate block of the traverse (its [s]
// the traverse length, not the levelling weight sum computed after it), then the levelling kind line
// drawn over the traverse one and the height misclosure beside the angle misclosure.
TEST(MisclosureInfoPage, ClosedTraverseAndLevellingLoop) {
    CBreskDoc doc;
    const auto pts = travfix::ClosedSix();
    AddTraverse(doc, pts, true, {{{"P2", 20}}, {}});
    doc.m_Stations[0].m_Type = 11;
    doc.m_Stations[0].m_H = 50;
    const double dh[6] = {1.0, 2.0, -0.5, -1.5, 0.7, -1.694};  // closes by +6 mm
    for (int k = 0; k < 6; ++k) doc.m_Stations[k].m_Obs[1].m_HeightDiff = dh[k];
    doc.CountPoints();
    ASSERT_EQ(doc.m_MisclosureRows[0].m_Text[1], " 20.0");

    double perimeter = 0;
    for (int k = 0; k < 6; ++k)
        perimeter += std::hypot(pts[(k + 1) % 6].y - pts[k].y, pts[(k + 1) % 6].x - pts[k].x);
    const CPageModel page = BuildMisclosureInfoPage(doc, 1, W, H);
    const Texts t = Placed(page);
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[1], "几何条件：闭合导线@83,100");
    EXPECT_EQ(t[2], "P0-P1-P2-P3-P4-P5@10,180");
    EXPECT_EQ(t[3], "角度闭合差： 20.0(s)@10,480");
    EXPECT_EQ(t[4].substr(0, 3), "fx=");
    EXPECT_EQ(t[4].substr(t[4].size() - 7), "@10,260");
    EXPECT_EQ(t[5].substr(t[5].size() - 7), "@83,260");
    EXPECT_EQ(t[6].substr(t[6].size() - 8), "@166,260");
    EXPECT_EQ(t[7], Format("[s]=%.3f(m)@10,340", perimeter));
    EXPECT_EQ(t[8].substr(0, 4), "k=1/");
    EXPECT_EQ(t[8].substr(t[8].size() - 8), "@125,340");
    EXPECT_EQ(t[9], Format("平均边长=%.3f(m)@10,420", perimeter / 6));
    EXPECT_EQ(t[10], "几何条件：闭合导线、闭合水准@83,100");
    EXPECT_EQ(t[11], "高差闭合差：6.0(mm)@125,480");
    EXPECT_EQ(t.back(), t[11]);
}

// A loop without known coordinates but with known heights: the levelling lines only.
TEST(MisclosureInfoPage, LevellingLoopWithoutKnownCoordinates) {
    CBreskDoc doc;
    doc.m_Stations = {netfix::Point("L0", 1, 0, 0, 50), netfix::Point("L1", 0), netfix::Point("L2", 0)};
    doc.m_Stations[0].m_Obs.push_back(netfix::Obs("L1", 0, 1000, 1.000));
    doc.m_Stations[1].m_Obs.push_back(netfix::Obs("L2", 0, 1000, 2.000));
    doc.m_Stations[2].m_Obs.push_back(netfix::Obs("L0", 0, 1000, -2.994));
    doc.CountPoints();
    doc.m_Conditions.push_back({4, {"L0", "L1", "L2"}});
    double w = 0, t = 0;
    ASSERT_TRUE(doc.LevellingLoopMisclosure(0, &w, &t));
    doc.m_MisclosureRows = {CBreskDoc::FormatMisclosureRow(0, 4, 3, w, t)};
    EXPECT_EQ(Placed(BuildMisclosureInfoPage(doc, 1, W, H)),
              (Texts{"序号：<1>@10,100", "几何条件：闭合导线@83,100", "L0-L1-L2@10,180", "几何条件：闭合水准@83,100",
                     "高差闭合差：6.0(mm)@10,260"}));
}

// A connecting traverse oriented at its start only: its angle misclosure failed (an empty list text),
// its coordinate misclosure still stands. A target that names no point raises no message for the page.
TEST(MisclosureInfoPage, ConnectingTraverseWithAnErrorRowShowsTheEmptyAngleLineAndTheBlock) {
    CRecordingUi ui;
    CBreskDoc doc;
    AddTraverse(doc, travfix::ConnectingSeven(), false);
    doc.m_Conditions[0].m_Path.back() = "P5";
    double w = 0, t = 0;
    ASSERT_FALSE(doc.ConnectingTraverseAngleMisclosure(0, &w, &t));
    doc.m_MisclosureRows[0] = CMisclosureRow();
    doc.m_MisclosureRows[0].m_Text[0] = "error";
    doc.m_Stations[3].m_Obs.push_back(netfix::Obs("无此点", 10.0));
    const Texts page = Placed(BuildMisclosureInfoPage(doc, 1, W, H));
    ASSERT_EQ(page.size(), 10u);
    EXPECT_EQ(page[1], "几何条件：附合导线@83,100");
    EXPECT_EQ(page[2], "P0-P1-P2-P3-P4-P5-P5@10,180");
    EXPECT_EQ(page[3], "角度闭合差：(s)@10,480");
    EXPECT_TRUE(Near(page[4], "fx=", 0, "(m)@10,260"));  // observed without error
    EXPECT_EQ(page[9].rfind("平均边长=", 0), 0u);
    EXPECT_TRUE(ui.boxes.empty());
}

// A traverse from K1 to K2 oriented at neither end. With heights, K1 and K2 are known in height as well
// (50 and 53 m) and the legs levelled 2.994 m up in all: the line closes 6 mm short.
void NonOrientedTraverse(CBreskDoc& doc, bool heights) {
    const short known = heights ? 11 : 10;
    doc.m_Stations = {netfix::Point("K1", known, 0, 0, heights ? 50 : 0), netfix::Point("N1", 0),
                      netfix::Point("N2", 0), netfix::Point("K2", known, 760, 40, heights ? 53 : 0)};
    const travfix::TruePoint k1{"K1", 0, 0}, n1{"N1", 250, 120}, n2{"N2", 480, -60}, k2{"K2", 760, 40};
    doc.m_Stations[0].m_Obs.push_back(travfix::Sight(k1, n1, 0, std::hypot(250, 120)));
    doc.m_Stations[1].m_Obs = {travfix::Sight(n1, k1, 0, 0), travfix::Sight(n1, n2, 0, std::hypot(230, 180))};
    doc.m_Stations[2].m_Obs = {travfix::Sight(n2, n1, 0, 0), travfix::Sight(n2, k2, 0, std::hypot(280, 100))};
    if (heights) {
        const double dh[3] = {1.0, 1.5, 0.494};
        for (int k = 0; k < 3; ++k) {
            CObservation& forward = doc.m_Stations[k].m_Obs.back();
            forward.m_HeightDiff = forward.m_RedHeightDiff = dh[k];
        }
    }
    doc.CountPoints();
    doc.m_Conditions.push_back({6, {"K1", "N1", "N2", "K2"}});
    doc.m_MisclosureRows.resize(1);
}

TEST(MisclosureInfoPage, NonOrientedTraverseWithoutKnownHeights) {
    CBreskDoc doc;
    NonOrientedTraverse(doc, false);
    const Texts page = Placed(BuildMisclosureInfoPage(doc, 1, W, H));
    ASSERT_EQ(page.size(), 9u);
    EXPECT_EQ(page[1], "几何条件：不定向导线@83,100");
    EXPECT_EQ(page[2], "K1-N1-N2-K2@10,180");
    EXPECT_TRUE(Near(page[3], "fx=", 0, "(m)@10,260"));
    EXPECT_EQ(page[6], Format("[s]=%.3f(m)@10,340", std::hypot(250, 120) + std::hypot(230, 180) + std::hypot(280, 100)));
}

// The same traverse between two known heights is a levelling line as well: the kind line names both,
// the height misclosure stands at the bottom, and the coordinate block stays.
TEST(MisclosureInfoPage, NonOrientedTraverseBetweenKnownHeights) {
    CBreskDoc doc;
    NonOrientedTraverse(doc, true);
    ASSERT_GT(doc.m_KnownHeight, 0);
    const Texts page = Placed(BuildMisclosureInfoPage(doc, 1, W, H));
    ASSERT_EQ(page.size(), 10u);
    EXPECT_EQ(page[1], "几何条件：附合水准、不定向导线@83,100");
    EXPECT_EQ(page[2], "K1-N1-N2-K2@10,180");
    EXPECT_EQ(page[3], "高差闭合差：6.0(mm)@10,480");
    EXPECT_TRUE(Near(page[4], "fx=", 0, "(m)@10,260"));
    EXPECT_EQ(page[7], Format("[s]=%.3f(m)@10,340", std::hypot(250, 120) + std::hypot(230, 180) + std::hypot(280, 100)));
}

// The layout of what the computations gave: the angle line, the height line and the coordinate block of a
// closed traverse never stand on each other, and an exact closure reads k=1/10000000000.
TEST(MisclosureInfoPage, LayoutKeepsTheAngleAndHeightLinesApart) {
    CMisclosureInfo info;
    info.m_Loop = 4;
    info.m_Kind = 4;
    info.m_Path = "A-B-C";
    info.m_Misclosure = " 3.2";
    info.m_Height = -4.25;
    struct Case {
        bool angle, height;
        Texts lines;  // after serial, kind and path
    };
    const Case cases[] = {
        {true, true, {"角度闭合差： 3.2(s)@10,260", "几何条件：闭合水准@83,100", "高差闭合差：-4.2(mm)@10,300"}},
        {false, true, {"几何条件：闭合水准@83,100", "高差闭合差：-4.2(mm)@10,260"}},
        {true, false, {"角度闭合差： 3.2(s)@10,260"}},
    };
    for (const Case& c : cases) {
        info.m_AngleOk = c.angle;
        info.m_HeightOk = c.height;
        Texts t = Placed(LayoutMisclosureInfo(info, W, H));
        t.erase(t.begin(), t.begin() + 3);
        EXPECT_EQ(t, c.lines) << c.angle << c.height;
    }

    CMisclosureInfo closed;
    closed.m_Loop = 1;
    closed.m_Kind = 4;
    closed.m_KnownPlane = true;
    closed.m_TraverseOk = true;
    closed.m_Traverse.m_K = 1e10;
    closed.m_Traverse.m_Fy = -0.0002;  // closing to rounding: no "-0.000"
    closed.m_HeightOk = true;
    closed.m_Height = -0.04;
    const Texts t = Placed(LayoutMisclosureInfo(closed, W, H));
    EXPECT_NE(std::find(t.begin(), t.end(), "k=1/10000000000@125,340"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "fd=0.000(m)@166,260"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "fy=0.000(m)@83,260"), t.end());
    // Beside the angle line at the bottom: at 13u it would stand on fx.
    EXPECT_NE(std::find(t.begin(), t.end(), "高差闭合差：0.0(mm)@125,480"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "角度闭合差：(s)@10,480"), t.end());
}

// A path wider than the page breaks after a "-" into lines 18 pixels apart, each no wider than the page
// less x0 on each side (230 of 250), every name whole; one that fits, or a page measured by nothing,
// keeps its one line. Widths here: 10 pixels a character.
TEST(MisclosureInfoPage, ALongPathBreaksBetweenNames) {
    CMisclosureInfo info;
    info.m_Loop = 1;
    info.m_Kind = 5;
    CPageTextMeasure measure;
    measure.width = [](const std::string& text) { return 10 * static_cast<int>(QString::fromStdString(text).size()); };
    measure.lineHeight = 18;
    struct Case {
        std::string path;
        Texts lines;
    };
    const std::string names12 = "望江楼-青龙岗-导7-导6-导5-导4-导3-导2-导1-白云寺-凤凰山-南塔";  // 39 characters
    const std::string wide = "一二三四五六七八九十一二三四五六七八九十一二三四五";                  // 25, wider than the page
    const Case cases[] = {
        {"A-B-C", {"A-B-C@10,180"}},
        {std::string(23, 'x'), {std::string(23, 'x') + "@10,180"}},  // exactly the width
        {names12, {"望江楼-青龙岗-导7-导6-导5-导4-导3-@10,180", "导2-导1-白云寺-凤凰山-南塔@10,198"}},
        {"A-" + wide + "-B", {"A-@10,180", wide + "-@10,198", "B@10,216"}},
    };
    for (const Case& c : cases) {
        info.m_Path = c.path;
        Texts t = Placed(LayoutMisclosureInfo(info, W, H, measure));
        t.erase(t.begin(), t.begin() + 2);  // the serial and the kind
        t.resize(c.lines.size());
        EXPECT_EQ(t, c.lines) << c.path;
    }
    info.m_Path = names12;
    Texts t = Placed(LayoutMisclosureInfo(info, W, H));
    EXPECT_EQ(t.at(2), names12 + "@10,180");
}

// The bottom row stands at 24u (480 of 500) while a line fits below it; a taller line is raised to end at
// the page's bottom, both texts of the row alike.
TEST(MisclosureInfoPage, TheBottomRowEndsOnThePage) {
    CMisclosureInfo info;
    info.m_Loop = 1;
    info.m_Path = "A-B";
    info.m_Misclosure = " 3.2";
    info.m_Height = 4.7;
    info.m_KnownPlane = info.m_KnownHeight = true;
    info.m_TraverseOk = info.m_HeightOk = true;
    struct Case {
        int kind, lineHeight;
        Texts bottom;  // the texts below 21u
    };
    const Case cases[] = {
        {4, 20, {"角度闭合差： 3.2(s)@10,480", "高差闭合差：4.7(mm)@125,480"}},
        {4, 21, {"角度闭合差： 3.2(s)@10,479", "高差闭合差：4.7(mm)@125,479"}},
        {5, 32, {"角度闭合差： 3.2(s)@10,468"}},
        {6, 0, {"高差闭合差：4.7(mm)@10,480"}},
        {6, 25, {"高差闭合差：4.7(mm)@10,475"}},
    };
    for (const Case& c : cases) {
        info.m_Kind = c.kind;
        CPageTextMeasure measure;
        measure.lineHeight = c.lineHeight;
        CPageModel page = LayoutMisclosureInfo(info, W, H, measure);
        std::erase_if(page.m_Items, [](const CPageItem& item) { return item.m_Y1 <= 21 * 20; });
        EXPECT_EQ(Placed(page), c.bottom) << c.kind << " " << c.lineHeight;
    }
}

// A measure of a face about 9 points high: 12 pixels an ideograph or full-width sign, 7 any other
// character, lines 18 pixels apart.
CPageTextMeasure NinePoint() {
    CPageTextMeasure m;
    m.width = [](const std::string& text) {
        int w = 0;
        for (const QChar c : QString::fromStdString(text)) w += c.unicode() < 0x80 ? 7 : 12;
        return w;
    };
    m.lineHeight = 18;
    return m;
}

// What stands wrong on a page measured by m: a text whose box (its width, a line high; the title centred
// in its box) leaves the page's room or reaches past W where it could fit, or overlaps another. A later
// text wholly covering an earlier one from the same corner replaces it (the kind line) and counts as none.
Texts Misfits(const CPageModel& page, int W, const CPageTextMeasure& m) {
    struct Box {
        int x1, y1, x2, y2;
        std::string text;
    };
    std::vector<Box> boxes;
    Texts out;
    for (const CPageItem& i : page.m_Items) {
        const int w = m.width(i.m_Text);
        Box b{i.m_X1, i.m_Y1, i.m_X1 + w, i.m_Y1 + m.lineHeight, i.m_Text};
        if (i.m_Kind == Kind::CentredText) {
            b.x1 = (i.m_X1 + i.m_X2 - w) / 2;
            b.y1 = (i.m_Y1 + i.m_Y2 - m.lineHeight) / 2;
            b.x2 = b.x1 + w;
            b.y2 = b.y1 + m.lineHeight;
        }
        if (b.x1 < 0 || b.y1 < 0 || b.x2 > page.m_Width || b.y2 > page.m_Height) out.push_back(i.m_Text + " leaves the page");
        if (b.x2 > W && W / 25 + w <= W - 2 * (W / 25)) out.push_back(i.m_Text + " reaches past the pane's width");
        for (const Box& o : boxes) {
            const bool covers = b.x1 == o.x1 && b.y1 == o.y1 && b.x2 >= o.x2 && b.y2 >= o.y2;
            if (!covers && b.x1 < o.x2 && o.x1 < b.x2 && b.y1 < o.y2 && o.y1 < b.y2) out.push_back(i.m_Text + " lies on " + o.text);
        }
        boxes.push_back(b);
    }
    return out;
}

// Every kind of condition with each of its sets of lines, under a short path and a path of 92 long
// names (the lines of 90 new points in a connecting traverse), in a pane as the main window gives it,
// a low one and a narrow one, measured as a 9-point face: no text lies on another or leaves the page's
// room, and the page is taller than the pane just where it must be. A short path in the pane keeps the
// fixed places; under the long path every row after it stands below it, all moved down alike.
TEST(MisclosureInfoPage, EveryTextStandsClearOfTheOthersWhateverThePath) {
    const CPageTextMeasure m = NinePoint();
    std::string longPath;
    for (const travfix::TruePoint& p : travfix::LongConnecting(94)) longPath += (longPath.empty() ? "" : "-") + p.name;
    const std::string shortPath = "K1-N1-N2-N3-K2";
    CTraverseFigures figures{-0.012, 0.034, 0.036, 24247.884, 673552, 266.460};
    struct Case {
        const char* what;
        short kind;
        bool plane, height, traverse, angle, levelled;
    };
    const Case cases[] = {
        {"大地四边形", 2, true, false, false, false, false},
        {"中点多边形", 3, true, false, false, false, false},
        {"闭合导线、闭合水准", 4, true, true, true, false, true},
        {"闭合导线 and a loop levelled without known coordinates", 4, false, true, true, false, true},
        {"闭合导线, angle only", 4, true, false, false, true, false},
        {"闭合导线, angle and levelling at 13u and 15u", 4, true, true, false, true, true},
        {"闭合水准", 4, false, true, false, false, true},
        {"附合导线", 5, true, false, true, false, false},
        {"附合导线 without the block", 5, true, false, false, false, false},
        {"附合水准、不定向导线", 6, true, true, true, false, true},
        {"不定向导线", 6, true, false, true, false, false},
    };
    const std::pair<int, int> panes[] = {{350, 480}, {350, 200}, {220, 480}};
    for (const Case& c : cases) {
        CMisclosureInfo info;
        info.m_Loop = 12;
        info.m_Kind = c.kind;
        info.m_Misclosure = " -7.5";
        info.m_KnownPlane = c.plane;
        info.m_KnownHeight = c.height;
        info.m_TraverseOk = c.traverse;
        info.m_Traverse = figures;
        info.m_AngleOk = c.angle;
        info.m_HeightOk = c.levelled;
        info.m_Height = -12.34;
        for (const auto& [w, h] : panes) {
            for (const std::string& path : {shortPath, longPath}) {
                info.m_Path = path;
                const CPageModel page = LayoutMisclosureInfo(info, w, h, m);
                const std::string where = std::string(c.what) + " " + std::to_string(w) + "x" + std::to_string(h) +
                                          (path == longPath ? " long path" : " short path");
                EXPECT_EQ(Misfits(page, w, m), Texts{}) << where;
                EXPECT_EQ(page.m_Width, w) << where;  // every name fits the pane's width

                // The path's lines, and the lowest edge of all.
                int pathBottom = 0, bottom = 0;
                std::vector<const CPageItem*> others;  // the texts after the title but the path's lines
                for (const CPageItem& i : page.m_Items) {
                    bottom = std::max(bottom, i.m_Kind == Kind::Text ? i.m_Y1 + m.lineHeight : i.m_Y2);
                    if (i.m_Kind != Kind::Text) continue;
                    if (path.find(i.m_Text) != std::string::npos) pathBottom = i.m_Y1 + m.lineHeight;
                    else others.push_back(&i);
                }
                EXPECT_EQ(page.m_Height, std::max(h, bottom)) << where;
                if (path == longPath) EXPECT_GT(page.m_Height, h) << where;
                if (path == shortPath && w == 350 && h == 480) EXPECT_EQ(page.m_Height, h) << where;

                // The same texts as at the fixed places; those of the rows after the path stand below it,
                // in the pane of the main window moved down alike, by nothing under the short path.
                const CPageModel fixed = LayoutMisclosureInfo(info, w, h);
                if (w == 350 && h == 480 && path == shortPath) EXPECT_EQ(Placed(page), Placed(fixed)) << where;
                Texts fixedTexts = Placed(fixed);
                fixedTexts.erase(fixedTexts.begin() + 2);  // the path
                ASSERT_EQ(others.size(), fixedTexts.size()) << where;
                std::set<int> moved;
                for (size_t k = 0; k < others.size(); ++k) {
                    const CPageItem& f = fixed.m_Items[k < 2 ? k + 1 : k + 2];
                    ASSERT_EQ(others[k]->m_Text, f.m_Text) << where;
                    if (f.m_Y1 == 5 * (h / 25)) continue;  // the serial and kind lines above the path
                    EXPECT_GE(others[k]->m_Y1, pathBottom) << where << " " << f.m_Text;
                    moved.insert(others[k]->m_Y1 - f.m_Y1);
                }
                if (w == 350 && h == 480 && !moved.empty()) EXPECT_EQ(moved.size(), 1u) << where;
            }
        }
    }
}

// ---- plane gross-error check page ----

TEST(PlaneErrorCheckPage, GridHeadersRowsAndBottomLine) {
    CBreskDoc doc;
    const int loop = AddTraverse(doc, travfix::ConnectingSeven(), false, {{{"P3", 60}}, {}});
    const CPageModel page = BuildPlaneErrorCheckPage(doc, loop, W, H);
    CPlaneErrorCheck check;
    ASSERT_TRUE(doc.PlaneErrorCheck(loop - 1, &check));

    // Eleven rules across both grids from y = 2r to 12r, six uprights.
    ASSERT_EQ(Lines(page), 28);
    std::vector<std::array<int, 4>> lines;
    for (const CPageItem& i : page.m_Items)
        if (i.m_Kind == Kind::Line) lines.push_back({i.m_X1, i.m_Y1, i.m_X2, i.m_Y2});
    EXPECT_EQ(lines[0], (std::array<int, 4>{10, 70, 115, 70}));
    EXPECT_EQ(lines[1], (std::array<int, 4>{125, 70, 240, 70}));
    EXPECT_EQ(lines[21], (std::array<int, 4>{125, 420, 240, 420}));
    const int uprights[] = {10, 62, 115, 125, 182, 240};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(lines[22 + k], (std::array<int, 4>{uprights[k], 70, uprights[k], 420}));

    const Texts boxed = Boxed(page);
    const Texts head = {"^平面角度、边长查错信息@0,20-250,80", "^角@10,71-62,105", "^角检系数@62,71-115,105",
                        "^边@125,71-182,105", "^边检系数@182,71-240,105"};
    EXPECT_EQ(Texts(boxed.begin(), boxed.begin() + 5), head);
    // Row 0: angle name, side name, both coefficients; row 4 has no side: its name cell is drawn empty.
    EXPECT_EQ(boxed[5], "P5@11,106-62,140");
    EXPECT_EQ(boxed[6], "P1-P2@126,106-182,140");
    EXPECT_EQ(boxed[7], Format("%.3f@63,106-115,140", check.m_AngleCoef[0]));
    EXPECT_EQ(boxed[8], Format("%.4f@183,106-240,140", check.m_SideCoef[0]));
    const Texts last = {"P1@11,246-62,280", "@126,246-182,280", Format("%.3f@63,246-115,280", check.m_AngleCoef[4])};
    EXPECT_EQ(Texts(boxed.begin() + 5 + 4 * 4, boxed.begin() + 5 + 4 * 4 + 3), last);
    EXPECT_EQ(boxed.back(), "最大误差角：P3 最大误差边：" + check.m_WorstSide + "@10,455-240,490");
    EXPECT_EQ(boxed.size(), 5u + 4 * 4 + 3 + 1);
}

TEST(PlaneErrorCheckPage, OtherKindsAndFailuresShowTheGridOnly) {
    CBreskDoc doc;
    AddTraverse(doc, travfix::ConnectingSeven(), false);
    doc.m_Conditions.push_back({3, {"P1", "P2", "P3", "P4"}});
    doc.m_MisclosureRows.resize(2);
    const CPageModel quad = BuildPlaneErrorCheckPage(doc, 2, W, H);
    EXPECT_EQ(Lines(quad), 28);
    EXPECT_EQ(Boxed(quad).size(), 5u);
    doc.m_Stations[3].m_Obs.erase(doc.m_Stations[3].m_Obs.begin());  // P3 loses its back direction
    const CPageModel failed = BuildPlaneErrorCheckPage(doc, 1, W, H);
    EXPECT_EQ(Lines(failed), 28);
    EXPECT_EQ(Boxed(failed).size(), 5u);
}

// ---- the widget ----

struct PageOnExample : ::testing::Test {
    CRecordingUi ui;
    CBreskDoc doc;
    void Open(const char* example) {
        ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath(std::string("examples/") + example)));
        doc.OnCalcMisclosure();
        ASSERT_FALSE(doc.m_Conditions.empty());
        ui.boxes.clear();
    }
    int Condition(short kind) const {
        for (size_t i = 0; i < doc.m_Conditions.size(); ++i)
            if (doc.m_Conditions[i].m_Type == kind && doc.m_MisclosureRows[i].m_Text[0] != "error") return static_cast<int>(i) + 1;
        return 0;
    }
};

// Dark pixels in a band of the picture: something was drawn there.
int Ink(const QImage& image, int top, int bottom) {
    int n = 0;
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// Both pages of the example traverse, grabbed as a person sees them; the page is computed when told,
// never while it paints.
TEST_F(PageOnExample, TraverseExampleBothPages) {
    Open("traverse.txt");
    const int loop = Condition(5);
    ASSERT_GT(loop, 0);
    CMisclosurePage page(&doc);
    page.resize(350, 560);
    page.show();
    page.SetSelectedLoop(loop);
    EXPECT_EQ(page.SelectedLoop(), loop);
    ASSERT_FALSE(page.Model().Empty());
    EXPECT_EQ(page.Model().m_Items.front().m_Text, "闭合差信息如下");
    const QImage info = page.grab().toImage();
    EXPECT_GT(Ink(info, 22, 88), 50);            // title (u = 22)
    EXPECT_GT(Ink(info, 9 * 22, 10 * 22), 50);   // path
    EXPECT_GT(Ink(info, 24 * 22, 25 * 22), 50);  // angle misclosure

    // Painting leaves the document alone; a new size computes the page again.
    doc.m_Fx = 777;
    page.repaint();
    page.grab();
    EXPECT_EQ(doc.m_Fx, 777);
    page.resize(350, 561);
    EXPECT_NE(doc.m_Fx, 777);

    page.SetDrawMode(1);
    EXPECT_EQ(page.DrawMode(), 1);
    EXPECT_EQ(page.Model().m_Items.front().m_Text, "平面角度、边长查错信息");
    const QImage check = page.grab().toImage();
    const int r = 561 / 14;
    EXPECT_GT(Ink(check, 3 * r + 2, 4 * r - 1), 50);    // first row
    EXPECT_GT(Ink(check, 13 * r + 1, 14 * r - 1), 50);  // bottom line
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PageOnExample, CombinedExampleClosedTraverseAndLevellingLoop) {
    Open("combined.txt");
    const int loop = Condition(4);
    ASSERT_GT(loop, 0);
    CMisclosurePage page(&doc);
    page.resize(350, 560);
    page.show();
    page.SetSelectedLoop(loop);
    const Texts t = Placed(page.Model());
    EXPECT_NE(std::find(t.begin(), t.end(), "几何条件：闭合导线、闭合水准@116,110"), t.end());
    page.SetDrawMode(1);
    page.SetSelectedLoop(0);
    EXPECT_TRUE(page.Model().Empty());
    EXPECT_EQ(Ink(page.grab().toImage(), 0, 560), 0);
}

// The page of a connecting traverse of 90 new points under long names, in a pane as the main window gives
// it: the page is as tall as its texts need and the pane scrolls down to its last row (by the scroll bar
// or the keys); a short traverse chosen next is shown from its top without a scroll bar.
TEST(MisclosurePageWidget, ALongPathScrollsToTheLastRow) {
    CRecordingUi ui;
    CBreskDoc doc;
    AddTraverse(doc, travfix::LongConnecting(94), false);
    const int shortLoop = AddTraverse(doc, travfix::ConnectingSeven("Q"), false);
    CMisclosurePage page(&doc);
    page.resize(350, 480);
    page.show();
    page.SetSelectedLoop(1);
    QCoreApplication::processEvents();  // the scroll bar comes, and the page is laid out for the room left
    const CPageModel& model = page.Model();
    QScrollBar* v = page.verticalScrollBar();
    ASSERT_TRUE(v->isVisible());
    EXPECT_FALSE(page.horizontalScrollBar()->isVisible());
    const int W = page.viewport()->width(), H = page.viewport()->height();
    EXPECT_LT(W, 350);  // the scroll bar's room taken from the page
    EXPECT_EQ(model.m_Width, W);
    EXPECT_EQ(v->maximum(), model.m_Height - H);
    EXPECT_EQ(v->pageStep(), H);

    // The last row: the angle misclosure, the lowest text.
    const CPageItem* last = &model.m_Items.front();
    for (const CPageItem& i : model.m_Items)
        if (i.m_Y1 > last->m_Y1) last = &i;
    ASSERT_EQ(last->m_Text.rfind("角度闭合差：", 0), 0u);
    EXPECT_GT(last->m_Y1, H);
    const int lineHeight = bresk::ChineseTextLine(page.font()).height;
    EXPECT_LE(last->m_Y1 + lineHeight, model.m_Height);
    page.setFocus();
    while (v->value() < v->maximum()) {
        const int before = v->value();
        QTest::keyClick(&page, Qt::Key_PageDown);
        ASSERT_GT(v->value(), before);
    }
    // The last row where the page puts it, and blank paper between the rows of [s] and the mean side.
    const QImage bottom = page.viewport()->grab().toImage();
    EXPECT_EQ(bottom.height(), H);
    const int y = last->m_Y1 - v->value();
    EXPECT_GT(Ink(bottom, y, y + lineHeight), 50);
    auto top = [&](const char* start) {
        for (const CPageItem& i : model.m_Items)
            if (i.m_Text.rfind(start, 0) == 0) return i.m_Y1 - v->value();
        return -1000;
    };
    ASSERT_LT(top("[s]=") + lineHeight, top("平均边长=") - 10);
    EXPECT_EQ(Ink(bottom, top("[s]=") + lineHeight, top("平均边长=")), 0);

    page.SetSelectedLoop(shortLoop);
    QCoreApplication::processEvents();
    EXPECT_EQ(v->value(), 0);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(page.Model().m_Height, page.viewport()->height());
    EXPECT_EQ(page.viewport()->width(), 350);
    EXPECT_TRUE(ui.boxes.empty());
}

// A hidden page computes nothing until it is shown.
TEST_F(PageOnExample, HiddenPageComputesWhenShown) {
    Open("traverse.txt");
    CMisclosurePage page(&doc);
    page.resize(300, 500);
    page.SetSelectedLoop(1);
    EXPECT_TRUE(page.Model().Empty());
    page.show();
    EXPECT_FALSE(page.Model().Empty());
}

}  // namespace
