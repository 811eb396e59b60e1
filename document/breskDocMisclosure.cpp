// Misclosures of the geometric conditions and the misclosure command: the pole conditions of central-
// point polygons and braced quadrilaterals, the angle and coordinate misclosures of traverses, the height
// misclosures of levelling loops and lines with their tolerances, the rows of the misclosure list and the
// report's misclosure lines.
//
// Units: pole misclosures and their tolerances in common logarithms; angle misclosures in seconds of arc;
// height misclosures in millimetres; coordinates and lengths in metres. X is north, Y east.
#include "DocUi.h"
#include "Gbk.h"
#include "Numbers.h"
#include "breskDoc.h"

#include <cmath>
#include <unordered_map>

const int g_MisclosureIcons[3] = {144, 143, 145};

namespace {

using bresk::Format;

// The modulus of common logarithms to five decimals: M / tan(angle) / ρ is the change of log10 sin(angle)
// per second of arc.
constexpr double kLogModulus = 0.43429;
constexpr double kNoDistance = -999.0;
constexpr double kNoHeightDiff = -9999999.0;
constexpr int kPathLineBytes = 82;

// A number with one leading blank when it is not negative, as the list aligns its misclosures; a value
// that rounds to zero is shown as zero, without a sign.
std::string Signed(int decimals, double v) {
    const std::string text = CBreskDoc::Figure(v, decimals);
    return text[0] == '-' ? text : " " + text;
}

}  // namespace

double CBreskDoc::CarryAzimuth(double t, double beta) {
    double out = t + beta;
    out = out > kPi ? out - kPi : out + kPi;
    if (out >= 2 * kPi) out -= 2 * kPi;
    return out;
}

// ---- look-ups ----

void CBreskDoc::UseConditionNames(bool on) {
    m_ConditionNames.clear();
    m_ConditionNamesOn = on;
    if (!on) return;
    for (int i = static_cast<int>(m_Stations.size()) - 1; i >= 0; --i) m_ConditionNames[m_Stations[i].m_Name] = i;
}

int CBreskDoc::ConditionPoint(const std::string& name) const {
    if (m_ConditionNamesOn) {
        auto it = m_ConditionNames.find(name);
        return it != m_ConditionNames.end() && it->second < m_PointCount ? it->second : -1;
    }
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    for (int i = 0; i < n; ++i)
        if (m_Stations[i].m_Name == name) return i;
    return -1;
}

std::vector<int> CBreskDoc::ConditionIndexList(int cond) const {
    std::vector<int> list;
    if (cond < 0 || cond >= static_cast<int>(m_Conditions.size())) return list;
    for (const std::string& name : m_Conditions[cond].m_Path) {
        int i = -1;
        if (m_ConditionNamesOn) {
            auto it = m_ConditionNames.find(name);
            if (it != m_ConditionNames.end()) i = it->second;
        } else {
            i = PointIndex(name);
        }
        if (i >= 0) list.push_back(i);
    }
    return list;
}

double CBreskDoc::StationDistance(int a, int b) const {
    const CStation &A = m_Stations[a], &B = m_Stations[b];
    if (A.PlaneKnown() && B.PlaneKnown()) return std::hypot(A.m_Y - B.m_Y, A.m_X - B.m_X);
    return ObservedDistance(a, b, &CObservation::m_RedDistance);
}

double CBreskDoc::ObservedDistance(int a, int b, double CObservation::*field) const {
    const CStation &A = m_Stations[a], &B = m_Stations[b];
    double d = kNoDistance;
    for (const CObservation& o : A.m_Obs)
        if (o.m_Target == B.m_Name) {
            d = o.*field != 0 ? o.*field : kNoDistance;
            break;
        }
    if (d == kNoDistance)
        for (const CObservation& o : B.m_Obs)
            if (o.m_Target == A.m_Name) {
                d = o.*field;
                break;
            }
    return d != 0 ? d : -1.0;
}

double CBreskDoc::StationHeightDiff(int a, int b) const {
    const CStation &A = m_Stations[a], &B = m_Stations[b];
    if (A.HeightKnown() && B.HeightKnown()) return B.m_H - A.m_H;
    // The first observation toward the other point decides, as it holds a height difference or not.
    for (const CObservation& o : A.m_Obs)
        if (o.m_Target == B.m_Name) {
            if (o.HasHeightDiff()) return o.WorkingHeightDiff();
            break;
        }
    for (const CObservation& o : B.m_Obs)
        if (o.m_Target == A.m_Name) return o.HasHeightDiff() ? -o.WorkingHeightDiff() : kNoHeightDiff;
    return kNoHeightDiff;
}

