// An independent least-squares solve for checking the adjustment: textbook observation equations with
// explicit unknowns (one orientation per station), its own normal equations and Cholesky inverse, and
// Gauss-Newton iterations until the corrections vanish. It shares no code with the adjustment.
#pragma once
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace indep {

inline int Find(const CBreskDoc& doc, const std::string& name) {
    for (size_t i = 0; i < doc.m_Stations.size(); ++i)
        if (doc.m_Stations[i].m_Name == name) return static_cast<int>(i);
    return -1;
}

inline double AzimuthTo(const CStation& a, const CStation& b) { return CBreskDoc::Azimuth(b.m_Y - a.m_Y, b.m_X - a.m_X); }

inline double Wrap(double a) {
    while (a > kPi) a -= 2 * kPi;
    while (a <= -kPi) a += 2 * kPi;
    return a;
}

// ---- an independent least-squares solve ----

// Cholesky factor L (row-major, lower) of a symmetric positive definite matrix (row-major, n x n).
inline std::vector<double> CholeskyFactor(const std::vector<double>& a, int n) {
    std::vector<double> L(static_cast<size_t>(n) * n, 0.0);
    for (int j = 0; j < n; ++j) {
        double d = a[j * n + j];
        for (int k = 0; k < j; ++k) d -= L[j * n + k] * L[j * n + k];
        EXPECT_GT(d, 0) << "independent solve: matrix not positive definite";
        L[j * n + j] = std::sqrt(d);
        for (int i = j + 1; i < n; ++i) {
            double s = a[i * n + j];
            for (int k = 0; k < j; ++k) s -= L[i * n + k] * L[j * n + k];
            L[i * n + j] = s / L[j * n + j];
        }
    }
    return L;
}

// Solves L·Lᵀ·x = b.
inline std::vector<double> CholeskySolve(const std::vector<double>& L, int n, std::vector<double> b) {
    for (int i = 0; i < n; ++i) {
        double s = b[i];
        for (int k = 0; k < i; ++k) s -= L[i * n + k] * b[k];
        b[i] = s / L[i * n + i];
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (int k = i + 1; k < n; ++k) s -= L[k * n + i] * b[k];
        b[i] = s / L[i * n + i];
    }
    return b;
}

// Columns 0..cols-1 of the inverse (row-major n x n, other columns 0).
inline std::vector<double> CholeskyInverse(const std::vector<double>& a, int n, int cols = -1) {
    const std::vector<double> L = CholeskyFactor(a, n);
    if (cols < 0) cols = n;
    std::vector<double> inv(static_cast<size_t>(n) * n, 0.0);
    for (int c = 0; c < cols; ++c) {
        std::vector<double> e(n, 0.0);
        e[c] = 1;
        const std::vector<double> x = CholeskySolve(L, n, e);
        for (int i = 0; i < n; ++i) inv[i * n + c] = x[i];
    }
    return inv;
}

// One row of a linearised system: v = Σ a_k·x_k + l, weight p.
struct Row {
    std::vector<std::pair<int, double>> a;
    double l = 0, p = 1;
};

struct LsResult {
    std::vector<double> v;  // residuals of the rows, in row order
    double vpv = 0;
    std::vector<double> Q;  // inverse normal matrix of all unknowns
    int unknowns = 0;
};

// Gauss-Newton with textbook normal equations: rows(x) gives the equations linearised at x; x is
// corrected until the corrections vanish. Q holds the first qCols columns of the inverse normal matrix
// of the last linearisation (all when qCols < 0).
inline LsResult SolveLs(std::vector<double>& x, const std::function<std::vector<Row>(const std::vector<double>&)>& rows,
                        int qCols = -1) {
    const int n = static_cast<int>(x.size());
    LsResult r;
    r.unknowns = n;
    std::vector<double> N;
    for (int it = 0; it < 50; ++it) {
        const std::vector<Row> eq = rows(x);
        N.assign(static_cast<size_t>(n) * n, 0.0);
        std::vector<double> b(n, 0.0);
        for (const Row& e : eq)
            for (auto [i, ai] : e.a) {
                for (auto [k, ak] : e.a) N[i * n + k] += e.p * ai * ak;
                b[i] += e.p * ai * e.l;
            }
        const std::vector<double> dx = CholeskySolve(CholeskyFactor(N, n), n, b);
        double largest = 0;
        for (int i = 0; i < n; ++i) {
            x[i] -= dx[i];
            largest = std::max(largest, std::fabs(dx[i]));
        }
        if (largest < 1e-13) break;
    }
    r.Q = CholeskyInverse(N, n, qCols);
    const std::vector<Row> eq = rows(x);
    r.v.clear();
    r.vpv = 0;
    for (const Row& e : eq) {
        r.v.push_back(e.l);  // at the solution the corrections are 0, so v = l
        r.vpv += e.p * e.l * e.l;
    }
    return r;
}

// Distance weight as the scheme defines it: m_MO² / σ² with σ² = (MS mm)² + (MR ppm · S)², halved when
// the other end measured the same side.
inline double SchemeDistanceWeight(const CBreskDoc& doc, int s, int t, double d) {
    double p;
    if (doc.m_DisMethod == 0)
        p = doc.m_MO * doc.m_MO / std::pow(doc.m_MS / 1000, 2) / (1 + std::pow(d * doc.m_MR / doc.m_MS / 1000, 2));
    else if (doc.m_DisMethod == 2)
        p = doc.m_MO * doc.m_MO / (doc.m_DisError * doc.m_DisError * d * 1e-6);
    else
        p = 1e6;
    for (const CObservation& o : doc.m_Stations[t].m_Obs)
        if (o.m_Target == doc.m_Stations[s].m_Name && o.m_Distance > 0) return p / 2;
    return p;
}

// Plane network solved with explicit unknowns: Y, X of every new point (array order) and one
// orientation (radians) per station with a direction. The legs of a side measured from both ends (each
// of half weight) are one observation, their weighted mean with the sum of their weights: m0² is [pvv]
// of the directions, the one-way distances and those means, over directions minus one per station, plus
// one-way distances and sides measured both ways, minus 2u.
struct PlaneCheck {
    std::vector<double> Y, X;   // adjusted coordinates of the new points, array order
    std::vector<double> Q;      // cofactors of (Y1, X1, Y2, X2, ...)
    std::vector<double> dirV;   // seconds, every direction in station and observation order
    std::vector<double> disV;   // metres, every distance in order
    double m0 = 0;
    int u = 0;
};

inline PlaneCheck IndependentPlane(const CBreskDoc& doc) {
    const int n = static_cast<int>(doc.m_Stations.size());
    std::vector<int> col(n, -1), zcol(n, -1);
    int u = 0;
    for (int i = 0; i < n; ++i)
        if (!doc.m_Stations[i].PlaneKnown()) col[i] = 2 * u++;
    int unknowns = 2 * u;
    for (int i = 0; i < n; ++i)
        if (!doc.m_Stations[i].m_Obs.empty()) zcol[i] = unknowns++;
    std::vector<double> x(unknowns, 0.0);
    for (int i = 0; i < n; ++i)
        if (col[i] >= 0) x[col[i]] = doc.m_Stations[i].m_Y, x[col[i] + 1] = doc.m_Stations[i].m_X;
    auto coords = [&](const std::vector<double>& xs, int i) {
        CStation p = doc.m_Stations[i];
        if (col[i] >= 0) p.m_Y = xs[col[i]], p.m_X = xs[col[i] + 1];
        return p;
    };
    for (int i = 0; i < n; ++i)
        if (zcol[i] >= 0) {
            const CStation& s = doc.m_Stations[i];
            x[zcol[i]] = AzimuthTo(coords(x, i), coords(x, Find(doc, s.m_Obs[0].m_Target))) -
                         CBreskDoc::DmsToRad(s.m_Obs[0].m_Direction);
        }
    int dirs = 0, stations = 0;
    std::vector<std::pair<int, int>> sideOf;  // per distance row: its two ends when measured both ways, else (-1, -1)
    auto rows = [&](const std::vector<double>& xs) {
        std::vector<Row> eq;
        dirs = stations = 0;
        sideOf.clear();
        // Directions first, in station order, then distances: v_dir in seconds, v_dist in metres.
        for (int s = 0; s < n; ++s) {
            const CStation& st = doc.m_Stations[s];
            if (st.m_Obs.empty()) continue;
            ++stations;
            for (size_t j = 0; j < st.m_Obs.size(); ++j) {
                if (j > 0 && st.m_Obs[j].m_Direction == 0) continue;
                const int t = Find(doc, st.m_Obs[j].m_Target);
                const CStation a = coords(xs, s), b = coords(xs, t);
                const double dY = b.m_Y - a.m_Y, dX = b.m_X - a.m_X, s2 = dY * dY + dX * dX;
                Row r;
                // ∂α/∂Y_t = ΔX/S², ∂α/∂X_t = −ΔY/S² (seconds per metre after ρ).
                if (col[t] >= 0) r.a.push_back({col[t], kRho * dX / s2}), r.a.push_back({col[t] + 1, -kRho * dY / s2});
                if (col[s] >= 0) r.a.push_back({col[s], -kRho * dX / s2}), r.a.push_back({col[s] + 1, kRho * dY / s2});
                r.a.push_back({zcol[s], -kRho});
                r.l = Wrap(AzimuthTo(a, b) - xs[zcol[s]] - CBreskDoc::DmsToRad(st.m_Obs[j].m_Direction)) * kRho;
                eq.push_back(r);
                ++dirs;
            }
        }
        for (int s = 0; s < n; ++s) {
            const CStation& st = doc.m_Stations[s];
            for (const CObservation& o : st.m_Obs) {
                if (!(o.m_Distance > 0)) continue;
                const int t = Find(doc, o.m_Target);
                const CStation a = coords(xs, s), b = coords(xs, t);
                const double dY = b.m_Y - a.m_Y, dX = b.m_X - a.m_X, S = std::hypot(dY, dX);
                Row r;
                if (col[t] >= 0) r.a.push_back({col[t], dY / S}), r.a.push_back({col[t] + 1, dX / S});
                if (col[s] >= 0) r.a.push_back({col[s], -dY / S}), r.a.push_back({col[s] + 1, -dX / S});
                r.l = S - o.m_Distance;
                r.p = SchemeDistanceWeight(doc, s, t, o.m_Distance);
                std::pair<int, int> side{-1, -1};
                for (const CObservation& back : b.m_Obs)
                    if (back.m_Target == st.m_Name && back.m_Distance > 0) {
                        side = {std::min(s, t), std::max(s, t)};
                        break;
                    }
                sideOf.push_back(side);
                eq.push_back(r);
            }
        }
        return eq;
    };
    const LsResult ls = SolveLs(x, rows, 2 * u);
    PlaneCheck c;
    c.u = u;
    for (int i = 0; i < n; ++i)
        if (col[i] >= 0) c.Y.push_back(x[col[i]]), c.X.push_back(x[col[i] + 1]);
    c.Q.resize(4 * u * u);
    for (int i = 0; i < 2 * u; ++i)
        for (int k = 0; k < 2 * u; ++k) c.Q[i * 2 * u + k] = ls.Q[i * unknowns + k];
    c.dirV.assign(ls.v.begin(), ls.v.begin() + dirs);
    c.disV.assign(ls.v.begin() + dirs, ls.v.end());
    double vpv = 0;
    int observations = dirs - stations;
    for (int i = 0; i < dirs; ++i) vpv += ls.v[i] * ls.v[i];
    std::map<std::pair<int, int>, std::pair<double, double>> sides;  // ends → (Σp, Σp·v)
    const std::vector<Row> eq = rows(x);
    for (size_t k = 0; k < sideOf.size(); ++k) {
        const double p = eq[dirs + k].p, v = ls.v[dirs + k];
        if (sideOf[k].first < 0) {
            vpv += p * v * v;
            ++observations;
            continue;
        }
        sides[sideOf[k]].first += p;
        sides[sideOf[k]].second += p * v;
    }
    for (const auto& [ends, sum] : sides) vpv += sum.second * sum.second / sum.first;
    observations += static_cast<int>(sides.size());
    c.m0 = std::sqrt(vpv / (observations - 2 * u));
    return c;
}

// Height network with the new heights (array order) as unknowns and one row per height difference (the
// working one: computed by the trigonometric heighting, 0 included, or else observed and non-zero),
// weight 1/L with L the raw distance in km (LevelMethod 0) or the set-up count; m0 = sqrt([pvv] / (rows - u)).
// Under two-way trigonometric heighting a reciprocal pair of which both legs hold a height difference and
// at least one leg can be computed (its station has an instrument height and it has a distance) was
// averaged, as a heighting that went through leaves it: one row with the weights of both legs. Which
// pairs those are is read from the data here, not from what the heighting noted.
struct HeightCheck {
    std::vector<double> H;  // adjusted heights of the new points, array order
    std::vector<double> Q;  // cofactors
    double m0 = 0;
    int u = 0;
};

inline HeightCheck IndependentHeights(const CBreskDoc& doc) {
    const int n = static_cast<int>(doc.m_Stations.size());
    std::vector<int> col(n, -1);
    int u = 0;
    for (int i = 0; i < n; ++i)
        if (!doc.m_Stations[i].HeightKnown()) col[i] = u++;
    std::vector<double> x(u, 0.0);
    for (int i = 0; i < n; ++i)
        if (col[i] >= 0) x[col[i]] = doc.m_Stations[i].m_H;
    auto height = [&](const std::vector<double>& xs, int i) { return col[i] >= 0 ? xs[col[i]] : doc.m_Stations[i].m_H; };
    int rowsCount = 0;
    auto weight = [&](const CObservation& o) { return 1.0 / (doc.m_LevelMethod == 0 ? o.m_Distance / 1000 : o.m_Distance); };
    // Two-way trigonometric heighting leaves a reciprocal pair it averaged as ±(its mean): one
    // observation, one row with the weights of both legs.
    const bool averaged = doc.m_LevelorAngle && doc.m_MothedLevel;
    auto holds = [](const CObservation& o) { return o.m_TrigHeightDiff.has_value() || o.m_HeightDiff != 0; };
    auto computable = [&](int s, const CObservation& o) { return doc.m_Stations[s].m_InstHeight != 0 && o.m_Distance != 0; };
    auto rows = [&](const std::vector<double>& xs) {
        std::vector<Row> eq;
        std::vector<std::vector<bool>> merged(n);
        for (int s = 0; s < n; ++s) merged[s].assign(doc.m_Stations[s].m_Obs.size(), false);
        for (int s = 0; s < n; ++s)
            for (size_t j = 0; j < doc.m_Stations[s].m_Obs.size(); ++j) {
                const CObservation& o = doc.m_Stations[s].m_Obs[j];
                if (!holds(o) || merged[s][j]) continue;
                const int t = Find(doc, o.m_Target);
                Row r;
                if (col[t] >= 0) r.a.push_back({col[t], 1.0});
                if (col[s] >= 0) r.a.push_back({col[s], -1.0});
                r.l = height(xs, t) - height(xs, s) - o.WorkingHeightDiff();
                r.p = weight(o);
                for (size_t k = 0; averaged && k < doc.m_Stations[t].m_Obs.size(); ++k) {
                    const CObservation& b = doc.m_Stations[t].m_Obs[k];
                    if (merged[t][k] || b.m_Target != doc.m_Stations[s].m_Name || !holds(b) ||
                        !(computable(s, o) || computable(t, b)))
                        continue;
                    merged[t][k] = true;
                    r.p += weight(b);
                    break;
                }
                eq.push_back(r);
            }
        rowsCount = static_cast<int>(eq.size());
        return eq;
    };
    const LsResult ls = SolveLs(x, rows);
    HeightCheck c;
    c.u = u;
    c.H = x;
    c.Q = ls.Q;
    c.m0 = std::sqrt(ls.vpv / (rowsCount - u));
    return c;
}

}  // namespace indep
