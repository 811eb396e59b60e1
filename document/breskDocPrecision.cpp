// The adjustment command and the precision measures: which parts run, the repeated passes, the side
// precision table, the weakest side, the three maximum errors and the error ellipse.
#include "breskDoc.h"

#include "DocUi.h"
#include "Numbers.h"

#include <algorithm>
#include <cassert>
#include <cmath>

using bresk::Format;

CBreskDoc::CErrorEllipse CBreskDoc::ErrorEllipse(double m0, double qxx, double qyy, double qxy) {
    CErrorEllipse e;
    const double t = std::sqrt((qxx - qyy) * (qxx - qyy) + 4 * qxy * qxy);
    const double m02 = m0 * m0;
    e.E = std::sqrt(std::max(0.0, 0.5 * m02 * (qxx + qyy + t)));
    e.F = std::sqrt(std::max(0.0, 0.5 * m02 * (qxx + qyy - t)));
    e.M = std::sqrt(std::max(0.0, m02 * (qxx + qyy)));
    // tan 2φ = 2Qxy / (Qxx − Qyy), taken with both signs so that Qxy = 0 with Qyy > Qxx gives the east
    // axis and a circle gives 0 rather than NaN; then brought into [0, π).
    double phi = 0.5 * std::atan2(2 * qxy, qxx - qyy);
    if (phi < 0) phi += kPi;
    e.Phi = phi > 0 ? phi : 0.0;  // no −0
    return e;
}

int CBreskDoc::RepeatPasses(bool (CBreskDoc::*pass)(), double& m0, double threshold, const char* part) {
    if (m_Mothed != 1) {
        (this->*pass)();
        return 1;
    }
    // The change is measured against the unit-weight error the document holds, which before the first
    // pass is the last adjustment's (or 0 when there is none). The first pass always runs.
    double prev = 0;
    int passes = 0;
    for (;;) {
        if (m0 >= 0) prev = m0;
        const bool solved = (this->*pass)();
        ++passes;
        // A failed solve, or a network without redundancy, has no unit-weight error to settle.
        if (!solved || !(m0 >= 0)) break;
        if (!(std::fabs(prev - m0) > threshold)) break;
        if (passes >= kMaxAdjustPasses) {
            DocUi().Message(Format("%s平差迭代%d次后单位权中误差仍未稳定，采用最后一次的平差结果！", part, passes));
            break;
        }
    }
    return passes;
}

int CBreskDoc::AdjustPlanePart() {
    BuildUnknownOrder(1);
    const int passes = RepeatPasses(&CBreskDoc::RunPlanePass, m_PlaneM0, 0.001, "平面");
    ComputeSidePrecision();
    m_MaxPointError = MaxPointError();
    m_MaxInterPointError = MaxInterPointError();
    m_MaxSideRatioError = MaxSideRatioError();
    return passes;
}

int CBreskDoc::AdjustHeightPart() {
    BuildUnknownOrder(2);
    return RepeatPasses(&CBreskDoc::RunHeightPass, m_HeightM0, 0.0001, "高程");
}

void CBreskDoc::OnCalcLsq() {
    DocUi().Notify(DocEvent::FocusView);
    if (!CheckData()) return;
    CWaitCursor wait;
    CountPoints();
    const int n = m_PointCount, up = m_UnknownPlane, uh = m_UnknownHeight;
    if (up < n && (uh == 0 || uh == n)) {
        AdjustPlanePart();
    } else if (uh < n && (up == 0 || up == n)) {
        AdjustHeightPart();
    } else if (m_KnownPlane > 0 && m_KnownHeight > 0) {
        AdjustPlanePart();
        AdjustHeightPart();
    }
    // The report builds its tables from the results here (also when nothing was adjusted).
    DocUi().Notify(DocEvent::ReportChanged);
    DocUi().Repaint();
}