// ---- pole conditions ----

namespace {

// The angles of a figure as pairs (f, g), radians, each measured clockwise along the figure's path as
// given, for the pole condition Π sin f = Π sin g. A path that runs clockwise has every angle
// strictly between 0 and π. Run anticlockwise, every one lies strictly between π and 2π: the same
// figure taken clockwise has the angles 2π − g and 2π − f. Either way the figure is computed as run
// clockwise, so its misclosure does not depend on the sense of the path. False for any other mix (a
// gross error in a direction, or points that do not form the figure in this order).
bool TakeClockwise(std::vector<std::pair<double, double>>& angles) {
    auto within = [](double a, double lo) { return a > lo && a < lo + kPi; };
    bool clockwise = true, anticlockwise = true;
    for (const auto& [f, g] : angles) {
        clockwise = clockwise && within(f, 0) && within(g, 0);
        anticlockwise = anticlockwise && within(f, kPi) && within(g, kPi);
    }
    if (clockwise) return true;
    if (!anticlockwise) return false;
    for (auto& [f, g] : angles) {
        const double f0 = f;
        f = 2 * kPi - g;
        g = 2 * kPi - f0;
    }
    return true;
}

// The sums of the common logarithms of the sines of the angles f and of the angles g, and the square root
// of the sum of the squared changes of those logarithms per second of arc, of a figure taken clockwise.
struct CPoleSums {
    double sa = 0, sb = 0, root = 0;
    explicit CPoleSums(const std::vector<std::pair<double, double>>& angles) {
        double d = 0;
        for (const auto& [f, g] : angles) {
            sa += std::log10(std::sin(f));
            sb += std::log10(std::sin(g));
            d += std::pow(kLogModulus / std::tan(f) / kRho, 2) + std::pow(kLogModulus / std::tan(g) / kRho, 2);
        }
        root = std::sqrt(d);
    }
};

}  // namespace

bool CBreskDoc::CentralPolygonMisclosure(int cond, double* w, double* t) {
    if (cond < 0 || cond >= static_cast<int>(m_Conditions.size())) return false;
    const std::vector<std::string>& path = m_Conditions[cond].m_Path;
    const int m = static_cast<int>(path.size()) - 1;
    if (m < 3) return false;
    std::vector<int> ring(m);
    for (int i = 0; i < m; ++i) ring[i] = ConditionPoint(path[i]);
    const int z = ConditionPoint(path[m]);
    std::vector<std::pair<double, double>> angles(m);
    for (int i = 0; i < m; ++i) {
        const int r = ring[i], next = ring[(i + 1) % m], prev = ring[(i + m - 1) % m];
        // Base angles at Ri of the triangles (Z, Ri, Ri+1) and (Z, Ri-1, Ri).
        const double f = AngleAtStation(r, z, next);
        if (f < 0) return false;
        const double g = AngleAtStation(r, prev, z);
        if (g < 0) return false;
        angles[i] = {f, g};
    }
    if (!TakeClockwise(angles)) return false;
    const CPoleSums sums(angles);
    const double ww = sums.sa - sums.sb, tt = sums.root * m_Limit * m_MO;
    if (!std::isfinite(ww) || !std::isfinite(tt)) return false;
    *w = ww;
    *t = tt;
    return true;
}

bool CBreskDoc::QuadrilateralMisclosure(int cond, double* w, double* t) {
    if (cond < 0 || cond >= static_cast<int>(m_Conditions.size())) return false;
    const std::vector<std::string>& path = m_Conditions[cond].m_Path;
    if (path.size() < 4) return false;
    int p[4];
    for (int k = 0; k < 4; ++k) p[k] = ConditionPoint(path[k]);
    // The figure is the order of the four corners in which the diagonals divide every corner into two
    // angles under 180°: the path as given, or, when it crosses a diagonal, one of the two other orders.
    // Only one order of a quadrilateral's corners can do so.
    static constexpr int kOrders[3][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}};
    std::vector<std::pair<double, double>> angles(4);
    for (const auto& order : kOrders) {
        for (int k = 0; k < 4; ++k) {
            const int here = p[order[k]], next = p[order[(k + 1) % 4]], across = p[order[(k + 2) % 4]],
                      prev = p[order[(k + 3) % 4]];
            // The diagonal to the opposite corner divides the corner into f (toward the next corner) and
            // g (toward the previous one).
            const double f = AngleAtStation(here, across, next);
            if (f < 0) return false;
            const double g = AngleAtStation(here, prev, across);
            if (g < 0) return false;
            angles[k] = {f, g};
        }
        if (!TakeClockwise(angles)) continue;
        // The sums as logarithm tables carry them (+10), which cancels; the multiple of the
        // quadrilateral's tolerance is a fixed 3.
        const CPoleSums sums(angles);
        const double ww = (sums.sa + 10) - (sums.sb + 10), tt = 3 * m_MO * sums.root;
        if (!std::isfinite(ww) || !std::isfinite(tt)) return false;
        *w = ww;
        *t = tt;
        return true;
    }
    return false;
}

