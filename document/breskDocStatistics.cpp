// The network statistics the report window and the word-processor export print: observed sides and the
// angles between neighbouring directions at each station.
#include "breskDoc.h"

#include <algorithm>

bool CBreskDoc::ComputeSideAngleStatistics() {
    double total = 0, minSide = 0, maxSide = 0, minAngle = 0, maxAngle = 0;
    int sides = 0, angles = 0;
    std::vector<int> targets;
    for (size_t s = 0; s < m_Stations.size(); ++s) {
        const CStation& st = m_Stations[s];
        // The angles are taken only at a station whose targets all name points: the look-up of an
        // unknown name would stop with a message, and the statistics are only read.
        targets.resize(st.m_Obs.size());
        bool named = true;
        for (size_t j = 0; j < st.m_Obs.size(); ++j)
            if ((targets[j] = PointIndex(st.m_Obs[j].m_Target)) < 0) named = false;
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            const double d = st.m_Obs[j].m_Distance;
            if (d > 0) {
                total += d;
                minSide = sides ? std::min(minSide, d) : d;
                maxSide = sides ? std::max(maxSide, d) : d;
                ++sides;
            }
            if (!named || j + 1 >= st.m_Obs.size()) continue;
            // An angle needs a direction at both ends: an observation after the zero direction whose
            // direction is 0 measured a distance or a height difference only.
            if (!HasDirectionRow(st, j) || !HasDirectionRow(st, j + 1)) continue;
            const double a = AngleAtStation(static_cast<int>(s), targets[j + 1], targets[j]);
            if (a < 0) continue;  // no angle to be had
            minAngle = angles ? std::min(minAngle, a) : a;
            maxAngle = angles ? std::max(maxAngle, a) : a;
            ++angles;
        }
    }
    m_TotalSide = total;
    m_MeanSide = sides ? total / sides : 0;
    m_MinSide = sides ? minSide : 0;
    m_MaxSide = sides ? maxSide : 0;
    m_MinAngle = angles ? RadToDms(minAngle) : 0;
    m_MaxAngle = angles ? RadToDms(maxAngle) : 0;
    return sides > 0;
}
