// Trigonometric heighting: the height differences of the height network computed from vertical angles,
// horizontal distances, instrument heights and target heights, with the two-way check of reciprocal pairs.
#include "breskDoc.h"

#include "DocUi.h"
#include "MessageList.h"
#include "Numbers.h"
#include "TextFile.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

using bresk::Format;
using bresk::QuotedText;

namespace {

constexpr double kRefractionCurvature = 0.42;  // combined earth-curvature and refraction coefficient
constexpr double kEarthRadius = 6370000;       // m
constexpr double kTwoWayTolerance = 40;        // mm per square root of km

// The height difference (metres) observed from st along o: tan(vertical angle)·D plus the combined
// curvature and refraction term, plus the instrument height, less the target height. A vertical angle of
// 0 (which the file holds as an empty field) is a level sight. False (h untouched) when the station has
// no instrument height or the observation no distance: the observation then keeps its observed height
// difference.
bool TrigHeightDiff(const CStation& st, const CObservation& o, double& h) {
    if (!CBreskDoc::TrigHeightDiffObserved(st, o)) return false;
    const double D = o.m_Distance;
    h = std::tan(CBreskDoc::DmsToRad(o.m_VertAngle)) * D + kRefractionCurvature * D * D / kEarthRadius +
        st.m_InstHeight - o.m_TargetHeight;
    return true;
}

}  // namespace

bool CBreskDoc::ComputeTrigHeightDiffs() {
    // Every run starts from the observed height differences: a value computed by an earlier run never
    // becomes the input of the next. What was computed before is kept, so that a stopped computation
    // leaves none half-averaged.
    std::vector<std::vector<std::pair<std::optional<double>, bool>>> before(m_Stations.size());
    for (size_t s = 0; s < m_Stations.size(); ++s)
        for (CObservation& o : m_Stations[s].m_Obs) {
            before[s].emplace_back(o.m_TrigHeightDiff, o.m_TrigPairMean);
            o.m_TrigHeightDiff.reset();
            o.m_TrigPairMean = false;
        }
    auto stop = [&] {
        for (size_t s = 0; s < m_Stations.size(); ++s)
            for (size_t j = 0; j < m_Stations[s].m_Obs.size(); ++j) {
                CObservation& o = m_Stations[s].m_Obs[j];
                o.m_TrigHeightDiff = before[s][j].first;
                o.m_TrigPairMean = before[s][j].second;
            }
        return false;
    };

    // Every leg that can be computed is computed first, so that a pair averaged from one end keeps its
    // mean when it is met again from the other.
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_Stations.size()));
    for (int s = 0; s < n; ++s)
        for (CObservation& o : m_Stations[s].m_Obs) {
            double h = 0;
            if (TrigHeightDiff(m_Stations[s], o, h)) o.m_TrigHeightDiff = h;
        }
    if (!m_MothedLevel) return true;

    // Pairs over the tolerance are gathered, each pair once, and the user is asked once about all of them.
    CMessageList over;
    std::set<std::pair<int, int>> listed;
    for (int s = 0; s < n; ++s) {
        for (size_t j = 0; j < m_Stations[s].m_Obs.size(); ++j) {
            const CStation& S = m_Stations[s];
            CObservation& o = m_Stations[s].m_Obs[j];
            const int t = TargetIndex(s, static_cast<int>(j));
            if (t < 0 || t == s) continue;
            CStation& T = m_Stations[t];
            for (CObservation& r : T.m_Obs) {
                if (r.m_Target != S.m_Name) continue;
                // o's value: computed (0 is a value like any other), the mean of an earlier pair, or (o
                // not computable) the observed one, of which 0 is none.
                const bool oHolds = o.HasHeightDiff();
                const double ho = o.WorkingHeightDiff();
                double hr = 0;
                if (!TrigHeightDiff(T, r, hr)) {
                    // A leg that cannot be computed is no measurement. When o holds a height difference the
                    // pair was observed one way, and o stands for it; when r holds an observed one, the
                    // pair is checked from r's end.
                    if (oHolds || r.HasHeightDiff()) continue;
                    if (r.m_TargetHeight == 0 && !S.HeightKnown() && !T.HeightKnown()) {
                        DocUi().Message("三角高程往返观测，" + QuotedText(o.m_Target) + "照准" + QuotedText(S.m_Name) +
                                        "无观测数据，计算终止！");
                        return stop();
                    }
                    continue;
                }
                // r as computed, or the mean of the pair when it was averaged from r's end (then the two
                // agree and the mean stays).
                if (r.m_TrigHeightDiff) hr = *r.m_TrigHeightDiff;
                else r.m_TrigHeightDiff = hr;
                // o cannot be computed and holds nothing: r stands for the pair, with nothing to compare.
                if (!oHolds) continue;
                // The tolerance from the side's length as measured at o's end, or at r's when o has none.
                const double D = o.m_Distance > 0 ? o.m_Distance : r.m_Distance;
                const double d = std::fabs(ho + hr);                      // m
                const double W = kTwoWayTolerance * std::sqrt(D / 1000);  // mm
                if (W < 1000 * d && listed.insert({std::min(s, t), std::max(s, t)}).second)
                    over.Add("三角高程点" + QuotedText(S.m_Name) + "到" + QuotedText(o.m_Target) + "的往返高差较差为:" +
                             Format("%.3f(mm)", 1000 * d) + Format("超出其容许值%.3f(mm)！", W));
                // The mean to 0.1 mm, with the signs of the two directions; the two legs are now one
                // observation, both noted as such. A mean that rounds to 0 stays a computed value.
                const double m = bresk::AtoF(Format("%.4f", (ho - hr) / 2));
                o.m_TrigHeightDiff = m;
                r.m_TrigHeightDiff = -m;
                o.m_TrigPairMean = r.m_TrigPairMean = true;
            }
        }
    }
    if (!over.Empty() && !ContinueDespite(over)) return stop();
    return true;
}