// ---- traverse angle misclosures ----

bool CBreskDoc::LoopHasNoNewPoint(int cond) const {
    if (cond < 0 || cond >= static_cast<int>(m_Conditions.size())) return false;
    const std::vector<std::string>& path = m_Conditions[cond].m_Path;
    if (path.empty()) return false;
    for (const std::string& name : path) {
        const int i = ConditionPoint(name);
        if (i < 0 || !m_Stations[i].PlaneKnown()) return false;
    }
    return true;
}

double CBreskDoc::LoopAngleSum(const std::vector<int>& p) const {
    const int n = static_cast<int>(p.size());
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double a = AngleAtStation(p[i], p[(i + n - 1) % n], p[(i + 1) % n]);
        if (!(a > 0)) return std::nan("");
        sum += a;
    }
    return sum;
}

bool CBreskDoc::ClosedTraverseAngleMisclosure(int cond, double* f, double* t) {
    if (m_KnownPlane == 0) return false;
    if (cond < 0 || cond >= static_cast<int>(m_Conditions.size())) return false;
    // Every angle of a loop of plane-known points comes from their coordinates: it closes by
    // construction and checks no observation.
    if (LoopHasNoNewPoint(cond)) return false;
    std::vector<std::string>& path = m_Conditions[cond].m_Path;
    const int n = static_cast<int>(path.size());
    if (n < 3) return false;
    std::vector<int> p(n);
    std::vector<int> known;
    for (int i = 0; i < n; ++i) {
        p[i] = ConditionPoint(path[i]);
        if (p[i] >= 0 && m_Stations[p[i]].PlaneKnown()) known.push_back(i);
    }

    // A loop with a known side: computed as a traverse that starts and ends on that side.
    if (n > 3 && known.size() == 2) {
        const int j0 = known[0], j1 = known[1];
        int rotate = -1;
        if (j1 == j0 + 1) rotate = j0;             // K1 at j, K2 at j + 1: the first j names move to the end
        else if (j0 == 0 && j1 == n - 1) rotate = n - 1;  // K1 last, K2 first: the last name comes first
        if (rotate >= 0) {
            std::rotate(path.begin(), path.begin() + rotate, path.end());
            const std::string k1 = path[0], k2 = path[1];
            path.push_back(k1);
            path.push_back(k2);
            const bool ok = ConnectingTraverseAngleMisclosure(cond, f, t);
            // The path stays rotated: it begins with K2 and ends with K1.
            path.erase(path.begin());
            path.pop_back();
            // Carried around a loop that runs anticlockwise, the angles are the interior ones and the
            // misclosure comes out with the other sign; it is given as for the loop run clockwise.
            if (ok && LoopAngleSum(p) >= n * kPi) *f = 0.0 - *f;
            return ok;
        }
    }

    const double sum = LoopAngleSum(p);
    if (!std::isfinite(sum)) return false;
    const double tt = m_Limit * m_MO * std::sqrt(static_cast<double>(n));
    // Run clockwise, the angles are the interior ones, which sum to (n - 2)π; run anticlockwise, they are
    // the exterior ones, summing to (n + 2)π. The misclosure is the interior angles' (n - 2)π less their
    // sum, whichever way the path runs.
    double ff = n * kPi > sum ? ((n - 2) * kPi - sum) * kRho : (sum - (n + 2) * kPi) * kRho;
    if (ff > 648000) ff -= 1296000;
    if (ff < -648000) ff += 1296000;
    if (!std::isfinite(ff) || !std::isfinite(tt)) return false;
    *f = ff;
    *t = tt;
    return true;
}

