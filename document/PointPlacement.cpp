#include "PointPlacement.h"

#include "Connection.h"
#include "DocUi.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace {

// Rays or sides meeting under less than this sine (about 0.2 seconds of arc) fix no point.
constexpr double kMinSine = 1e-6;
// The length of a local solution's axis when its side has no distance (metres): the fit gives the scale.
constexpr double kNominalSide = 1000.0;
// The least scale a fit of a local solution onto the placed points may have, and its inverse the largest.
constexpr double kLeastScale = 1e-6;
// The local solutions stop after this much work per point and side of the network (CPlacer::Work).
constexpr size_t kWorkPerObservation = 64;
// A point sighted by many stations is placed from the first this many of its rays or distances.
constexpr size_t kMostConsidered = 32;

// The observations as the placing methods read them, over the first n points: per point its sides as a
// station, one per target in the order the targets first appear, with the direction toward the target
// (radians; NaN where no line of the target carries a direction, a later line replacing an earlier one)
// and the distance (metres, the first above 0; 0 where none); the stations that sight it with a
// direction; and every point joined to it by an observation in either direction.
class CSightings {
public:
    struct Side {
        int target = 0;
        double direction = NAN;
        double distance = 0;
    };
    template <class T>
    struct Range {
        const T* first;
        const T* last;
        const T* begin() const { return first; }
        const T* end() const { return last; }
    };

    CSightings(const CBreskDoc& doc, int n) : m_SideStart(static_cast<size_t>(n) + 1, 0) {
        std::vector<int> seen(static_cast<size_t>(n), -1), at(static_cast<size_t>(n), 0);
        m_Linked.Reset(n);
        m_Sighters.Reset(n);
        for (int p = 0; p < n; ++p) {
            const CStation& st = doc.m_Stations[p];
            for (size_t j = 0; j < st.m_Obs.size(); ++j) {
                const CObservation& o = st.m_Obs[j];
                const int t = doc.PointIndex(o.m_Target);
                if (t < 0 || t >= n || t == p) continue;
                if (seen[t] != p) {
                    seen[t] = p;
                    at[t] = static_cast<int>(m_Sides.size());
                    m_Sides.push_back({t, NAN, 0});
                    m_Linked.Link(p, t);
                    m_Linked.Link(t, p);
                }
                Side& side = m_Sides[at[t]];
                const double dir = CBreskDoc::DmsToRad(o.m_RedDirection);
                if (CBreskDoc::HasDirectionRow(st, j) && std::isfinite(dir)) {
                    side.direction = dir;
                    m_Sighters.Link(t, p);
                }
                if (side.distance == 0 && o.m_RedDistance > 0 && std::isfinite(o.m_RedDistance))
                    side.distance = o.m_RedDistance;
            }
            m_SideStart[p + 1] = static_cast<int>(m_Sides.size());
        }
        // Each station's sides by target, for look-ups that do not grow with the station's sights.
        m_ByTarget.reserve(m_Sides.size());
        for (int p = 0; p < n; ++p) {
            for (int i = m_SideStart[p]; i < m_SideStart[p + 1]; ++i) m_ByTarget.push_back({m_Sides[i].target, i});
            std::sort(m_ByTarget.begin() + m_SideStart[p], m_ByTarget.end());
        }
    }

    Range<Side> Sides(int p) const { return {m_Sides.data() + m_SideStart[p], m_Sides.data() + m_SideStart[p + 1]}; }
    // The stations that sight p with a direction, and the points joined to p, in ascending order.
    const std::vector<int>& Sighters(int p) const { return m_Sighters.Neighbours(p); }
    const std::vector<int>& Linked(int p) const { return m_Linked.Neighbours(p); }
    size_t SideCount() const { return m_Sides.size(); }

