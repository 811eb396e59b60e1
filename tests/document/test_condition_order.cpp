// The misclosures of the geometric conditions do not depend on the order in which a station's lines are
// listed, on the sense in which a condition's path runs, nor on where the zero of a station's circle
// lies: the example projects with every station's lines shuffled, every path reversed and rotated, and
// every station's readings turned to straddle 0° and 360°, against the projects as they are.
#include "AngleText.h"
#include "Gbk.h"
#include "NetFixture.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using netfix::Obs;
using netfix::Point;

const char* const kExamples[] = {"triangulation", "traverse", "combined", "levelling"};

// One condition as the command listed it.
struct CListed {
    short type;
    std::string path;
    std::string texts[4];
    int image;
    bool operator==(const CListed& o) const {
        return type == o.type && path == o.path && image == o.image && std::equal(texts, texts + 4, o.texts);
    }
};

std::vector<CListed> Listed(const CBreskDoc& doc) {
    std::vector<CListed> out;
    for (size_t i = 0; i < doc.m_Conditions.size(); ++i) {
        const CMisclosureRow& r = doc.m_MisclosureRows[i];
        out.push_back({doc.m_Conditions[i].m_Type, doc.m_Conditions[i].PathText(), {r.m_Text[0], r.m_Text[1], r.m_Text[2], r.m_Text[3]}, r.m_Image});
    }
    return out;
}

std::string Describe(const std::vector<CListed>& list) {
    std::string s;
    for (const CListed& c : list)
        s += std::to_string(c.type) + " " + c.path + " | " + c.texts[0] + " | " + c.texts[1] + " | " + c.texts[2] +
             " | " + c.texts[3] + " | " + std::to_string(c.image) + "\n";
    return s;
}

// The example project's text with the observation lines of every station put in another order by
// reorder (station name, its lines in file order).
std::string Reordered(const std::string& example,
                      const std::function<void(const std::string&, std::vector<std::string>&)>& reorder) {
    const std::string text = bresk::GbkToUtf8(testutil::ReadBytes(testutil::SourcePath("examples/" + example + ".txt")));
    std::vector<std::string> lines;
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    std::string out;
    bool obser = false;
    for (size_t i = 0; i < lines.size();) {
        if (lines[i].rfind('[', 0) == 0) obser = lines[i] == "[OBSER]";
        const size_t comma = lines[i].find(',');
        if (!obser || comma == std::string::npos) {
            out += lines[i++] + "\n";
            continue;
        }
        const std::string station = lines[i].substr(0, comma);
        std::vector<std::string> group;
        while (i < lines.size() && lines[i].rfind(station + ",", 0) == 0) group.push_back(lines[i++]);
        reorder(station, group);
        for (const std::string& l : group) out += l + "\n";
    }
    return out;
}

// Opens the text as a project and runs the misclosure command.
void OpenAndList(CBreskDoc& doc, const testutil::TempDir& dir, const std::string& text) {
    const std::string path = dir.File("project.txt");
    testutil::WriteGbkText(path, text);
    ASSERT_TRUE(doc.OpenDataFile(path));
    doc.OnCalcMisclosure();
}

int Find(const CBreskDoc& doc, short type, const std::string& path) {
    for (size_t i = 0; i < doc.m_Conditions.size(); ++i)
        if (doc.m_Conditions[i].m_Type == type && doc.m_Conditions[i].PathText() == path) return static_cast<int>(i);
    return -1;
}

}  // namespace

