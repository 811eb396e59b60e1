// Generated control networks of any size for the large-network tests and the benchmarks: points on a
// jittered square grid of 1 km, each a station observing its (up to) 8 grid neighbours, known points at
// the four corners, each with its neighbour in the row (so a known point has a known neighbour to orient
// its directions on), or only the four corner points themselves, none observing another (GPS-fixed
// corners: the approximations need a local solution fitted onto them). Plane networks: a direction to every neighbour (about 1" noise) and a distance to every side,
// measured from one end (about 3 mm). Levelling networks: every side levelled once (1 mm per sqrt(km)).
// The observations are computed from the true positions; the points carry their truth.
#pragma once
#include "Numbers.h"
#include "breskDoc.h"

#include <cmath>
#include <random>
#include <vector>

namespace gen {

// Which points are known: the four corners with their row neighbours, or the four corners alone.
enum class Known { CornerPairs, Corners };

struct Network {
    std::vector<CStation> stations;  // known points with their values, new points at the truth
    std::vector<double> y, x, h;     // truth per point
    int cols = 0;
};

// `points` points (rounded up to fill the last row is not done: the grid is cols wide, as many rows as
// needed); kind 1 plane, 2 levelling.
inline Network Make(int points, int kind, Known known = Known::CornerPairs, unsigned seed = 20240601u) {
    Network net;
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(points))));
    const int rows = (points + cols - 1) / cols;
    net.cols = cols;
    std::mt19937 gen(seed + static_cast<unsigned>(points) * 7u + static_cast<unsigned>(kind));
    std::uniform_real_distribution<double> u(-1, 1);
    std::normal_distribution<double> g(0, 1);
    const double side = 1000;
    net.stations.resize(static_cast<size_t>(points));
    net.y.resize(points), net.x.resize(points), net.h.resize(points);
    const int lastRow = (points - 1) / cols, lastInRow = points - 1 - lastRow * cols;
    auto corner = [&](int k) {
        if (known == Known::Corners)
            return k == 0 || k == cols - 1 || k == lastRow * cols || k == points - 1 ||
                   (lastInRow == 0 && k == lastRow * cols - 1);
        const int r = k / cols, c = k % cols;
        const int right = r == lastRow ? lastInRow : cols - 1;
        return (r == 0 || r == lastRow || (r == lastRow - 1 && right < cols - 1 && c == cols - 1)) &&
               (c <= 1 || c >= right - 1);
    };
    (void)rows;
    for (int k = 0; k < points; ++k) {
        const int r = k / cols, c = k % cols;
        net.y[k] = 500000 + c * side + u(gen) * 150;
        net.x[k] = 3400000 + r * side + u(gen) * 150;
        net.h[k] = 100 + 30 * std::sin(k * 0.37) + u(gen) * 5;
        CStation& st = net.stations[k];
        st.m_Name = bresk::Format("P%d", k + 1);
        st.m_Type = static_cast<short>(corner(k) ? (kind == 1 ? 10 : 1) : 0);
        st.m_Y = net.y[k], st.m_X = net.x[k], st.m_H = net.h[k];
    }
    for (int k = 0; k < points; ++k) {
        const int r = k / cols, c = k % cols;
        CStation& st = net.stations[k];
        double zero = 0;
        bool first = true;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                if (!dr && !dc) continue;
                const int rr = r + dr, cc = c + dc, t = rr * cols + cc;
                if (rr < 0 || cc < 0 || cc >= cols || t >= points) continue;
                const double dY = net.y[t] - net.y[k], dX = net.x[t] - net.x[k];
                CObservation o;
                o.m_Target = net.stations[t].m_Name;
                const bool measured = t > k;  // each side from one end
                if (kind == 1) {
                    const double az = CBreskDoc::Azimuth(dY, dX);
                    if (first) zero = az;
                    double a = az - zero + (first ? 0 : g(gen) / kRho);
                    while (a < 0) a += 2 * kPi;
                    while (a >= 2 * kPi) a -= 2 * kPi;
                    o.m_Direction = first ? 0 : CBreskDoc::RadToDms(a);
                    if (measured) o.m_Distance = std::round((std::hypot(dY, dX) + g(gen) * 0.003) * 1e4) / 1e4;
                } else {
                    if (!measured) continue;
                    o.m_Distance = std::round(std::hypot(dY, dX));
                    o.m_HeightDiff = std::round((net.h[t] - net.h[k] + g(gen) * 0.001 * std::sqrt(o.m_Distance / 1000)) * 1e4) / 1e4;
                    // A levelled 0.0000 is no height difference (the project file holds it as an empty
                    // field): the section would take no part. It is levelled 0.1 mm up instead.
                    if (o.m_HeightDiff == 0) o.m_HeightDiff = 0.0001;
                }
                first = false;
                st.m_Obs.push_back(o);
            }
    }
    return net;
}

// Moves the new points off their truth by up to `offset` metres (plane) or heights (levelling), as
// approximations would leave them.
inline void Perturb(Network& net, int kind, double offset, unsigned seed = 7u) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (CStation& st : net.stations) {
        if (kind == 1 && !st.PlaneKnown()) st.m_Y += u(gen) * offset, st.m_X += u(gen) * offset;
        if (kind == 2 && !st.HeightKnown()) st.m_H += u(gen) * offset;
    }
}

}  // namespace gen
