// The gross-error check of a closed or connecting traverse. The traverse is computed twice with the
// observed (uncorrected) angles, forward from its start and backward from its end. At the station of a
// wrong angle both computations arrive with correct coordinates, so their north coordinates agree there;
// a wrong distance shifts everything after its side along the side's direction, so the coordinate
// misclosure points along that side. The smallest coefficients name the suspects.
//
// X is north and Y east (metres); angles in radians; side coefficients are ddd.mmss numbers.
#include "breskDoc.h"

#include "AngleText.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The acute angle (radians, 0 to π/2) between two lines given by coordinate differences (north, east).
// Each direction comes from atan2 and the difference is reduced modulo π, so a side and its reverse give
// the same value and two lines on either side of north compare by the small angle between them.
double AcuteAngle(double dX1, double dY1, double dX2, double dY2) {
    const double a = std::fmod(std::fabs(std::atan2(dY1, dX1) - std::atan2(dY2, dX2)), kPi);
    return a > kPi / 2 ? kPi - a : a;
}

// An angle of 0 to 90° (radians) as a ddd.mmss number to the whole second: the value sorted and named is
// the value the page shows (FormatDms with 4 decimals). 0 stays 0 (RadToDms would give 360).
double WholeSecondDms(double rad) { return rad == 0 ? 0.0 : RoundDms(CBreskDoc::RadToDms(rad), 4); }

// Side coefficient of a side (dX, dY) against the misclosure (fx, fy); -1 for a side of no length.
double SideCoefficient(double fx, double fy, double dX, double dY) {
    if (dX == 0 && dY == 0) return -1;
    const double c = WholeSecondDms(AcuteAngle(dX, dY, fx, fy));
    return std::isfinite(c) ? c : -1;
}

double AngleCoefficient(double difference) {
    const double c = std::fabs(difference);
    return std::isfinite(c) ? c : -1;
}

// The carrying of a closed traverse: a sum of exactly 0 stays 0, so the backward computation's first leg
// keeps azimuth 0.
double CarryClosed(double t, double beta) { return t + beta == 0 ? 0 : CBreskDoc::CarryAzimuth(t, beta); }

void SizeLists(CPlaneErrorCheck& c, int m) {
    c.m_AngleNames.assign(m, std::string());
    c.m_AngleCoef.assign(m, -1.0);
    c.m_SideNames.assign(m, std::string());
    c.m_SideCoef.assign(m, -1.0);
}

// Connecting traverse P0 (start orientation), P1 (first known station) ... P(n-2) (last known station),
// P(n-1) (end orientation): m = n - 2 angle entries from P(n-2) down to P1, and m - 1 sides.
bool ConnectingTraverseCheck(const CBreskDoc& doc, const std::vector<int>& P, double fx, double fy,
                             CPlaneErrorCheck& c) {
    const int n = static_cast<int>(P.size());
    if (n < 4) return false;
    const int m = n - 2;
    const std::vector<CStation>& st = doc.m_Stations;
    const bool closes = fx == 0 && fy == 0;
    SizeLists(c, m);
    auto azimuth = [&](int from, int to) {
        return CBreskDoc::Azimuth(st[to].m_Y - st[from].m_Y, st[to].m_X - st[from].m_X);
    };

    // Forward from the known start: X[k], Y[k] are the coordinates of P(k + 1).
    std::vector<double> X(m), Y(m);
    double T = azimuth(P[0], P[1]);
    X[0] = st[P[1]].m_X;
    Y[0] = st[P[1]].m_Y;
    for (int F = 0; F <= m - 2; ++F) {
        const double beta = doc.AngleAtStation(P[F + 1], P[F + 2], P[F]);
        const double d = doc.StationDistance(P[F + 1], P[F + 2]);
        if (!(beta >= 0) || !(d >= 0)) return false;
        T = CBreskDoc::CarryAzimuth(T, beta);
        X[F + 1] = X[F] + d * std::cos(T);
        Y[F + 1] = Y[F] + d * std::sin(T);
        c.m_SideNames[F] = st[P[F + 1]].m_Name + "-" + st[P[F + 2]].m_Name;
        if (!closes) c.m_SideCoef[F] = SideCoefficient(fx, fy, X[F + 1] - X[F], Y[F + 1] - Y[F]);
    }

    // Backward from the known end: Q(k) = P(n - 1 - k); K is the north coordinate arriving at Q(F + 1).
    const std::vector<int> Q(P.rbegin(), P.rend());
    T = azimuth(Q[0], Q[1]);
    double K = st[Q[1]].m_X;
    for (int F = 0; F <= m - 2; ++F) {
        const double beta = doc.AngleAtStation(Q[F + 1], Q[F + 2], Q[F]);
        const double d = doc.StationDistance(Q[F + 1], Q[F + 2]);
        if (!(beta >= 0) || !(d >= 0)) return false;
        T = CBreskDoc::CarryAzimuth(T, beta);
        c.m_AngleCoef[F] = AngleCoefficient(K - X[m - 1 - F]);
        c.m_AngleNames[F] = st[Q[F + 1]].m_Name;
        K += d * std::cos(T);
    }
    // Arrived at P1: the backward north coordinate against the known one.
    c.m_AngleCoef[m - 1] = AngleCoefficient(K - X[0]);
    c.m_AngleNames[m - 1] = st[P[1]].m_Name;
    return true;
}