// 梅岭 lists its seven directions after the zero direction in reverse order: the central polygon around it
// and the quadrilateral through it are computed as before (pole misclosure 1, tolerance 2; -1, tolerance
// 3), and the adjustment is the same.
TEST(ConditionOrder, ReversedRoundAtTheCentreOfTheTriangulationExample) {
    CRecordingUi ui;
    testutil::TempDir dir;
    CBreskDoc asFiled, reversed;
    OpenAndList(asFiled, dir, Reordered("triangulation", [](const std::string&, std::vector<std::string>&) {}));
    OpenAndList(reversed, dir, Reordered("triangulation", [](const std::string& station, std::vector<std::string>& l) {
        if (station == "梅岭") std::reverse(l.begin() + 1, l.end());
    }));
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    EXPECT_EQ(Describe(Listed(reversed)), Describe(Listed(asFiled)));
    const int polygon = Find(reversed, 3, "卧牛岭-松林-杏村-枫桥-柳湾-桃园-石门-狮子山-梅岭");
    const int quadrilateral = Find(reversed, 2, "杏村-枫桥-柳湾-梅岭");
    ASSERT_GE(polygon, 0);
    ASSERT_GE(quadrilateral, 0);
    EXPECT_EQ(reversed.m_MisclosureRows[polygon].m_Text[1], " 1");
    EXPECT_EQ(reversed.m_MisclosureRows[polygon].m_Text[3], "2");
    EXPECT_EQ(reversed.m_MisclosureRows[quadrilateral].m_Text[1], "-1");
    EXPECT_EQ(reversed.m_MisclosureRows[quadrilateral].m_Text[3], "3");
    asFiled.OnCalcLsq();
    reversed.OnCalcLsq();
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    EXPECT_NEAR(asFiled.m_PlaneM0, 0.8757, 5e-5);
    EXPECT_NEAR(reversed.m_PlaneM0, asFiled.m_PlaneM0, 1e-9);
}

// Every station's lines shuffled, in several ways, for each example: the same conditions with the same
// paths, misclosures, tolerances and images.
TEST(ConditionOrder, ShuffledLinesListTheSameConditions) {
    for (const char* example : kExamples) {
        CRecordingUi ui;
        testutil::TempDir dir;
        CBreskDoc asFiled;
        OpenAndList(asFiled, dir, Reordered(example, [](const std::string&, std::vector<std::string>&) {}));
        const std::string expected = Describe(Listed(asFiled));
        int computed = 0;
        for (const CListed& c : Listed(asFiled)) computed += c.texts[0] != "error";
        EXPECT_GT(computed, 0) << example;
        for (unsigned seed = 1; seed <= 6; ++seed) {
            std::mt19937 gen(seed);
            CBreskDoc shuffled;
            OpenAndList(shuffled, dir, Reordered(example, [&](const std::string&, std::vector<std::string>& l) {
                std::shuffle(l.begin(), l.end(), gen);
            }));
            EXPECT_EQ(Describe(Listed(shuffled)), expected) << example << ", seed " << seed;
        }
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    }
}

// Every condition of the examples with its path reversed, and a figure's or a loop's path begun at another
// point: the same misclosure and tolerance; a connecting traverse carried the other way has the opposite
// misclosure.
TEST(ConditionOrder, EitherSenseOfEveryPath) {
    for (const char* example : kExamples) {
        CRecordingUi ui;
        testutil::TempDir dir;
        CBreskDoc doc;
        OpenAndList(doc, dir, Reordered(example, [](const std::string&, std::vector<std::string>&) {}));
        auto compute = [&](int i, double& w, double& t) {
            switch (doc.m_Conditions[i].m_Type) {
            case 2: return doc.QuadrilateralMisclosure(i, &w, &t);
            case 3: return doc.CentralPolygonMisclosure(i, &w, &t);
            case 4: return doc.ClosedTraverseAngleMisclosure(i, &w, &t);
            case 5: return doc.ConnectingTraverseAngleMisclosure(i, &w, &t);
            default: return false;
            }
        };
        const int count = static_cast<int>(doc.m_Conditions.size());
        int checked = 0;
        for (int i = 0; i < count; ++i) {
            const CGeoCondition c = doc.m_Conditions[i];
            double w = 0, t = 0;
            const bool ok = compute(i, w, t);
            if (c.m_Type < 2 || c.m_Type > 5) continue;
            // Path variants: reversed, and (figures and loops) begun one point later.
            std::vector<std::string> ring(c.m_Path.begin(), c.m_Path.end() - (c.m_Type == 3 ? 1 : 0));
            std::vector<std::vector<std::string>> variants;
            std::vector<std::string> reversed(ring.rbegin(), ring.rend());
            variants.push_back(reversed);
            if (c.m_Type != 5) {
                std::rotate(ring.begin(), ring.begin() + 1, ring.end());
                variants.push_back(ring);
                std::rotate(reversed.begin(), reversed.begin() + 1, reversed.end());
                variants.push_back(reversed);
            }
            for (std::vector<std::string>& v : variants) {
                if (c.m_Type == 3) v.push_back(c.m_Path.back());
                doc.m_Conditions.push_back({c.m_Type, v});
                double w2 = 0, t2 = 0;
                const std::string what = std::string(example) + " " + c.PathText() + " as " + doc.m_Conditions.back().PathText();
                const bool ok2 = compute(static_cast<int>(doc.m_Conditions.size()) - 1, w2, t2);
                ASSERT_EQ(ok2, ok) << what;
                if (!ok) continue;
                const bool reverse = c.m_Type == 5;  // the only variant of a traverse is its reverse
                EXPECT_NEAR(w2, reverse ? -w : w, std::fabs(w) * 1e-9 + 1e-9) << what;
                EXPECT_NEAR(t2, t, t * 1e-12) << what;
                ++checked;
            }
            doc.m_Conditions.resize(count);
        }
        if (std::string(example) != "levelling") {
            EXPECT_GT(checked, 0) << example;
        }
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    }
}