bool CBreskDoc::ConnectingTraverseAngleMisclosure(int cond, double* f, double* t) {
    *f = 0;
    *t = 0;
    if (cond < 0 || cond >= static_cast<int>(m_Conditions.size())) return false;
    const std::vector<std::string>& path = m_Conditions[cond].m_Path;
    const int n = static_cast<int>(path.size());
    if (n < 3) return false;
    std::vector<int> p(n);
    for (int i = 0; i < n; ++i) p[i] = ConditionPoint(path[i]);
    for (int i : {0, 1, n - 2, n - 1})
        if (p[i] < 0 || !m_Stations[p[i]].PlaneKnown()) return false;
    auto azimuth = [&](int from, int to) {
        return Azimuth(m_Stations[to].m_Y - m_Stations[from].m_Y, m_Stations[to].m_X - m_Stations[from].m_X);
    };
    double T = azimuth(p[0], p[1]);
    for (int i = 1; i <= n - 2; ++i) {
        const double beta = AngleAtStation(p[i], p[i + 1], p[i - 1]);
        if (beta < 0) return false;
        T = CarryAzimuth(T, beta);
    }
    const double E = azimuth(p[n - 2], p[n - 1]);
    // Azimuths on either side of north differ by about a full turn (six whole radians and more).
    const double apart = std::fabs(E - T);
    if (apart >= 6 && apart < 7) T += T > E ? -2 * kPi : 2 * kPi;
    const double ff = (T - E) * kRho, tt = m_Limit * m_MO * std::sqrt(static_cast<double>(n - 2));
    if (!std::isfinite(ff) || !std::isfinite(tt)) return false;
    *f = ff;
    *t = tt;
    return true;
}

// ---- traverse coordinate misclosures ----

void CBreskDoc::ReadBackAngleMisclosure(int cond, bool emptyCountIsOne, double* v) const {
    // The angle misclosure and the number of angles as the list shows them (the misclosure rounded to
    // 0.1"), spread evenly over the angles.
    std::string wText, cText;
    if (cond >= 0 && cond < static_cast<int>(m_MisclosureRows.size())) {
        wText = m_MisclosureRows[cond].m_Text[1];
        cText = m_MisclosureRows[cond].m_Text[2];
    }
    const int c = cText.empty() && emptyCountIsOne ? 1 : bresk::AtoI(cText);
    const double w = bresk::AtoF(wText);
    // Without a count (the row "error") no angle can be corrected.
    *v = c == 0 ? std::nan("") : -w / kRho / c;
}

bool CBreskDoc::StoreTraverseResult(double fx, double fy, double sumS, double sides) {
    const double fd = std::sqrt(fx * fx + fy * fy);
    const double k = fd == 0 ? 1e10 : std::trunc(sumS) / fd;
    const double avg = sumS / sides;
    if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(k) || !std::isfinite(avg)) return false;
    m_Fx = fx;
    m_Fy = fy;
    m_Fd = fd;
    m_K = k;
    m_SumS = sumS;
    m_AvgSide = avg;
    return true;
}

bool CBreskDoc::ClosedTraverseMisclosure() {
    const int cond = g_SelectedLoop - 1;
    if (cond < 0 || cond >= static_cast<int>(m_Conditions.size())) return false;
    if (LoopHasNoNewPoint(cond)) return false;
    double v = 0;
    ReadBackAngleMisclosure(cond, false, &v);
    if (!std::isfinite(v)) return false;
    const std::vector<int> P = ConditionIndexList(cond);
    const int m = static_cast<int>(P.size());
    if (m < 3) return false;
    // The misclosure is given as for the loop run clockwise; run anticlockwise, the angles carried here
    // are the interior ones, and the same misclosure corrects them the other way.
    if (LoopAngleSum(P) >= m * kPi) v = -v;
    // Local frame: the closing leg from the last point to the first has azimuth 0.
    double T = 0, fx = 0, fy = 0, S = 0;
    for (int e = 0; e < m; ++e) {
        const int here = P[e], next = P[(e + 1) % m], back = P[(e + m - 1) % m];
        const double beta = AngleAtStation(here, next, back) + v;
        const double d = StationDistance(here, next);
        T = CarryAzimuth(T, beta);
        if (!(d >= 0) || !(beta >= 0)) return false;
        fx += d * std::cos(T);
        fy += d * std::sin(T);
        S += d;
    }
    if (!StoreTraverseResult(fx, fy, S, m)) return false;
    return m_KnownPlane != 0;
}

