// Misclosures of the geometric conditions and the misclosure command: hand-computed figures and
// traverses with planted errors, the levelling tolerances, the list rows and report lines, the example
// projects against an evaluation written here from the raw observations, the statistics file byte for
// byte, and the failures (validation, uncomputable conditions, a file that cannot be written).
#include "Gbk.h"
#include "NetFixture.h"
#include "Numbers.h"
#include "Profile.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using bresk::Format;
using netfix::Obs;
using netfix::Point;

constexpr double kSec = 1 / kRho;  // one second of arc in radians

CStation& At(CBreskDoc& doc, const std::string& name) {
    for (CStation& s : doc.m_Stations)
        if (s.m_Name == name) return s;
    throw std::runtime_error("no point " + name);
}

double TrueAzimuth(const CBreskDoc& doc, const std::string& from, const std::string& to) {
    const CStation *a = doc.FindPoint(from), *b = doc.FindPoint(to);
    return CBreskDoc::Azimuth(b->m_Y - a->m_Y, b->m_X - a->m_X);
}

// station observes target: the direction from the coordinates plus extra seconds, and the given distance
// and height difference.
void See(CBreskDoc& doc, const std::string& station, const std::string& target, double extraSeconds = 0,
         double dist = 0, double dh = 0) {
    double az = TrueAzimuth(doc, station, target) + extraSeconds * kSec;
    if (az >= 2 * kPi) az -= 2 * kPi;
    CObservation o = Obs(target.c_str(), CBreskDoc::RadToDms(az), dist, dh);
    At(doc, station).m_Obs.push_back(o);
}

// station observes the targets in one round, clockwise from north as directions are observed; the
// planted target's direction carries extra seconds.
void Round(CBreskDoc& doc, const std::string& station, std::vector<std::string> targets,
           const std::string& planted = "", double seconds = 0) {
    std::sort(targets.begin(), targets.end(), [&](const std::string& a, const std::string& b) {
        return TrueAzimuth(doc, station, a) < TrueAzimuth(doc, station, b);
    });
    for (const std::string& t : targets) See(doc, station, t, t == planted ? seconds : 0);
}

// A levelling section observed at station: length (m) and height difference (m), no direction.
void Level(CBreskDoc& doc, const std::string& station, const std::string& target, double dist, double dh) {
    At(doc, station).m_Obs.push_back(Obs(target.c_str(), 0, dist, dh));
}

