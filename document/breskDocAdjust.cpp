// One pass of the least-squares adjustment of the plane network (directions and distances) and of the
// height network (height differences), and the solve they share.
//
// Plane model, per pass, linearised at the current coordinates (X north, Y east, metres):
//   direction j at station s toward t, seconds:  a_j·x + l_j, weight 1, with the station's orientation
//     unknown eliminated by its sum equation (exactly equivalent to carrying it as an unknown);
//   distance s–t, metres:  a·x + (S0 − S_obs), weight m_MO² / σ², halved when the side is measured from
//     both ends.
// The normal equations are sparse: a pattern built once per adjustment part holds every pair of unknowns
// that can share an equation (the ends of each observation, and all the points a station's directions
// reach, which its orientation elimination couples). Each equation adds into the pattern what its few
// non-zero coefficients give; the pass solves by a sparse Cholesky factorisation with a fill-reducing
// ordering and refuses a system that is not positive definite before anything is changed. The part's
// cofactors come from the last factor by selected inversion (SparseNormals.h).
#include "breskDoc.h"

#include "DocUi.h"
#include "Numbers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kTwoPi = 2 * kPi;
const char* const kBadName = "点名输入有误";

// An angle brought into (−π, π]. The constant of a direction equation is a small difference of two
// angles that can straddle the zero direction; reducing it this way keeps it small wherever the
// station's orientation lies.
double WrapPi(double a) {
    a = std::fmod(a, kTwoPi);
    if (a <= -kPi) a += kTwoPi;
    else if (a > kPi) a -= kTwoPi;
    return a;
}

}  // namespace

void CBreskDoc::IndexNetwork(int kind) {
    m_PointIndex.clear();
    m_PointIndex.reserve(m_Stations.size() * 2);
    for (size_t i = 0; i < m_Stations.size(); ++i)
        m_PointIndex.emplace(m_Stations[i].m_Name, static_cast<int>(i));  // keeps the first of a name
    m_NewRank.assign(m_Stations.size(), -1);
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const CStation& st = m_Stations[i];
        if (!(kind == 1 ? st.PlaneKnown() : st.HeightKnown())) m_NewRank[i] = k++;
    }
    m_IndexKind = kind;
    m_IndexNew = k;
}

int CBreskDoc::IndexedPoint(const std::string& name) const {
    auto it = m_PointIndex.find(name);
    return it == m_PointIndex.end() ? -1 : it->second;
}

int CBreskDoc::TargetOf(int station, int observation) const {
    return IndexedPoint(m_Stations[station].m_Obs[observation].m_Target);
}

double CBreskDoc::DistanceWeight(int station, int target, double distance, bool* bothWays) const {
    double p;
    if (m_DisMethod == 0)
        p = m_MO * m_MO / (m_MS * m_MS * 1e-6 + (distance * m_MR * 1e-6) * (distance * m_MR * 1e-6));
    else if (m_DisMethod == 2)
        p = m_MO * m_MO / (m_DisError * m_DisError * distance * 1e-6);
    else
        p = 1e6;
    // A side measured from both ends gives two equations; each takes half the weight.
    bool reverse = false;
    const std::string& from = m_Stations[station].m_Name;
    for (const CObservation& o : m_Stations[target].m_Obs)
        if (o.m_Target == from && o.m_Distance > 0) {
            reverse = true;
            break;
        }
    if (reverse) p /= 2;
    if (bothWays) *bothWays = reverse;
    return p;
}

// Starts a plane equation between two counted points: the look-ups of the pass are in place and the
// buffer holds no coefficient and a zero constant in column 2u. False, with the message, when either
// point is not among the counted points; the equation then stays empty.
bool CBreskDoc::BeginPlaneEquation(int station, int target, int& constCol) {
    if (m_IndexKind != 1 || m_NewRank.size() != m_Stations.size()) IndexNetwork(1);
    constCol = 2 * m_IndexNew;
    m_CoefCount = 0;
    m_Coef[0] = 0;
    m_CoefCol[0] = constCol;
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    if (station < 0 || station >= n || target < 0 || target >= n) {
        DocUi().Message(kBadName);
        return false;
    }
    return true;
}

