// The adjustment command and the precision measures: which parts run, the repeated passes, the side
// precision table, the weakest side, the three maximum errors and the error ellipse.
#include "breskDoc.h"

#include "DocUi.h"
#include "Numbers.h"
#include "TextFile.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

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

// Everything an adjustment part or command may change. The cofactors are not copied: a part takes over
// the cofactors of its last pass only when it succeeds, and the command moves the old ones aside.
struct CBreskDoc::CAdjustState {
    std::vector<double> y, x, h;
    double planeM0 = -1, heightM0 = -1;
    CResultTable residual, sidePrecision;
    double weakestSideError = 0;
    std::string weakestSide;
    double maxPoint = 0, maxInter = 0, maxRatio = 0;
    int dirCount = 0, disCount = 0, obsCount = 0;
    bool movedPlane = false, movedHeight = false;
    CCofactors qPlane, qHeight;
};

void CBreskDoc::SaveAdjustState(CAdjustState& s) {
    const size_t n = m_Stations.size();
    s.y.resize(n), s.x.resize(n), s.h.resize(n);
    for (size_t i = 0; i < n; ++i) s.y[i] = m_Stations[i].m_Y, s.x[i] = m_Stations[i].m_X, s.h[i] = m_Stations[i].m_H;
    s.planeM0 = m_PlaneM0, s.heightM0 = m_HeightM0;
    s.residual = m_Residual, s.sidePrecision = m_SidePrecision;
    s.weakestSideError = m_WeakestSideError, s.weakestSide = m_WeakestSide;
    s.maxPoint = m_MaxPointError, s.maxInter = m_MaxInterPointError, s.maxRatio = m_MaxSideRatioError;
    s.dirCount = m_DirCount, s.disCount = m_DisCount, s.obsCount = m_ObsCount;
}

void CBreskDoc::RestoreAdjustState(CAdjustState& s) {
    // Points whose values the passes changed get them back, and their list cells show them again.
    const size_t n = std::min(s.y.size(), m_Stations.size());
    const int counted = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    for (size_t i = 0; i < n; ++i) {
        CStation& st = m_Stations[i];
        const bool plane = st.m_Y != s.y[i] || st.m_X != s.x[i], height = st.m_H != s.h[i];
        st.m_Y = s.y[i], st.m_X = s.x[i], st.m_H = s.h[i];
        if (static_cast<int>(i) >= counted) continue;
        if (plane) ShowPlaneCells(static_cast<int>(i));
        if (height) ShowHeightCell(static_cast<int>(i));
    }
    m_PlaneM0 = s.planeM0, m_HeightM0 = s.heightM0;
    m_Residual = s.residual, m_SidePrecision = s.sidePrecision;
    m_WeakestSideError = s.weakestSideError, m_WeakestSide = s.weakestSide;
    m_MaxPointError = s.maxPoint, m_MaxInterPointError = s.maxInter, m_MaxSideRatioError = s.maxRatio;
    m_DirCount = s.dirCount, m_DisCount = s.disCount, m_ObsCount = s.obsCount;
    if (s.movedPlane) m_QPlane = std::move(s.qPlane), s.movedPlane = false;
    if (s.movedHeight) m_QHeight = std::move(s.qHeight), s.movedHeight = false;
}