    // The direction of station p toward t (radians), NaN when p has none.
    double Direction(int p, int t) const {
        const Side* s = Find(p, t);
        return s ? s->direction : NAN;
    }
    // The distance between a and b (metres), a's own first, else b's toward a; 0 when neither observed it.
    double Distance(int a, int b) const {
        if (const Side* s = Find(a, b); s && s->distance > 0) return s->distance;
        if (const Side* s = Find(b, a); s && s->distance > 0) return s->distance;
        return 0;
    }

    // Station p's side toward t, or null.
    const Side* Find(int p, int t) const {
        const auto first = m_ByTarget.begin() + m_SideStart[p], last = m_ByTarget.begin() + m_SideStart[p + 1];
        const auto it = std::lower_bound(first, last, std::pair<int, int>(t, 0));
        return it != last && it->first == t ? &m_Sides[it->second] : nullptr;
    }

private:
    std::vector<Side> m_Sides;
    std::vector<int> m_SideStart;
    std::vector<std::pair<int, int>> m_ByTarget;  // (target, side), sorted within each station's range
    CConnectionGraph m_Linked, m_Sighters;
};

// Coordinates in one frame (the network's own, or a local solution's): Y east and X north in metres, and
// which points have them.
struct CFrame {
    explicit CFrame(int n)
        : y(static_cast<size_t>(n)), x(static_cast<size_t>(n)), placed(static_cast<size_t>(n)),
          oriented(static_cast<size_t>(n)), orientation(static_cast<size_t>(n)) {}
    // Forgets the points placed in this frame.
    void Clear() {
        for (int i : order) placed[i] = oriented[i] = 0, y[i] = x[i] = orientation[i] = 0;
        order.clear();
    }
    std::vector<double> y, x;
    std::vector<unsigned char> placed;
    // Placed stations with a direction toward another placed point, and their orientation from the first
    // such point found (radians: azimuth less direction).
    std::vector<unsigned char> oriented;
    std::vector<double> orientation;
    std::vector<int> order;  // the points this frame's placing methods placed, in that order
    bool scaled = true;      // the frame's scale is that of the distances, so distances may place points
    // Directions may place points: the frame turns as the network does. A local solution of distances
    // alone may be the network's mirror image; only distances place its points, and the fit decides.
    bool handed = true;
};

// A ray from a placed station toward the point being placed: azimuth t (radians).
struct CRay {
    int station;
    double t;
};

// Places points of one frame from the points placed in it, each as soon as its placed neighbours allow.
// In a local solution the points placed in the network's own frame (fixed) are placed too, for the fit,
// but the search does not spread from one of them to another: it stays within the part it solves.
class CPlacer {
public:
    CPlacer(const CSightings& net, CFrame& frame, const std::vector<unsigned char>* fixed)
        : m_Net(net), m_F(frame), m_Fixed(fixed), m_Waiting(frame.placed.size(), 0) {}

    // Places point a at (y, x) and looks again at the points this may place: its neighbours, and the
    // targets of the stations it gives their first orientation (one oriented before gains nothing).
    void Place(int a, double y, double x) {
        m_F.y[a] = y;
        m_F.x[a] = x;
        m_F.placed[a] = 1;
        m_F.order.push_back(a);
        OrientOnPlaced(a);
        for (int t : m_Net.Linked(a)) Wake(t, a);
        for (int p : m_Net.Sighters(a)) {
            if (!m_F.placed[p] || m_F.oriented[p] || !Orient(p, *m_Net.Find(p, a))) continue;
            for (const CSightings::Side& s : m_Net.Sides(p)) Wake(s.target, p);
        }
    }

    // Orients the stations among the points the frame starts with, and asks for every other point to be
    // looked at.
    void Start() {
        for (int p = 0; p < static_cast<int>(m_F.placed.size()); ++p) {
            if (!m_F.placed[p]) {
                Wake(p, p);
                continue;
            }
            OrientOnPlaced(p);
        }
    }

    // Asks for point a to be looked at, because point `from` changed.
    void Wake(int a, int from) {
        ++m_Work;
        if (m_F.placed[a] || m_Waiting[a]) return;
        if (m_Fixed && (*m_Fixed)[a] && (*m_Fixed)[from]) return;
        m_Waiting[a] = 1;
        m_Queue.push_back(a);
    }

