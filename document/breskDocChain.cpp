// Approximate coordinates for two network shapes the general approximation cannot start on: a chain of
// triangles observed by directions whose two known points lie apart, and a traverse between two known
// points without an oriented direction at either end. Both are computed in a provisional frame and then
// moved onto the known points.
#include "breskDoc.h"

#include "DocUi.h"
#include "TextFile.h"

#include <cmath>

namespace {

const char* const kChainNotEnough = "已知条件不够，近似坐标至少有一个点无法推算！";
const char* const kTraverseNotEnough = "数据不够，推算近似坐标失败！";

// The chain gives up after this many passes.
constexpr int kChainPassLimit = 100;

// Where the chain's provisional frame puts the first known point's provisional target (metres).
constexpr double kProvisionalX = 1000.0;
constexpr double kProvisionalY = 500.0;

// Rays that meet at less than this sine (about 0.2 seconds of arc) fix no point.
constexpr double kMinSine = 1e-6;

// A closing chord shorter than this part of the traverse's length gives it no orientation.
constexpr double kMinChordRatio = 1e-9;

}  // namespace

bool CBreskDoc::IntersectDirections(const CStation& e, const CStation& l, double alpha, double beta, double* y,
                                    double* x) {
    // The cotangents are unbounded at 0 and π, and their sum vanishes when the rays run parallel.
    if (std::fabs(std::sin(alpha)) < kMinSine || std::fabs(std::sin(beta)) < kMinSine ||
        std::fabs(std::sin(alpha + beta)) < kMinSine)
        return false;
    const double ca = 1 / std::tan(alpha), cb = 1 / std::tan(beta);
    const double ys = (l.m_Y * ca + e.m_Y * cb + l.m_X - e.m_X) / (ca + cb);
    const double xs = (l.m_X * ca + e.m_X * cb + e.m_Y - l.m_Y) / (ca + cb);
    if (!std::isfinite(ys) || !std::isfinite(xs)) return false;
    *y = ys;
    *x = xs;
    return true;
}

void CBreskDoc::OnCalcTriangleChain() {
    DocUi().Notify(DocEvent::FocusView);
    if (!CheckedAndCounted()) return;
    const int count = static_cast<int>(m_Stations.size());

    // The first two points of known plane coordinates that observe at least two points.
    int p1 = -1, p2 = -1;
    for (int i = 0; i < count && p2 < 0; ++i) {
        const CStation& st = m_Stations[i];
        if (!st.PlaneKnown() || st.m_Obs.size() < 2) continue;
        if (p1 < 0) p1 = i;
        else p2 = i;
    }
    if (p1 < 0 || p2 < 0) return;

    // The provisional point: P1's first target without known plane coordinates.
    int q = -1;
    for (const CObservation& o : m_Stations[p1].m_Obs) {
        const int t = PointIndex(o.m_Target);
        if (t >= 0 && !m_Stations[t].PlaneKnown()) {
            q = t;
            break;
        }
    }
    if (q < 0) {
        DocUi().Message("已知点" + bresk::QuotedText(m_Stations[p1].m_Name) + "的照准点均为已知点，无法推算三角锁！");
        return;
    }

    // Everything the command changes, so that a failure can put it back.
    std::vector<short> types(count);
    std::vector<double> ys(count), xs(count);
    for (int i = 0; i < count; ++i) {
        types[i] = m_Stations[i].m_Type;
        ys[i] = m_Stations[i].m_Y;
        xs[i] = m_Stations[i].m_X;
    }
    auto restore = [&] {
        for (int i = 0; i < count; ++i) {
            m_Stations[i].m_Type = types[i];
            m_Stations[i].m_Y = ys[i];
            m_Stations[i].m_X = xs[i];
        }
    };
    auto showNewPoints = [&] {
        for (int i = 0; i < count; ++i)
            if (!m_Stations[i].PlaneKnown()) ShowPlaneCells(i);
        DocUi().Repaint();
    };

    // The provisional frame: P1 as it is and Q at a fixed place; P2 becomes a point to compute.
    CStation &Q = m_Stations[q], &P2 = m_Stations[p2];
    Q.m_Type = 10;
    Q.m_X = kProvisionalX;
    Q.m_Y = kProvisionalY;
    P2.m_Type = 0;
    P2.m_X = P2.m_Y = 0;
    for (CStation& st : m_Stations)
        if (!st.PlaneKnown()) st.m_X = st.m_Y = 0;
    CountPoints();
    BuildKnownFlags(1);

    auto allFlagged = [&] {
        for (int i = 0; i < m_PointCount; ++i)
            if (!KnownFlag(i)) return false;
        return true;
    };
    for (int passes = 0; !allFlagged();) {
        const int before = KnownFlagCount();
        for (int s = 0; s < count; ++s) {
            if (KnownFlag(s)) continue;
            const std::vector<CObservation>& obs = m_Stations[s].m_Obs;
            for (size_t d = 0; d < obs.size(); ++d) {
                const int e = PointIndex(obs[d].m_Target);
                if (e < 0 || !KnownFlag(e)) continue;
                // A later pair that meets computes s again; the last one stands.
                for (size_t m = d + 1; m < obs.size(); ++m) {
                    const int l = PointIndex(obs[m].m_Target);
                    if (l < 0 || m_Stations[l].m_Y == 0) continue;
                    const double alpha = AngleAtStation(e, s, l);
                    const double beta = AngleAtStation(l, e, s);
                    if (alpha < 0 || beta < 0) continue;
                    double y = 0, x = 0;
                    if (!IntersectDirections(m_Stations[e], m_Stations[l], alpha, beta, &y, &x)) continue;
                    m_Stations[s].m_Y = y;
                    m_Stations[s].m_X = x;
                    m_Known.at(static_cast<size_t>(s)) = 1;
                    break;
                }
            }
        }
        ++passes;
        // A pass that computes no new point would repeat itself up to the limit.
        if (passes >= kChainPassLimit || (KnownFlagCount() == before && !allFlagged())) {
            restore();
            m_ApproxReady = 0;
            DocUi().Message(kChainNotEnough);
            showNewPoints();
            return;
        }
    }

    // The similarity about P1 that takes P2's computed position onto its known one.
    const double X1 = xs[p1], Y1 = ys[p1];
    const double dXk = xs[p2] - X1, dYk = ys[p2] - Y1;
    const double dXp = P2.m_X - X1, dYp = P2.m_Y - Y1;
    const double g = dXp * dXp + dYp * dYp;
    const double a = (dXp * dXk + dYp * dYk) / g, b = (dXp * dYk - dYp * dXk) / g;
    const double c0 = (1 - a) * X1 + b * Y1, d0 = (1 - a) * Y1 - b * X1;
    std::vector<double> newX(count), newY(count);
    bool finite = g > 0;
    for (int i = 0; i < count && finite; ++i) {
        const CStation& st = m_Stations[i];
        if (st.PlaneKnown() && i != q) continue;
        newX[i] = a * st.m_X + c0 - b * st.m_Y;
        newY[i] = a * st.m_Y + d0 + b * st.m_X;
        finite = std::isfinite(newX[i]) && std::isfinite(newY[i]);
    }
    if (!finite) {
        // P2 came out on P1: the chain cannot be fitted onto the two known points.
        restore();
        m_ApproxReady = 0;
        DocUi().Message(kChainNotEnough);
        showNewPoints();
        return;
    }
    for (int i = 0; i < count; ++i) {
        CStation& st = m_Stations[i];
        if (st.PlaneKnown() && i != q) continue;
        st.m_X = newX[i];
        st.m_Y = newY[i];
    }
    P2.m_X = xs[p2];
    P2.m_Y = ys[p2];
    P2.m_Type = types[p2];
    Q.m_Type = types[q];
    showNewPoints();
    MarkResultsStale();  // the new points moved: an adjustment result no longer describes them
    m_ApproxReady = 1;
}