bool CBreskDoc::ConnectingTraverseMisclosure() {
    const int cond = g_SelectedLoop - 1;
    if (cond < 0 || cond >= static_cast<int>(m_Conditions.size())) return false;
    double v = 0;
    ReadBackAngleMisclosure(cond, true, &v);
    if (!std::isfinite(v)) return false;
    std::vector<int> P = ConditionIndexList(cond);
    int n = static_cast<int>(P.size());
    if (n < 3) return false;
    const CStation* st = m_Stations.data();

    // Orientation: a doubled start point has none; then the traverse is taken from its other end.
    bool oriented = true;
    if (P[0] == P[1]) {
        if (P[n - 2] != P[n - 1]) std::reverse(P.begin(), P.end());
        else oriented = false;
    }
    double T = 0, beta0 = 0, x = 0, y = 0;
    if (oriented) {
        T = Azimuth(st[P[1]].m_Y - st[P[0]].m_Y, st[P[1]].m_X - st[P[0]].m_X);
        beta0 = AngleAtStation(P[1], P[2], P[0]);
        x = st[P[1]].m_X;
        y = st[P[1]].m_Y;
    }
    // The traverse runs from the first known station to the last one.
    if (st[P[0]].PlaneKnown() && st[P[1]].PlaneKnown()) P.erase(P.begin());
    n = static_cast<int>(P.size());
    if (n >= 2 && st[P[n - 2]].PlaneKnown() && st[P[n - 1]].PlaneKnown()) P.pop_back();
    const int m = static_cast<int>(P.size());
    if (m < 2) return false;

    double S = 0;
    auto pass = [&](double correction, bool rotated, double r, bool sumAll) {
        for (int k = 0; k <= m - 2; ++k) {
            double beta = k == 0 ? beta0 : AngleAtStation(P[k], P[k + 1], P[k - 1]);
            const double d = StationDistance(P[k], P[k + 1]);
            beta += correction;
            T = CarryAzimuth(T, beta);
            if (k == 0 && !oriented) T = rotated ? r : 0;
            if (!(d >= 0) || !(beta >= 0)) return false;
            x += d * std::cos(T);
            y += d * std::sin(T);
            if (oriented || sumAll) S += d;
        }
        return true;
    };
    if (!pass(v, false, 0, false)) return false;
    double fx, fy;
    if (oriented) {
        fx = x - st[P[m - 1]].m_X;  // computed minus known
        fy = y - st[P[m - 1]].m_Y;
    } else {
        // Turn the traverse computed with a first leg of azimuth 0 onto the chord of its two end points.
        const double r = Azimuth(st[P[m - 1]].m_Y - st[P[0]].m_Y, st[P[m - 1]].m_X - st[P[0]].m_X) - Azimuth(y, x);
        x = y = 0;
        S = 0;
        if (!pass(0, true, r, true)) return false;
        fx = st[P[m - 1]].m_X - st[P[0]].m_X - x;  // known minus computed
        fy = st[P[m - 1]].m_Y - st[P[0]].m_Y - y;
    }
    return StoreTraverseResult(fx, fy, S, m - 1);
}

int CBreskDoc::LastCountedPoint() const {
    return std::min(m_PointCount, static_cast<int>(m_Stations.size())) - 1;
}

bool CBreskDoc::NonOrientedEnd(int i) const {
    return m_NonOriented != 0 && (i == 0 || i == LastCountedPoint());
}

bool CBreskDoc::LineEndsPlaneKnown(int cond) const {
    const std::vector<int> P = ConditionIndexList(cond);
    auto known = [&](int i) { return m_Stations[i].PlaneKnown() || NonOrientedEnd(i); };
    return P.size() >= 2 && known(P.front()) && known(P.back());
}