void CBreskDoc::BuildDirectionEquation(int station, int target, double direction, double orientation) {
    int constCol = 0;
    if (!BeginPlaneEquation(station, target, constCol)) return;
    const CStation &s = m_Stations[station], &t = m_Stations[target];
    const double dY = t.m_Y - s.m_Y, dX = t.m_X - s.m_X, s2 = dY * dY + dX * dX;
    // The coefficients are those of the usual equation with every sign changed (and so is the constant
    // below), which leaves the normal equations as they are.
    if (s2 > 0) {
        if (m_NewRank[station] >= 0) {
            const int c = 2 * m_NewRank[station];
            m_Coef[m_CoefCount] = kRho * dX / s2, m_CoefCol[m_CoefCount++] = c;
            m_Coef[m_CoefCount] = -kRho * dY / s2, m_CoefCol[m_CoefCount++] = c + 1;
        }
        if (m_NewRank[target] >= 0) {
            const int c = 2 * m_NewRank[target];
            m_Coef[m_CoefCount] = -kRho * dX / s2, m_CoefCol[m_CoefCount++] = c;
            m_Coef[m_CoefCount] = kRho * dY / s2, m_CoefCol[m_CoefCount++] = c + 1;
        }
    }
    const double a = Azimuth(dY, dX) - direction;
    m_Coef[m_CoefCount] = WrapPi(orientation - a) * kRho;
    m_CoefCol[m_CoefCount] = constCol;
}

void CBreskDoc::BuildDistanceEquation(int station, int target, double distance) {
    int constCol = 0;
    if (!BeginPlaneEquation(station, target, constCol)) return;
    m_Weight = DistanceWeight(station, target, distance, nullptr);
    const CStation &s = m_Stations[station], &t = m_Stations[target];
    const double dY = t.m_Y - s.m_Y, dX = t.m_X - s.m_X, s0 = std::sqrt(dY * dY + dX * dX);
    if (s0 > 0) {
        if (m_NewRank[target] >= 0) {
            const int c = 2 * m_NewRank[target];
            m_Coef[m_CoefCount] = dY / s0, m_CoefCol[m_CoefCount++] = c;
            m_Coef[m_CoefCount] = dX / s0, m_CoefCol[m_CoefCount++] = c + 1;
        }
        if (m_NewRank[station] >= 0) {
            const int c = 2 * m_NewRank[station];
            m_Coef[m_CoefCount] = -dY / s0, m_CoefCol[m_CoefCount++] = c;
            m_Coef[m_CoefCount] = -dX / s0, m_CoefCol[m_CoefCount++] = c + 1;
        }
    }
    m_Coef[m_CoefCount] = s0 - distance;
    m_CoefCol[m_CoefCount] = constCol;
}

void CBreskDoc::AccumulateNormals() {
    std::vector<double>& W = m_N.Rhs();
    const double p = m_Weight, l = m_Coef[m_CoefCount];
    for (int i = 0; i < m_CoefCount; ++i) {
        const int ci = m_CoefCol[i];
        const double pa = p * m_Coef[i];
        // The lower triangle: each pair of columns once.
        for (int k = 0; k < m_CoefCount; ++k)
            if (m_CoefCol[k] <= ci && !m_N.Add(ci, m_CoefCol[k], pa * m_Coef[k])) m_PatternMissed = true;
        W[ci] += pa * l;
    }
}