// The traverse A-N1-N2-B of the non-oriented traverse tests: three legs of √(300² + 100²) m observed
// with their directions from A, N1 and N2 (the four points must exist).
void ObserveTraverse(CBreskDoc& doc) {
    See(doc, "A", "N1", 0, std::hypot(300, 100));
    See(doc, "N1", "A");
    See(doc, "N1", "N2", 0, std::hypot(300, 100));
    See(doc, "N2", "N1");
    See(doc, "N2", "B", 0, std::hypot(300, 100));
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

int ConditionIndex(const CBreskDoc& doc, short type, const std::string& path) {
    for (size_t i = 0; i < doc.m_Conditions.size(); ++i) {
        const CGeoCondition& c = doc.m_Conditions[i];
        std::string p;
        for (size_t k = 0; k < c.m_Path.size(); ++k) p += (k ? "-" : "") + c.m_Path[k];
        if (c.m_Type == type && p == path) return static_cast<int>(i);
    }
    return -1;
}

// The network of the statistics file and report tests, five separate parts:
//  甲 乙 丙   a closed traverse (甲 plane-known) whose three angles each carry +2" and whose side 乙-丙 is
//             measured 10 mm long; 乙 lies 300 m north of 甲, 丙 400 m east of 甲;
//  L0 L1 L2   a levelling loop (L0 height-known) of three 1 km sections closing by +6 mm;
//  E0 E1 E2   a loop of measured distances only, which nothing can check;
//  C0 .. C4   a connecting traverse on a straight line at 45°, known sides C0-C1 and C3-C4, three angles
//             of +2" each and the side C3-C2 measured 50 mm long;
//  H1 N H2    a levelling line between heights 100 and 103 m of two 1 km sections, levelled 2.995 m.
void StatisticsNetwork(CBreskDoc& doc) {
    doc.m_Stations = {Point("甲", 10, 0, 0),      Point("乙", 0, 0, 300),   Point("丙", 0, 400, 0),
                      Point("L0", 1, 0, 0, 50),  Point("L1", 0),           Point("L2", 0),
                      Point("E0", 0),            Point("E1", 0),           Point("E2", 0)};
    const double s = std::sqrt(0.5);
    for (int k = 0; k < 5; ++k)
        doc.m_Stations.push_back(Point((std::string("C") += std::to_string(k)).c_str(), k == 2 ? 0 : 10, 5000 + 100 * k * s,
                                       5000 + 100 * k * s));
    doc.m_Stations.push_back(Point("H1", 1, 0, 0, 100));
    doc.m_Stations.push_back(Point("N", 0));
    doc.m_Stations.push_back(Point("H2", 1, 0, 0, 103));

    // The loop runs 乙, 丙, 甲; each point's back direction carries +2".
    See(doc, "甲", "乙", 0, 300);
    See(doc, "甲", "丙", 2);
    See(doc, "乙", "丙", 0, 500.010);
    See(doc, "乙", "甲", 2);
    See(doc, "丙", "甲", 0, 400);
    See(doc, "丙", "乙", 2);

    Level(doc, "L0", "L1", 1000, 1.000);
    Level(doc, "L1", "L2", 1000, 2.000);
    Level(doc, "L2", "L0", 1000, -2.994);

    Level(doc, "E0", "E1", 100, 0);
    Level(doc, "E1", "E2", 100, 0);
    Level(doc, "E2", "E0", 100, 0);

    // The traverse runs C4, C3, C2, C1, C0; each forward direction carries +2".
    See(doc, "C3", "C4");
    See(doc, "C3", "C2", 2, 100.050);
    See(doc, "C2", "C3");
    See(doc, "C2", "C1", 2, 100);
    See(doc, "C1", "C2");
    See(doc, "C1", "C0", 2);

    Level(doc, "H1", "N", 1000, 1.500);
    Level(doc, "N", "H2", 1000, 1.495);
}

// ---------------------------------------------------------------------------------------------------
// An evaluation of the example projects written from the rules of the computations, on the raw values
// (no reductions have run): ddd.mmss read digit by digit, angles from coordinates only between three
// plane-known points.
struct CIndependent {
    const CBreskDoc& doc;

    int P(const std::string& name) const { return doc.PointIndex(name); }
    const CStation& S(int i) const { return doc.m_Stations[i]; }
    static double Dms(double v) {
        const long long q = std::llround(std::fabs(v) * 1e6);
        const double deg = static_cast<double>(q / 1000000), min = static_cast<double>(q / 10000 % 100),
                     sec = static_cast<double>(q % 10000) / 100;
        return (deg + min / 60 + sec / 3600) * kPi / 180;
    }
    // Clockwise angle at s from the direction to b to the direction to a, or -1.
    double Angle(int s, int a, int b) const {
        if (S(s).PlaneKnown() && S(a).PlaneKnown() && S(b).PlaneKnown()) {
            double v = std::atan2(S(a).m_Y - S(s).m_Y, S(a).m_X - S(s).m_X) -
                       std::atan2(S(b).m_Y - S(s).m_Y, S(b).m_X - S(s).m_X);
            while (v < 0) v += 2 * kPi;
            while (v >= 2 * kPi) v -= 2 * kPi;
            return v;
        }
        const CObservation *oa = nullptr, *ob = nullptr;
        for (const CObservation& o : S(s).m_Obs) {
            if (o.m_Target == S(a).m_Name) oa = &o;
            if (o.m_Target == S(b).m_Name) ob = &o;
        }
        if (!oa || !ob || (oa->m_Direction == 0 && ob->m_Direction == 0)) return -1;
        double v = Dms(oa->m_Direction) - Dms(ob->m_Direction);
        if (v < 0) v += 2 * kPi;
        return v;
    }
    double Dist(int a, int b) const {
        if (S(a).PlaneKnown() && S(b).PlaneKnown()) return std::hypot(S(a).m_Y - S(b).m_Y, S(a).m_X - S(b).m_X);
        for (const CObservation& o : S(a).m_Obs)
            if (o.m_Target == S(b).m_Name && o.m_Distance != 0) return o.m_Distance;
        for (const CObservation& o : S(b).m_Obs)
            if (o.m_Target == S(a).m_Name) return o.m_Distance != 0 ? o.m_Distance : -1;
        return -1;
    }
    // A levelled section's length: the observed one, else the coordinates' distance.
    double RouteLength(int a, int b) const {
        for (const CObservation& o : S(a).m_Obs)
            if (o.m_Target == S(b).m_Name && o.m_Distance != 0) return o.m_Distance;
        for (const CObservation& o : S(b).m_Obs)
            if (o.m_Target == S(a).m_Name && o.m_Distance != 0) return o.m_Distance;
        return Dist(a, b);
    }
    // A section's height difference as the computations take it: computed by the heighting, else observed.
    double Dh(int a, int b) const {
        if (S(a).HeightKnown() && S(b).HeightKnown()) return S(b).m_H - S(a).m_H;
        for (const CObservation& o : S(a).m_Obs)
            if (o.m_Target == S(b).m_Name && o.WorkingHeightDiff() != 0) return o.WorkingHeightDiff();
        for (const CObservation& o : S(b).m_Obs)
            if (o.m_Target == S(a).m_Name && o.WorkingHeightDiff() != 0) return -o.WorkingHeightDiff();
        return NAN;
    }

    // The unsigned angle (radians, 0 to π) at s between the directions to a and b, or -1.
    double Between(int s, int a, int b) const {
        const double v = Angle(s, a, b);
        return v < 0 ? -1 : v > kPi ? 2 * kPi - v : v;
    }
    // Whether the polygon p runs clockwise on the map (east to the right, north up), by its signed area.
    bool Clockwise(const std::vector<int>& p) const {
        double a = 0;
        for (size_t k = 0; k < p.size(); ++k) {
            const CStation &u = S(p[k]), &v = S(p[(k + 1) % p.size()]);
            a += (u.m_Y - S(p[0]).m_Y) * (v.m_X - S(p[0]).m_X) - (v.m_Y - S(p[0]).m_Y) * (u.m_X - S(p[0]).m_X);
        }
        return a < 0;
    }
    // The points p ordered clockwise by their azimuths from (y, x).
    std::vector<int> AroundClockwise(std::vector<int> p, double y, double x) const {
        std::sort(p.begin(), p.end(), [&](int a, int b) {
            return std::fmod(std::atan2(S(a).m_Y - y, S(a).m_X - x) + 2 * kPi, 2 * kPi) <
                   std::fmod(std::atan2(S(b).m_Y - y, S(b).m_X - x) + 2 * kPi, 2 * kPi);
        });
        return p;
    }

    // Misclosure and tolerance as listed (pole values times 100000), false when not computable. The
    // figures and loops are taken clockwise as their coordinates lie, whatever the order of their path,
    // each angle of a figure as the triangle's (under 180°) between the two observed directions.
    bool Evaluate(const CGeoCondition& c, double& w, double& t) const {
        std::vector<int> p;
        for (const std::string& n : c.m_Path) p.push_back(P(n));
        const int n = static_cast<int>(p.size());
        const double M = 0.43429;
        bool allKnown = true;
        for (int i : p) allKnown = allKnown && S(i).PlaneKnown();
        if (c.m_Type == 2 || c.m_Type == 3) {
            std::vector<int> ring(p.begin(), p.begin() + (c.m_Type == 2 ? 4 : n - 1));
            const int m = static_cast<int>(ring.size());
            double cy = 0, cx = 0;
            if (c.m_Type == 3) cy = S(p[n - 1]).m_Y, cx = S(p[n - 1]).m_X;
            else
                for (int i : ring) cy += S(i).m_Y / 4, cx += S(i).m_X / 4;
            ring = AroundClockwise(ring, cy, cx);
            double sa = 0, sb = 0, da = 0, db = 0;
            for (int k = 0; k < m; ++k) {
                const int here = ring[k], next = ring[(k + 1) % m], prev = ring[(k + m - 1) % m];
                // The diagonal (to the opposite corner, or to the centre) and the two sides.
                const int across = c.m_Type == 2 ? ring[(k + 2) % 4] : p[n - 1];
                const double f = Between(here, across, next), g = Between(here, prev, across);
                if (f <= 0 || g <= 0) return false;
                sa += std::log10(std::sin(f));
                sb += std::log10(std::sin(g));
                da += std::pow(M / std::tan(f) * kSec, 2);
                db += std::pow(M / std::tan(g) * kSec, 2);
            }
            w = (sa - sb) * 1e5;
            t = std::sqrt(da + db) * doc.m_MO * (c.m_Type == 2 ? 3 : doc.m_Limit) * 1e5;
            return true;
        }
        if (c.m_Type == 4 && !allKnown && doc.m_KnownPlane > 0) {
            int known = 0;
            for (int i : p) known += S(i).PlaneKnown();
            EXPECT_FALSE(n > 3 && known == 2) << "a loop on a known side is not evaluated here";
            // The interior angles: clockwise from the forward point to the back one on a loop that runs
            // clockwise, from the back point to the forward one on a loop that does not.
            const bool clockwise = Clockwise(p);
            double sum = 0;
            bool ok = true;
            for (int i = 0; i < n && ok; ++i) {
                const int back = p[(i + n - 1) % n], fwd = p[(i + 1) % n];
                const double a = clockwise ? Angle(p[i], back, fwd) : Angle(p[i], fwd, back);
                ok = a > 0;
                sum += a;
            }
            if (ok) {
                w = std::remainder((n - 2) * kPi - sum, 2 * kPi) * kRho;
                t = doc.m_Limit * doc.m_MO * std::sqrt(static_cast<double>(n));
                return true;
            }
        }
        if (c.m_Type == 5) {
            double T = std::atan2(S(p[1]).m_Y - S(p[0]).m_Y, S(p[1]).m_X - S(p[0]).m_X);
            for (int i = 1; i <= n - 2; ++i) {
                const double b = Angle(p[i], p[i + 1], p[i - 1]);
                if (b < 0) return false;
                T = std::fmod(T + b + kPi, 2 * kPi);
            }
            const double E = std::atan2(S(p[n - 1]).m_Y - S(p[n - 2]).m_Y, S(p[n - 1]).m_X - S(p[n - 2]).m_X);
            w = std::remainder(T - E, 2 * kPi) * kRho;
            t = doc.m_Limit * doc.m_MO * std::sqrt(n - 2.0);
            return S(p[0]).PlaneKnown() && S(p[1]).PlaneKnown() && S(p[n - 2]).PlaneKnown() &&
                   S(p[n - 1]).PlaneKnown();
        }
        if (c.m_Type == 6 && !(S(p[0]).HeightKnown() && S(p[n - 1]).HeightKnown())) return false;
        if ((c.m_Type == 4 && doc.m_KnownHeight > 0) || c.m_Type == 6) {
            const int sections = c.m_Type == 4 ? n : n - 1;
            double sum = 0, L = 0;
            for (int i = 0; i < sections; ++i) {
                const double dh = Dh(p[i], p[(i + 1) % n]), d = RouteLength(p[i], p[(i + 1) % n]);
                if (std::isnan(dh) || d < 0) return false;
                sum += dh;
                L += doc.m_LevelorAngle ? d * d / 1e6 : d / 1000;
            }
            const int coef[4] = {4, 12, 20, 35};
            w = (c.m_Type == 4 ? sum : S(p[n - 1]).m_H - S(p[0]).m_H - sum) * 1000;
            t = doc.m_LevelorAngle ? 50 * std::sqrt(L) : coef[doc.m_Level1] * std::sqrt(L);
            return true;
        }
        return false;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Row texts and the path block.

TEST(MisclosureRows, TextsAndImage) {
    struct Case {
        short type;
        size_t names;
        double w, t;
        const char *c1, *c2, *c3;
        int image;
    } cases[] = {
        {2, 4, 0.000123, 0.000456, " 12", "", "46", 0},  // pole values times 100000
        {3, 5, -0.000123, 0.0001, "-12", "", "10", 1},
        {4, 6, -8.4, 9.8, "-8.4", "6", "9.8", 0},
        {5, 9, 3.0, 8.7, " 3.0", "7", "8.7", 0},  // kind 5 counts the names less the two orientation points
        {6, 3, 31.25, 28.3, " 31.2", "", "28.3", 1},
        {4, 3, 5.0, 5.0, " 5.0", "3", "5.0", 0},  // on the tolerance is within it
        {4, 3, -5.01, 5.0, "-5.0", "3", "5.0", 1},
        {4, 3, 0.0, 5.0, " 0.0", "3", "5.0", 0},
        // Values rounding to zero carry no sign, from either side.
        {4, 3, -0.04, 5.0, " 0.0", "3", "5.0", 0},
        {4, 3, 0.04, 5.0, " 0.0", "3", "5.0", 0},
        {4, 3, -0.05001, 5.0, "-0.1", "3", "5.0", 0},
        {2, 4, -0.000004, 0.000456, " 0", "", "46", 0},
        {6, 3, -0.0, 28.3, " 0.0", "", "28.3", 0},
    };
    for (const Case& c : cases) {
        const CMisclosureRow row = CBreskDoc::FormatMisclosureRow(6, c.type, c.names, c.w, c.t);
        EXPECT_EQ(row.m_Text[0], "7");
        EXPECT_EQ(row.m_Text[1], c.c1) << c.type << " " << c.w;
        EXPECT_EQ(row.m_Text[2], c.c2) << c.type;
        EXPECT_EQ(row.m_Text[3], c.c3) << c.type << " " << c.t;
        EXPECT_EQ(row.m_Image, c.image) << c.type << " " << c.w;
        EXPECT_EQ(row.m_Tag, 7);
    }
}

// The misclosure lines of the report and the statistics file show a value that rounds to zero without a
// sign, and every other value with its own.
TEST(MisclosureRows, LinesShowNoNegativeZero) {
    EXPECT_EQ(CBreskDoc::HeightMisclosureLine(-0.04, 20), "高差闭合差=0.0(mm),限差=20.0(mm)");
    EXPECT_EQ(CBreskDoc::HeightMisclosureLine(-0.06, 20), "高差闭合差=-0.1(mm),限差=20.0(mm)");
    EXPECT_EQ(CBreskDoc::PoleMisclosureLine(-0.000004, 0.000456), "极条件闭合差=0,限差=46");
    EXPECT_EQ(CBreskDoc::PoleMisclosureLine(-0.000006, 0.000456), "极条件闭合差=-1,限差=46");
    EXPECT_EQ(CBreskDoc::ConnectingAngleMisclosureLine(-0.04, 8.66), "角度闭合差=0.0,限差=8.7");
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Fx = -0.0004, doc.m_Fy = 0.0004, doc.m_Fd = 0.00057;
    EXPECT_EQ(doc.TraverseMisclosureLine(), "fx=0.000(m),fy=0.000(m),fd=0.001(m)");
    doc.m_Fx = -0.0006, doc.m_Fy = -0.0;
    EXPECT_EQ(doc.TraverseMisclosureLine(), "fx=-0.001(m),fy=0.000(m),fd=0.001(m)");
}

TEST(MisclosureRows, PathBlockLines) {
    const std::string p100(100, 'a'), p82(82, 'b'), p164(164, 'c');
    EXPECT_EQ(CBreskDoc::PathBlockLines(p100),
              (std::vector<std::string>{"路径：[" + std::string(82, 'a'), "      " + std::string(18, 'a') + "]"}));
    EXPECT_EQ(CBreskDoc::PathBlockLines(p82),
              (std::vector<std::string>{"路径：[" + p82, "      ]"}));
    EXPECT_EQ(CBreskDoc::PathBlockLines(p164),
              (std::vector<std::string>{"路径：[" + std::string(82, 'c'), "      " + std::string(82, 'c'), "      ]"}));
    EXPECT_EQ(CBreskDoc::PathBlockLines("A-B-C"), (std::vector<std::string>{"路径：[A-B-C]"}));
    // Chinese names count two GBK bytes a character and are never cut in half: 81 ASCII bytes and a
    // character of two bytes give a first line of 81 bytes and the character on the next.
    const std::string cut = std::string(81, 'x') + "导" + "-导1";
    EXPECT_EQ(CBreskDoc::PathBlockLines(cut),
              (std::vector<std::string>{"路径：[" + std::string(81, 'x'), "      导-导1]"}));
    // So are names of Cyrillic letters, two bytes in UTF-8 (led by D0 to DF) as in GBK.
    EXPECT_EQ(CBreskDoc::PathBlockLines(std::string(81, 'x') + "Ж-Я1"),
              (std::vector<std::string>{"路径：[" + std::string(81, 'x'), "      Ж-Я1]"}));
    // "K" and 40 times "导线-": 201 bytes whose 82nd byte is the first half of a character, in every line.
    std::string names = "K";
    for (int i = 0; i < 40; ++i) names += "导线-";
    const std::vector<std::string> lines = CBreskDoc::PathBlockLines(names);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(bresk::GbkLength(lines[0]), 7 + 81);  // "路径：[" is 7 bytes
    EXPECT_EQ(bresk::GbkLength(lines[1]), 6 + 82);  // this one ends on a character boundary
    std::string rejoined = lines[0].substr(std::string("路径：[").size());
    for (size_t i = 1; i < lines.size(); ++i) rejoined += lines[i].substr(6);
    EXPECT_EQ(rejoined, names + "]");
}

// ---------------------------------------------------------------------------------------------------
// Pole conditions.

TEST(PoleMisclosure, SquareFiguresFromCoordinatesAndWithAPlantedDirection) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_MO = 2.5;
    doc.m_Limit = 2;
    // A square of known points: angles from the coordinates, all 45°.
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 1000, 0), Point("C", 10, 1000, 1000), Point("D", 10, 0, 1000),
                      Point("Z", 10, 500, 500)};
    doc.CountPoints();
    // Paths run clockwise (A, then D to the north, C, B to the east), as the search gives them from
    // directions observed in rounds.
    doc.m_Conditions = {{2, {"A", "D", "C", "B"}}, {3, {"A", "D", "C", "B", "Z"}}};
    const double perSecond = 0.43429 / std::tan(kPi / 4) / kRho;  // change of log10 sin 45° per second
    double w = 1, t = 1;
    ASSERT_TRUE(doc.QuadrilateralMisclosure(0, &w, &t));
    EXPECT_LT(std::fabs(w), 1e-10);
    EXPECT_NEAR(t, 3 * 2.5 * std::sqrt(8.0) * perSecond, 1e-12);
    EXPECT_NEAR(t, 4.46643e-5, 1e-9);
    ASSERT_TRUE(doc.CentralPolygonMisclosure(1, &w, &t));
    EXPECT_LT(std::fabs(w), 1e-10);
    EXPECT_NEAR(t, 2 * 2.5 * std::sqrt(8.0) * perSecond, 1e-12);

    // The same quadrilateral of new points with observed directions; the diagonal A-C observed 10" late.
    for (CStation& s : doc.m_Stations) s.m_Type = 0;
    doc.m_Stations[0].m_Type = 10;  // a known point elsewhere does not enter
    doc.m_Stations[0].m_X = doc.m_Stations[0].m_Y = 0;
    Round(doc, "A", {"B", "C", "D"}, "C", 10);
    Round(doc, "B", {"A", "C", "D"});
    Round(doc, "C", {"A", "B", "D"});
    Round(doc, "D", {"A", "B", "C"});
    doc.CountPoints();
    ASSERT_TRUE(doc.QuadrilateralMisclosure(0, &w, &t));
    // At A the diagonal splits the corner into 45° + 10" (toward D) and 45° - 10" (toward B).
    const double expected = std::log10(std::sin(kPi / 4 + 10 * kSec)) - std::log10(std::sin(kPi / 4 - 10 * kSec));
    EXPECT_NEAR(w, expected, 1e-12);
    EXPECT_NEAR(w, 4.211e-5, 1e-8);
    const CMisclosureRow row = CBreskDoc::FormatMisclosureRow(0, 2, 4, w, t);
    EXPECT_EQ(row.m_Text[1], " 4");
    EXPECT_EQ(row.m_Text[3], "4");
    EXPECT_EQ(row.m_Image, 0);

    // The same figure whatever the path: anticlockwise, from another corner, or across a diagonal (the
    // corners are taken in their order around the figure, clockwise).
    for (const std::vector<std::string>& path : {std::vector<std::string>{"A", "B", "C", "D"}, {"C", "B", "A", "D"},
                                                 {"A", "C", "D", "B"}, {"B", "D", "A", "C"}}) {
        doc.m_Conditions.push_back({2, path});
        double w2 = 0, t2 = 0;
        ASSERT_TRUE(doc.QuadrilateralMisclosure(static_cast<int>(doc.m_Conditions.size()) - 1, &w2, &t2));
        EXPECT_NEAR(w2, w, 1e-15) << doc.m_Conditions.back().PathText();
        EXPECT_NEAR(t2, t, 1e-15);
    }
    // A missing direction at any corner: not computable, w and t untouched.
    At(doc, "C").m_Obs.erase(At(doc, "C").m_Obs.begin());  // C no longer observes A
    w = t = 77;
    EXPECT_FALSE(doc.QuadrilateralMisclosure(0, &w, &t));
    EXPECT_EQ(w, 77);
    EXPECT_EQ(t, 77);
}