// Every station's circle turned so that its readings straddle the zero: the second line read just after
// 0° (0°00'00.5"), or just before 360° (359°59'59.5"), the others turned with it. The same misclosures.
TEST(ConditionOrder, ReadingsAcrossTheZeroOfTheCircle) {
    const double half = 0.5 / kRho;  // half a second, radians
    for (const char* example : kExamples) {
        for (const double at : {half, 2 * kPi - half}) {
            CRecordingUi ui;
            testutil::TempDir dir;
            CBreskDoc doc;
            OpenAndList(doc, dir, Reordered(example, [](const std::string&, std::vector<std::string>&) {}));
            const std::string expected = Describe(Listed(doc));
            for (CStation& st : doc.m_Stations) {
                if (st.m_Obs.size() < 2 || st.m_Obs[1].m_Direction == 0) continue;
                const double turn = at - CBreskDoc::DmsToRad(st.m_Obs[1].m_Direction);
                for (size_t j = 0; j < st.m_Obs.size(); ++j) {
                    CObservation& o = st.m_Obs[j];
                    if (!CBreskDoc::HasDirectionRow(st, j)) continue;
                    const double r = std::fmod(CBreskDoc::DmsToRad(o.m_Direction) + turn + 4 * kPi, 2 * kPi);
                    // To a millionth of a second, as a reading is written (never 59.9999…" shown as 60").
                    o.m_Direction = o.m_RedDirection = RoundDms(CBreskDoc::RadToDms(r), 10);
                }
                ASSERT_NEAR(CBreskDoc::DmsToRad(st.m_Obs[1].m_Direction), at, 1e-11) << st.m_Name;
            }
            doc.OnCalcMisclosure();
            EXPECT_EQ(Describe(Listed(doc)), expected) << example << " " << at;
            EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        }
    }
}

// A braced quadrilateral on the known side A-B (B east of A), C and D new to the north, every side's
// directions observed from both ends, the diagonal A-C observed 10" late. The search takes it clockwise
// around (D-C-B-A); taken anticlockwise, B-C-D-A, it is the same figure with the same misclosure.
TEST(ConditionOrder, BracedQuadrilateralOnAKnownSideInEitherSense) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_MO = 1.5;
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 1000, 0), Point("C", 0, 1000, 1000), Point("D", 0, 0, 1000)};
    const double sec = 1 / kRho;
    for (CStation& s : doc.m_Stations) {
        // A round clockwise from north.
        std::vector<std::pair<double, std::string>> round;
        for (const CStation& t : doc.m_Stations) {
            if (t.m_Name == s.m_Name) continue;
            const double az = CBreskDoc::Azimuth(t.m_Y - s.m_Y, t.m_X - s.m_X);
            round.push_back({az + (s.m_Name == "A" && t.m_Name == "C" ? 10 * sec : 0), t.m_Name});
        }
        std::sort(round.begin(), round.end());
        for (const auto& [az, name] : round) s.m_Obs.push_back(Obs(name, CBreskDoc::RadToDms(az), 1000));
    }
    doc.OnCalcMisclosure();
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    const int found = Find(doc, 2, "D-C-B-A");
    ASSERT_GE(found, 0);
    // At A the diagonal divides the corner into 45° + 10" (from D, north) and 45° - 10" (to B, east); the
    // other corners' angles are 45° each.
    const double w = std::log10(std::sin(kPi / 4 + 10 * sec)) - std::log10(std::sin(kPi / 4 - 10 * sec));
    const double t = 3 * 1.5 * std::sqrt(8 * std::pow(0.43429 / std::tan(kPi / 4) * sec, 2));
    const CMisclosureRow& row = doc.m_MisclosureRows[found];
    EXPECT_EQ(row.m_Text[1], " 4");  // 4.21e-5
    EXPECT_EQ(row.m_Text[3], "3");   // 2.68e-5
    EXPECT_EQ(row.m_Image, 1);
    for (const std::vector<std::string>& path : {std::vector<std::string>{"B", "A", "D", "C"}, {"B", "C", "D", "A"},
                                                 {"A", "C", "B", "D"}}) {
        doc.m_Conditions.push_back({2, path});
        double w2 = 0, t2 = 0;
        ASSERT_TRUE(doc.QuadrilateralMisclosure(static_cast<int>(doc.m_Conditions.size()) - 1, &w2, &t2));
        EXPECT_NEAR(w2, w, 1e-12);
        EXPECT_NEAR(t2, t, 1e-12);
    }
}

