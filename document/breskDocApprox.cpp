// Approximate coordinates and heights of the new points, which the adjustment linearises at.
//
// Plane: forward intersection from directions, intersection of two distances, or polar propagation from
// directions and distances with forward intersection as fallback; the points these leave are placed from
// the stations' side and by local solutions (PointPlacement.h). Heights: propagation along the raw
// height differences, one-way or as the mean of both directions. Every method runs in passes over the
// points, each placing what the points already known allow, under a cap on the number of passes.
#include "breskDoc.h"

#include "DocUi.h"
#include "MessageList.h"
#include "Numbers.h"
#include "PointPlacement.h"
#include "TextFile.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

using bresk::Format;

namespace {

// A triangle whose angle at the new point is flatter than this sine (about 0.2 seconds of arc) cannot
// place a point: the result would be far off or not finite. Forward intersection uses the same bound.
constexpr double kMinSine = 1e-6;

const char* const kNotEnoughDirections = "已知条件不够，近似坐标至少有一个点无法推算！";
const char* const kSidesTooShort = "边长太短,交会不上,推算近似坐标失败!";
const char* const kNotEnoughCoords = "数据不够，至少有一个点无法推算出坐标！";
const char* const kUnplacedPoints = "下列点无法由已知点和观测值推算出坐标：";
const char* const kNotEnoughHeights = "数据不够，至少有一个点无法推算出高程！";
const char* const kUnreachedHeights = "下列点无法由已知点和观测值推算出高程：";

constexpr int kDirectionPassLimit = 150;  // forward intersection: failure when the count reaches it
constexpr int kPassLimit = 1000;          // the other methods: failure when the count before raising exceeds it
constexpr int kHeightPassLimit = 1000;    // heights: failure when the count before raising equals it

// The first observation of `from` toward `to` that holds a height difference, or null.
const CObservation* FirstHeightDiff(const CStation& from, const CStation& to) {
    for (const CObservation& o : from.m_Obs)
        if (o.m_Target == to.m_Name && o.HasHeightDiff()) return &o;
    return nullptr;
}

void Place(CBreskDoc& doc, int i) { doc.m_Known.at(static_cast<size_t>(i)) = 1; }

// The message of approximations that leave some of the first n points undetermined: what failed, the
// heading of the list, then the points by name (quoted short, the first thirty and the count).
std::string UndeterminedPointsMessage(const CBreskDoc& doc, int n, const char* failed, const char* heading) {
    CMessageList points;
    for (int i = 0; i < n; ++i)
        if (!doc.KnownFlag(i)) points.Add(bresk::QuotedText(doc.m_Stations[i].m_Name));
    return std::string(failed) + "\n" + heading + "\n" + points.Text("个点");
}

// Whether every one of the first n points is known for the kind being approximated.
bool AllKnown(const CBreskDoc& doc, int n) {
    for (int i = 0; i < n; ++i)
        if (!doc.KnownFlag(i)) return false;
    return true;
}

// Makes the connection graph symmetric, so that an observation in either direction links two points.
void SymmetricConnection(CBreskDoc& doc) {
    doc.m_Connection.Symmetrise();
}

enum class Meet { Placed, NoTriangle, Degenerate };

// Intersection of two distances: A at sAB from B and sAC from C (metres), on the right of the line from
// B to C. NoTriangle when the three lengths form no triangle; Degenerate when B and C coincide or the
// triangle is too flat for the point to be fixed.
Meet DistanceIntersection(const CStation& B, const CStation& C, double sAB, double sAC, double& y, double& x) {
    const double F = std::hypot(C.m_Y - B.m_Y, C.m_X - B.m_X);
    const double s = (F + sAB + sAC) / 2;
    const double P = (s - F) * (s - sAB) * (s - sAC);
    // A P below 0 by no more than rounding is a straight line, not a missing triangle.
    if (P < -1e-12 * s * s * s) return Meet::NoTriangle;
    if (F <= 0 || P <= 0) return Meet::Degenerate;
    // The sine of the angle at A, from the triangle's area sqrt(s·P) = sAB·sAC·sin(A)/2.
    if (2 * std::sqrt(s * P) / (sAB * sAC) < kMinSine) return Meet::Degenerate;
    const double r = std::sqrt(P / s);
    const double tC = std::tan(2 * std::atan(r / (s - sAB)));  // angle at C
    const double tB = std::tan(2 * std::atan(r / (s - sAC)));  // angle at B
    const double ya = (C.m_Y * tC + B.m_Y * tB + (C.m_X - B.m_X) * tC * tB) / (tC + tB);
    const double xa = (C.m_X * tC + B.m_X * tB + (B.m_Y - C.m_Y) * tC * tB) / (tC + tB);
    if (!std::isfinite(ya) || !std::isfinite(xa)) return Meet::Degenerate;
    y = ya;
    x = xa;
    return Meet::Placed;
}

// Tries the forward intersection of new point w from its observation j (toward the known point p) and
// each later observation toward a point a that has coordinates: w seen from p under the clockwise angle
// from a to w, and from a under the clockwise angle from w to p. The first pair that meets places w.
bool IntersectFrom(CBreskDoc& doc, int w, size_t j, int p) {
    CStation& W = doc.m_Stations[w];
    for (size_t k = j + 1; k < W.m_Obs.size(); ++k) {
        const int a = doc.TargetIndex(w, static_cast<int>(k));
        if (a < 0) continue;
        const CStation& A = doc.m_Stations[a];
        if (A.m_Y == 0 && A.m_X == 0) continue;
        const double alpha = doc.AngleAtStation(p, w, a);
        const double beta = doc.AngleAtStation(a, p, w);
        if (alpha < 0 || beta < 0) continue;
        double y = 0, x = 0;
        if (!CBreskDoc::IntersectDirections(doc.m_Stations[p], A, alpha, beta, &y, &x)) continue;
        W.m_Y = y;
        W.m_X = x;
        Place(doc, w);
        return true;
    }
    return false;
}

// One pass of forward intersection over every point of the array not yet known.
void ForwardIntersectionPass(CBreskDoc& doc) {
    for (size_t w = 0; w < doc.m_Stations.size(); ++w) {
        if (doc.KnownFlag(static_cast<int>(w))) continue;
        // A later qualifying pair computes the point again; the last one stands.
        for (size_t j = 0; j < doc.m_Stations[w].m_Obs.size(); ++j) {
            const int p = doc.TargetIndex(static_cast<int>(w), static_cast<int>(j));
            if (p < 0 || !doc.KnownFlag(p)) continue;
            IntersectFrom(doc, static_cast<int>(w), j, p);
        }
    }
}

// One pass of the intersection of two distances over the first n points. False when three lengths
// form no triangle (the message is shown by the caller).
bool DistanceIntersectionPass(CBreskDoc& doc, int n) {
    for (int a = 0; a < n; ++a) {
        if (doc.KnownFlag(a)) continue;
        // The points linked to a, in ascending order (the graph is symmetric here).
        const std::vector<int>& linked = doc.m_Connection.Neighbours(a);
        for (size_t ib = 0; ib < linked.size() && !doc.KnownFlag(a); ++ib) {
            const int b = linked[ib];
            // B must have coordinates of its own: an unplaced point stands at 0,0 or at stale values.
            if (b >= n || !doc.KnownFlag(b)) continue;
            for (size_t ic = ib + 1; ic < linked.size(); ++ic) {
                const int c = linked[ic];
                if (c >= n || !doc.KnownFlag(c)) continue;
                double sAB = 0, sAC = 0;
                doc.DistancesFromPoint(a, b, c, &sAB, &sAC);
                // Both lengths observed (-999 marks one that is not).
                if (!(sAB > 0) || !(sAC > 0)) continue;
                double y = 0, x = 0;
                const Meet m = DistanceIntersection(doc.m_Stations[b], doc.m_Stations[c], sAB, sAC, y, x);
                if (m == Meet::NoTriangle) return false;
                if (m == Meet::Degenerate) continue;
                doc.m_Stations[a].m_Y = y;
                doc.m_Stations[a].m_X = x;
                Place(doc, a);
                break;
            }
        }
    }
    return true;
}

// The azimuth from known p to new point A (radians), oriented on the first known point a that p observes
// with a direction, together with p's own distance to A. Azimuth -1 when p gives no orientation.
double AzimuthFromStation(CBreskDoc& doc, int p, int A, double& spA) {
    double t = -999;
    spA = 0;
    const CStation& P = doc.m_Stations[p];
    for (size_t q = 0; q < P.m_Obs.size(); ++q) {
        if (P.m_Obs[q].m_Target == doc.m_Stations[A].m_Name) spA = P.m_Obs[q].m_RedDistance;
        if (t >= 0) continue;
        const int a = doc.TargetIndex(p, static_cast<int>(q));
        if (a < 0 || !doc.KnownFlag(a)) continue;
        t = doc.AngleAtStation(p, A, a);
        if (t >= 0) {
            t += CBreskDoc::Azimuth(doc.m_Stations[a].m_Y - P.m_Y, doc.m_Stations[a].m_X - P.m_X);
            if (t >= 2 * kPi) t -= 2 * kPi;
        }
    }
    return t;
}

// One pass of polar propagation over the first n points, with forward intersection where a known
// neighbour gives no orientation or no distance.
void PolarPass(CBreskDoc& doc, int n) {
    for (int A = 0; A < n; ++A) {
        if (doc.KnownFlag(A)) continue;
        for (size_t j = 0; j < doc.m_Stations[A].m_Obs.size(); ++j) {
            const int p = doc.TargetIndex(A, static_cast<int>(j));
            if (p < 0 || !doc.KnownFlag(p)) continue;
            double spA = 0;
            const double t = AzimuthFromStation(doc, p, A, spA);
            const double sAp = doc.m_Stations[A].m_Obs[j].m_RedDistance;
            if ((sAp != 0 || spA != 0) && t >= 0) {
                const double s = sAp != 0 ? sAp : spA;
                CStation& st = doc.m_Stations[A];
                st.m_X = doc.m_Stations[p].m_X + s * std::cos(t);
                st.m_Y = doc.m_Stations[p].m_Y + s * std::sin(t);
                Place(doc, A);
                break;
            }
            IntersectFrom(doc, A, j, p);
        }
    }
}

}  // namespace