TEST(PoleMisclosure, RingInEitherSenseAndAGrossErrorThatBreaksTheFigure) {
    // The centre observes its ring anticlockwise: the search takes the ring clockwise around it all the
    // same, and the polygon computed on either sense of its path gives one misclosure. A direction at a
    // ring point turned by 200° leaves no figure: the polygon is "error", never a number.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_MO = 2.5;
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 0, 0, 1000), Point("C", 0, 1000, 500), Point("Z", 0, 400, 500)};
    See(doc, "Z", "A");
    See(doc, "Z", "C");
    See(doc, "Z", "B");
    for (const char* s : {"A", "B", "C"})
        for (const char* x : {"A", "B", "C", "Z"})
            if (std::string(s) != x) See(doc, s, x, std::string(s) == "B" && std::string(x) == "Z" ? 4 : 0);
    doc.OnCalcMisclosure();
    const int poly = ConditionIndex(doc, 3, "A-B-C-Z");
    ASSERT_GE(poly, 0);
    double w = 0, t = 0;
    ASSERT_TRUE(doc.CentralPolygonMisclosure(poly, &w, &t));
    EXPECT_GT(std::fabs(w), 1e-6);  // the 4" at B
    doc.m_Conditions.push_back({3, {"A", "C", "B", "Z"}});
    double w2 = 0, t2 = 0;
    ASSERT_TRUE(doc.CentralPolygonMisclosure(static_cast<int>(doc.m_Conditions.size()) - 1, &w2, &t2));
    EXPECT_NEAR(w2, w, 1e-15);
    EXPECT_NEAR(t2, t, 1e-15);
    EXPECT_EQ(doc.m_MisclosureRows[poly].m_Text[0], std::to_string(poly + 1));
    EXPECT_EQ(doc.m_MisclosureRows[poly].m_Text[1], CBreskDoc::FormatMisclosureRow(poly, 3, 4, w, t).m_Text[1]);

    for (CObservation& o : At(doc, "B").m_Obs)
        if (o.m_Target == "Z") o.m_Direction = o.m_RedDirection = CBreskDoc::RadToDms(CBreskDoc::DmsToRad(o.m_Direction) + 200 * kPi / 180);
    doc.OnCalcMisclosure();
    ASSERT_EQ(ConditionIndex(doc, 3, "A-B-C-Z"), poly);
    w = t = 5;
    EXPECT_FALSE(doc.CentralPolygonMisclosure(poly, &w, &t));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(doc.m_MisclosureRows[poly].m_Text[0], "error");
    EXPECT_EQ(doc.m_MisclosureRows[poly].m_Image, 2);
    // In the statistics file its block holds the serial only.
    testutil::TempDir dir;
    ui.files.push_back(dir.File("s.txt"));
    doc.OnResultExportMisclosure();
    const std::string text = bresk::GbkToUtf8(testutil::ReadBytes(dir.File("s.txt")));
    EXPECT_NE(text.find(Format("序号:<%d>\r\n=====", poly + 1)), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------------
// Traverses.

TEST(TraverseMisclosure, ClosedLoopAngleSumAndWrap) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_MO = 2.5;
    doc.m_Limit = 2;
    // A pentagon of new points, each observing its two neighbours; a known point elsewhere.
    doc.m_Stations = {Point("K", 10, -5000, -5000)};
    const char* names[] = {"P1", "P2", "P3", "P4", "P5"};
    for (int i = 0; i < 5; ++i)
        doc.m_Stations.push_back(Point(names[i], 0, 1000 * std::sin(2 * kPi * i / 5), 1000 * std::cos(2 * kPi * i / 5)));
    auto build = [&](double planted) {
        for (CStation& s : doc.m_Stations) s.m_Obs.clear();
        for (int i = 0; i < 5; ++i) {
            See(doc, names[i], names[(i + 1) % 5]);
            See(doc, names[i], names[(i + 4) % 5], i == 2 ? planted : 0);
        }
        doc.CountPoints();
    };
    build(10);
    double f, t;
    // Clockwise P1..P5: the angle sum AngleAtStation(Pi, back, forward) runs over the interior angles.
    doc.m_Conditions = {{4, {"P1", "P2", "P3", "P4", "P5"}}, {4, {"P5", "P4", "P3", "P2", "P1"}}};
    ASSERT_TRUE(doc.ClosedTraverseAngleMisclosure(0, &f, &t));
    EXPECT_NEAR(f, -10, 1e-6);  // 540° + 10"
    EXPECT_NEAR(t, 2 * 2.5 * std::sqrt(5.0), 1e-12);
    // The other way round the angles are the exterior ones, 1260° - 10": the misclosure is still that of
    // the interior angles.
    ASSERT_TRUE(doc.ClosedTraverseAngleMisclosure(1, &f, &t));
    EXPECT_NEAR(f, -10, 1e-6);
    EXPECT_NEAR(t, 2 * 2.5 * std::sqrt(5.0), 1e-12);

    // A gross misclosure beyond half a turn wraps into (-648000", 648000"] keeping its sign: 700000"
    // becomes -596000", -700000" becomes 596000". Here each angle is set through its directions alone.
    for (const auto& [total, wrapped] : std::vector<std::pair<double, double>>{{700000, -596000}, {-700000, 596000}}) {
        const double sum = 3 * kPi - total / kRho;  // ((5 - 2)π - S)ρ = total
        for (CStation& s : doc.m_Stations) s.m_Obs.clear();
        for (int i = 0; i < 5; ++i) {
            At(doc, names[i]).m_Obs.push_back(Obs(names[(i + 1) % 5], 0));
            At(doc, names[i]).m_Obs.push_back(Obs(names[(i + 4) % 5], CBreskDoc::RadToDms(sum / 5)));
        }
        ASSERT_TRUE(doc.ClosedTraverseAngleMisclosure(0, &f, &t)) << total;
        EXPECT_NEAR(f, wrapped, 1e-3) << total;
    }
}