// A line after the zero direction that holds a distance only is no reading of 0°: the angle to its
// target comes from the line that holds the direction, whether that line is listed before or after it.
TEST(ConditionOrder, DistanceOnlyLineIsNoDirection) {
    for (const bool distanceFirst : {false, true}) {
        CRecordingUi ui;
        CBreskDoc doc;
        doc.m_Stations = {Point("S", 0, 0, 0), Point("A", 0, 0, 100), Point("B", 0, 100, 0)};
        std::vector<CObservation>& obs = doc.m_Stations[0].m_Obs;
        obs = {Obs("A", 0), Obs("B", 90.0000), Obs("B", 0, 100)};
        if (distanceFirst) std::swap(obs[1], obs[2]);
        doc.CountPoints();
        EXPECT_NEAR(doc.AngleAtStation(0, 2, 1), kPi / 2, 1e-12) << distanceFirst;
        EXPECT_NEAR(doc.AngleAtStation(0, 1, 2), 3 * kPi / 2, 1e-12) << distanceFirst;
    }
}

// A closed traverse of five new points taken either way round: the interior angles each read 2" large
// (10" in all), the side P1-P2 measured 10 mm long from one end only. The angle misclosure is -10" both
// ways, and spread over the angles it leaves exactly the 10 mm of that side either way: the correction
// turns the angles the traverse carries the right way whichever they are.
TEST(ConditionOrder, ClosedTraverseCoordinateMisclosureEitherWayRound) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_MO = 2.5;
    doc.m_Stations = {Point("K", 10, -5000, -5000)};
    const char* names[] = {"P1", "P2", "P3", "P4", "P5"};
    for (int i = 0; i < 5; ++i)
        doc.m_Stations.push_back(Point(names[i], 0, 1000 * std::sin(2 * kPi * i / 5), 1000 * std::cos(2 * kPi * i / 5)));
    const double side = 2000 * std::sin(kPi / 5);
    auto see = [&](int from, int to, double seconds, double dist) {
        const CStation &a = doc.m_Stations[1 + from], &b = doc.m_Stations[1 + to];
        const double az = CBreskDoc::Azimuth(b.m_Y - a.m_Y, b.m_X - a.m_X) + seconds / kRho;
        doc.m_Stations[1 + from].m_Obs.push_back(Obs(names[to], RoundDms(CBreskDoc::RadToDms(az), 10), dist));
    };
    // P1 ... P5 run clockwise; at each point the direction to the point before it carries 2", which makes
    // the interior angle (clockwise from the next point to the one before) 2" large.
    for (int i = 0; i < 5; ++i) {
        see(i, (i + 1) % 5, 0, i == 0 ? side + 0.010 : side);
        see(i, (i + 4) % 5, 2, 0);
    }
    doc.CountPoints();
    doc.m_Conditions = {{4, {"P1", "P2", "P3", "P4", "P5"}}, {4, {"P3", "P2", "P1", "P5", "P4"}}};
    doc.m_MisclosureRows.resize(2);
    for (int i = 0; i < 2; ++i) {
        double f = 0, t = 0;
        ASSERT_TRUE(doc.ClosedTraverseAngleMisclosure(i, &f, &t));
        EXPECT_NEAR(f, -10, 1e-6) << i;
        doc.m_MisclosureRows[i] = CBreskDoc::FormatMisclosureRow(i, 4, 5, f, t);
        g_SelectedLoop = i + 1;
        ASSERT_TRUE(doc.ClosedTraverseMisclosure()) << i;
        EXPECT_NEAR(doc.m_Fd, 0.010, 1e-9) << i;
        EXPECT_NEAR(doc.m_SumS, 5 * side + 0.010, 1e-9) << i;
    }
}