void CBreskDoc::RunApproximationCase() {
    const int n = m_PointCount, up = m_UnknownPlane, uh = m_UnknownHeight;
    if (PlanePartAlone(n, up, uh)) {
        ComputeApproxCoords();
        return;
    }
    if (HeightPartAlone(n, up, uh)) {
        // The plane coordinates are all known or none is: the plane part has nothing to place, and the
        // heights alone decide whether the adjustment may run.
        m_ApproxReady = 1;
    } else {
        ComputeApproxCoords();
    }
    if (m_LevelorAngle && !ComputeTrigHeightDiffs()) {
        // The user stopped the heighting: no height is approximated from unfinished differences.
        m_ApproxReady = 0;
        return;
    }
    ComputeApproxHeights();
}

void CBreskDoc::ComputeApproxCoords() {
    BuildConnection();
    BuildKnownFlags(1);
    m_DirCount = m_DisCount = 0;
    for (const CStation& st : m_Stations)
        for (const CObservation& o : st.m_Obs) {
            if (o.m_RedDirection != 0) ++m_DirCount;
            if (o.m_RedDistance != 0) ++m_DisCount;
        }
    const int n = m_PointCount;

    // The passes of the method the kinds of observation call for. They stop where a pass places no new
    // point (every later pass would repeat it) or at their pass limit; the points they leave are then
    // placed from the stations' side and by local solutions, which the message names when even these
    // leave some.
    const char* message = kNotEnoughCoords;
    if (m_DirCount > 0 && m_DisCount == 0) {
        message = kNotEnoughDirections;
        for (int passes = 0; !AllKnown(*this, n);) {
            const int before = KnownFlagCount();
            ForwardIntersectionPass(*this);
            if (++passes >= kDirectionPassLimit || KnownFlagCount() == before) break;
        }
    } else if (m_DirCount == 0 && m_DisCount > 0) {
        SymmetricConnection(*this);
        for (int passes = 0; !AllKnown(*this, n); ++passes) {
            const int before = KnownFlagCount();
            if (!DistanceIntersectionPass(*this, n)) {
                DocUi().Message(kSidesTooShort);
                m_ApproxReady = 0;
                return;
            }
            if (passes > kPassLimit || KnownFlagCount() == before) break;
        }
    } else if (m_DirCount > 0 && m_DisCount > 0) {
        for (int passes = 0; !AllKnown(*this, n); ++passes) {
            const int before = KnownFlagCount();
            PolarPass(*this, n);
            if (passes > kPassLimit || KnownFlagCount() == before) break;
        }
    }
    if (!AllKnown(*this, n)) PlaceRemainingPoints(*this, n);
    if (!AllKnown(*this, n)) {
        // The adjustment stays disabled: new points left at 0,0 would make it meet coincident points.
        DocUi().Message(UndeterminedPointsMessage(*this, n, message, kUnplacedPoints));
        m_ApproxReady = 0;
        return;
    }
    m_ApproxReady = 1;
}