TEST(TraverseMisclosure, LoopOnAKnownSideIsAConnectingTraverseAndStaysRotated) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_MO = 2.5;
    doc.m_Limit = 2;
    doc.m_Stations = {Point("A", 0, 0, 0), Point("B", 0, 0, 1000), Point("K1", 10, 1000, 1000), Point("K2", 10, 1000, 0)};
    // Loop A, B, K1, K2: the known side K1-K2 at positions 2 and 3. The angle at B carries +10".
    const char* loop[] = {"A", "B", "K1", "K2"};
    for (int i = 0; i < 4; ++i) {
        See(doc, loop[i], loop[(i + 1) % 4], i == 1 ? 10 : 0);
        See(doc, loop[i], loop[(i + 3) % 4]);
    }
    doc.CountPoints();
    doc.m_Conditions = {{4, {"A", "B", "K1", "K2"}}};
    double f, t;
    ASSERT_TRUE(doc.ClosedTraverseAngleMisclosure(0, &f, &t));
    // Carried from K1-K2 through K2, A, B, K1 to K1-K2 again: the forward direction at B turned 10"
    // clockwise turns the carried azimuth by 10".
    EXPECT_NEAR(f, 10, 1e-6);
    EXPECT_NEAR(t, 2 * 2.5 * 2, 1e-12);  // sqrt of the 4 loop points
    EXPECT_EQ(doc.m_Conditions[0].m_Path, (std::vector<std::string>{"K2", "A", "B", "K1"}));
    ASSERT_TRUE(doc.ClosedTraverseAngleMisclosure(0, &f, &t));
    EXPECT_EQ(doc.m_Conditions[0].m_Path, (std::vector<std::string>{"K2", "A", "B", "K1"}));
    EXPECT_NEAR(f, 10, 1e-6);
    // Known points that are not neighbours in the loop: the angle sum, path unchanged.
    doc.m_Stations[1].m_Type = 10;  // B
    doc.m_Stations[2].m_Type = 0;   // K1
    doc.m_Conditions = {{4, {"A", "B", "K1", "K2"}}};
    ASSERT_TRUE(doc.ClosedTraverseAngleMisclosure(0, &f, &t));
    EXPECT_EQ(doc.m_Conditions[0].m_Path, (std::vector<std::string>{"A", "B", "K1", "K2"}));
}

TEST(TraverseMisclosure, ConnectingTraverseAcrossNorth) {
    // Carried azimuth 0.0001 rad, known 6.2831 rad: about a full turn apart, the misclosure is the small
    // difference across north, not minus a turn. A north-south line: K0 (south), K1, N, K2, K3.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("K0", 10, 0, -100), Point("K1", 10, 0, 0), Point("N", 0, 0, 100), Point("K2", 10, 0, 200),
                      Point("K3", 10, -0.02, 300)};
    See(doc, "K1", "K0");
    See(doc, "K1", "N");
    See(doc, "N", "K1");
    See(doc, "N", "K2");
    See(doc, "K2", "N");
    // The last leg K2-K3 points a little west of north (2π - 0.0002); the direction observed from K2 to
    // K3, 0.0001 east of north, carries the azimuth to 0.0001.
    At(doc, "K2").m_Obs.push_back(Obs("K3", CBreskDoc::RadToDms(0.0001)));
    doc.CountPoints();
    doc.m_Conditions = {{5, {"K0", "K1", "N", "K2", "K3"}}};
    double f, t;
    ASSERT_TRUE(doc.ConnectingTraverseAngleMisclosure(0, &f, &t));
    const double known = CBreskDoc::Azimuth(-0.02, 100);
    EXPECT_NEAR(known, 2 * kPi - 0.0002, 1e-9);
    EXPECT_NEAR(f, (0.0001 - (known - 2 * kPi)) * kRho, 1e-3);
    EXPECT_NEAR(f, 0.0003 * kRho, 0.01);  // about 62"
}

TEST(TraverseMisclosure, PlantedAngleBlunderIsFlagged) {
    // The sample traverse as observed, then with 40" added to the angle at 导4: its row goes over the
    // tolerance, and the angle misclosure grows by the 40" planted.
    double before = 0;
    for (double planted : {0.0, 40.0}) {
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/traverse.txt")));
        for (CObservation& o : At(doc, "导4").m_Obs)
            if (o.m_Target == "导5")
                o.m_Direction = o.m_RedDirection = CBreskDoc::RadToDms(CBreskDoc::DmsToRad(o.m_Direction) + planted * kSec);
        doc.OnCalcMisclosure();
        ASSERT_EQ(doc.m_MisclosureRows.size(), 1u);
        const CMisclosureRow& row = doc.m_MisclosureRows[0];
        const double f = bresk::AtoF(row.m_Text[1]);
        if (planted == 0) {
            before = f;
            EXPECT_EQ(row.m_Image, 0);
        } else {
            // The traverse runs from 望江楼 back to 凤凰山, so 导4's forward point is 导3: its angle is the
            // clockwise one from 导5 to 导3, which the later 导5 direction makes 40" smaller.
            EXPECT_NEAR(f, before - 40, 0.11);
            EXPECT_EQ(row.m_Image, 1);
        }
    }
}

TEST(TraverseMisclosure, CoordinateMisclosureReadsTheListedAngleMisclosure) {
    CRecordingUi ui;
    CBreskDoc doc;
    StatisticsNetwork(doc);
    doc.OnCalcMisclosure();
    ASSERT_EQ(doc.m_Conditions.size(), 5u);
    // The closed traverse: the listed -6.0" spread over three angles puts every angle right, so only the
    // 10 mm of the side 乙-丙 (azimuth with cosine -0.6 and sine 0.8) remains.
    g_SelectedLoop = 1;
    ASSERT_TRUE(doc.ClosedTraverseMisclosure());
    EXPECT_NEAR(doc.m_Fx, -0.006, 1e-9);
    EXPECT_NEAR(doc.m_Fy, 0.008, 1e-9);
    EXPECT_NEAR(doc.m_Fd, 0.010, 1e-9);
    EXPECT_NEAR(doc.m_SumS, 1200.010, 1e-9);
    EXPECT_NEAR(doc.m_K, 1200 / 0.010, 1e-3);
    EXPECT_NEAR(doc.m_AvgSide, 1200.010 / 3, 1e-9);
    // Without the read-back the angles keep their 2" each and the traverse does not close as well.
    doc.m_MisclosureRows[0].m_Text[1] = " 0.0";
    ASSERT_TRUE(doc.ClosedTraverseMisclosure());
    EXPECT_GT(std::fabs(doc.m_Fx + 0.006) + std::fabs(doc.m_Fy - 0.008), 1e-3);
    // The row "error" has no count: nothing is computed and the results stay.
    doc.m_MisclosureRows[0] = CMisclosureRow{{"error", "", "", ""}, 2, 1};
    doc.m_Fx = 123;
    EXPECT_FALSE(doc.ClosedTraverseMisclosure());
    EXPECT_EQ(doc.m_Fx, 123);

    // The connecting traverse C4 .. C0: 6.0" over 3 angles, then 50 mm on the side C3-C2 at 225°.
    g_SelectedLoop = 4;
    ASSERT_TRUE(doc.ConnectingTraverseMisclosure());
    EXPECT_NEAR(doc.m_Fx, -0.05 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(doc.m_Fy, -0.05 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(doc.m_Fd, 0.05, 1e-9);
    EXPECT_NEAR(doc.m_SumS, 200.05, 1e-9);
    EXPECT_NEAR(doc.m_K, 4000, 1e-4);
    EXPECT_NEAR(doc.m_AvgSide, 100.025, 1e-9);
    // Its row "error" (a single-oriented traverse) reads as one angle without misclosure.
    doc.m_MisclosureRows[3] = CMisclosureRow{{"error", "", "", ""}, 2, 4};
    ASSERT_TRUE(doc.ConnectingTraverseMisclosure());
    EXPECT_GT(doc.m_Fd, 0.05);
}

TEST(TraverseMisclosure, LoopOfKnownPointsIsLevelledNotTraversed) {
    // A levelling loop over points whose plane coordinates are known: their angles would come from the
    // coordinates and close by construction, so the loop is listed with its levelling misclosure; a
    // 50 mm blunder in one section is flagged against the 40 mm of four 1 km sections.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 11, 0, 0, 10), Point("B", 10, 1000, 0), Point("C", 10, 1000, 1000), Point("D", 10, 0, 1000)};
    Level(doc, "A", "B", 1000, 1.000);
    Level(doc, "B", "C", 1000, 0.500);
    Level(doc, "C", "D", 1000, -0.700 + 0.050);
    Level(doc, "D", "A", 1000, -0.800);
    doc.OnCalcMisclosure();
    ASSERT_EQ(doc.m_Conditions.size(), 1u);
    EXPECT_EQ(doc.m_Conditions[0].m_Type, 4);
    const CMisclosureRow& row = doc.m_MisclosureRows[0];
    EXPECT_EQ(row.m_Text[1], " 50.0");
    EXPECT_EQ(row.m_Text[3], Format("%.1f", 20 * std::sqrt(4.0)));
    EXPECT_EQ(row.m_Image, 1);
    double f, t;
    EXPECT_FALSE(doc.ClosedTraverseAngleMisclosure(0, &f, &t));
    g_SelectedLoop = 1;
    EXPECT_FALSE(doc.ClosedTraverseMisclosure());
    // The report has the levelling block only.
    EXPECT_EQ(Joined(doc.m_ClosureLines),
              "序号:<1>\n几何条件:闭合水准\n路径：[C-D-A-B]\n高差闭合差=50.0(mm),限差=40.0(mm)\n路线长度=4.000(km)\n" +
                  std::string(94, '=') + "\n");
}

// ---------------------------------------------------------------------------------------------------
// Distances, height differences and levelling.

TEST(Levelling, DistanceAndHeightDifferenceLookups) {
    CBreskDoc doc;
    doc.m_Stations = {Point("K1", 11, 0, 0, 10), Point("K2", 11, 30, 40, 12.5), Point("a", 0), Point("b", 0),
                      Point("c", 0), Point("d", 0)};
    doc.m_Stations[0].m_Obs = {Obs("K2", 0, 99)};
    doc.m_Stations[2].m_Obs = {Obs("b", 0, 0, 0.750)};  // a -> b: no distance, height difference 0.750
    doc.m_Stations[3].m_Obs = {Obs("a", 0, 123.456, -0.700)};
    doc.m_Stations[4].m_Obs = {Obs("d", 0, 0, 0)};
    doc.m_Stations[5].m_Obs = {Obs("c", 0, 0, 1.250)};
    struct Case {
        int a, b;
        double dist, dh;
    } cases[] = {
        {0, 1, 50, 2.5},          // both known: coordinates and heights, the observed 99 m unused
        {2, 3, 123.456, 0.750},   // forward distance 0 counts as none; the forward height difference
        {3, 2, 123.456, -0.700},  // from b: its own observation
        {4, 5, -1, -1.250},       // reverse distance 0: -1; forward height difference 0: minus the reverse
        {2, 4, -999, -9999999},   // nothing observed either way
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.StationDistance(c.a, c.b), c.dist) << c.a << "-" << c.b;
        EXPECT_EQ(doc.StationHeightDiff(c.a, c.b), c.dh) << c.a << "-" << c.b;
    }
}

TEST(Levelling, LoopAndLineTolerances) {
    // Three 1 km sections closing by +6 mm; a line from 100 m to 103 m levelled 2.995 m: +5 mm.
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 1, 0, 0, 100), Point("B", 0), Point("C", 0), Point("D", 1, 0, 0, 103)};
    Level(doc, "A", "B", 1000, 1.000);
    Level(doc, "B", "C", 1000, 2.000);
    Level(doc, "C", "A", 1000, -2.994);
    Level(doc, "C", "D", 1000, -0.005);
    doc.CountPoints();
    doc.m_Conditions = {{4, {"A", "B", "C"}}, {6, {"A", "B", "C", "D"}}};
    struct Case {
        const char* what;
        int levelorAngle, levelMethod, petLimit, grade;
        double loopTol, loopL, lineTol;
    } cases[] = {
        {"by length, grade 2", 0, 0, 0, 2, 20 * std::sqrt(3.0), 3, 20 * std::sqrt(3.0)},
        {"by length, grade 0", 0, 0, 0, 0, 4 * std::sqrt(3.0), 3, 4 * std::sqrt(3.0)},
        {"fixed tolerance", 0, 0, 1, 2, 20, 3, 20},
        {"trigonometric heighting", 1, 0, 0, 2, 50 * std::sqrt(3.0), 3, 50 * std::sqrt(3.0)},
        {"by set-ups", 0, 1, 0, 3, 35 * std::sqrt(3000.0), 3000, 35 * std::sqrt(3000.0)},
        // A grade beyond the table (set directly, past the reading checks) uses the default grade.
        {"grade out of range", 0, 0, 0, 9, 20 * std::sqrt(3.0), 3, 20 * std::sqrt(3.0)},
    };
    for (const Case& c : cases) {
        doc.m_LevelorAngle = c.levelorAngle;
        doc.m_LevelMethod = c.levelMethod;
        doc.m_PetLimitErr = c.petLimit;
        doc.m_Level1 = c.grade;
        double f = 0, t = 0;
        ASSERT_TRUE(doc.LevellingLoopMisclosure(0, &f, &t)) << c.what;
        EXPECT_NEAR(f, 6.0, 1e-9) << c.what;
        EXPECT_NEAR(t, c.loopTol, 1e-9) << c.what;
        EXPECT_NEAR(doc.m_SumS, c.loopL, 1e-9) << c.what;
        ASSERT_TRUE(doc.LevellingLineMisclosure(1, &f, &t)) << c.what;
        EXPECT_NEAR(f, (103 - 100 - (1.000 + 2.000 - 0.005)) * 1000, 1e-9) << c.what;
        EXPECT_NEAR(f, 5.0, 1e-9) << c.what;
        EXPECT_NEAR(t, c.lineTol, 1e-9) << c.what;
    }
    // Sections between plane-known points 5 km apart on the map: the levelled route is the observed
    // 1 km, by length as by set-ups. Without an observed length the chord stands in for a length, never
    // for a count of set-ups.
    At(doc, "A").m_Type = 11;
    At(doc, "B").m_Type = 10;
    At(doc, "B").m_Y = 5000;
    doc.CountPoints();
    doc.m_PetLimitErr = 0;
    doc.m_Level1 = 2;
    struct Route {
        int method;
        double observedAB;
        bool computable;
        double L;
    } routes[] = {{0, 1000, true, 3}, {1, 1000, true, 3000}, {0, 0, true, 7}, {1, 0, false, 0}};
    for (const Route& r : routes) {
        doc.m_LevelMethod = r.method;
        At(doc, "A").m_Obs[0].m_Distance = At(doc, "A").m_Obs[0].m_RedDistance = r.observedAB;
        double f = 0, t = 0;
        ASSERT_EQ(doc.LevellingLoopMisclosure(0, &f, &t), r.computable) << r.method << " " << r.observedAB;
        ASSERT_EQ(doc.LevellingLineMisclosure(1, &f, &t), r.computable) << r.method << " " << r.observedAB;
        if (!r.computable) continue;
        EXPECT_NEAR(doc.m_SumS, r.L, 1e-9) << r.method << " " << r.observedAB;
        EXPECT_NEAR(t, 20 * std::sqrt(r.L), 1e-9) << r.method << " " << r.observedAB;
    }
    At(doc, "A").m_Obs[0].m_Distance = At(doc, "A").m_Obs[0].m_RedDistance = 1000;
    doc.m_LevelMethod = 0;
    At(doc, "A").m_Type = 1;
    At(doc, "B").m_Type = 0;
    doc.CountPoints();

    // A section without a height difference, or without a length: not computable.
    doc.m_Level1 = 2;
    At(doc, "B").m_Obs[0].m_HeightDiff = 0;
    double f = 1, t = 1;
    EXPECT_FALSE(doc.LevellingLoopMisclosure(0, &f, &t));
    At(doc, "B").m_Obs[0].m_HeightDiff = 2;
    At(doc, "B").m_Obs[0].m_Distance = At(doc, "B").m_Obs[0].m_RedDistance = 0;
    EXPECT_FALSE(doc.LevellingLineMisclosure(1, &f, &t));
    EXPECT_EQ(f, 1);
    // No known height: a loop is not levelled.
    for (CStation& s : doc.m_Stations) s.m_Type = 0;
    doc.CountPoints();
    At(doc, "B").m_Obs[0].m_Distance = At(doc, "B").m_Obs[0].m_RedDistance = 1000;
    EXPECT_FALSE(doc.LevellingLoopMisclosure(0, &f, &t));
}