bool CBreskDoc::NonOrientedTraverseMisclosure() {
    const int cond = g_SelectedLoop - 1;
    if (cond < 0 || cond >= static_cast<int>(m_Conditions.size())) return false;
    // The traverse is turned onto the chord of its two end points and closes on the last one, so both
    // must have known coordinates. An end placed by the approximations (a levelling line's end of known
    // height only) got its coordinates from these very angles and sides: the traverse would close on it
    // by construction, and differently once the adjustment has moved it.
    if (!LineEndsPlaneKnown(cond)) return false;
    // Only observed angles make a traverse to check. Along plane-known points every angle and leg comes
    // from the coordinates and the traverse closes by construction, as would a line of a levelling
    // network whose points have coordinates but no direction was observed.
    if (LoopHasNoNewPoint(cond)) return false;
    const std::vector<int> P = ConditionIndexList(cond);
    const int n = static_cast<int>(P.size());
    if (n < 2) return false;
    const CStation* st = m_Stations.data();
    // Pass 1 in a provisional frame whose first leg has azimuth 0.
    double T = 0, x = 0, y = 0, S = 0;
    for (int k = 0; k <= n - 2; ++k) {
        const double beta = k == 0 ? 0 : AngleAtStation(P[k], P[k + 1], P[k - 1]);
        const double d = StationDistance(P[k], P[k + 1]);
        T = CarryAzimuth(T, beta);
        if (!(d >= 0) || !(beta >= 0)) return false;
        if (k == 0) T = 0;
        x += d * std::cos(T);
        y += d * std::sin(T);
        S += d;
    }
    // Rotate the provisional chord onto the chord of the two end points' coordinates.
    double r = Azimuth(st[P[n - 1]].m_Y - st[P[0]].m_Y, st[P[n - 1]].m_X - st[P[0]].m_X) - Azimuth(y, x);
    if (r < 0) r += 2 * kPi;
    x = st[P[0]].m_X;
    y = st[P[0]].m_Y;
    for (int k = 0; k <= n - 2; ++k) {
        const double beta = k == 0 ? 0 : AngleAtStation(P[k], P[k + 1], P[k - 1]);
        const double d = StationDistance(P[k], P[k + 1]);
        T = CarryAzimuth(T, beta);
        if (k == 0) T = r;
        x += d * std::cos(T);
        y += d * std::sin(T);
    }
    return StoreTraverseResult(st[P[n - 1]].m_X - x, st[P[n - 1]].m_Y - y, S, n - 1);
}

// ---- levelling ----

double CBreskDoc::SectionLength(int a, int b) const {
    // The levelled route is what was observed: its length (or its count of set-ups) as typed, which
    // weighs the section in the adjustment too (the distance reductions, meant for sides, leave it
    // alone). The chord between the coordinates stands in for a length nobody observed; it never stands
    // in for a count of set-ups.
    const double observed = ObservedDistance(a, b, &CObservation::m_Distance);
    if (m_LevelMethod != 0 || observed > 0) return observed;
    return StationDistance(a, b);
}

double CBreskDoc::SectionWeight(double length) const {
    if (m_LevelorAngle == 0 && m_LevelMethod == 0) return length / 1000;               // km
    if (m_LevelorAngle == 1 && m_LevelMethod == 0) return length * length / 1000000;   // km²
    return length;                                                                      // set-ups
}

double CBreskDoc::LevellingTolerance(double weightSum) const {
    // The grade is checked where it is read; a grade outside the table falls back to the default one.
    const int grade = m_Level1 >= 0 && m_Level1 <= 3 ? m_Level1 : 2;
    const double coef = m_HeightLimitCoef[grade];
    if (m_PetLimitErr != 0) return coef;
    if (m_LevelorAngle == 0) return coef * std::sqrt(weightSum);
    return 0.05 * 1000 * std::sqrt(weightSum);
}

bool CBreskDoc::LevellingLoopMisclosure(int cond, double* f, double* t) {
    if (m_KnownHeight == 0) return false;
    const std::vector<int> P = ConditionIndexList(cond);
    const int n = static_cast<int>(P.size());
    if (n < 2) return false;
    double sum = 0, L = 0;
    for (int i = 0; i < n; ++i) {
        const double dh = StationHeightDiff(P[i], P[(i + 1) % n]);
        if (dh == kNoHeightDiff) return false;
        const double S = SectionLength(P[i], P[(i + 1) % n]);
        if (!(S >= 0)) return false;
        sum += dh;
        L += SectionWeight(S);
    }
    const double ff = sum * 1000, tt = LevellingTolerance(L);
    if (!std::isfinite(ff) || !std::isfinite(tt)) return false;
    *f = ff;
    *t = tt;
    m_SumS = L;
    return true;
}

bool CBreskDoc::LevellingLineMisclosure(int cond, double* f, double* t) {
    const std::vector<int> P = ConditionIndexList(cond);
    const int n = static_cast<int>(P.size());
    // Only a line between two known heights closes: the ends of a non-oriented traverse, found as a line
    // while they counted as known, hold approximate heights (or none), against which nothing was levelled.
    if (n < 2 || !LineEndsHeightKnown(cond)) return false;
    double sum = 0, L = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const double dh = StationHeightDiff(P[i], P[i + 1]);
        const double S = SectionLength(P[i], P[i + 1]);
        if (!(S >= 0) || dh == kNoHeightDiff) return false;
        sum += dh;
        L += SectionWeight(S);
    }
    // Known minus observed.
    const double ff = (m_Stations[P[n - 1]].m_H - m_Stations[P[0]].m_H - sum) * 1000, tt = LevellingTolerance(L);
    if (!std::isfinite(ff) || !std::isfinite(tt)) return false;
    *f = ff;
    *t = tt;
    m_SumS = L;
    return true;
}