    // The points asked for and looked at so far: the work done, whether or not it placed points.
    size_t Work() const { return m_Work; }

    // Looks at every point asked for until none is left. A point waits once at a time and is asked for
    // again only by a placement, so the work is bounded by the placements times their neighbours.
    void Run() {
        for (size_t step = 0; !m_Queue.empty(); ++step, ++m_Work) {
            const int a = m_Queue.front();
            m_Queue.pop_front();
            m_Waiting[a] = 0;
            if (!m_F.placed[a] && !Polar(a) && !Rays(a) && !TwoDistances(a)) Resection(a);
            if (step % 256 == 0) CProgress::Alive();
        }
    }

private:
    // Orients placed station p on its first side toward a placed point, if it has one.
    void OrientOnPlaced(int p) {
        for (const CSightings::Side& s : m_Net.Sides(p))
            if (std::isfinite(s.direction) && m_F.placed[s.target] && Orient(p, s)) return;
    }

    // Orients placed station p on its side s toward a placed point; false where the two coincide.
    bool Orient(int p, const CSightings::Side& s) {
        const double dY = m_F.y[s.target] - m_F.y[p], dX = m_F.x[s.target] - m_F.x[p];
        if (dY == 0 && dX == 0) return false;
        m_F.orientation[p] = CBreskDoc::Azimuth(dY, dX) - s.direction;
        m_F.oriented[p] = 1;
        return true;
    }

    // The rays toward a: from its placed, oriented sighting stations, and, where a itself observes one of
    // them back, from the other placed points a observes: the reciprocal pair orients a, and a's
    // direction toward such a point, reversed, is a ray from it toward a.
    void RaysToward(int a, std::vector<CRay>& rays) const {
        rays.clear();
        if (!m_F.handed) return;
        for (int p : m_Net.Sighters(a)) {
            if (!m_F.oriented[p]) continue;
            rays.push_back({p, m_F.orientation[p] + m_Net.Direction(p, a)});
            if (rays.size() == kMostConsidered) return;
        }
        for (size_t k = 0, forward = rays.size(); k < forward; ++k) {
            const CRay r = rays[k];
            const double back = m_Net.Direction(a, r.station);
            if (!std::isfinite(back)) continue;
            const double orientation = r.t + kPi - back;
            for (const CSightings::Side& s : m_Net.Sides(a)) {
                if (s.target == r.station || !std::isfinite(s.direction) || !m_F.placed[s.target]) continue;
                rays.push_back({s.target, orientation + s.direction + kPi});
                if (rays.size() == kMostConsidered) return;
            }
            return;
        }
    }

    bool Accept(int a, double y, double x) {
        if (!std::isfinite(y) || !std::isfinite(x)) return false;
        Place(a, y, x);
        return true;
    }

    // Polar: from an oriented station that sights a and has a distance to it.
    bool Polar(int a) {
        if (!m_F.scaled || !m_F.handed) return false;
        for (int p : m_Net.Sighters(a)) {
            const double s = m_F.oriented[p] ? m_Net.Distance(a, p) : 0;
            if (!(s > 0)) continue;
            const double t = m_F.orientation[p] + m_Net.Direction(p, a);
            if (Accept(a, m_F.y[p] + s * std::sin(t), m_F.x[p] + s * std::cos(t))) return true;
        }
        return false;
    }

