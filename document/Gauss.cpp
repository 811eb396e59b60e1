#include "Gauss.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace gauss {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = kPi / 2;

// The table's ellipsoids: a and b, with c = a²/b, e² = (a² − b²)/a² and e′² = (a² − b²)/b², each from
// the published semi-major axis and flattening. 北京54 and 国家80 keep the constants they have always had.
constexpr EllipsoidParams kTable[kTableSize] = {
    // 北京54: Krassovsky 1940, a 6378245, 1/f 298.3.
    {6378245.0, 6356863.018773047, 6399698.901782711, 0.006693421622965948, 0.006738525414683495},
    // 国家80: IAG-75, a 6378140, 1/f 298.257.
    {6378140.0, 6356755.288157528, 6399596.651988011, 0.006694384999588046, 0.006739501819473023},
    // WGS84: a 6378137, 1/f 298.257223563.
    {6378137.0, 6356752.314245179, 6399593.625758493, 0.006694379990141317, 0.006739496742276435},
};

// The Krüger series of an ellipsoid: the rectifying radius A (metres) and the coefficients α (forward) and
// β (inverse) of the sines of 2ζ, 4ζ, … 12ζ, to order n⁶ (Karney 2011, eqs. 14, 35 and 36).
struct Krueger {
    double e;    // first eccentricity
    double e2m;  // 1 − e²
    double A;
    double alpha[6];
    double beta[6];
};

Krueger SeriesOf(const EllipsoidParams& ell) {
    Krueger k;
    const double a = ell.m_SemiMajor, b = ell.m_SemiMinor;
    const double n = (a - b) / (a + b);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
    k.e = std::sqrt(ell.m_E2);
    k.e2m = 1 - ell.m_E2;
    k.A = a / (1 + n) * (1 + n2 / 4 + n4 / 64 + n6 / 256);
    k.alpha[0] = n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288 + 7891 * n6 / 37800;
    k.alpha[1] = 13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630 - 1983433 * n6 / 1935360;
    k.alpha[2] = 61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880 + 167603 * n6 / 181440;
    k.alpha[3] = 49561 * n4 / 161280 - 179 * n5 / 168 + 6601661 * n6 / 7257600;
    k.alpha[4] = 34729 * n5 / 80640 - 3418889 * n6 / 1995840;
    k.alpha[5] = 212378941 * n6 / 319334400;
    k.beta[0] = n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360 - 81 * n5 / 512 + 96199 * n6 / 604800;
    k.beta[1] = n2 / 48 + n3 / 15 - 437 * n4 / 1440 + 46 * n5 / 105 - 1118711 * n6 / 3870720;
    k.beta[2] = 17 * n3 / 480 - 37 * n4 / 840 - 209 * n5 / 4480 + 5569 * n6 / 90720;
    k.beta[3] = 4397 * n4 / 161280 - 11 * n5 / 504 - 830251 * n6 / 7257600;
    k.beta[4] = 4583 * n5 / 161280 - 108847 * n6 / 3991680;
    k.beta[5] = 20648693 * n6 / 638668800;
    return k;
}

// ζ + sign·Σ c_j·sin(2jζ) for complex ζ = ξ + iη: the step between the conformal sphere's transverse
// Mercator (ξ′, η′) and the ellipsoid's (ξ, η).
std::complex<double> KruegerSum(std::complex<double> zeta, const double (&c)[6], double sign) {
    std::complex<double> sum = zeta;
    for (int j = 0; j < 6; ++j) sum += sign * c[j] * std::sin(2.0 * (j + 1) * zeta);
    return sum;
}

// tan of the conformal latitude from τ = tan of the geodetic latitude (Karney 2011, eqs. 7 to 9).
double ConformalTan(double tau, const Krueger& k) {
    const double tau1 = std::hypot(1.0, tau);
    const double sigma = std::sinh(k.e * std::atanh(k.e * tau / tau1));
    return std::hypot(1.0, sigma) * tau - sigma * tau1;
}

// τ from the tan of the conformal latitude τ′, by Newton's method (Karney 2011, eqs. 19 to 21). It
// converges quadratically in two or three steps for any finite τ′: once a step is below kTol the next
// would be below kTol², under the rounding of τ. The cap stops a NaN.
double GeodeticTan(double taup, const Krueger& k) {
    const double kTol = std::sqrt(std::numeric_limits<double>::epsilon()) / 10;
    double tau = taup / k.e2m;
    for (int i = 0; i < 10; ++i) {
        const double taupi = ConformalTan(tau, k);
        const double d = (taup - taupi) * (1 + k.e2m * tau * tau) /
                         (k.e2m * std::hypot(1.0, tau) * std::hypot(1.0, taupi));
        tau += d;
        if (!(std::fabs(d) >= kTol * std::max(1.0, std::fabs(tau)))) break;
    }
    return tau;
}