void CBreskDoc::OnCalcNonorientedTraverse() {
    const int n = static_cast<int>(m_Stations.size());
    if (n == 0) {
        DocUi().Message(kNoPoints);
        return;
    }
    // Angles from observed directions are looked up among the counted points.
    CountPoints();

    // The angle and the length of every leg; the first leg has no angle of its own.
    std::vector<double> beta(n, 0.0), length(n, 0.0);
    double total = 0;
    for (int k = 0; k + 1 < n; ++k) {
        if (k > 0) beta[k] = AngleAtStation(k, k + 1, k - 1);
        length[k] = StationDistance(k, k + 1);
        if (length[k] < 0 || beta[k] < 0) {
            DocUi().Message(kTraverseNotEnough);
            m_ApproxReady = 0;
            return;
        }
        total += length[k];
    }
    auto legAzimuth = [&](int k, double az) { return k == 0 ? az : CarryAzimuth(az, beta[k]); };

    // First pass on a provisional bearing 0 of the first leg.
    double sumX = 0, sumY = 0, az = 0;
    for (int k = 0; k + 1 < n; ++k) {
        az = legAzimuth(k, az);
        sumX += length[k] * std::cos(az);
        sumY += length[k] * std::sin(az);
    }

    if (n > 1) {
        // The rotation needs both ends known and a closing chord of some length on both sides.
        const CStation &A = m_Stations[0], &E = m_Stations[n - 1];
        const double chord = std::hypot(E.m_Y - A.m_Y, E.m_X - A.m_X);
        const double minChord = kMinChordRatio * total;
        if (!A.PlaneKnown() || !E.PlaneKnown() || !(chord > minChord) || !(std::hypot(sumX, sumY) > minChord)) {
            DocUi().Message(kTraverseNotEnough);
            m_ApproxReady = 0;
            return;
        }
    }
    double r = Azimuth(m_Stations[n - 1].m_Y - m_Stations[0].m_Y, m_Stations[n - 1].m_X - m_Stations[0].m_X) -
               Azimuth(sumY, sumX);
    if (r < 0) r += 2 * kPi;

    // Second pass on the bearing that turns the traverse onto its chord; known points keep their place.
    az = r;
    bool moved = false;
    for (int k = 0; k + 1 < n; ++k) {
        az = legAzimuth(k, az);
        CStation& next = m_Stations[k + 1];
        if (next.PlaneKnown()) continue;
        next.m_X = m_Stations[k].m_X + length[k] * std::cos(az);
        next.m_Y = m_Stations[k].m_Y + length[k] * std::sin(az);
        ShowPlaneCells(k + 1);
        moved = true;
    }
    if (moved) MarkResultsStale();  // an adjustment result no longer describes the new points
    m_ApproxReady = 1;
    DocUi().Repaint();
    m_NonOriented = 1;
}
