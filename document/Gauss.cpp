#include "Gauss.h"

#include <cmath>

namespace gauss {

namespace {

constexpr double kHalfPi = 3.141592653589793 / 2;

// The table as the system has always used it: a and b of each ellipsoid, with c, e² and e′² stored as they
// were derived once, so that results stay the same to the last digit.
constexpr EllipsoidParams kTable[kTableSize] = {
    {6378245.0, 6356863.018773047, 6399698.901782711, 0.006693421622965948, 0.006738525414683495},
    {6378140.0, 6356755.288157528, 6399596.651988011, 0.006694384999588046, 0.006739501819473023},
    {6378137.0, 6356752.298215969, 6399593.641895733, 0.0066943849995878164, 0.00673950181947279},
};

}  // namespace

bool TableEllipsoid(int index, EllipsoidParams* out) {
    if (index < 0 || index >= kTableSize) return false;
    *out = kTable[index];
    return true;
}

bool EllipsoidFromAxes(double a, double b, EllipsoidParams* out) {
    // b > a would make e² negative and b <= 0 divides by zero; neither is an ellipsoid of revolution
    // flattened at the poles.
    if (!std::isfinite(a) || !std::isfinite(b) || !(b > 0) || !(b <= a)) return false;
    EllipsoidParams e;
    e.m_SemiMajor = a;
    e.m_SemiMinor = b;
    e.m_PolarRadius = a * a / b;
    e.m_E2 = (a * a - b * b) / (a * a);
    e.m_E2Prime = (a * a - b * b) / (b * b);
    if (!std::isfinite(e.m_PolarRadius) || !std::isfinite(e.m_E2) || !std::isfinite(e.m_E2Prime)) return false;
    *out = e;
    return true;
}

double MeridianRadius(double phi, const EllipsoidParams& e) {
    const double cb = std::cos(phi);
    const double V = std::sqrt(1 + e.m_E2Prime * cb * cb);
    return e.m_PolarRadius / (V * V * V);
}

double MeridianArc(double B, double tol, const EllipsoidParams& e) {
    if (std::fabs(B) < 4.5e-15) return 0;
    double h = B;
    long n = 1;
    double T = h / 2 * (MeridianRadius(B, e) + MeridianRadius(0, e));
    double S = T, prev = T;
    double d = tol + 1;
    // Each pass halves the step: the trapezoid value T is refined with the midpoints, and Simpson's value
    // S = (4·T_new − T)/3 is compared with the previous one. The first comparison is with the plain
    // trapezoid. A NaN d (non-finite B) ends the loop at once.
    for (int pass = 0; d >= tol && pass < kMaxArcHalvings; ++pass) {
        double s = 0;
        for (long i = 0; i < n; ++i) s += MeridianRadius((i + 0.5) * h, e);
        const double Tn = (h * s + T) / 2;
        S = (4 * Tn - T) / 3;
        d = std::fabs(S - prev);
        T = Tn;
        prev = S;
        n *= 2;
        h /= 2;
    }
    return S;
}

double FootpointLatitude(double x, double tol, const EllipsoidParams& e) {
    // The slope is the meridian radius near the answer, kept fixed; it is within 1 % of the true slope
    // anywhere on the meridian, so each step gains about two digits.
    const double M0 = MeridianRadius(x / e.m_SemiMajor, e);
    double B = x / M0;
    double v = tol + 0.0001;
    for (int step = 0; std::fabs(v) >= tol && step < kMaxFootpointSteps; ++step) {
        B += v / M0;
        v = x - MeridianArc(B, tol, e);
    }
    return B;
}

bool IsPlausible(double x, double y, const EllipsoidParams& e) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    if (std::fabs(x) > kMaxNorthing || std::fabs(y) > kMaxEasting) return false;
    // At or beyond the pole the footpoint has no tangent; a custom ellipsoid may be small enough for this
    // to matter within kMaxNorthing.
    return std::fabs(x) < MeridianArc(kHalfPi, 1e-6, e);
}

bool GaussInverse(double x, double y, double tol, const EllipsoidParams& e, double* B, double* l) {
    if (!IsPlausible(x, y, e)) return false;
    const double Bf = FootpointLatitude(x, tol, e);
    const double sb = std::sin(Bf), cb = std::cos(Bf);
    const double t = sb / cb, t2 = t * t, t4 = t2 * t2;
    const double eta2 = e.m_E2Prime * cb * cb;
    const double V2 = 1 + eta2;
    const double N = e.m_PolarRadius / std::sqrt(V2);
    const double u = y / N, u2 = u * u, u4 = u2 * u2, u6 = u4 * u2;
    const double lat = Bf - 0.5 * V2 * t *
                                (u2 - (5 + 3 * t2 + eta2 - 9 * eta2 * t2) * u4 / 12 +
                                 (61 + 90 * t2 + 45 * t4) * u6 / 360);
    const double lon = (u - (1 + 2 * t2 + eta2) * u2 * u / 6 +
                        (5 + 28 * t2 + 24 * t4 + 6 * eta2 + 8 * eta2 * t2) * u4 * u / 120) /
                       cb;
    if (!std::isfinite(lat) || !std::isfinite(lon)) return false;
    *B = lat;
    *l = lon;
    return true;
}

bool GaussForward(double B, double l, double tol, const EllipsoidParams& e, double* x, double* y) {
    // The negated comparisons also refuse NaN.
    if (!(std::fabs(B) <= kHalfPi) || !(std::fabs(l) <= kHalfPi)) return false;
    const double sb = std::sin(B), cb = std::cos(B);
    const double t = std::tan(B), t2 = t * t, t4 = t2 * t2;
    const double eta2 = e.m_E2Prime * cb * cb, eta4 = eta2 * eta2;
    const double N = e.m_SemiMajor / std::sqrt(1 - e.m_E2 * sb * sb);
    const double m = cb * l, m2 = m * m, m4 = m2 * m2;
    const double north = MeridianArc(B, tol, e) +
                         N * t * m2 *
                             (0.5 + (5 - t2 + 9 * eta2 + 4 * eta4) * m2 / 24 + (61 - 58 * t2 + t4) * m4 / 720);
    const double east = N * m * (1 + (1 - t2 + eta2) * m2 / 6 + (5 - 18 * t2 + t4 + 14 * eta2 - 58 * t2 * eta2) * m4 / 120);
    if (!IsPlausible(north, east, e)) return false;
    *x = north;
    *y = east;
    return true;
}

}  // namespace gauss