// The inverse series for latitude and longitude difference; no range checks.
void Inverse(double x, double y, const Krueger& k, double* B, double* l) {
    const std::complex<double> zetap = KruegerSum({x / k.A, y / k.A}, k.beta, -1);
    const double xip = zetap.real(), etap = zetap.imag();
    const double s = std::sinh(etap), c = std::max(0.0, std::cos(xip));
    const double r = std::hypot(s, c);
    // r is 0 only at the pole, where the longitude means nothing.
    *B = r > 0 ? std::atan(GeodeticTan(std::sin(xip) / r, k)) : std::copysign(kHalfPi, xip);
    *l = std::atan2(s, c);
}

// The forward series; no range checks.
void Forward(double B, double l, const Krueger& k, double* x, double* y) {
    const double taup = ConformalTan(std::tan(B), k);
    const double cl = std::cos(l);
    const std::complex<double> zetap(std::atan2(taup, cl), std::asinh(std::sin(l) / std::hypot(taup, cl)));
    const std::complex<double> zeta = KruegerSum(zetap, k.alpha, 1);
    *x = k.A * zeta.real();
    *y = k.A * zeta.imag();
}

// Plane coordinates within their bounds. At or beyond the pole (the quarter meridian A·π/2) the inverse
// folds back; a custom ellipsoid may be small enough for this to matter within kMaxNorthing.
Fit PlaneFit(double x, double y, const Krueger& k) {
    if (!std::isfinite(y) || std::fabs(y) > kMaxEasting) return Fit::YOutOfRange;
    if (!std::isfinite(x) || std::fabs(x) > kMaxNorthing || !(std::fabs(x) < k.A * kHalfPi)) return Fit::XOutOfRange;
    return Fit::Ok;
}

// A longitude difference within the bound. The bound is widened by 1e-12 rad (a micrometre on the
// ground) so that a point typed exactly 9° from its meridian is not refused for the last bit.
bool NearMeridian(double l) { return std::fabs(l) <= kMaxLongitudeDifference + 1e-12; }

}  // namespace

bool TableEllipsoid(int index, EllipsoidParams* out) {
    if (index < 0 || index >= kTableSize) return false;
    *out = kTable[index];
    return true;
}

bool EllipsoidFromAxes(double a, double b, EllipsoidParams* out) {
    // b > a would make e² negative and b <= 0 divides by zero; neither is an ellipsoid of revolution
    // flattened at the poles. A flattening beyond 1/100 is no Earth ellipsoid (they all have about 1/298)
    // and lies outside the range the series is exact for.
    if (!std::isfinite(a) || !std::isfinite(b) || !(b > 0) || !(b <= a) || !((a - b) / a <= kMaxFlattening))
        return false;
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

double MeridianArc(double B, const EllipsoidParams& e) {
    double x = 0, y = 0;
    Forward(B, 0, SeriesOf(e), &x, &y);
    return x;
}

double FootpointLatitude(double x, const EllipsoidParams& e) {
    double B = 0, l = 0;
    Inverse(x, 0, SeriesOf(e), &B, &l);
    return B;
}

Fit GaussInverse(double x, double y, const EllipsoidParams& e, double* B, double* l) {
    const Krueger k = SeriesOf(e);
    if (const Fit fit = PlaneFit(x, y, k); fit != Fit::Ok) return fit;
    double lat = 0, lon = 0;
    Inverse(x, y, k, &lat, &lon);
    if (!std::isfinite(lat) || !std::isfinite(lon)) return Fit::XOutOfRange;
    if (!NearMeridian(lon)) return Fit::FarFromMeridian;
    *B = lat;
    *l = lon;
    return Fit::Ok;
}

Fit GaussForward(double B, double l, const EllipsoidParams& e, double* x, double* y) {
    // The negated comparisons also refuse NaN.
    if (!(std::fabs(B) <= kHalfPi)) return Fit::XOutOfRange;
    if (!NearMeridian(l)) return Fit::FarFromMeridian;
    const Krueger k = SeriesOf(e);
    double north = 0, east = 0;
    Forward(B, l, k, &north, &east);
    if (const Fit fit = PlaneFit(north, east, k); fit != Fit::Ok) return fit;
    *x = north;
    *y = east;
    return Fit::Ok;
}

}  // namespace gauss