bool CBreskDoc::DistanceWeightsUsable() {
    // Only a distance that enters the equations needs a weight.
    bool distances = false;
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    for (int i = 0; i < n && !distances; ++i)
        for (const CObservation& o : m_Stations[i].m_Obs)
            if (o.m_RedDistance > 0) {
                distances = true;
                break;
            }
    if (!distances) return true;
    // A distance's weight is m_MO² / σ²: with no a-priori unit-weight error every distance would weigh
    // nothing and drop out of the adjustment.
    if ((m_DisMethod == 0 || m_DisMethod == 2) && m_MO == 0) {
        DocUi().Message("平差方案中验前单位权中误差为0，无法为边长定权！\n请在平差方案中输入验前单位权中误差（方向观测的中误差，以秒为单位）。");
        return false;
    }
    // σ² of a distance is 0 for every length, which would make its weight infinite.
    if (m_DisMethod == 0 && m_MS == 0 && m_MR == 0) {
        DocUi().Message("平差方案中测距仪的固定误差和比例误差都为0，无法为边长定权！\n请在平差方案中输入测距仪的标称精度。");
        return false;
    }
    if (m_DisMethod == 2 && m_DisError == 0) {
        DocUi().Message("平差方案中选择按边长中误差定权，但边长中误差为0，无法为边长定权！\n请在平差方案中输入边长中误差。");
        return false;
    }
    return true;
}

bool CBreskDoc::TakeCofactors(CCofactors& q, int blockSize) {
    // The cofactors of the last pass, from its factor. A point whose cofactors exceed 1e12 times the
    // reciprocal of its normal-matrix diagonal is not determined by the observations (an intersection
    // under about 0.2"), even where no pivot of the factorisation showed it. Each point is judged on the
    // traces of its own blocks (the sum of its unknowns' cofactors times the sum of their diagonal
    // elements), which do not turn with the coordinate axes: rays that run along an axis leave a tiny
    // diagonal element along it and a large cofactor to match, which neither unknown shows alone, so
    // the same weak intersection would pass or fail with the way the network lies.
    CCofactors fresh;
    fresh.SetFromFactor(m_N.TakeFactor());
    const std::vector<double>& diag = m_N.Diagonal();
    const int n = fresh.Size();
    for (int first = 0; first < n; first += blockSize) {
        double cofactors = 0, normals = 0;
        for (int i = first; i < std::min(n, first + blockSize); ++i) {
            const double qi = fresh.At(i, i);
            if (!std::isfinite(qi) || !(qi > 0)) return false;
            cofactors += qi;
            normals += diag[i];
        }
        if (cofactors * normals > 1e12 * blockSize * blockSize) return false;
    }
    q = std::move(fresh);
    return true;
}

namespace {

// Whether passes that reached their limit without settling have diverged: the largest correction (of a
// point, in metres) of their last ten passes is more than a millimetre and has not shrunk by a tenth
// against the ten passes before. Passes homing in on the solution, slowly or wobbling about it, shrink
// their corrections geometrically, by more than a tenth in ten passes unless they would need hundreds
// more to settle; passes whose corrections stay within a millimetre, below what a control survey
// measures, are no sign of it either.
bool CorrectionsNotShrinking(const std::vector<double>& largest) {
    constexpr size_t kWindow = 10;
    const size_t w = std::min(kWindow, largest.size() / 2);
    if (w == 0) return false;
    const auto end = largest.end();
    const auto window = static_cast<std::ptrdiff_t>(w);
    const double last = *std::max_element(end - window, end);
    const double before = *std::max_element(end - 2 * window, end - window);
    return last > CBreskDoc::kSettledCorrection && !(last < 0.9 * before);
}

}  // namespace

std::string CBreskDoc::NotConvergedText(const std::string& headline) const {
    std::string text = headline + "\n";
    const int p = m_LastMaxCorrectionPoint;
    if (p >= 0 && p < static_cast<int>(m_Stations.size())) {
        // In millimetres under a centimetre, where passes that have nearly settled leave it, so that a
        // correction just over kSettledCorrection does not read as one.
        const double v = m_LastMaxCorrection;
        const std::string by = !std::isfinite(v) ? std::string("无穷大")
                               : v < 0.01        ? Format("%.2f毫米", v * 1000)
                               : v < 10000       ? Format("%.3f米", v)
                                                 : Format("%.1f公里", v / 1000);
        text += "最后一次迭代中改正数最大的是点“" + bresk::QuotedText(m_Stations[p].m_Name) + "”（" + by +
                "），请首先检查与它有关的已知数据、观测值和近似坐标。\n";
    }
    return text + "已恢复平差前的坐标和高程，本次平差没有结果。";
}