void CBreskDoc::BuildNormalPattern(int kind) {
    // Blocks are the new points of the kind in array order; two blocks are linked when an observation
    // joins them or when one station's directions reach both (its orientation elimination couples all the
    // points it sights).
    IndexNetwork(kind);
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    std::vector<std::vector<int>> links(static_cast<size_t>(m_IndexNew));
    std::vector<int> reach;
    for (int s = 0; s < n; ++s) {
        const CStation& st = m_Stations[s];
        reach.clear();
        if (m_NewRank[s] >= 0) reach.push_back(m_NewRank[s]);
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            const int t = TargetOf(s, static_cast<int>(j));
            if (t < 0 || t >= n || m_NewRank[t] < 0) continue;
            if (m_NewRank[s] >= 0) links[m_NewRank[s]].push_back(m_NewRank[t]);
            if (kind == 1 && HasDirectionRow(st, j)) reach.push_back(m_NewRank[t]);
        }
        if (kind == 1)
            for (size_t a = 0; a < reach.size(); ++a)
                for (size_t b = a + 1; b < reach.size(); ++b) links[std::min(reach[a], reach[b])].push_back(std::max(reach[a], reach[b]));
    }
    m_N.SetPattern(m_IndexNew, kind == 1 ? 2 : 1, links);
    m_PatternKind = kind;
}

void CBreskDoc::AddDirectionEquations() {
    IndexNetwork(1);
    m_Weight = 1.0;
    m_DirCount = 0;
    const int m = m_N.Size();
    std::vector<double>& W = m_N.Rhs();
    // The station's sum equation: the sum of its coefficients by column and of its constants. Only the
    // columns its directions touch are non-zero; they are listed so the elimination visits only them.
    std::vector<double> sum(static_cast<size_t>(m), 0.0);
    std::vector<char> touched(static_cast<size_t>(m), 0);
    std::vector<int> cols;
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    for (int s = 0; s < n; ++s) {
        CProgress::Alive();
        const CStation& st = m_Stations[s];
        if (st.m_Obs.empty()) continue;
        cols.clear();
        double sumL = 0, orientation = 0, first = 0;
        int c = 0;
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            if (!HasDirectionRow(st, j)) continue;
            ++m_DirCount;
            int t = TargetOf(s, static_cast<int>(j));
            if (t < 0) t = TargetIndex(s, static_cast<int>(j));  // shows which target names no point
            if (t < 0) {
                for (int col : cols) sum[col] = 0, touched[col] = 0;
                return;
            }
            const CStation& tg = m_Stations[t];
            if (c == 0) orientation = Azimuth(tg.m_Y - st.m_Y, tg.m_X - st.m_X);
            BuildDirectionEquation(s, t, DmsToRad(st.m_Obs[j].m_RedDirection), orientation);
            // Every constant of a station stays within π of its first one. Each constant is the station's
            // orientation offset plus a small misclosure; when the first reading is near 180° that offset
            // is near π, and constants wrapped one by one would land on both sides of ±π, 2π apart.
            double& l = m_Coef[m_CoefCount];
            if (c == 0) first = l / kRho;
            else l = (first + WrapPi(l / kRho - first)) * kRho;
            AccumulateNormals();
            for (int i = 0; i < m_CoefCount; ++i) {
                const int col = m_CoefCol[i];
                if (!touched[col]) touched[col] = 1, cols.push_back(col);
                sum[col] += m_Coef[i];
            }
            sumL += m_Coef[m_CoefCount];
            ++c;
        }
        // Eliminate the orientation: N −= σσᵀ / c and W −= σ·[l] / c over the station's columns. A
        // station with one direction thus contributes nothing.
        const double d = -1.0 / (m_Weight * c);
        for (int i : cols) {
            const double si = sum[i] * d;
            for (int k : cols)
                if (k <= i && !m_N.Add(i, k, si * sum[k])) m_PatternMissed = true;
            W[i] += sumL * si;
        }
        for (int col : cols) sum[col] = 0, touched[col] = 0;
    }
}

void CBreskDoc::AddDistanceEquations() {
    IndexNetwork(1);
    m_DisCount = 0;
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    for (int s = 0; s < n; ++s) {
        CProgress::Alive();
        const CStation& st = m_Stations[s];
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            const double d = st.m_Obs[j].m_RedDistance;
            if (!(d > 0)) continue;
            const int t = TargetOf(s, static_cast<int>(j));
            if (t < 0) continue;  // validation refuses such a target before any adjustment
            BuildDistanceEquation(s, t, d);
            AccumulateNormals();
            ++m_DisCount;
        }
    }
}