void CBreskDoc::ComputeSidePrecision() {
    IndexNetwork(1);
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    size_t rows = 0;
    for (int i = 0; i < n; ++i) rows += m_Stations[i].m_Obs.size();
    m_WeakestSideError = 0;
    m_WeakestSide.clear();
    if (rows == 0 || rows > 32767) {
        m_SidePrecision.Clear();
        return;
    }
    m_SidePrecision = CMatrix(static_cast<short>(rows), 5);
    double* P = m_SidePrecision.Data();
    const int m = 2 * m_IndexNew;
    const CMatrix& Q = m_QPlane;
    // Without a unit-weight error, or without cofactors that belong to these unknowns, the errors are 0;
    // the orientations still follow the cofactors when they are there.
    const bool haveQ = m > 0 && Q.GetRows() == m && Q.GetCols() == m;
    const double m0 = haveQ && m_PlaneM0 >= 0 ? m_PlaneM0 : 0;
    const double* q = haveQ ? Q.Data() : nullptr;
    auto at = [&](int r, int c) { return q[static_cast<size_t>(r) * m + c]; };  // 0-based
    size_t row = 0;
    for (int b = 0; b < n; ++b) {
        const CStation& st = m_Stations[b];
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            const int t = TargetOf(b, static_cast<int>(j));
            if (t < 0 || t >= n) continue;
            const int rb = m_NewRank[b], rt = m_NewRank[t];
            if (rb < 0 && rt < 0) continue;  // both ends known
            const CStation& tg = m_Stations[t];
            const double dY = tg.m_Y - st.m_Y, dX = tg.m_X - st.m_X, S = std::sqrt(dY * dY + dX * dX);
            double mS = 0, qxx = 0, qyy = 0, qxy = 0;
            if (haveQ) {
                // Side length: its coefficients in the new ends' unknowns, mS = m0·sqrt(aᵀQa).
                BuildDistanceEquation(b, t, S);
                double aqa = 0;
                for (int i = 0; i < m_CoefCount; ++i)
                    for (int k = 0; k < m_CoefCount; ++k)
                        aqa += m_Coef[i] * at(m_CoefCol[k], m_CoefCol[i]) * m_Coef[k];
                mS = m0 * std::sqrt(std::max(0.0, aqa));
                // Coordinate difference of the two ends (y east, x north).
                if (rb >= 0 && rt >= 0) {
                    const int y1 = 2 * rb, x1 = y1 + 1, y2 = 2 * rt, x2 = y2 + 1;
                    qxx = at(x1, x1) + at(x2, x2) - 2 * at(x1, x2);
                    qyy = at(y1, y1) + at(y2, y2) - 2 * at(y1, y2);
                    qxy = at(y1, x1) - at(y1, x2) - at(y2, x1) + at(y2, x2);
                } else {
                    const int y = 2 * (rb >= 0 ? rb : rt), x = y + 1;
                    qxx = at(x, x);
                    qyy = at(y, y);
                    qxy = at(y, x);
                }
            }
            const CErrorEllipse e = ErrorEllipse(m0, qxx, qyy, qxy);
            double* r = P + row * 5;
            r[0] = e.M;
            r[1] = mS;
            r[2] = mS > 0 ? S / mS : 0;
            r[3] = RadToDms(e.Phi);
            r[4] = 0;
            const double combined = std::sqrt(e.M * e.M + mS * mS);
            if (combined > m_WeakestSideError) {
                m_WeakestSideError = combined;
                m_WeakestSide = st.m_Name + "-" + tg.m_Name;
            }
            ++row;
        }
    }
}

double CBreskDoc::MaxPointError() const {
    if (m_KnownPlane == 0 || !(m_PlaneM0 >= 0)) return 0;
    const int u = m_UnknownPlane;
    if (u <= 0 || m_QPlane.GetRows() != 2 * u || m_QPlane.GetCols() != 2 * u) return 0;
    double largest = 0;
    for (short i = 0; i < u; ++i) {
        const short e = static_cast<short>(2 * i + 1), nrt = static_cast<short>(2 * i + 2);
        const CErrorEllipse ell =
            ErrorEllipse(m_PlaneM0, m_QPlane.GetValue(nrt, nrt), m_QPlane.GetValue(e, e), m_QPlane.GetValue(e, nrt));
        largest = std::max(largest, ell.M);
    }
    return largest;
}

double CBreskDoc::MaxInterPointError() {
    if (m_KnownPlane == 0) return 0;
    ComputeSidePrecision();
    double largest = 0;
    for (short r = 1; r <= m_SidePrecision.GetRows(); ++r) largest = std::max(largest, m_SidePrecision.GetValue(r, 1));
    return largest;
}

double CBreskDoc::MaxSideRatioError() {
    if (m_KnownPlane == 0) return 0;
    ComputeSidePrecision();
    double smallest = 1e20;
    for (short r = 1; r <= m_SidePrecision.GetRows(); ++r) {
        const double ratio = m_SidePrecision.GetValue(r, 3);
        if (ratio > 0) smallest = std::min(smallest, ratio);
    }
    return smallest < 1e20 ? smallest : 0;
}

bool CBreskDoc::HasObservations(int kind) const {
    if (kind < 1 || kind > 3) return false;
    const int n = std::min<int>(m_StationCount, static_cast<int>(m_Stations.size()));
    for (int i = 0; i < n; ++i)
        for (const CObservation& o : m_Stations[i].m_Obs) {
            const double v = kind == 1 ? o.m_Direction : kind == 2 ? o.m_Distance : o.m_HeightDiff;
            if (std::fabs(v) > 0) return true;
        }
    return false;
}

double CBreskDoc::PlaneCofactor(int r, int c) const {
    assert(HasPlaneResult());
    assert(r >= 1 && c >= 1 && r <= m_QPlane.GetRows() && c <= m_QPlane.GetCols());
    return m_QPlane.GetValue(static_cast<short>(r), static_cast<short>(c));
}

double CBreskDoc::HeightCofactor(int r, int c) const {
    assert(HasHeightResult());
    assert(r >= 1 && c >= 1 && r <= m_QHeight.GetRows() && c <= m_QHeight.GetCols());
    return m_QHeight.GetValue(static_cast<short>(r), static_cast<short>(c));
}

int CBreskDoc::PlaneCofactorSize() const { return HasPlaneResult() ? m_QPlane.GetRows() : 0; }
int CBreskDoc::HeightCofactorSize() const { return HasHeightResult() ? m_QHeight.GetRows() : 0; }

void CBreskDoc::MarkResultsStale() {
    const bool had = HasPlaneResult() || HasHeightResult();
    m_PlaneM0 = m_HeightM0 = -1;
    if (had) DocUi().Notify(DocEvent::ResultsStale);
}

void CBreskDoc::NoteDataEdited() {
    SetModifiedFlag(true);
    m_ApproxReady = 0;
    MarkResultsStale();
}