int CBreskDoc::RepeatPasses(bool (CBreskDoc::*pass)(), double& m0, double threshold, const char* part, int kind,
                            CCofactors& cofactors) {
    m_PartFailed = false;
    CAdjustState before;
    SaveAdjustState(before);
    // A part that fails puts back what it changed, and what the command changed before it, and only then
    // says why (nothing when the user stopped it): the lists and the drawing behind the message show the
    // project as it was.
    auto fail = [&](const std::string& text) {
        RestoreAdjustState(before);
        if (m_CommandStart) RestoreAdjustState(*m_CommandStart);
        m_PartFailed = true;
        if (!text.empty()) DocUi().Message(text);
    };
    auto diverged = [&] { fail(NotConvergedText(Format("%s平差迭代发散，无法收敛！", part))); };
    // The extent of the network: the larger side of the box of its counted points (known points and
    // approximations) before the part. Heights are linear and settle in one pass; only their corrections'
    // finiteness is watched.
    double extent = 0;
    if (kind == 1) {
        const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
        double y0 = 0, y1 = 0, x0 = 0, x1 = 0;
        for (int i = 0; i < n; ++i) {
            const CStation& st = m_Stations[i];
            if (i == 0) y0 = y1 = st.m_Y, x0 = x1 = st.m_X;
            y0 = std::min(y0, st.m_Y), y1 = std::max(y1, st.m_Y), x0 = std::min(x0, st.m_X), x1 = std::max(x1, st.m_X);
        }
        extent = std::max(y1 - y0, x1 - x0);
    }
    auto beyondExtent = [&] { return extent > 0 && m_LastMaxCorrection > extent; };

    // Each pass, and the cofactors, is a piece of work the user may stop; the part then fails without a
    // word and puts back what it changed.
    auto runPass = [&](int n) {
        CProgress work(Format("正在进行%s网平差：第 %d 次迭代……", part, n), 0, true);
        const bool solved = (this->*pass)();
        return work.Step(1) ? solved : (fail({}), false);
    };
    auto takeCofactors = [&] {
        CProgress work(Format("正在计算%s网平差结果的精度……", part), 0, true);
        const bool taken = TakeCofactors(cofactors, kind == 1 ? 2 : 1);
        if (!work.Step(1)) fail({});
        else if (!taken) fail(kBadData);
    };

    if (m_Mothed != 1) {
        // A single pass whose corrections leave the network has linearised too far from the solution for
        // its result to mean anything.
        if (!runPass(1)) {
            if (!m_PartFailed) fail(kBadData);
        } else if (!std::isfinite(m_LastMaxCorrection) || beyondExtent()) {
            diverged();
        } else {
            takeCofactors();
        }
        return 1;
    }
    // The passes have settled when the unit-weight error changes by no more than threshold, measured
    // against the one the document holds, which before the first pass is the last adjustment's (or 0
    // when there is none; the first pass always runs), and, for plane passes, the last pass moved no
    // point by more than kSettledCorrection: where a known point is hundreds of metres off, the
    // unit-weight error is tens of thousands of seconds and stops changing while each pass still moves
    // the points by centimetres. Without redundancy there is no unit-weight error: plane passes go on
    // while the last moved a point by more than kSettledCorrection, height passes stop after the first.
    // Height passes are linear (coefficients ±1, constants linear in the heights): one pass lands on
    // the solution however far it moves the heights, and the next only adds rounding.
    //
    // A run of passes has run away when its corrections stop being finite, when the unit-weight error
    // grows by more than 1 % on three passes in a row, or when it reaches its limit with corrections
    // that have not shrunk. A correction larger than the network is no sign of it on the way: passes
    // that start far off often overshoot by more than that, even several times, and still settle on the
    // solution. It has not converged either when it reaches its limit with its last pass still moving a
    // point by more than kSettledCorrection, or when a pass after the first cannot be solved: the first
    // pass's system is the data's, a later one is where the passes before it led.
    // Plane passes are linearised at the coordinates each starts from; height passes are linear.
    const bool linearised = kind == 1;
    auto settled = [&] { return !linearised || !(m_LastMaxCorrection > kSettledCorrection); };
    double prev = 0, last = 0;
    int passes = 0, growing = 0;
    std::vector<double> largest;  // the largest correction of each pass
    for (;;) {
        if (m0 >= 0) prev = m0;
        const bool solved = runPass(passes + 1);
        ++passes;
        if (m_PartFailed) break;  // stopped
        if (!solved) {
            fail(passes == 1 ? std::string(kBadData)
                             : NotConvergedText(Format("%s平差第%d次迭代时法方程无法求解，无法收敛！", part, passes)));
            break;
        }
        if (!std::isfinite(m_LastMaxCorrection)) {
            diverged();
            break;
        }
        largest.push_back(m_LastMaxCorrection);
        if (m0 >= 0) {
            growing = passes > 1 && m0 > last * 1.01 ? growing + 1 : 0;
            last = m0;
            if (growing >= 3) {
                diverged();
                break;
            }
            if (!(std::fabs(prev - m0) > threshold) && settled()) break;
        } else if (settled()) {
            break;  // no redundancy: no unit-weight error to settle
        }
        if (passes >= kMaxAdjustPasses) {
            if (CorrectionsNotShrinking(largest)) {
                diverged();
                break;
            }
            if (!(m_LastMaxCorrection <= kSettledCorrection)) {
                fail(NotConvergedText(Format("%s平差迭代%d次后仍未收敛！", part, passes)));
                break;
            }
            DocUi().Message(Format("%s平差迭代%d次后单位权中误差仍未稳定，采用最后一次的平差结果！", part, passes));
            break;
        }
    }
    if (!m_PartFailed) takeCofactors();
    return passes;
}