bool CBreskDoc::RunPlanePass() {
    IndexNetwork(1);  // the equations index again; the count of new points is needed here first
    const int u = m_UnknownPlane;
    if (u != m_IndexNew || u < 0) {
        m_PlaneM0 = -1;
        return false;
    }
    // The pattern of the part, unless this network has none yet; an equation outside it (the data
    // changed since) has the pattern built again and the equations added again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0 || m_PatternKind != 1 || m_N.Size() != 2 * u || !m_N.HasPattern()) BuildNormalPattern(1);
        m_N.Zero();
        m_PatternMissed = false;
        AddDirectionEquations();
        AddDistanceEquations();
        if (!m_PatternMissed) break;
    }
    return SolveNormals(2 * u, 1);
}

void CBreskDoc::AddLevellingEquation(int station, int observation, double heightDiff, double distance) {
    if (m_IndexKind != 2 || m_NewRank.size() != m_Stations.size()) IndexNetwork(2);
    const int constCol = m_IndexNew;
    int t = TargetOf(station, observation);
    if (t < 0) t = TargetIndex(station, observation);
    m_CoefCount = 0;
    m_Weight = 1.0 / (m_LevelMethod == 0 ? distance / 1000 : distance);
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    const bool stationOk = station >= 0 && station < n, targetOk = t >= 0 && t < n;
    if (!stationOk || !targetOk) DocUi().Message(kBadName);
    if (stationOk && m_NewRank[station] >= 0)
        m_Coef[m_CoefCount] = -1, m_CoefCol[m_CoefCount++] = m_NewRank[station];
    if (targetOk && m_NewRank[t] >= 0) m_Coef[m_CoefCount] = 1, m_CoefCol[m_CoefCount++] = m_NewRank[t];
    m_Coef[m_CoefCount] = stationOk && targetOk ? m_Stations[t].m_H - m_Stations[station].m_H - heightDiff : 0;
    m_CoefCol[m_CoefCount] = constCol;
}

bool CBreskDoc::RunHeightPass() {
    IndexNetwork(2);
    const int u = m_UnknownHeight;
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    if (u != m_IndexNew || u < 0) {
        m_HeightM0 = -1;
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0 || m_PatternKind != 2 || m_N.Size() != u || !m_N.HasPattern()) BuildNormalPattern(2);
        m_N.Zero();
        m_PatternMissed = false;
        AddLevellingEquations(n);
        if (!m_PatternMissed) break;
    }
    return SolveNormals(u, 2);
}

void CBreskDoc::AddLevellingEquations(int n) {
    m_DisCount = 0;
    // Every observed height difference enters once: a one-way section gives one equation, a section
    // observed both ways two, one for each direction.
    for (int s = 0; s < n; ++s) {
        CProgress::Alive();
        const CStation& st = m_Stations[s];
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            const CObservation& o = st.m_Obs[j];
            // Without a positive section length or set-up count there is no weight; validation refuses it.
            if (!HasHeightDiffRow(o) || !(o.m_Distance > 0)) continue;
            AddLevellingEquation(s, static_cast<int>(j), o.WorkingHeightDiff(), o.m_Distance);
            AccumulateNormals();
            ++m_DisCount;
        }
    }
}

bool CBreskDoc::SolveNormals(int unknowns, int kind) {
    double& m0 = kind == 1 ? m_PlaneM0 : m_HeightM0;
    const bool empty = kind == 1 ? m_DirCount + m_DisCount == 0 : m_DisCount == 0;
    const int m = unknowns;
    auto refuse = [&] {
        m0 = -1;
        return false;
    };
    if (empty || m_N.Size() != m) return refuse();
    // Factorise and check that every unknown is determined: a pivot that is not positive, or zero up to
    // rounding, is refused. Nothing is changed until the solve has passed.
    if (!m_N.Factor()) return refuse();
    // Corrections x = −N⁻¹·W.
    std::vector<double> x = m_N.Solve();
    for (double& v : x) {
        v = -v;
        if (!std::isfinite(v)) return refuse();
    }
    // The factor of this pass stays in m_N; the adjustment part takes its cofactors when it succeeds.
    // Corrections in array order of the new points, with their list cells; the point that moves
    // farthest (the length of its plane correction, or its height correction) is kept.
    m_LastMaxCorrection = 0;
    m_LastMaxCorrectionPoint = -1;
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    for (int i = 0; i < n; ++i) {
        const int k = m_NewRank[i];
        if (k < 0) continue;
        CStation& st = m_Stations[i];
        double moved = 0;
        if (kind == 1) {
            st.m_Y += x[2 * k];
            st.m_X += x[2 * k + 1];
            moved = std::hypot(x[2 * k], x[2 * k + 1]);
            ShowPlaneCells(i);
        } else {
            st.m_H += x[k];
            moved = std::fabs(x[k]);
            ShowHeightCell(i);
        }
        if (moved > m_LastMaxCorrection || m_LastMaxCorrectionPoint < 0)
            m_LastMaxCorrection = moved, m_LastMaxCorrectionPoint = i;
    }
    ComputeResiduals(kind);
    return true;
}