    // Where the rays from stations i and j meet in front of both; false for rays that run parallel, and
    // for rays that meet behind a station or on one (a point the base's length times the bound away).
    bool Meet(const CRay& i, const CRay& j, double& y, double& x, double& sine) const {
        sine = std::sin(j.t - i.t);
        if (std::fabs(sine) < kMinSine) return false;
        const double wX = m_F.x[j.station] - m_F.x[i.station], wY = m_F.y[j.station] - m_F.y[i.station];
        // Along ray i by u and along ray j by v: i + u·(cos ti, sin ti) = j + v·(cos tj, sin tj).
        const double u = (wX * std::sin(j.t) - wY * std::cos(j.t)) / sine;
        const double v = (wX * std::sin(i.t) - wY * std::cos(i.t)) / sine;
        const double least = kMinSine * std::hypot(wX, wY);
        if (!(u > least) || !(v > least)) return false;
        x = m_F.x[i.station] + u * std::cos(i.t);
        y = m_F.y[i.station] + u * std::sin(i.t);
        return true;
    }

    // Intersection: the two rays toward a that meet at the widest angle.
    bool Rays(int a) {
        RaysToward(a, m_Rays);
        double bestSine = 0, by = 0, bx = 0;
        for (size_t i = 0; i < m_Rays.size(); ++i)
            for (size_t j = i + 1; j < m_Rays.size(); ++j) {
                double y = 0, x = 0, sine = 0;
                if (Meet(m_Rays[i], m_Rays[j], y, x, sine) && std::fabs(sine) > bestSine)
                    bestSine = std::fabs(sine), by = y, bx = x;
            }
        return bestSine > 0 && Accept(a, by, bx);
    }

    // How far a point at (y, x) lies from what the other observations of a say: the misfit of each
    // further distance and the distance from each ray (metres).
    double Misfit(double y, double x, size_t skip1, size_t skip2) const {
        double m = 0;
        for (size_t k = 0; k < m_Lengths.size(); ++k) {
            if (k == skip1 || k == skip2) continue;
            const int b = m_Lengths[k].first;
            m += std::fabs(std::hypot(y - m_F.y[b], x - m_F.x[b]) - m_Lengths[k].second);
        }
        for (const CRay& r : m_Rays) {
            const double dX = x - m_F.x[r.station], dY = y - m_F.y[r.station];
            const double along = std::max(0.0, dX * std::cos(r.t) + dY * std::sin(r.t));
            m += std::hypot(dX - along * std::cos(r.t), dY - along * std::sin(r.t));
        }
        return m;
    }

    // Resection: a station that observes three placed points by directions. The lines from the points back
    // toward the station, turned by the station's unknown orientation w, meet in one point only for the
    // right w: with the points taken relative to the first, that condition is cos w·DA − sin w·DB = 0.
    // No point when DA and DB both vanish (the station on the circle through the three points, where
    // every point of the circle fits), or when the points do not all lie on the same side of their
    // readings.
    bool Resection(int a) {
        if (!m_F.handed) return false;
        int q[3];
        double r[3];
        int k = 0;
        for (const CSightings::Side& s : m_Net.Sides(a)) {
            if (!std::isfinite(s.direction) || !m_F.placed[s.target]) continue;
            q[k] = s.target;
            r[k] = s.direction;
            if (++k == 3) break;
        }
        if (k < 3) return false;
        double X[3], Y[3], L = 0;
        for (int i = 0; i < 3; ++i) {
            X[i] = m_F.x[q[i]] - m_F.x[q[0]];
            Y[i] = m_F.y[q[i]] - m_F.y[q[0]];
            L = std::max(L, std::hypot(X[i], Y[i]));
        }
        // The line through point i at azimuth t = w + r_i: −sin t·X + cos t·Y = cos t·Y_i − sin t·X_i,
        // whose right side is cos w·A_i − sin w·B_i.
        double A[3], B[3];
        for (int i = 0; i < 3; ++i) {
            A[i] = std::cos(r[i]) * Y[i] - std::sin(r[i]) * X[i];
            B[i] = std::sin(r[i]) * Y[i] + std::cos(r[i]) * X[i];
        }
        auto det = [&](const double* c) {
            double d = 0;
            for (int i = 0; i < 3; ++i) {
                const int j = (i + 1) % 3, l = (i + 2) % 3;
                d += c[i] * (-std::sin(r[j]) * std::cos(r[l]) + std::cos(r[j]) * std::sin(r[l]));
            }
            return d;
        };
        const double DA = det(A), DB = det(B);
        if (!(std::hypot(DA, DB) > kMinSine * L)) return false;
        const double w = std::atan2(DA, DB);
        // The two lines that meet at the widest angle give the point.
        int bi = 0, bj = 1;
        double best = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                if (std::fabs(std::sin(r[j] - r[i])) > best) best = std::fabs(std::sin(r[j] - r[i])), bi = i, bj = j;
        if (best < kMinSine) return false;
        const double ti = w + r[bi], tj = w + r[bj];
        const double ki = std::cos(ti) * Y[bi] - std::sin(ti) * X[bi], kj = std::cos(tj) * Y[bj] - std::sin(tj) * X[bj];
        const double d = std::sin(tj - ti);
        const double px = (ki * std::cos(tj) - std::cos(ti) * kj) / d, py = (std::sin(tj) * ki - std::sin(ti) * kj) / d;
        // Each point must lie along its reading, all forward for one orientation (w or w + π).
        int ahead = 0;
        for (int i = 0; i < 3; ++i) {
            const double ex = X[i] - px, ey = Y[i] - py;
            if (!(std::hypot(ex, ey) > kMinSine * L)) return false;
            ahead += ex * std::cos(w + r[i]) + ey * std::sin(w + r[i]) > 0 ? 1 : -1;
        }
        if (ahead != 3 && ahead != -3) return false;
        return Accept(a, m_F.y[q[0]] + py, m_F.x[q[0]] + px);
    }

