// Validation of the project data before every computation, and the point counts.
#include "breskDoc.h"

#include "AngleText.h"
#include "CalcScheme.h"
#include "DocUi.h"
#include "MessageList.h"
#include "Numbers.h"
#include "TextFile.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

using bresk::Format;

namespace {

// At most this many positions are named in the line of one duplicated name.
constexpr size_t kPositionsNamed = 10;

// The line for a name that n points share, positions (0-based, in array order) all of them: two points
// are named as a pair; more get one line with as many positions as kPositionsNamed and their count.
std::string DuplicateLine(const std::string& point, const std::vector<int>& positions) {
    const std::string name = bresk::QuotedText(point);
    if (positions.size() == 2)
        return Format("第%d个测站点和第%d个点名相同：\"%s\"！", positions[0] + 1, positions[1] + 1, name.c_str());
    std::string list;
    for (size_t k = 0; k < std::min(positions.size(), kPositionsNamed); ++k)
        list += (k ? "、" : "") + std::to_string(positions[k] + 1);
    if (positions.size() > kPositionsNamed) list += "……";
    return Format("第%s个测站点点名相同：\"%s\"，共%zu个！", list.c_str(), name.c_str(), positions.size());
}

// Bounds of the values a survey can hold; a value beyond one is a slip (a unit, a digit, a field typed
// into the wrong column) and would enter every computation and message as an absurd number.
// A measured length (distance, slope distance, eccentric distance): no instrument measures farther.
constexpr double kMaxDistance = 1000000.0;  // m
// A height, instrument or signal height: no survey point lies 10 km above or below sea level (the
// highest summit stands at 8849 m).
constexpr double kMaxHeight = 10000.0;  // m
// A height difference: between two heights within ±kMaxHeight.
constexpr double kMaxHeightDifference = 2 * kMaxHeight;  // m
// A plane coordinate: room for Gauss-Krüger coordinates with a false northing, and for Y with its zone
// number before the 500 km false easting (up to about 1.2e8 m for 3° zones, 2.4e8 m for 1.5° zones).
constexpr double kMaxCoordinate = 1e9;  // m

// A value as the data check's messages quote it: its shortest text that reads back as the value, as the
// project file's writer gives a value without digits of its own (-1e+308, never 309 digits).
std::string Quoted(double v) { return "“" + bresk::ShortestText(v) + "”"; }

// What is wrong with a length, height or coordinate, or "" when it lies within ±bound. The negated
// comparison refuses a value that is not a number as well. The check looks at every field of every
// point and observation, at each opening and before each computation: the comparison stands inline, and
// the text is put together (beyond() says what the bound is) only for a value out of bounds.
template <class Beyond>
[[gnu::noinline, gnu::cold]] std::string BeyondBound(double v, Beyond beyond) {
    return Quoted(v) + beyond();
}
template <class Beyond>
inline std::string MagnitudeProblem(double v, double bound, Beyond beyond) {
    return std::fabs(v) <= bound ? std::string() : BeyondBound(v, beyond);
}
inline std::string LengthProblem(double v) {
    return MagnitudeProblem(v, kMaxDistance, [] { return Format("超过了%.0f公里", kMaxDistance / 1000); });
}
inline std::string HeightProblem(double v, double bound = kMaxHeight) {
    return MagnitudeProblem(v, bound, [bound] { return Format("超出了±%.0f米", bound); });
}
inline std::string CoordinateProblem(double v) {
    return MagnitudeProblem(v, kMaxCoordinate, [] { return Format("超出了±%.0f公里", kMaxCoordinate / 1000); });
}

// What is wrong with a ddd.mmss angle of a point or an observation, or "" when nothing is: minutes or
// seconds that reach 60 (refused here as where they are typed), a value beyond a full turn, or, for a
// direction or an eccentric or zero-direction angle (which lie in one turn from 0), a value below 0; any
// of them is no reading but a slip. Read from a file, it would enter every computation as some other
// angle. A vertical angle lies less than 90° from the horizon, below it as a negative angle or as a full
// turn less the angle (358° for −2°); one at 90° or more (a zenith distance typed in its place, a
// slipped digit) has a tangent that makes a height difference of any size.
inline std::string AngleProblem(double dms, bool vertical) {
    if (dms == 0) return std::string();  // the empty field, most of them: checked inline
    if (!IsDmsValue(dms)) return NotDmsText(bresk::ShortestText(dms));
    if (!vertical && dms < 0) return Quoted(dms) + "小于0度";
    if (std::fabs(dms) > 360) return Quoted(dms) + "超过了360度";
    if (vertical && !(std::fabs(dms) < 90) && !(dms > 270)) return Quoted(dms) + "偏离水平方向不小于90度";
    return std::string();
}

// The ddd.mmss fields of an observation, named as the observation pane names its columns, and whether
// the field is the vertical angle (which may be negative).
struct AngleField {
    double CObservation::*field;
    const char* label;
    bool vertical;
};
const AngleField kObservationAngles[] = {
    {&CObservation::m_Direction, "方向值", false},
    {&CObservation::m_VertAngle, "垂直角", true},
    {&CObservation::m_TargetEccAngle, "偏心角", false},
    {&CObservation::m_ZeroDirAngle, "零方向角", false},
};

// The numbers of the scheme that 计算方案 takes within bounds (kSchemeBounds). The settings may bring any
// value: a negative error makes every tolerance negative and every misclosure exceed it, an absurd one
// weighs the observations it weights to nothing, and a tolerance multiple of 99 lets every misclosure
// pass. An a-priori unit-weight error of 0 is let through here: the adjustment says itself where it needs
// one.
struct SchemeNumber {
    SchemeKey key;
    double (*value)(const CBreskDoc&);
};
const SchemeNumber kSchemeNumbers[] = {
    {kSchemeMO, [](const CBreskDoc& d) { return d.m_MO; }},
    {kSchemeMS, [](const CBreskDoc& d) { return d.m_MS; }},
    {kSchemeMR, [](const CBreskDoc& d) { return d.m_MR; }},
    {kSchemeDistanceError, [](const CBreskDoc& d) { return d.m_DisError; }},
    {kSchemeLimit, [](const CBreskDoc& d) { return static_cast<double>(d.m_Limit); }},
};

// The points CountPoints counts: the named ones, and the plane-known and height-known ones among all.
struct PointCounts {
    int named = 0, knownPlane = 0, knownHeight = 0;
};
PointCounts CountOf(const std::vector<CStation>& points) {
    PointCounts c;
    for (const CStation& st : points) {
        if (st.m_Type == 1 || st.m_Type == 11) ++c.knownHeight;
        if (st.m_Type == 10 || st.m_Type == 11) ++c.knownPlane;
        if (!st.m_Name.empty()) ++c.named;
    }
    return c;
}

}  // namespace