void CBreskDoc::ComputeResiduals(int kind) {
    std::vector<double> dirV, disV, hV;
    double pvv = 0, hvv = 0;
    int dirRedundant = 0, disOneWay = 0, heights = 0;
    // The legs of a side measured from both ends, by its two ends (lower index first): the sum of their
    // weights and of their weighted distances, and the adjusted distance.
    struct BothWays {
        double p = 0, pl = 0, S = 0;
    };
    std::map<std::pair<int, int>, BothWays> bothWays;
    m_ObsCount = 0;
    std::vector<double> d;  // adjusted azimuth minus observed direction, per direction of a station
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    for (int s = 0; s < n; ++s) {
        const CStation& st = m_Stations[s];
        // Directions: the station's adjusted orientation is the mean of adjusted azimuth minus observed
        // direction over its directions; each residual is taken against it, the first direction's too.
        // The differences are referred to the first one before averaging so that the mean never straddles
        // the 0/2π seam.
        d.clear();
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            if (!HasDirectionRow(st, j)) continue;
            const int t = TargetOf(s, static_cast<int>(j));
            if (t < 0) {
                d.push_back(std::nan(""));  // no row value without a target; validation refuses this
                continue;
            }
            const CStation& tg = m_Stations[t];
            d.push_back(Azimuth(tg.m_Y - st.m_Y, tg.m_X - st.m_X) - DmsToRad(st.m_Obs[j].m_RedDirection));
        }
        if (!d.empty()) {
            double ref = 0, mean = 0;
            for (double v : d)
                if (std::isfinite(v)) {
                    ref = v;
                    break;
                }
            int c = 0;
            for (double& v : d)
                if (std::isfinite(v)) v = WrapPi(v - ref), mean += v, ++c;
            if (c > 0) mean /= c;
            for (double v : d) {
                const double r = std::isfinite(v) ? (v - mean) * kRho : 0;
                dirV.push_back(r);
                pvv += r * r;
            }
            if (c > 0) dirRedundant += c - 1;
        }
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            ++m_ObsCount;
            const CObservation& o = st.m_Obs[j];
            const int t = TargetOf(s, static_cast<int>(j));
            const CStation* tg = t >= 0 ? &m_Stations[t] : nullptr;
            // Distance: the rows follow the raw distances; what enters [pvv] and the count is what
            // entered the equations (the reduced distance).
            double vS = 0;
            if (tg && o.m_RedDistance > 0) {
                bool both = false;
                const double p = DistanceWeight(s, t, o.m_RedDistance, &both);
                const double dY = tg->m_Y - st.m_Y, dX = tg->m_X - st.m_X, S = std::sqrt(dY * dY + dX * dX);
                vS = S > 0 ? S - o.m_RedDistance : 0;
                if (both) {
                    BothWays& side = bothWays[{std::min(s, t), std::max(s, t)}];
                    side.p += p;
                    side.pl += p * o.m_RedDistance;
                    side.S = S;
                } else {
                    pvv += p * vS * vS;
                    ++disOneWay;
                }
            }
            if (HasDistanceRow(o)) disV.push_back(vS);
            // Height difference, weighted by its section length (km) or set-up count as in its equation.
            if (HasHeightDiffRow(o)) {
                const double vh = tg ? (tg->m_H - st.m_H) - o.WorkingHeightDiff() : 0;
                hV.push_back(vh);
                if (tg && o.m_Distance > 0) {
                    const double L = m_LevelMethod == 0 ? o.m_Distance / 1000 : o.m_Distance;
                    hvv += vh * vh / L;
                    ++heights;
                }
            }
        }
    }

    const size_t rows = std::max({dirV.size(), disV.size(), hV.size()});
    m_Residual = CResultTable(rows, 3);
    for (size_t i = 0; i < dirV.size(); ++i) m_Residual.Row(i)[0] = dirV[i];
    for (size_t i = 0; i < disV.size(); ++i) m_Residual.Row(i)[1] = disV[i];
    for (size_t i = 0; i < hV.size(); ++i) m_Residual.Row(i)[2] = hV[i];
    m_DirCount = static_cast<int>(dirV.size());
    m_DisCount = static_cast<int>(kind == 1 ? disV.size() : hV.size());

    // A side measured from both ends is one observation: each leg's equation has half the weight, so the
    // two equations are the equation of the legs' weighted mean with the full weight. The side enters
    // [pvv] once, with the residual of that mean, and counts once in the redundancy. (The legs' own
    // residuals, which also hold how far the legs lie apart, stay in the residual table.)
    for (const auto& [ends, side] : bothWays) {
        const double v = side.S > 0 ? side.S - side.pl / side.p : 0;
        pvv += side.p * v * v;
    }
    // Unit-weight errors. Every height difference is an equation of weight 1/L of its own, a reverse one
    // included, so the height unit-weight error is the least-squares one of those equations: [pvv] over
    // their number less the unknowns, which keeps m0·sqrt(Q) the height error.
    auto unitWeightError = [](double sum, int redundancy) {
        if (redundancy <= 0) return kM0NotAvailable;
        const double m0 = std::sqrt(sum / redundancy);
        return std::isfinite(m0) ? m0 : kM0NotAvailable;
    };
    if (kind == 1) {
        if (m_KnownPlane == 0) m_PlaneM0 = -1;  // a free network: no plane result
        else m_PlaneM0 = unitWeightError(pvv, dirRedundant + disOneWay + static_cast<int>(bothWays.size()) -
                                                       2 * m_UnknownPlane);
    } else {
        m_HeightM0 = unitWeightError(hvv, heights - CountAveragedPairs(n) - m_UnknownHeight);
    }
}