    // Two distances from placed points b and c meet in two points mirrored on the line b-c; a further
    // distance or a ray decides which. The first pair of distances that is decided places a. In a local
    // solution of distances alone, the first point off its axis takes the one on the right: that choice
    // sets the solution's sense, which the fit then decides.
    bool TwoDistances(int a) {
        if (!m_F.scaled) return false;
        m_Lengths.clear();
        for (int b : m_Net.Linked(a)) {
            const double s = m_F.placed[b] ? m_Net.Distance(a, b) : 0;
            if (s > 0) m_Lengths.push_back({b, s});
            if (m_Lengths.size() == kMostConsidered) break;
        }
        RaysToward(a, m_Rays);
        const bool free = !m_F.handed && m_F.order.size() == 2;
        if (m_Lengths.size() < 2 || (m_Lengths.size() + m_Rays.size() < 3 && !free)) return false;
        for (size_t i = 0; i < m_Lengths.size(); ++i)
            for (size_t j = i + 1; j < m_Lengths.size(); ++j) {
                const int b = m_Lengths[i].first, c = m_Lengths[j].first;
                const double sb = m_Lengths[i].second, sc = m_Lengths[j].second;
                const double eX = m_F.x[c] - m_F.x[b], eY = m_F.y[c] - m_F.y[b];
                const double F = std::hypot(eX, eY);
                if (!(F > 0)) continue;
                const double along = (sb * sb - sc * sc + F * F) / (2 * F);
                const double h = std::sqrt(sb * sb - along * along);
                // No triangle (NaN), or one so flat that the angle at a is below the bound.
                if (!(F * h / (sb * sc) >= kMinSine)) continue;
                const double mX = m_F.x[b] + along * eX / F, mY = m_F.y[b] + along * eY / F;
                const double x1 = mX - h * eY / F, y1 = mY + h * eX / F;  // right of b-c
                const double x2 = mX + h * eY / F, y2 = mY - h * eX / F;  // left of b-c
                if (free) return Accept(a, y1, x1);
                const double m1 = Misfit(y1, x1, i, j), m2 = Misfit(y2, x2, i, j);
                const double better = std::min(m1, m2), worse = std::max(m1, m2);
                if (!(worse > 2 * better + 1e-6 * (sb + sc))) continue;  // not told apart
                return m1 < m2 ? Accept(a, y1, x1) : Accept(a, y2, x2);
            }
        return false;
    }

