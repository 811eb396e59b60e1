// Traverses observed from true coordinates, with planted blunders, listed as a geometric condition of a
// document the way the misclosure command lists one (the condition and its misclosure row).
#pragma once
#include "NetFixture.h"
#include "breskDoc.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace travfix {

struct TruePoint {
    std::string name;
    double y = 0, x = 0;  // east, north (m)
    bool known = false;   // plane coordinates known; a new point is stored at (0, 0)
};

struct Blunders {
    std::map<std::string, double> angleSeconds;  // station -> seconds added to its forward direction
    std::map<std::string, double> sideMetres;    // "from-to" (in path order) -> metres added to the side
};

inline double TrueAzimuth(const TruePoint& from, const TruePoint& to) {
    return CBreskDoc::Azimuth(to.y - from.y, to.x - from.x);
}

inline CObservation Sight(const TruePoint& from, const TruePoint& to, double extraSeconds, double distance) {
    double az = TrueAzimuth(from, to) + extraSeconds / kRho;
    if (az >= 2 * kPi) az -= 2 * kPi;
    if (az < 0) az += 2 * kPi;
    return netfix::Obs(to.name.c_str(), CBreskDoc::RadToDms(az), distance);
}

// Adds the points (after those already in doc) and the observations of the traverse: at each station the
// directions to its back and forward points, and the forward side's distance. A closed traverse observes
// at every point; a connecting one at P1 to P(n-2), P0 and P(n-1) being the orientation points. Counts
// the points, then appends the condition (kind 4 closed, 5 connecting) and its misclosure row as the
// command lists it. Returns the condition's serial (1-based).
inline int AddTraverse(CBreskDoc& doc, const std::vector<TruePoint>& pts, bool closed, const Blunders& b = {}) {
    for (const TruePoint& p : pts)
        doc.m_Stations.push_back(netfix::Point(p.name.c_str(), p.known ? 10 : 0, p.known ? p.y : 0, p.known ? p.x : 0));
    const int n = static_cast<int>(pts.size());
    auto station = [&](const std::string& name) -> CStation& {
        for (CStation& s : doc.m_Stations)
            if (s.m_Name == name) return s;
        return doc.m_Stations.front();
    };
    const int first = closed ? 0 : 1, last = closed ? n - 1 : n - 2;
    for (int i = first; i <= last; ++i) {
        const TruePoint& here = pts[i];
        const TruePoint& back = pts[(i + n - 1) % n];
        const TruePoint& fwd = pts[(i + 1) % n];
        const std::string side = here.name + "-" + fwd.name;
        const double extraAngle = b.angleSeconds.count(here.name) ? b.angleSeconds.at(here.name) : 0;
        const double extraSide = b.sideMetres.count(side) ? b.sideMetres.at(side) : 0;
        const double length = std::hypot(fwd.y - here.y, fwd.x - here.x) + extraSide;
        CStation& s = station(here.name);
        s.m_Obs.push_back(Sight(here, back, 0, 0));
        s.m_Obs.push_back(Sight(here, fwd, extraAngle, closed || i < n - 2 ? length : 0));
    }
    doc.CountPoints();

    CGeoCondition c;
    c.m_Type = closed ? 4 : 5;
    for (const TruePoint& p : pts) c.m_Path.push_back(p.name);
    doc.m_Conditions.push_back(c);
    const int cond = static_cast<int>(doc.m_Conditions.size()) - 1;
    double w = 0, t = 0;
    const bool ok = closed ? doc.ClosedTraverseAngleMisclosure(cond, &w, &t)
                           : doc.ConnectingTraverseAngleMisclosure(cond, &w, &t);
    CMisclosureRow row;
    if (ok) {
        row = CBreskDoc::FormatMisclosureRow(cond, c.m_Type, c.m_Path.size(), w, t);
    } else {
        row.m_Text[0] = "error";
        row.m_Image = 2;
        row.m_Tag = cond + 1;
    }
    doc.m_MisclosureRows.resize(doc.m_Conditions.size());
    doc.m_MisclosureRows[cond] = row;
    return cond + 1;
}

// Six points clockwise, named prefix + 0 to 5; the closing leg P5 to P0 runs due north, so the
// computations' local frame is the map's, and no two points lie near the same north-south line.
inline std::vector<TruePoint> ClosedSix(const std::string& prefix = "P") {
    const double yx[6][2] = {{0, 0}, {150, 400}, {500, 520}, {700, 150}, {380, -250}, {0, -300}};
    std::vector<TruePoint> pts;
    for (int k = 0; k < 6; ++k) pts.push_back({prefix + std::to_string(k), yx[k][0], yx[k][1], k == 0});
    return pts;
}

// Seven names: orientation P0, known P1, new P2 to P4, known P5, orientation P6.
inline std::vector<TruePoint> ConnectingSeven(const std::string& prefix = "P") {
    const double yx[7][2] = {{-300, 100}, {0, 0}, {250, 120}, {480, -60}, {760, 40}, {1000, -100}, {1300, 50}};
    std::vector<TruePoint> pts;
    for (int k = 0; k < 7; ++k)
        pts.push_back({prefix + std::to_string(k), yx[k][0], yx[k][1], k <= 1 || k >= 5});
    return pts;
}

// Point names as long as a city's survey numbers them, by turns with short ones: "中华人民共和国江城市导线点01",
// "城西导线点02", ...
inline std::string LongName(int k) {
    const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
    return (k % 2 ? "中华人民共和国江城市导线点" : "城西导线点") + number;
}

// A connecting traverse of n points (at least 5) under long names, zigzagging north-east: orientation
// "中华人民共和国江城市起始方向点A", known "中华人民共和国江城市起点B", n - 4 new points (LongName 1 to n - 4),
// known "中华人民共和国江城市终点C", orientation "中华人民共和国江城市终止方向点D".
inline std::vector<TruePoint> LongConnecting(int n) {
    std::vector<TruePoint> pts;
    for (int k = 0; k < n; ++k) {
        std::string name = k == 0       ? "中华人民共和国江城市起始方向点A"
                           : k == 1     ? "中华人民共和国江城市起点B"
                           : k == n - 2 ? "中华人民共和国江城市终点C"
                           : k == n - 1 ? "中华人民共和国江城市终止方向点D"
                                        : LongName(k - 1);
        pts.push_back({name, 250.0 * k, 150.0 * k + (k % 2 ? 60 : 0), k <= 1 || k >= n - 2});
    }
    return pts;
}

// A closed traverse of n points (at least 3) about a circle of 3 km, under LongName 1 to n, the first two
// known. The radius varies from point to point, so that no side runs at a whole degree.
inline std::vector<TruePoint> LongClosed(int n) {
    std::vector<TruePoint> pts;
    for (int k = 0; k < n; ++k) {
        const double r = 3000 + 37.3 * (k % 3), a = 2 * kPi * k / n;
        pts.push_back({LongName(k + 1), r * std::sin(a), r * std::cos(a), k <= 1});
    }
    return pts;
}

}  // namespace travfix