int CBreskDoc::CountAveragedPairs(int n) const {
    // Two-way trigonometric heighting replaces both legs of a reciprocal pair by ±(their mean): the two
    // rows then carry one observation between them, and the redundancy counts it once. The heighting
    // notes the legs it averaged; legs it left as they were count each, whatever their values (two typed
    // legs may well be exact negatives of each other).
    if (!m_LevelorAngle || !m_MothedLevel) return 0;
    std::vector<std::vector<char>> used(static_cast<size_t>(n));
    for (int s = 0; s < n; ++s) used[s].assign(m_Stations[s].m_Obs.size(), 0);
    int pairs = 0;
    for (int s = 0; s < n; ++s) {
        const CStation& st = m_Stations[s];
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            const CObservation& o = st.m_Obs[j];
            if (!o.IsAveragedLeg() || !HasHeightDiffRow(o) || !(o.m_Distance > 0)) continue;
            const int t = TargetOf(s, static_cast<int>(j));
            if (t <= s || t >= n) continue;  // each pair once, from its lower end
            const std::vector<CObservation>& back = m_Stations[t].m_Obs;
            for (size_t k = 0; k < back.size(); ++k) {
                const CObservation& r = back[k];
                if (used[t][k] || r.m_Target != st.m_Name || !r.IsAveragedLeg() || !HasHeightDiffRow(r) ||
                    !(r.m_Distance > 0))
                    continue;
                used[t][k] = 1;
                ++pairs;
                break;
            }
        }
    }
    return pairs;
}