    const CSightings& m_Net;
    CFrame& m_F;
    const std::vector<unsigned char>* m_Fixed;
    std::vector<unsigned char> m_Waiting;
    std::deque<int> m_Queue;
    std::vector<CRay> m_Rays;                       // working lists of one point being placed
    std::vector<std::pair<int, double>> m_Lengths;  // placed neighbour, distance (m)
    size_t m_Work = 0;
};

// The similarity transformation X + iY = c·(x + iy) + d that takes the local positions of the common
// points onto their placed ones: exact for two points, least squares for more. False when the common
// points coincide in either frame or the scale is out of bounds (or not finite).
struct CSimilarity {
    double sense = 1;               // -1: the local frame is mirrored first (y to -y)
    double a = 1, b = 0;            // c = a + ib
    double x0 = 0, y0 = 0;          // centroid of the common points, local frame (mirrored)
    double X0 = 0, Y0 = 0;          // and placed
    void Apply(double x, double y, double& X, double& Y) const {
        y *= sense;
        X = X0 + a * (x - x0) - b * (y - y0);
        Y = Y0 + b * (x - x0) + a * (y - y0);
    }
    // The sum of the squared distances of the common points from their placed positions (m²).
    double Misfit(const std::vector<int>& common, const CFrame& from, const CFrame& to) const {
        double m = 0;
        for (int i : common) {
            double X = 0, Y = 0;
            Apply(from.x[i], from.y[i], X, Y);
            m += (X - to.x[i]) * (X - to.x[i]) + (Y - to.y[i]) * (Y - to.y[i]);
        }
        return m;
    }
};

bool FitSimilarity(const std::vector<int>& common, const CFrame& from, const CFrame& to, double sense,
                   CSimilarity& s) {
    if (common.size() < 2) return false;
    s.sense = sense;
    for (int i : common) {
        s.x0 += from.x[i], s.y0 += sense * from.y[i];
        s.X0 += to.x[i], s.Y0 += to.y[i];
    }
    const double k = static_cast<double>(common.size());
    s.x0 /= k, s.y0 /= k, s.X0 /= k, s.Y0 /= k;
    double g = 0, G = 0, pa = 0, pb = 0;
    for (int i : common) {
        const double dx = from.x[i] - s.x0, dy = sense * from.y[i] - s.y0;
        const double dX = to.x[i] - s.X0, dY = to.y[i] - s.Y0;
        g += dx * dx + dy * dy;
        G += dX * dX + dY * dY;
        pa += dx * dX + dy * dY;
        pb += dx * dY - dy * dX;
    }
    if (!(g > 0) || !(G > 0)) return false;
    s.a = pa / g;
    s.b = pb / g;
    // A local solution has the distances' scale or a nominal side of 1 km: a scale beyond the bounds
    // comes from common points that nearly coincide in one of the frames.
    const double scale = std::hypot(s.a, s.b);
    return scale > kLeastScale && scale < 1 / kLeastScale;
}

// The fit of a local solution onto its common points. A solution of distances alone is fitted as it is
// and mirrored, and one of the two must fit clearly better: on two common points, or on points in a line,
// both fit alike and the solution's sense is not fixed.
bool FitLocal(const std::vector<int>& common, const CFrame& local, const CFrame& frame, CSimilarity& fit) {
    if (!FitSimilarity(common, local, frame, 1, fit)) return false;
    if (local.handed) return true;
    CSimilarity mirrored;
    if (!FitSimilarity(common, local, frame, -1, mirrored)) return false;
    double spread = 0;
    for (int i : common) spread += std::pow(frame.x[i] - fit.X0, 2) + std::pow(frame.y[i] - fit.Y0, 2);
    const double m = fit.Misfit(common, local, frame), mm = mirrored.Misfit(common, local, frame);
    if (!(std::max(m, mm) > 4 * std::min(m, mm) + kMinSine * kMinSine * spread)) return false;
    if (mm < m) fit = mirrored;
    return true;
}