bool CBreskDoc::LineEndsHeightKnown(int cond) const {
    const std::vector<int> P = ConditionIndexList(cond);
    return P.size() >= 2 && m_Stations[P.front()].HeightKnown() && m_Stations[P.back()].HeightKnown();
}

// ---- the misclosure command ----

void CBreskDoc::ListMisclosure(int cond, CMisclosureRow& row) {
    const CGeoCondition& c = m_Conditions[cond];
    const std::string serial = std::to_string(cond + 1);
    row = CMisclosureRow();
    row.m_Tag = cond + 1;
    double w = 0, t = 0;
    bool ok = false;
    switch (c.m_Type) {
    case 2: ok = QuadrilateralMisclosure(cond, &w, &t); break;
    case 3: ok = CentralPolygonMisclosure(cond, &w, &t); break;
    case 5: ok = ConnectingTraverseAngleMisclosure(cond, &w, &t); break;
    case 4:
        ok = ClosedTraverseAngleMisclosure(cond, &w, &t);
        if (!ok && m_KnownHeight != 0) ok = LevellingLoopMisclosure(cond, &w, &t);
        break;
    case 6:
        ok = LevellingLineMisclosure(cond, &w, &t);
        if (!ok && !LineEndsHeightKnown(cond)) {
            // A non-oriented traverse (its ends are no known heights): no levelling misclosure of its own
            // to show (its traverse results are in the report lines).
            row.m_Text[0] = serial;
            row.m_Image = kNoMisclosureImage;
            return;
        }
        break;
    default: break;
    }
    if (!ok) {
        row.m_Text[0] = "error";
        row.m_Image = 2;
        return;
    }
    row = FormatMisclosureRow(cond, c.m_Type, c.m_Path.size(), w, t);
}

CMisclosureRow CBreskDoc::FormatMisclosureRow(int cond, short type, size_t names, double w, double t) {
    CMisclosureRow row;
    row.m_Tag = cond + 1;
    row.m_Text[0] = std::to_string(cond + 1);
    row.m_Image = std::fabs(w) > t ? 1 : 0;
    if (type == 2 || type == 3) {
        // Pole misclosures in units of the fifth decimal of the logarithm.
        row.m_Text[1] = Signed(0, w * 100000);
        row.m_Text[3] = Figure(t * 100000, 0);
    } else {
        row.m_Text[1] = Signed(1, w);
        row.m_Text[3] = Figure(t, 1);
    }
    if (type == 4) row.m_Text[2] = std::to_string(names);
    else if (type == 5) row.m_Text[2] = std::to_string(static_cast<long long>(names) - 2);
    return row;
}

std::string CBreskDoc::Figure(double v, int decimals) {
    return bresk::WithoutSignOfZero(Format("%.*f", decimals, v));
}

std::string CBreskDoc::PoleMisclosureLine(double w, double t) {
    return "极条件闭合差=" + Figure(w * 100000, 0) + ",限差=" + Figure(t * 100000, 0);
}

std::string CBreskDoc::ConnectingAngleMisclosureLine(double w, double t) {
    return "角度闭合差=" + Figure(w, 1) + ",限差=" + Figure(t, 1);
}

std::string CBreskDoc::HeightMisclosureLine(double w, double t) {
    return "高差闭合差=" + Figure(w, 1) + "(mm),限差=" + Figure(t, 1) + "(mm)";
}

std::string CBreskDoc::TraverseMisclosureLine() const {
    return "fx=" + Figure(m_Fx, 3) + "(m),fy=" + Figure(m_Fy, 3) + "(m),fd=" + Figure(m_Fd, 3) + "(m)";
}

std::string CBreskDoc::TraverseLengthLine() const {
    return Format("[s]=%.3f(m),k=1/%.f,平均边长=%.3f(m)", m_SumS, m_K, m_AvgSide);
}

std::vector<std::string> CBreskDoc::PathBlockLines(const std::string& pathText) {
    // A path that fills its last line exactly gets one more line for the closing bracket.
    std::vector<std::string> lines;
    std::string rest = pathText;
    bool full = false;
    do {
        const std::string piece = bresk::GbkCut(rest, kPathLineBytes);
        lines.push_back((lines.empty() ? std::string("路径：[") : std::string(6, ' ')) + piece);
        full = bresk::GbkLength(piece) == kPathLineBytes;
        rest.erase(0, piece.size());
        if (piece.empty()) break;
    } while (!rest.empty());
    if (full) lines.push_back(std::string(6, ' '));
    lines.back() += "]";
    return lines;
}