TEST(Levelling, PlantedBlunderIsFlagged) {
    // The sample levelling network, then 50 mm added to the section 李庄-赵屯: the two loops through it
    // go over their tolerances; the loop and the lines that do not use it keep their values.
    std::vector<CMisclosureRow> before;
    for (double planted : {0.0, 0.050}) {
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/levelling.txt")));
        for (CObservation& o : At(doc, "李庄").m_Obs)
            if (o.m_Target == "赵屯") o.m_HeightDiff += planted;
        doc.OnCalcMisclosure();
        if (planted == 0) {
            before = doc.m_MisclosureRows;
            for (const CMisclosureRow& r : before) EXPECT_EQ(r.m_Image, 0) << r.m_Text[0];
            continue;
        }
        ASSERT_EQ(doc.m_MisclosureRows.size(), before.size());
        for (size_t i = 0; i < doc.m_Conditions.size(); ++i) {
            const std::vector<std::string>& p = doc.m_Conditions[i].m_Path;
            bool uses = false;
            for (size_t k = 0; k < p.size(); ++k) {
                const std::string& a = p[k];
                const std::string& b = p[(k + 1) % p.size()];
                if (doc.m_Conditions[i].m_Type == 6 && k + 1 == p.size()) break;
                uses = uses || (a == "李庄" && b == "赵屯") || (a == "赵屯" && b == "李庄");
            }
            const double w0 = bresk::AtoF(before[i].m_Text[1]), w1 = bresk::AtoF(doc.m_MisclosureRows[i].m_Text[1]);
            if (uses) {
                EXPECT_NEAR(std::fabs(w1 - w0), 50, 0.11) << i;
                EXPECT_EQ(doc.m_MisclosureRows[i].m_Image, 1) << i;
            } else {
                EXPECT_EQ(doc.m_MisclosureRows[i].m_Text[1], before[i].m_Text[1]) << i;
                EXPECT_EQ(doc.m_MisclosureRows[i].m_Image, 0) << i;
            }
        }
    }
}

TEST(Levelling, GradeOutsideTheTableIsRefusedOnReading) {
    testutil::TempDir dir;
    // From the settings.
    {
        bresk::CMemoryProfile profile;
        bresk::CProfile* old = bresk::SetProfile(&profile);
        bresk::WriteProfileInt("obser", "Level1", 7);
        CRecordingUi ui;
        CBreskDoc doc;
        EXPECT_EQ(doc.m_Level1, 2);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_NE(ui.boxes[0].text.find("水准网等级为 7，不在 0～3 之内，已改用默认值 2"), std::string::npos)
            << ui.boxes[0].text;
        bresk::WriteProfileInt("obser", "Level1", 3);
        CRecordingUi quiet;
        CBreskDoc ok;
        EXPECT_EQ(ok.m_Level1, 3);
        EXPECT_TRUE(quiet.boxes.empty());
        bresk::SetProfile(old);
    }
    // From a project file.
    for (const auto& [value, expectBox] : std::vector<std::pair<const char*, bool>>{{"-1", true}, {"4", true}, {"0", false}}) {
        const std::string path = dir.File(std::string("grade") + value + ".txt");
        testutil::WriteGbkText(path, std::string("[PARA]\nLevel1:") + value + "\n[STATION]\nA,01,0,0,10\nB,00,0,0,0\n[OBSER]\nA,B,,100,1\n");
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.OpenDataFile(path));
        const std::string expected =
            std::string("项目“Level1”（水准网等级）的值“") + value + "”须是 0 到 3 之间的整数，没有采用，仍为 2（国家四等）";
        int mentions = 0;
        for (const std::string& t : ui.Texts()) mentions += t.find(expected) != std::string::npos;
        EXPECT_EQ(mentions, expectBox ? 1 : 0) << value;
        EXPECT_EQ(doc.m_Level1, expectBox ? 2 : 0) << value;
    }
}

// ---------------------------------------------------------------------------------------------------
// The command.