// The kinds of local solution, in the order they are tried: with a direction and a distance on the axis
// (the distances' scale), with a direction alone (a nominal scale; directions place its points), and of
// distances alone (its sense left to the fit).
struct CLocalKind {
    bool scaled, handed;
};
constexpr CLocalKind kLocalKinds[] = {{true, true}, {false, true}, {true, false}};

// The side a local solution of that kind starting at o takes as its axis: o's first side with a
// direction, with a distance or with both as the kind needs. Null when o has none.
const CSightings::Side* AxisOf(const CSightings& net, int o, CLocalKind kind) {
    for (const CSightings::Side& s : net.Sides(o))
        if ((!kind.handed || std::isfinite(s.direction)) && (!kind.scaled || net.Distance(o, s.target) > 0))
            return &s;
    return nullptr;
}

}  // namespace

void PlaceRemainingPoints(CBreskDoc& doc, int n) {
    n = std::max(0, std::min(n, static_cast<int>(doc.m_Stations.size())));
    const CSightings net(doc, n);
    CFrame frame(n);
    for (int i = 0; i < n; ++i) {
        frame.y[i] = doc.m_Stations[i].m_Y;
        frame.x[i] = doc.m_Stations[i].m_X;
        frame.placed[i] = doc.KnownFlag(i) ? 1 : 0;
    }
    CPlacer placer(net, frame, nullptr);
    placer.Start();
    placer.Run();

    // Local solutions, each from a point still unplaced. One that cannot be fitted (fewer than two placed
    // points reached, or its sense left open) is not tried again from the points it reached until the
    // next kind, or until some other local solution has placed points. Every round places a point or
    // ends the search, so at most n rounds run. Solutions that fail from one origin after another
    // through the same much-sighted point (stations that each see only that point) would repeat its
    // work once per origin: the search stops after work of some dozens of times the network's size.
    CFrame local(n);
    CPlacer localPlacer(net, local, &frame.placed);
    std::vector<unsigned char> tried(static_cast<size_t>(n));
    std::vector<int> common;
    const size_t budget = kWorkPerObservation * (static_cast<size_t>(n) + net.SideCount());
    for (int round = 0; round < n && localPlacer.Work() < budget; ++round) {
        bool placedAny = false;
        for (const CLocalKind kind : kLocalKinds) {
            std::fill(tried.begin(), tried.end(), 0);
            for (int o = 0; o < n && localPlacer.Work() < budget; ++o) {
                if (frame.placed[o] || tried[o]) continue;
                const CSightings::Side* axis = AxisOf(net, o, kind);
                if (!axis) continue;
                local.Clear();
                local.scaled = kind.scaled;
                local.handed = kind.handed;
                localPlacer.Place(o, 0, 0);
                localPlacer.Place(axis->target, 0, kind.scaled ? net.Distance(o, axis->target) : kNominalSide);
                localPlacer.Run();
                common.clear();
                for (int i : local.order)
                    if (frame.placed[i]) common.push_back(i);
                CSimilarity fit;
                bool fitted = false;
                if (FitLocal(common, local, frame, fit)) {
                    for (int i : local.order) {
                        if (frame.placed[i]) continue;
                        double X = 0, Y = 0;
                        fit.Apply(local.x[i], local.y[i], X, Y);
                        if (!std::isfinite(X) || !std::isfinite(Y)) continue;
                        placer.Place(i, Y, X);
                        fitted = true;
                    }
                }
                if (fitted) {
                    placedAny = true;
                    placer.Run();
                } else {
                    for (int i : local.order)
                        if (!frame.placed[i]) tried[i] = 1;
                }
            }
        }
        if (!placedAny) break;
    }
    local.Clear();

    for (int i : frame.order) {
        doc.m_Stations[i].m_Y = frame.y[i];
        doc.m_Stations[i].m_X = frame.x[i];
        doc.m_Known.at(static_cast<size_t>(i)) = 1;
    }
}