bool CBreskDoc::CheckData() {
    // Points may have been renamed since the last look-up by name.
    ForgetNameIndex();
    CMessageList text;
    auto report = [&](int row, std::string line) {
        text.Add(std::move(line));
        DocUi().SelectStationRow(row);
    };
    for (const SchemeNumber& n : kSchemeNumbers) {
        const CSchemeBound& b = kSchemeBounds[n.key];
        const double v = n.value(*this);
        if (!(v >= b.min && v <= b.max))
            text.Add(Format("计算方案中的%s%s不在%s到%s%s之间，请在计算方案中改正！", b.label, Quoted(v).c_str(),
                            bresk::ShortestText(b.min).c_str(), bresk::ShortestText(b.max).c_str(), b.unit));
    }
    const int n = static_cast<int>(m_Stations.size());
    // Levelling sections that take no part: with heights by levelling and the height part alone, a
    // distance serves no plane part, and a section without a height difference gives no equation, so its
    // loops cannot close and the adjustment leaves it out.
    const PointCounts counts = CountOf(m_Stations);
    const bool levellingAlone = m_LevelorAngle == 0 && HeightPartAlone(counts.named, counts.named - counts.knownPlane,
                                                                        counts.named - counts.knownHeight);
    CMessageList idle;
    // The positions of each name in array order: duplicates and unknown targets are found by look-up, and
    // a name is reported once with all its positions, so the check costs what the points and observations
    // cost, whatever the size of the network and however many points share a name.
    std::unordered_map<std::string_view, std::vector<int>> byName;
    byName.reserve(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) byName[m_Stations[i].m_Name].push_back(i);
    for (int i = 0; i < n; ++i) {
        const CStation& st = m_Stations[i];
        // Names as messages quote what a file brought: short, and control characters visible. The quoted
        // name is put together only for a point at fault: the check looks at every point at each opening
        // and before each computation.
        std::string shown;
        auto name = [&] {
            if (shown.empty() && !st.m_Name.empty()) shown = bresk::QuotedText(st.m_Name);
            return shown.c_str();
        };
        // An unnamed point is not counted, so every loop over the counted points would leave out a point
        // at the end of the list and hand its unknowns to the wrong point.
        if (st.m_Name.empty()) report(i, Format("第%d个测站点的点名为空！", i + 1));
        if (st.m_Type != 0 && st.m_Type != 1 && st.m_Type != 10 && st.m_Type != 11)
            report(i, Format("第%d个测站点：\"%s\"的点类型%s有误，只能为00、01、10或11！", i + 1, name(),
                             bresk::QuotedText(st.TypeText()).c_str()));
        // A shared name is reported at its first point; like each pair of them, every point of the name
        // but the last is selected. (Unnamed points are reported one by one above.)
        if (const std::vector<int>& same = byName[st.m_Name]; !st.m_Name.empty() && same.size() > 1 && same[0] == i) {
            report(i, DuplicateLine(st.m_Name, same));
            for (size_t k = 1; k + 1 < same.size(); ++k) DocUi().SelectStationRow(same[k]);
        }
        // The line of a value at fault stands out of line: nearly every value passes.
        auto reportPointValue = [&](const char* label, const std::string& why) __attribute__((noinline, cold)) {
            report(i, Format("第%d个测站点：\"%s\"的%s", i + 1, name(), label) + why + "！");
        };
        auto pointValue = [&](const char* label, const std::string& why) {
            if (!why.empty()) reportPointValue(label, why);
        };
        // Coordinates and heights of new points are computed, not given: only known ones are checked.
        if (st.PlaneKnown()) {
            pointValue("X坐标", CoordinateProblem(st.m_X));
            pointValue("Y坐标", CoordinateProblem(st.m_Y));
        }
        if (st.HeightKnown()) pointValue("高程", HeightProblem(st.m_H));
        pointValue("仪器高", HeightProblem(st.m_InstHeight));
        pointValue("偏心距", LengthProblem(st.m_EccDistance));
        pointValue("偏心角", AngleProblem(st.m_EccAngle, false));
        for (size_t k = 0; k < st.m_Obs.size(); ++k) {
            const CObservation& o = st.m_Obs[k];
            const int no = static_cast<int>(k) + 1;
            if (o.m_Target == st.m_Name)
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值照准点是自己！", i + 1, name(), no));
            else if (byName.find(o.m_Target) == byName.end())
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值照准点:\"%s\"不存在！", i + 1, name(), no,
                                 bresk::QuotedText(o.m_Target).c_str()));
            // A height difference is weighted by its section length or set-up count; without a positive
            // one the height solve would divide by zero.
            if (o.HasHeightDiff() && o.m_Distance <= 0)
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值有高差但距离(或测站数)不大于0！", i + 1, name(), no));
            // A length below zero is a typing slip: the traverse computations would take it for "no
            // distance" and the adjustment for a side pointing backwards.
            else if (o.m_Distance < 0)
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值距离为负！", i + 1, name(), no));
            else if (levellingAlone && o.m_Distance > 0 && !o.HasHeightDiff())
                idle.Add(Format("第%d个测站点：\"%s\"的第%d个观测值（照准点\"%s\"）有距离(或测站数)但高差为空或为0，"
                                "不参加平差！",
                                i + 1, name(), no, bresk::QuotedText(o.m_Target).c_str()));
            auto reportValue = [&](const char* label, const std::string& why) __attribute__((noinline, cold)) {
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值（照准点\"%s\"）的%s", i + 1, name(), no,
                                 bresk::QuotedText(o.m_Target).c_str(), label) +
                              why + "！");
            };
            auto value = [&](const char* label, const std::string& why) {
                if (!why.empty()) reportValue(label, why);
            };
            if (!(o.m_Distance < 0)) value("距离", LengthProblem(o.m_Distance));
            value("高差", HeightProblem(o.m_HeightDiff, kMaxHeightDifference));
            value("斜距", LengthProblem(o.m_SlopeDist));
            value("觇标高", HeightProblem(o.m_TargetHeight));
            value("偏心距", LengthProblem(o.m_TargetEccDistance));
            for (const AngleField& a : kObservationAngles) value(a.label, AngleProblem(o.*a.field, a.vertical));
        }
    }
    if (text.Empty()) {
        // The note is told once; data that change what it says bring it again.
        const std::string note = idle.Text();
        if (note != m_IdleSectionsNoted) {
            m_IdleSectionsNoted = note;
            if (!note.empty()) DocUi().MessageBox(note, std::string(), MsgButtons::Ok, MsgIcon::Information);
        }
        return true;
    }
    DocUi().MessageBox(text.Text(), "数据错误", MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

void CBreskDoc::CountPoints() {
    const PointCounts c = CountOf(m_Stations);
    m_PointCount = c.named;
    m_KnownPlane = c.knownPlane;
    m_KnownHeight = c.knownHeight;
    m_UnknownPlane = m_PointCount - m_KnownPlane;
    m_UnknownHeight = m_PointCount - m_KnownHeight;
    m_StationCount = m_PointCount;
}

void CBreskDoc::AdjustedParts(int n, int knownPlane, int knownHeight, bool& plane, bool& height) {
    const int up = n - knownPlane, uh = n - knownHeight;
    plane = PlanePartAlone(n, up, uh);
    height = HeightPartAlone(n, up, uh);
    if (!plane && !height && knownPlane > 0 && knownHeight > 0) plane = height = true;
}

void CBreskDoc::KnownValuesUsed(bool& plane, bool& height) const {
    const PointCounts c = CountOf(m_Stations);
    bool planePart = false, heightPart = false;
    AdjustedParts(c.named, c.knownPlane, c.knownHeight, planePart, heightPart);
    plane = height = false;
    for (const CStation& st : m_Stations)
        for (const CObservation& o : st.m_Obs) {
            plane = plane || (planePart && (o.m_Direction != 0 || HasDistanceRow(o)));
            height = height || (heightPart && (HasHeightDiffRow(o) || (m_LevelorAngle && TrigHeightDiffObserved(st, o))));
            if (plane == planePart && height == heightPart) return;
        }
}

bool CBreskDoc::CheckedAndCounted() {
    if (!CheckData()) return false;
    CountPoints();
    if (m_PointCount > 0) return true;
    DocUi().Message(kNoPoints);
    return false;
}