TEST(MisclosureCommand, ReportLinesOfEveryKind) {
    CRecordingUi ui;
    CBreskDoc doc;
    StatisticsNetwork(doc);
    doc.OnCalcMisclosure();
    const std::string sep = std::string(94, '=') + "\n";
    EXPECT_EQ(Joined(doc.m_ClosureLines),
              "序号:<1>\n几何条件:闭合导线\n路径：[乙-丙-甲]\n角度闭合差=-6(s),限差=9(s)\n"
              "fx=-0.006(m),fy=0.008(m),fd=0.010(m)\n[s]=1200.010(m),k=1/120000,平均边长=400.003(m)\n" +
                  sep +
                  "序号:<2>\n几何条件:闭合水准\n路径：[L1-L2-L0]\n高差闭合差=6.0(mm),限差=34.6(mm)\n"
                  "路线长度=3.000(km)\n" +
                  sep + "序号:<3>\n" + sep +
                  "序号:<4>\n几何条件:附合导线\n路径：[C4-C3-C2-C1-C0]\n角度闭合差=6.0,限差=8.7\n"
                  "fx=-0.035(m),fy=-0.035(m),fd=0.050(m)\n[s]=200.050(m),k=1/4000,平均边长=100.025(m)\n" +
                  sep +
                  "序号:<5>\n几何条件:附合水准\n路径：[H2-N-H1]\n高差闭合差=-5.0(mm),限差=28.3(mm)\n"
                  "路线长度=2.000(km)\n" +
                  sep);
    // The list rows of the same conditions.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "-6.0", "3", "8.7"}, {"2", " 6.0", "3", "34.6"}, {"error", "", "", ""}, {"4", " 6.0", "3", "8.7"},
        {"5", "-5.0", "", "28.3"}};
    ASSERT_EQ(doc.m_MisclosureRows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(doc.m_MisclosureRows[i].m_Text[c], rows[i][c]) << i << "," << c;
        EXPECT_EQ(doc.m_MisclosureRows[i].m_Image, i == 2 ? 2 : 0) << i;
        EXPECT_EQ(doc.m_MisclosureRows[i].m_Tag, static_cast<int>(i) + 1);
    }
    // The panes were switched and told; the selected condition is the last of kind 4, 5 or 6.
    EXPECT_EQ(g_MisclosureMode, 1);
    EXPECT_EQ(g_SelectedLoop, 5);
    EXPECT_EQ(ui.events.front(), DocEvent::FocusView);
    EXPECT_EQ(ui.events.back(), DocEvent::MisclosureListChanged);
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), DocEvent::MisclosureMode), 1);
    EXPECT_EQ(ui.waitCursorChanges, (std::vector<bool>{true, false}));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(MisclosureCommand, ClosedLoopThatIsAlsoLevelledWritesBothBlocks) {
    CRecordingUi ui;
    CBreskDoc doc;
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/combined.txt")));
    doc.OnCalcMisclosure();
    const int loop = ConditionIndex(doc, 4, "东坝-果园-新村-石桥");
    ASSERT_GE(loop, 0);
    std::vector<std::string> block;
    bool in = false;
    for (const std::string& l : doc.m_ClosureLines) {
        if (l == Format("序号:<%d>", loop + 1)) in = true;
        if (in) block.push_back(l);
        if (in && l == std::string(94, '=')) break;
    }
    ASSERT_EQ(block.size(), 11u) << Joined(block);
    EXPECT_EQ(block[1], "几何条件:闭合导线");
    EXPECT_EQ(block[2], "路径：[东坝-果园-新村-石桥]");
    EXPECT_EQ(block[3].rfind("角度闭合差=", 0), 0u);
    EXPECT_EQ(block[4].rfind("fx=", 0), 0u);
    EXPECT_EQ(block[5].rfind("[s]=", 0), 0u);
    EXPECT_EQ(block[6], "几何条件:闭合水准");
    EXPECT_EQ(block[7], "路径：[东坝-果园-新村-石桥]");
    EXPECT_EQ(block[8].rfind("高差闭合差=", 0), 0u);
    EXPECT_EQ(block[9].rfind("路线长度=", 0), 0u);
}

TEST(MisclosureCommand, ExamplesAgainstAnIndependentEvaluation) {
    int projects = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testutil::SourcePath("examples"))) {
        if (entry.path().extension() != ".txt") continue;
        ++projects;
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.OpenDataFile(entry.path().string()));
        doc.ResetReducedValues();
        doc.OnCalcMisclosure();
        ASSERT_FALSE(doc.m_Conditions.empty()) << entry.path();
        const CIndependent ind{doc};
        int computed = 0;
        for (size_t i = 0; i < doc.m_Conditions.size(); ++i) {
            const CGeoCondition& c = doc.m_Conditions[i];
            const CMisclosureRow& row = doc.m_MisclosureRows[i];
            double w = 0, t = 0;
            const bool ok = ind.Evaluate(c, w, t);
            const std::string what = entry.path().filename().string() + " #" + std::to_string(i + 1);
            if (c.m_Type == 6 && !ok && !(ind.S(ind.P(c.m_Path.front())).HeightKnown() &&
                                                 ind.S(ind.P(c.m_Path.back())).HeightKnown())) {
                EXPECT_EQ(row.m_Image, kNoMisclosureImage) << what;
                continue;
            }
            ASSERT_EQ(row.m_Text[0] != "error", ok) << what;
            if (!ok) continue;
            ++computed;
            // Listed to 1 (pole values) or 0.1 (others): the text is the value rounded.
            const double unit = c.m_Type <= 3 ? 1 : 0.1;
            EXPECT_NEAR(bresk::AtoF(row.m_Text[1]), w, unit / 2 + 1e-6) << what;
            EXPECT_NEAR(bresk::AtoF(row.m_Text[3]), t, unit / 2 + 1e-6) << what;
            EXPECT_EQ(row.m_Image, std::fabs(w) > t ? 1 : 0) << what;
        }
        EXPECT_GT(computed, 0) << entry.path();
    }
    EXPECT_EQ(projects, 4);
}

TEST(MisclosureCommand, TraverseExampleCoordinateMisclosureByHand) {
    // The sample connecting traverse 望江楼-青龙岗 ... 白云寺-凤凰山, carried here from 青龙岗 to 白云寺 with the
    // listed angle misclosure spread over its 9 angles.
    CRecordingUi ui;
    CBreskDoc doc;
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/traverse.txt")));
    doc.OnCalcMisclosure();
    ASSERT_EQ(doc.m_MisclosureRows.size(), 1u);
    const CIndependent ind{doc};
    const std::vector<std::string>& path = doc.m_Conditions[0].m_Path;
    ASSERT_EQ(path.front(), "望江楼");
    const double v = -bresk::AtoF(doc.m_MisclosureRows[0].m_Text[1]) * kSec / 9;
    std::vector<int> p;
    for (const std::string& n : path) p.push_back(doc.PointIndex(n));
    const CStation& start = doc.m_Stations[p[1]];
    double T = std::atan2(start.m_Y - doc.m_Stations[p[0]].m_Y, start.m_X - doc.m_Stations[p[0]].m_X);
    double x = start.m_X, y = start.m_Y, S = 0;
    for (size_t k = 1; k + 2 < p.size(); ++k) {
        T += ind.Angle(p[k], p[k + 1], p[k - 1]) + v - kPi;
        const double d = ind.Dist(p[k], p[k + 1]);
        x += d * std::cos(T);
        y += d * std::sin(T);
        S += d;
    }
    const CStation& end = doc.m_Stations[p[p.size() - 2]];
    EXPECT_NEAR(doc.m_Fx, x - end.m_X, 1e-6);
    EXPECT_NEAR(doc.m_Fy, y - end.m_Y, 1e-6);
    EXPECT_NEAR(doc.m_SumS, S, 1e-6);
    EXPECT_NEAR(doc.m_AvgSide, S / (p.size() - 3), 1e-6);
    EXPECT_EQ(doc.m_ClosureLines[5], Format("[s]=%.3f(m),k=1/%.f,平均边长=%.3f(m)", S,
                                            std::trunc(S) / std::hypot(x - end.m_X, y - end.m_Y), S / (p.size() - 3)));
}

TEST(MisclosureCommand, NonOrientedTraverseRowShowsNoBorrowedValues) {
    // A non-oriented traverse from the first to the last point in a plane network, after a loop whose row
    // has values: the traverse's row carries its serial only, with no misclosure, tolerance or icon.
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 10, 0, 0), Point("N1", 0, 300, 100), Point("N2", 0, 600, 0), Point("X", 0, 450, 400),
                      Point("B", 10, 900, 100)};
    See(doc, "A", "N1", 0, std::hypot(300, 100));
    See(doc, "N1", "A");
    See(doc, "N1", "N2", 0, std::hypot(300, 100));
    See(doc, "N1", "X", 5);
    See(doc, "N2", "N1");
    See(doc, "N2", "B", 0, std::hypot(300, 100));
    See(doc, "N2", "X");
    See(doc, "X", "N1");
    See(doc, "X", "N2");
    doc.m_NonOriented = 1;
    doc.OnCalcMisclosure();
    // The types are back as they were.
    EXPECT_EQ(doc.m_Stations[0].m_Type, 10);
    EXPECT_EQ(doc.m_Stations[4].m_Type, 10);
    const int loop = ConditionIndex(doc, 4, "N2-X-N1");
    const int line = ConditionIndex(doc, 6, "B-N2-N1-A");
    ASSERT_GE(loop, 0);
    ASSERT_EQ(line, loop + 1);
    EXPECT_NE(doc.m_MisclosureRows[loop].m_Text[1], "");
    const CMisclosureRow& row = doc.m_MisclosureRows[line];
    EXPECT_EQ(row.m_Text[0], std::to_string(line + 1));
    EXPECT_EQ(row.m_Text[1], "");
    EXPECT_EQ(row.m_Text[2], "");
    EXPECT_EQ(row.m_Text[3], "");
    EXPECT_EQ(row.m_Image, kNoMisclosureImage);
    EXPECT_EQ(row.m_Tag, line + 1);
    // Its report lines: the non-oriented traverse, which closes on the two end points (to rounding).
    const std::vector<std::string>& L = doc.m_ClosureLines;
    const auto at = std::find(L.begin(), L.end(), Format("序号:<%d>", line + 1));
    ASSERT_NE(at, L.end());
    EXPECT_EQ(*(at + 1), "几何条件:无定向导线");
    EXPECT_EQ(*(at + 2), "路径：[B-N2-N1-A]");
    EXPECT_LT(doc.m_Fd, 1e-9);
    EXPECT_NEAR(doc.m_SumS, 3 * std::hypot(300, 100), 1e-9);
    // Closing to rounding, not "-0.000".
    EXPECT_EQ(*(at + 3), "fx=0.000(m),fy=0.000(m),fd=0.000(m)");
    EXPECT_EQ(*(at + 4), Format("[s]=%.3f(m),k=1/%.f,平均边长=%.3f(m)", 3 * std::hypot(300, 100), doc.m_K,
                                std::hypot(300, 100)));

    // A known height elsewhere in the network, and height differences along the traverse: its ends are
    // still no known heights, so nothing is levelled against their stored ones. With known heights at
    // both ends the same path is a levelling line.
    At(doc, "X").m_Type = 1;
    At(doc, "X").m_H = 50;
    At(doc, "A").m_Obs[0].m_HeightDiff = 1.0;
    At(doc, "N1").m_Obs[1].m_HeightDiff = 2.0;
    At(doc, "N2").m_Obs[1].m_HeightDiff = 3.0;
    for (const bool endsKnown : {false, true}) {
        At(doc, "A").m_Type = endsKnown ? 11 : 10;
        At(doc, "B").m_Type = endsKnown ? 11 : 10;
        At(doc, "B").m_H = endsKnown ? 6.0 : 0;
        doc.OnCalcMisclosure();
        const int levelled = ConditionIndex(doc, 6, "B-N2-N1-A");
        ASSERT_GE(levelled, 0) << endsKnown;
        const CMisclosureRow& r = doc.m_MisclosureRows[levelled];
        EXPECT_EQ(r.m_Text[1], endsKnown ? " 0.0" : "") << endsKnown;
        EXPECT_EQ(r.m_Image, endsKnown ? 0 : kNoMisclosureImage) << endsKnown;
        const std::vector<std::string>& R = doc.m_ClosureLines;
        EXPECT_EQ(std::count(R.begin(), R.end(), "几何条件:附合水准"), endsKnown ? 1 : 0) << endsKnown;
    }
    At(doc, "A").m_Type = At(doc, "B").m_Type = 10;

    // Without the flag there is no line between the two points.
    doc.m_NonOriented = 0;
    doc.OnCalcMisclosure();
    EXPECT_EQ(ConditionIndex(doc, 6, "B-N2-N1-A"), -1);
}