// Closed traverse P0 ... P(n-1) in the local frame in which the leg P(n-1) to P0 has azimuth 0: n sides,
// and n - 1 angle entries from P(n-1) down to P1 (the angle at P0 has none; the last entry stays empty).
bool ClosedTraverseCheck(const CBreskDoc& doc, const std::vector<int>& P, double fx, double fy,
                         CPlaneErrorCheck& c) {
    const int n = static_cast<int>(P.size());
    if (n < 3) return false;
    const std::vector<CStation>& st = doc.m_Stations;
    const bool closes = fx == 0 && fy == 0;
    SizeLists(c, n);

    // Forward: X[k], Y[k] are the coordinates of Pk, X[n] those on the return to P0.
    std::vector<double> X(n + 1), Y(n + 1);
    double T = 0;
    for (int F = 0; F < n; ++F) {
        const int here = P[F], next = P[(F + 1) % n], back = P[(F + n - 1) % n];
        const double beta = doc.AngleAtStation(here, next, back);
        const double d = doc.StationDistance(here, next);
        if (!(beta >= 0) || !(d >= 0)) return false;
        T = CarryClosed(T, beta);
        X[F + 1] = X[F] + d * std::cos(T);
        Y[F + 1] = Y[F] + d * std::sin(T);
        c.m_SideNames[F] = st[here].m_Name + "-" + st[next].m_Name;
        if (!closes) c.m_SideCoef[F] = SideCoefficient(fx, fy, X[F + 1] - X[F], Y[F + 1] - Y[F]);
    }

    // Backward: Q0 = P0, then P(n-1) down to P1, in the forward frame turned by 180° (the first leg, P0 to
    // P(n-1), keeps azimuth 0), so the two north coordinates of a point cancel when they agree. Every
    // point from P(n-1) to P1 is compared where the backward computation arrives at it.
    std::vector<int> Q(n);
    Q[0] = P[0];
    for (int k = 1; k < n; ++k) Q[k] = P[n - k];
    T = 0;
    double K = 0;
    for (int F = 0; F < n; ++F) {
        const double beta = F == 0 ? 0 : doc.AngleAtStation(Q[F], Q[(F + 1) % n], Q[F - 1]);
        const double d = doc.StationDistance(Q[F], Q[(F + 1) % n]);
        if (!(beta >= 0) || !(d >= 0)) return false;
        T = CarryClosed(T, beta);
        if (F >= 1) {
            c.m_AngleCoef[F - 1] = AngleCoefficient(K + X[n - F]);
            c.m_AngleNames[F - 1] = st[Q[F]].m_Name;
        }
        K += d * std::cos(T);
    }
    return true;
}

// Index and name of the smallest coefficient among the first rows entries (the upper one of equal ones);
// empty when none of them has a coefficient.
std::string Smallest(const std::vector<std::string>& names, const std::vector<double>& coefs, int rows) {
    double best = 1e11;
    std::string name;
    for (int i = 0; i < rows; ++i)
        if (coefs[i] >= 0 && coefs[i] < best) {
            best = coefs[i];
            name = names[i];
        }
    return name;
}

}  // namespace

void CBreskDoc::OrderPlaneErrorEntries(std::vector<std::string>& names, std::vector<double>& coefs) {
    const size_t m = coefs.size();
    if (m <= static_cast<size_t>(kPlaneErrorRows) || names.size() != m) return;
    std::vector<size_t> order(m);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool hasA = coefs[a] >= 0, hasB = coefs[b] >= 0;
        if (hasA != hasB) return hasA;
        return hasA && coefs[a] < coefs[b];
    });
    std::vector<std::string> sortedNames(m);
    std::vector<double> sortedCoefs(m);
    for (size_t i = 0; i < m; ++i) {
        sortedNames[i] = std::move(names[order[i]]);
        sortedCoefs[i] = coefs[order[i]];
    }
    names = std::move(sortedNames);
    coefs = std::move(sortedCoefs);
}

bool CBreskDoc::PlaneErrorCheck(int cond, CPlaneErrorCheck* out) {
    *out = CPlaneErrorCheck();
    if (cond < 0 || cond >= static_cast<int>(m_Conditions.size())) return false;
    const short kind = m_Conditions[cond].m_Type;
    if (kind != 4 && kind != 5) return false;

    CQuietScope quiet(*this);
    // The coordinate misclosures take their condition from g_SelectedLoop.
    struct Selected {
        int saved;
        ~Selected() { g_SelectedLoop = saved; }
    } selected{g_SelectedLoop};
    g_SelectedLoop = cond + 1;
    if (!(kind == 5 ? ConnectingTraverseMisclosure() : ClosedTraverseMisclosure())) return false;

    // A path name without its point leaves no traverse to check.
    const std::vector<int> P = ConditionIndexList(cond);
    if (P.size() != m_Conditions[cond].m_Path.size()) return false;
    CPlaneErrorCheck c;
    const bool ok = kind == 5 ? ConnectingTraverseCheck(*this, P, m_Fx, m_Fy, c)
                              : ClosedTraverseCheck(*this, P, m_Fx, m_Fy, c);
    if (!ok) return false;

    OrderPlaneErrorEntries(c.m_AngleNames, c.m_AngleCoef);
    OrderPlaneErrorEntries(c.m_SideNames, c.m_SideCoef);
    c.m_Rows = std::min(static_cast<int>(c.m_AngleCoef.size()), kPlaneErrorRows);
    c.m_WorstAngle = Smallest(c.m_AngleNames, c.m_AngleCoef, c.m_Rows);
    c.m_WorstSide = Smallest(c.m_SideNames, c.m_SideCoef, c.m_Rows);
    *out = std::move(c);
    return true;
}