int CBreskDoc::AdjustPlanePart() {
    BuildUnknownOrder(1);
    m_PartFailed = false;
    if (!DistanceWeightsUsable()) {
        m_PartFailed = true;
        return 0;
    }
    const int passes = RepeatPasses(&CBreskDoc::RunPlanePass, m_PlaneM0, 0.001, "平面", 1, m_QPlane);
    if (m_PartFailed) return passes;
    ComputeSidePrecision();
    m_MaxPointError = MaxPointError();
    m_MaxInterPointError = MaxInterPointError();
    m_MaxSideRatioError = MaxSideRatioError();
    return passes;
}

int CBreskDoc::AdjustHeightPart() {
    BuildUnknownOrder(2);
    return RepeatPasses(&CBreskDoc::RunHeightPass, m_HeightM0, 0.0001, "高程", 2, m_QHeight);
}

void CBreskDoc::OnCalcLsq() {
    DocUi().Notify(DocEvent::FocusView);
    if (!CheckedAndCounted()) return;
    CWaitCursor wait;
    // The user may stop the command at any time: everything from before it then comes back.
    CProgress work("正在平差计算……", 0, true);
    bool plane = false, height = false;
    AdjustedParts(m_PointCount, m_KnownPlane, m_KnownHeight, plane, height);
    // The old cofactors of the parts that run are set aside, to come back if the command fails.
    CAdjustState before;
    SaveAdjustState(before);
    if (plane) before.qPlane = std::move(m_QPlane), before.movedPlane = true, m_QPlane.Clear();
    if (height) before.qHeight = std::move(m_QHeight), before.movedHeight = true, m_QHeight.Clear();
    m_CommandStart = &before;
    struct Forget {
        CAdjustState*& start;
        ~Forget() { start = nullptr; }
    } forget{m_CommandStart};
    bool failed = false;
    if (plane) {
        AdjustPlanePart();
        failed = AdjustFailed();
    }
    if (height && !failed) {
        AdjustHeightPart();
        failed = AdjustFailed();
    }
    if (!work.Step(1)) failed = true;
    if (failed) RestoreAdjustState(before);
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
    m_SidePrecision = CResultTable(rows, 5);
    if (rows == 0) return;
    const int m = 2 * m_IndexNew;
    const CCofactors& Q = m_QPlane;
    // Without a unit-weight error, or without cofactors that belong to these unknowns, the errors are 0;
    // the orientations still follow the cofactors when they are there. Every cofactor read here (a
    // point's own block, the two ends of an observation) lies in the pattern the cofactors hold.
    const bool haveQ = m > 0 && Q.Size() == m;
    const double m0 = haveQ && m_PlaneM0 >= 0 ? m_PlaneM0 : 0;
    auto at = [&](int r, int c) { return Q.At(r, c); };  // 0-based
    size_t row = 0;
    for (int b = 0; b < n; ++b) {
        CProgress::Alive();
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
            double* r = m_SidePrecision.Row(row);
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
    if (u <= 0 || m_QPlane.Size() != 2 * u) return 0;
    double largest = 0;
    for (int i = 0; i < u; ++i) {
        const int e = 2 * i, nrt = 2 * i + 1;
        const CErrorEllipse ell = ErrorEllipse(m_PlaneM0, m_QPlane.At(nrt, nrt), m_QPlane.At(e, e), m_QPlane.At(e, nrt));
        largest = std::max(largest, ell.M);
    }
    return largest;
}

double CBreskDoc::MaxInterPointError() const {
    if (m_KnownPlane == 0) return 0;
    double largest = 0;
    for (size_t r = 1; r <= m_SidePrecision.GetRows(); ++r) largest = std::max(largest, m_SidePrecision.GetValue(r, 1));
    return largest;
}

double CBreskDoc::MaxSideRatioError() const {
    if (m_KnownPlane == 0) return 0;
    double smallest = 1e20;
    for (size_t r = 1; r <= m_SidePrecision.GetRows(); ++r) {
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
            const bool held = kind == 3 ? o.HasHeightDiff() : std::fabs(kind == 1 ? o.m_Direction : o.m_Distance) > 0;
            if (held) return true;
        }
    return false;
}

double CBreskDoc::PlaneCofactor(int r, int c) const {
    assert(HasPlaneResult());
    assert(r >= 1 && c >= 1 && r <= m_QPlane.Size() && c <= m_QPlane.Size());
    return m_QPlane.At(r - 1, c - 1);
}

double CBreskDoc::HeightCofactor(int r, int c) const {
    assert(HasHeightResult());
    assert(r >= 1 && c >= 1 && r <= m_QHeight.Size() && c <= m_QHeight.Size());
    return m_QHeight.At(r - 1, c - 1);
}

int CBreskDoc::PlaneCofactorSize() const { return HasPlaneResult() ? m_QPlane.Size() : 0; }
int CBreskDoc::HeightCofactorSize() const { return HasHeightResult() ? m_QHeight.Size() : 0; }

void CBreskDoc::MarkResultsStale() {
    const bool had = HasPlaneResult() || HasHeightResult();
    m_PlaneM0 = m_HeightM0 = -1;
    if (had) DocUi().Notify(DocEvent::ResultsStale);
}

void CBreskDoc::NoteDataEdited() {
    SetModifiedFlag(true);
    ForgetNameIndex();  // a point may have been renamed
    // The height differences the trigonometric heighting computed came from the values before the edit
    // (a vertical angle, distance, instrument or target height); the next approximation computes them
    // again, and until then the data check and the computations see what was observed.
    for (CStation& st : m_Stations)
        for (CObservation& o : st.m_Obs) o.m_TrigHeightDiff.reset();
    m_ApproxReady = 0;
    MarkResultsStale();
}