// A direction of 423333333330 (far beyond any turn) is refused by the data check, naming its line, and
// the command stops there. Computed all the same, bypassing the check, every angle is taken within one
// turn and every misclosure is a finite number or none: no conversion of an absurd value to an integer.
// A line is checked as a non-oriented traverse only where observed angles enter it and it closes on two
// points of known coordinates: not along the levelling sample's lines, whose points all have coordinates
// and no direction was observed, nor along plane-known points, nor from an end of known height whose
// coordinates only the approximations gave (here where the traverse itself puts it, so that it would
// close exactly); a traverse through new points between ends typed known, or counted known by the
// non-oriented traverse command, keeps its block. The report and the statistics file agree.
TEST(MisclosureCommand, NonOrientedTraverseOnlyWhereAnglesAreObserved) {
    testutil::TempDir dir;
    auto count = [](const std::vector<std::string>& lines, const char* text) {
        return std::count(lines.begin(), lines.end(), std::string(text));
    };
    auto statistics = [&](CRecordingUi& ui, CBreskDoc& doc) {
        const std::string path = dir.File("统计.txt");
        ui.files.push_back(path);
        doc.OnResultExportMisclosure();
        return bresk::GbkToUtf8(testutil::ReadBytes(path));
    };
    {
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/levelling.txt")));
        doc.OnCalcMisclosure();
        EXPECT_EQ(count(doc.m_ClosureLines, "几何条件:附合水准"), 3);
        EXPECT_EQ(count(doc.m_ClosureLines, "几何条件:无定向导线"), 0);
        const std::string file = statistics(ui, doc);
        EXPECT_NE(file.find("几何条件:附合水准"), std::string::npos);
        EXPECT_EQ(file.find("无定向导线"), std::string::npos);
    }
    struct Case {
        const char* what;
        short a, between, b;  // types of the first point, the points between and the last point
        bool nonOriented;     // the non-oriented traverse command ran
        int blocks;
    } cases[] = {
        {"new points between", 10, 0, 10, true, 1},
        {"every point plane-known", 10, 10, 10, true, 0},
        {"ends of known coordinates and height", 11, 0, 11, false, 1},
        {"first end of known height only", 1, 0, 11, false, 0},
        {"last end of known height only", 11, 0, 1, false, 0},
        {"ends counted known by the non-oriented command", 1, 0, 1, true, 1},
    };
    for (const Case& c : cases) {
        CRecordingUi ui;
        CBreskDoc doc;
        doc.m_Stations = {Point("A", c.a, 0, 0), Point("N1", c.between, 300, 100), Point("N2", c.between, 600, 0),
                          Point("B", c.b, 900, 100)};
        ObserveTraverse(doc);
        doc.m_NonOriented = c.nonOriented ? 1 : 0;
        doc.OnCalcMisclosure();
        ASSERT_GE(ConditionIndex(doc, 6, "B-N2-N1-A"), 0) << c.what;
        EXPECT_EQ(count(doc.m_ClosureLines, "几何条件:无定向导线"), c.blocks) << c.what;
        const std::string file = statistics(ui, doc);
        EXPECT_EQ(file.find("无定向导线") != std::string::npos, c.blocks == 1) << c.what;
    }
}

// The lines of condition cond (0-based) in the report, from its serial to its separator, and its block
// in the statistics file's text, from its serial to its separator.
std::vector<std::string> ReportBlock(const CBreskDoc& doc, int cond) {
    const std::vector<std::string>& L = doc.m_ClosureLines;
    auto at = std::find(L.begin(), L.end(), Format("序号:<%d>", cond + 1));
    std::vector<std::string> block;
    for (; at != L.end() && *at != std::string(94, '='); ++at) block.push_back(*at);
    return block;
}
std::string StatisticsBlock(const std::string& file, int cond) {
    const size_t from = file.find(Format("序号:<%d>", cond + 1));
    if (from == std::string::npos) return std::string();
    return file.substr(from, file.find(std::string(50, '='), from) - from);
}

// The combined sample's three levelling lines. 北塔-新村-南塔 runs between two points of known coordinates
// through a new one and is a non-oriented traverse as well: it closes by the known chord less the chord
// that its two sides and the angle at 新村 make (law of cosines), along the chord. 东坝-石桥-南塔 and
// 东坝-果园-北塔 start at 东坝, of known height only, whose coordinates the approximations carry over
// these very lines: they are levelling lines and nothing more. The statistics file says the same as the
// report, and says it again unchanged once the adjustment has moved 东坝.
TEST(MisclosureCommand, CombinedSampleClosesTraversesOnlyOnKnownCoordinates) {
    testutil::TempDir dir;
    CRecordingUi ui;
    CBreskDoc doc;
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath("examples/combined.txt")));
    doc.OnCalcMisclosure();
    auto statistics = [&](const std::string& name) {
        ui.files.push_back(dir.File(name));
        doc.OnResultExportMisclosure();
        return testutil::ReadBytes(dir.File(name));
    };
    const std::string before = statistics("before.txt");
    const std::string file = bresk::GbkToUtf8(before);
    const struct {
        const char* path;
        bool traverse;
    } lines[] = {{"北塔-新村-南塔", true}, {"东坝-石桥-南塔", false}, {"东坝-果园-北塔", false}};
    for (const auto& l : lines) {
        const int cond = ConditionIndex(doc, 6, l.path);
        ASSERT_GE(cond, 0) << l.path;
        const std::vector<std::string> report = ReportBlock(doc, cond);
        const std::string stat = StatisticsBlock(file, cond);
        EXPECT_EQ(std::count(report.begin(), report.end(), "几何条件:附合水准"), 1) << l.path;
        EXPECT_NE(stat.find("\t几何条件:附合水准\r\n"), std::string::npos) << l.path;
        EXPECT_EQ(std::count(report.begin(), report.end(), "几何条件:无定向导线"), l.traverse ? 1 : 0) << l.path;
        EXPECT_EQ(stat.find("\t\t几何条件:无定向导线\r\n") != std::string::npos, l.traverse) << l.path;
        // The coordinate lines are the last two of the block, the same in both.
        const size_t fx = std::count_if(report.begin(), report.end(), [](const std::string& s) { return s.rfind("fx=", 0) == 0; });
        ASSERT_EQ(fx, l.traverse ? 1u : 0u) << l.path;
        if (l.traverse) {
            EXPECT_NE(stat.find(report[report.size() - 2] + "\r\n" + report.back() + "\r\n"), std::string::npos) << stat;
        }
    }

    const CStation &north = *doc.FindPoint("北塔"), &south = *doc.FindPoint("南塔");
    const double C = std::hypot(south.m_Y - north.m_Y, south.m_X - north.m_X);
    const double d1 = 781.4856, d2 = 901.4393;  // 北塔 to 新村 and 新村 to 南塔, as observed forward
    const double beta = (183 + 14 / 60.0 + 14.80 / 3600) * kPi / 180;  // between 南塔 and 北塔 at 新村
    const double c = std::sqrt(d1 * d1 + d2 * d2 - 2 * d1 * d2 * std::cos(beta));
    g_SelectedLoop = ConditionIndex(doc, 6, "北塔-新村-南塔") + 1;
    ASSERT_TRUE(doc.NonOrientedTraverseMisclosure());
    EXPECT_NEAR(doc.m_Fx, (C - c) * (south.m_X - north.m_X) / C, 1e-8);
    EXPECT_NEAR(doc.m_Fy, (C - c) * (south.m_Y - north.m_Y) / C, 1e-8);
    EXPECT_NEAR(doc.m_SumS, d1 + d2, 1e-9);

    const CStation dongba = *doc.FindPoint("东坝");
    doc.OnCalcLsq();
    ASSERT_TRUE(doc.HasPlaneResult());
    EXPECT_GT(std::hypot(doc.FindPoint("东坝")->m_Y - dongba.m_Y, doc.FindPoint("东坝")->m_X - dongba.m_X), 0.001);
    EXPECT_EQ(statistics("after.txt"), before);
}

// 无定向导线坐标推算 on a straight traverse A-N1-N2-B along the east axis whose middle side was measured
// 30 mm long, then the misclosures: the line between the two known ends is found and closes by those
// 30 mm on the start, in the report and in the statistics file alike.
TEST(MisclosureCommand, NonOrientedTraverseCommandThenTheMisclosures) {
    testutil::TempDir dir;
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 10, 0, 0), Point("N1", 0, 300, 0), Point("N2", 0, 600, 0), Point("B", 10, 900, 0)};
    See(doc, "A", "N1", 0, 300);
    See(doc, "N1", "A");
    See(doc, "N1", "N2", 0, 300.030);
    See(doc, "N2", "N1");
    See(doc, "N2", "B", 0, 300);
    for (int i : {1, 2}) doc.m_Stations[i].m_Y = doc.m_Stations[i].m_X = 0;
    doc.OnCalcNonorientedTraverse();
    ASSERT_EQ(doc.m_NonOriented, 1);
    EXPECT_NEAR(doc.m_Stations[2].m_Y, 600.030, 1e-9);
    doc.OnCalcMisclosure();
    ASSERT_EQ(doc.m_Conditions.size(), 1u);
    EXPECT_EQ(doc.m_Conditions[0].PathText(), "B-N2-N1-A");
    // Carried from B westward, A comes out 30 mm beyond its place: known minus computed is +30 mm east.
    const std::string fx = "fx=0.000(m),fy=0.030(m),fd=0.030(m)", s = "[s]=900.030(m),k=1/30000,平均边长=300.010(m)";
    EXPECT_EQ(ReportBlock(doc, 0),
              (std::vector<std::string>{"序号:<1>", "几何条件:无定向导线", "路径：[B-N2-N1-A]", fx, s}));
    ui.files.push_back(dir.File("s.txt"));
    doc.OnResultExportMisclosure();
    const std::string S = std::string(50, '=') + "\r\n";
    EXPECT_EQ(bresk::GbkToUtf8(testutil::ReadBytes(dir.File("s.txt"))),
              "[闭合差统计表]\r\n" + S + "序号:<1>\t\t几何条件:无定向导线\r\n路径:B-N2-N1-A\r\n" + fx + "\r\n" + s + "\r\n" + S);
}