void CBreskDoc::OnCalcApproxCoord() {
    DocUi().Notify(DocEvent::FocusView);
    if (!CheckedAndCounted()) return;
    // The new points move: an adjustment result no longer describes them.
    MarkResultsStale();
    // Old approximate values never survive: every new point starts from nothing.
    for (CStation& st : m_Stations) {
        if (!st.PlaneKnown()) st.m_Y = st.m_X = 0;
        if (!st.HeightKnown()) {
            st.m_H = 0;
            st.m_ApproxHeight = false;
        }
    }
    RunApproximationCase();
    for (int i = 0; i < m_PointCount; ++i) {
        ShowPlaneCells(i);
        ShowHeightCell(i);
    }
    DocUi().Repaint();
    m_NonOriented = 0;
}

bool CBreskDoc::ContinueDespite(const CMessageList& problems) {
    std::string text = problems.Text();
    if (problems.Count() == 1) text.pop_back();  // one problem: the question follows on its line
    return DocUi().MessageBox(text + "是否继续？", std::string(), MsgButtons::YesNo, MsgIcon::Question) ==
           MsgResult::Yes;
}

bool CBreskDoc::CheckReciprocalHeights() {
    BuildConnection();
    SymmetricConnection(*this);
    const int n = m_PointCount;
    // Two-way tolerance in mm per square root of km, by levelling grade.
    const double c = m_Level1 == 0 ? 4 : m_Level1 == 1 ? 12 : m_Level1 == 2 ? 20 : 24;
    // Pairs over the tolerance are gathered, each pair once, and the user is asked once about all of them.
    CMessageList over;
    std::set<std::pair<int, int>> listed;
    for (int i = 0; i < n; ++i)
        for (int j : m_Connection.Neighbours(i)) {
            if (j >= n) break;  // neighbours come in ascending order
            const CStation &I = m_Stations[i], &J = m_Stations[j];
            const CObservation* reverse = FirstHeightDiff(J, I);
            if (!reverse) {
                if (I.HeightKnown() && J.HeightKnown()) continue;  // nothing to compare with
                // With trigonometric heighting a reverse leg that could not be computed is no
                // measurement: the pair was observed one way, from I.
                if (m_LevelorAngle && FirstHeightDiff(I, J)) continue;
                DocUi().Message("您选择的是往返观测，在测站:" + bresk::QuotedText(J.m_Name) + "到照准点:" +
                                bresk::QuotedText(I.m_Name) + "无高差数据，计算不能继续进行！");
                return false;
            }
            // With trigonometric heighting the pairs were checked (and averaged) by the heighting itself.
            if (m_LevelorAngle) continue;
            const double hji = reverse->WorkingHeightDiff();
            for (const CObservation& o : I.m_Obs) {
                if (o.m_Target != J.m_Name || !o.HasHeightDiff()) continue;
                const double tolerance = c * std::sqrt(o.m_Distance / 1000) / 1000;  // metres
                if (std::fabs(o.WorkingHeightDiff() + hji) > tolerance &&
                    listed.insert({std::min(i, j), std::max(i, j)}).second)
                    over.Add("水准点" + bresk::QuotedText(I.m_Name) + "到" + bresk::QuotedText(J.m_Name) +
                             "的往返高差较差超出其容许值！");
            }
        }
    return over.Empty() || ContinueDespite(over);
}