void CBreskDoc::ReportMisclosure(int cond) {
    std::vector<std::string>& out = m_ClosureLines;
    auto pathText = [&] { return m_Conditions[cond].PathText(); };
    auto pathBlock = [&] {
        for (std::string& line : PathBlockLines(pathText())) out.push_back(std::move(line));
    };
    auto traverseLines = [&] {
        out.push_back(TraverseMisclosureLine());
        out.push_back(TraverseLengthLine());
    };
    auto levellingLines = [&](double w, double t) {
        out.push_back(HeightMisclosureLine(w, t));
        out.push_back(Format("路线长度=%.3f(km)", m_SumS));
    };

    out.push_back(Format("序号:<%d>", cond + 1));
    double w = 0, t = 0;
    switch (m_Conditions[cond].m_Type) {
    case 3:
        if (CentralPolygonMisclosure(cond, &w, &t)) {
            out.push_back("几何条件:中点多边形");
            pathBlock();
            out.push_back(PoleMisclosureLine(w, t));
        }
        break;
    case 2:
        if (QuadrilateralMisclosure(cond, &w, &t)) {
            out.push_back("几何条件:大地四边形");
            out.push_back("路径:" + pathText());
            out.push_back(PoleMisclosureLine(w, t));
        }
        break;
    case 4:
        if (ClosedTraverseAngleMisclosure(cond, &w, &t)) {
            out.push_back("几何条件:闭合导线");
            pathBlock();
            out.push_back("角度闭合差=" + Figure(w, 0) + "(s),限差=" + Figure(t, 0) + "(s)");
        }
        g_SelectedLoop = cond + 1;
        if (ClosedTraverseMisclosure()) traverseLines();
        if (LevellingLoopMisclosure(cond, &w, &t)) {
            out.push_back("几何条件:闭合水准");
            pathBlock();
            levellingLines(w, t);
        }
        break;
    case 5:
        if (ConnectingTraverseAngleMisclosure(cond, &w, &t)) {
            out.push_back("几何条件:附合导线");
            pathBlock();
            out.push_back(ConnectingAngleMisclosureLine(w, t));
        }
        g_SelectedLoop = cond + 1;
        if (ConnectingTraverseMisclosure()) traverseLines();
        break;
    case 6: {
        bool levelled = false;
        if (LevellingLineMisclosure(cond, &w, &t)) {
            out.push_back("几何条件:附合水准");
            pathBlock();
            levellingLines(w, t);
            levelled = true;
        }
        g_SelectedLoop = cond + 1;
        if (NonOrientedTraverseMisclosure()) {
            out.push_back("几何条件:无定向导线");
            if (!levelled) pathBlock();
            traverseLines();
        }
        break;
    }
    default: break;
    }
    out.push_back(std::string(94, '='));
}

void CBreskDoc::OnCalcMisclosure() {
    DocUi().Notify(DocEvent::FocusView);
    if (!CheckedAndCounted()) return;

    g_MisclosureMode = 1;
    DocUi().Notify(DocEvent::MisclosureMode);

    UseConditionNames(true);
    struct Release {
        CBreskDoc& doc;
        ~Release() { doc.UseConditionNames(false); }
    } release{*this};

    CWaitCursor wait;
    {
        // With the non-oriented flag the first and the last point count as plane- and height-known while
        // the searches run, so that the traverse between them is found as a line between known points.
        const int last = LastCountedPoint();
        const short firstType = m_Stations[0].m_Type, lastType = m_Stations[last].m_Type;
        struct Restore {
            CBreskDoc& doc;
            int last;
            short firstType, lastType;
            ~Restore() {
                doc.m_Stations[0].m_Type = firstType;
                doc.m_Stations[last].m_Type = lastType;
            }
        } restore{*this, last, firstType, lastType};
        if (m_NonOriented) m_Stations[0].m_Type = m_Stations[last].m_Type = 11;

        m_Conditions.clear();
        FindCentralPolygons();
        FindQuadrilaterals();
        FindTraverses();
        FindConnectingLines();
    }

    const int count = static_cast<int>(m_Conditions.size());
    m_MisclosureRows.assign(count, CMisclosureRow());
    for (int i = 0; i < count; ++i) ListMisclosure(i, m_MisclosureRows[i]);
    m_ClosureLines.clear();
    for (int i = 0; i < count; ++i) ReportMisclosure(i);
    DocUi().Notify(DocEvent::MisclosureListChanged);
}