TEST(MisclosureCommand, AbsurdDirectionIsRefusedAndComputesToNothingUndefined) {
    CRecordingUi ui;
    testutil::TempDir dir;
    testutil::WriteGbkText(dir.File("net.txt"), "[STATION]\nA,10,0,0\nB,10,0,0\nC\nD\n[OBSER]\nA,B\nA,C,423333333330\nB,A\n"
                                                "B,D,1\nC,D\nC,A,9\nD,B\nD,C,3\n");
    CBreskDoc doc;
    ASSERT_TRUE(doc.OpenDataFile(dir.File("net.txt")));
    const std::string refused = "第1个测站点：\"A\"的第2个观测值（照准点\"C\"）的方向值“423333333330”超过了360度！\n";
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{refused});
    doc.OnCalcMisclosure();
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{refused, refused}));
    EXPECT_TRUE(doc.m_Conditions.empty());

    doc.CountPoints();
    doc.ResetReducedValues();
    EXPECT_NEAR(doc.AngleAtStation(0, 2, 1), std::fmod(CBreskDoc::DmsToRad(423333333330), 2 * kPi), 1e-3);
    doc.FindCentralPolygons();
    doc.FindQuadrilaterals();
    doc.FindTraverses();
    doc.FindConnectingLines();
    ASSERT_FALSE(doc.m_Conditions.empty());
    for (int i = 0; i < static_cast<int>(doc.m_Conditions.size()); ++i) {
        double w = 0, t = 0;
        for (bool ok : {doc.QuadrilateralMisclosure(i, &w, &t), doc.CentralPolygonMisclosure(i, &w, &t),
                        doc.ClosedTraverseAngleMisclosure(i, &w, &t), doc.ConnectingTraverseAngleMisclosure(i, &w, &t)})
            if (ok) {
                EXPECT_TRUE(std::isfinite(w) && std::isfinite(t)) << doc.m_Conditions[i].PathText();
            }
    }
}

TEST(MisclosureCommand, NothingToListOrInvalidData) {
    // No condition: the list and the report section end up empty, the panes in misclosure display.
    {
        CRecordingUi ui;
        CBreskDoc doc;
        doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 0, 100, 0)};
        See(doc, "A", "B", 0, 100);
        doc.m_MisclosureRows = {CMisclosureRow{}};
        doc.m_ClosureLines = {"old"};
        g_MisclosureMode = 0;
        doc.OnCalcMisclosure();
        EXPECT_TRUE(doc.m_Conditions.empty());
        EXPECT_TRUE(doc.m_MisclosureRows.empty());
        EXPECT_TRUE(doc.m_ClosureLines.empty());
        EXPECT_EQ(g_MisclosureMode, 1);
        EXPECT_EQ(ui.events.back(), DocEvent::MisclosureListChanged);
    }
    // Data that fail validation: the message, and nothing changes.
    {
        CRecordingUi ui;
        CBreskDoc doc;
        StatisticsNetwork(doc);
        doc.OnCalcMisclosure();
        const std::vector<CMisclosureRow> rows = doc.m_MisclosureRows;
        At(doc, "N").m_Obs.push_back(Obs("nowhere", 0, 10));
        g_MisclosureMode = 0;
        ui.events.clear();
        doc.OnCalcMisclosure();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].caption, "数据错误");
        EXPECT_EQ(g_MisclosureMode, 0);
        EXPECT_EQ(doc.m_MisclosureRows.size(), rows.size());
        EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), DocEvent::MisclosureMode), 0);
    }
    // An empty project: the computing commands say there is nothing to compute, and change nothing.
    for (const auto command : {&CBreskDoc::OnCalcMisclosure, &CBreskDoc::OnCalcLsq, &CBreskDoc::OnCalcApproxCoord,
                               &CBreskDoc::OnCalcTriangleChain, &CBreskDoc::OnCalcNonorientedTraverse}) {
        CRecordingUi ui;
        CBreskDoc doc;
        g_MisclosureMode = 0;
        (doc.*command)();
        EXPECT_EQ(g_MisclosureMode, 0);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{CBreskDoc::kNoPoints});
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(MisclosureCommand, ClearedWithTheDocument) {
    CRecordingUi ui;
    CBreskDoc doc;
    StatisticsNetwork(doc);
    doc.OnCalcMisclosure();
    ASSERT_FALSE(doc.m_MisclosureRows.empty());
    doc.DeleteContents();
    EXPECT_TRUE(doc.m_Conditions.empty());
    EXPECT_TRUE(doc.m_MisclosureRows.empty());
    EXPECT_TRUE(doc.m_ClosureLines.empty());
    EXPECT_EQ(g_SelectedLoop, 0);
}

// ---------------------------------------------------------------------------------------------------
// The statistics file.

TEST(MisclosureStatistics, FileByteForByte) {
    testutil::TempDir dir;
    CRecordingUi ui;
    CBreskDoc doc;
    StatisticsNetwork(doc);
    doc.OnCalcMisclosure();
    const std::string path = dir.File("闭合差.txt");
    ui.files.push_back(path);
    ui.waitCursorChanges.clear();
    g_SelectedLoop = 0;
    doc.OnResultExportMisclosure();
    EXPECT_TRUE(ui.boxes.empty());
    const std::string S = std::string(50, '=') + "\n";
    const std::string expected = "[闭合差统计表]\n" + S +
                                 "序号:<1>\t几何条件:闭合导线\n路径:乙-丙-甲\n角度闭合差=-6.0(s),限差=8.7(s)\n"
                                 "fx=-0.006(m),fy=0.008(m),fd=0.010(m)\n"
                                 "[s]=1200.010(m),k=1/120000,平均边长=400.003(m)\n" +
                                 S + "序号:<2>\t\t几何条件:闭合水准\n路径:L1-L2-L0\n高差闭合差=6.0(mm),限差=34.6(mm)\n" + S +
                                 "序号:<3>\n" + S +
                                 "序号:<4>\t几何条件:附合导线\n路径:C4-C3-C2-C1-C0\n角度闭合差=6.0,限差=8.7\n"
                                 "fx=-0.035(m),fy=-0.035(m),fd=0.050(m)\n"
                                 "[s]=200.050(m),k=1/4000,平均边长=100.025(m)\n" +
                                 S + "序号:<5>\t几何条件:附合水准\n路径:H2-N-H1\n高差闭合差=-5.0(mm),限差=28.3(mm)\n\n" + S;
    std::string bytes = bresk::Utf8ToGbk(expected);
    std::string crlf;
    for (char ch : bytes) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(testutil::ReadBytes(path), crlf);
    EXPECT_EQ(g_SelectedLoop, 5);
    EXPECT_EQ(ui.waitCursorChanges, (std::vector<bool>{true, false}));
    EXPECT_FALSE(doc.IsModified());
}

TEST(MisclosureStatistics, BlockEndsAndOtherKinds) {
    // A block that does not end with a line end (a non-oriented traverse's [s] line) gets one; a
    // quadrilateral's block; the last block ends with an empty line.
    testutil::TempDir dir;
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 10, 0, 0), Point("N1", 0, 300, 100), Point("N2", 0, 600, 0), Point("B", 10, 900, 100),
                      Point("Q1", 0, 5000, 5000), Point("Q2", 0, 6000, 5000), Point("Q3", 0, 6000, 6000),
                      Point("Q4", 0, 5000, 6000)};
    ObserveTraverse(doc);
    Round(doc, "Q1", {"Q2", "Q3", "Q4"}, "Q3", 10);
    Round(doc, "Q2", {"Q1", "Q3", "Q4"});
    Round(doc, "Q3", {"Q1", "Q2", "Q4"});
    Round(doc, "Q4", {"Q1", "Q2", "Q3"});
    // B is the last point, but the quadrilateral's points follow it in the array: move B to the end.
    std::rotate(doc.m_Stations.begin() + 3, doc.m_Stations.begin() + 4, doc.m_Stations.end());
    doc.m_NonOriented = 1;
    doc.OnCalcMisclosure();
    const int quad = ConditionIndex(doc, 2, "Q4-Q3-Q2-Q1");
    const int line = ConditionIndex(doc, 6, "B-N2-N1-A");
    ASSERT_GE(quad, 0) << doc.m_Conditions.size();
    ASSERT_EQ(line, static_cast<int>(doc.m_Conditions.size()) - 1);
    const std::string path = dir.File("s.txt");
    ui.files.push_back(path);
    doc.OnResultExportMisclosure();
    const std::string text = bresk::GbkToUtf8(testutil::ReadBytes(path));
    const std::string S = std::string(50, '=') + "\r\n";
    EXPECT_NE(text.find(Format("序号:<%d>", quad + 1) + "\t几何条件:大地四边形\r\n路径:Q4-Q3-Q2-Q1\r\n极条件闭合差=4,限差=4\r\n" + S),
              std::string::npos)
        << text;
    EXPECT_LT(doc.m_Fd, 1e-9);
    const std::string tail = Format("序号:<%d>", line + 1) + "\t\t几何条件:无定向导线\r\n路径:B-N2-N1-A\r\n" +
                             "fx=0.000(m),fy=0.000(m),fd=0.000(m)\r\n" +
                             Format("[s]=%.3f(m),k=1/%.f,平均边长=%.3f(m)", 3 * std::hypot(300, 100), doc.m_K,
                                    std::hypot(300, 100)) +
                             "\r\n" + S;
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(MisclosureStatistics, RefusalsAndFailedWrites) {
    testutil::TempDir dir;
    // No misclosure command yet: the message, no dialog, no file.
    {
        CRecordingUi ui;
        CBreskDoc doc;
        StatisticsNetwork(doc);
        ui.files.push_back(dir.File("never.txt"));
        doc.OnResultExportMisclosure();
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"请先进行闭合差计算"});
        EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
        EXPECT_EQ(ui.files.size(), 1u);  // the dialog was not shown
        EXPECT_FALSE(std::filesystem::exists(dir.File("never.txt")));
        EXPECT_TRUE(doc.CanExportMisclosure());
        doc.m_Stations.resize(3);
        EXPECT_FALSE(doc.CanExportMisclosure());
    }
    // Cancel in the dialog: nothing.
    {
        CRecordingUi ui;
        CBreskDoc doc;
        StatisticsNetwork(doc);
        doc.OnCalcMisclosure();
        doc.OnResultExportMisclosure();
        EXPECT_TRUE(ui.boxes.empty());
    }
    // A file that cannot be created: a message naming it; an existing file is left as it was.
    {
        CRecordingUi ui;
        CBreskDoc doc;
        StatisticsNetwork(doc);
        doc.OnCalcMisclosure();
        const std::string bad = dir.File("no/such/folder/s.txt");
        ui.files.push_back(bad);
        doc.OnResultExportMisclosure();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "无法写入文件“" + bad + "”，闭合差统计表没有输出。\n请检查路径、磁盘空间和写入权限。");
        EXPECT_FALSE(std::filesystem::exists(bad));
    }
    // Points removed after the misclosure command: the file holds the header only.
    {
        CRecordingUi ui;
        CBreskDoc doc;
        StatisticsNetwork(doc);
        doc.OnCalcMisclosure();
        doc.m_Stations.clear();
        const std::string path = dir.File("empty.txt");
        ui.files.push_back(path);
        doc.OnResultExportMisclosure();
        EXPECT_EQ(testutil::ReadBytes(path), bresk::Utf8ToGbk("[闭合差统计表]\r\n" + std::string(50, '=') + "\r\n"));
    }
}