void CBreskDoc::ComputeApproxHeights() {
    const bool twoWay = m_MothedLevel != 0;
    if (twoWay && !CheckReciprocalHeights()) {
        m_ApproxReady = 0;
        return;
    }
    BuildKnownFlags(2);
    BuildConnection();
    SymmetricConnection(*this);
    const int n = m_PointCount;
    for (int passes = 0; !AllKnown(*this, n); ++passes) {
        const int before = KnownFlagCount();
        for (int i = 0; i < n; ++i) {
            if (!KnownFlag(i)) continue;
            for (int k : m_Connection.Neighbours(i)) {
                if (k >= n) break;  // neighbours come in ascending order
                if (KnownFlag(k)) continue;
                CStation &I = m_Stations[i], &K = m_Stations[k];
                // The first height difference from K to I and the first from I to K; one way the first
                // found, two ways their mean. A two-way pair holds only one of them when it was observed
                // one way (a trigonometric leg that could not be computed): that one stands for the pair.
                const CObservation* ki = FirstHeightDiff(K, I);
                const CObservation* ik = ki && !twoWay ? nullptr : FirstHeightDiff(I, K);
                if (ki && ik && twoWay) K.m_H = I.m_H + (ik->WorkingHeightDiff() - ki->WorkingHeightDiff()) / 2;
                else if (ki) K.m_H = I.m_H - ki->WorkingHeightDiff();
                else if (ik) K.m_H = I.m_H + ik->WorkingHeightDiff();
                else continue;
                K.m_ApproxHeight = true;
                Place(*this, k);
            }
        }
        // A pass that reaches no new point would repeat itself up to the limit.
        if (passes == kHeightPassLimit || (KnownFlagCount() == before && !AllKnown(*this, n))) {
            DocUi().Message(UndeterminedPointsMessage(*this, n, kNotEnoughHeights, kUnreachedHeights));
            m_ApproxReady = 0;
            return;
        }
    }
    m_ApproxReady = (m_KnownPlane == 0 || m_ApproxReady == 1) ? 1 : 0;
}
