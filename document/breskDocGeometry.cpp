// Survey geometry helpers: angle conversions, azimuths, target look-up, the angle at a station, observed
// distances, the connection graph, the known flags and the order of unknowns.
#include "breskDoc.h"

#include "DocUi.h"
#include "TextFile.h"

#include <cmath>

double CBreskDoc::DmsToRad(double dms) {
    dms += dms >= 0 ? 1e-11 : -1e-11;
    const double d = std::trunc(dms);
    const double f = (dms - d) * 100;
    const double m = std::trunc(f);
    // (f - m) is the seconds divided by 100, so (f - m) / 36 is the seconds divided by 3600.
    return (d + m / 60 + (f - m) / 36) * kPi / 180;
}

double CBreskDoc::DmsToRadUnpushed(double dms) {
    // The push of 1e-11 raises the seconds divided by 100 (f − m in DmsToRad) by 1e-9, the angle by
    // 1e-9/36 degrees (1e-7″), whether or not it carried the number over a minute (30.15199999… to
    // 30.1520000…).
    constexpr double kPush = 1e-9 / 36 * kPi / 180;
    const double rad = DmsToRad(dms);
    return dms >= 0 ? rad - kPush : rad + kPush;
}

double CBreskDoc::RadToDms(double rad) {
    const double deg = rad > 0 ? rad * 180 / kPi : rad * 180 / kPi + 360;
    const double d = std::trunc(deg);
    const double f = (deg - d) * 60;
    const double m = std::trunc(f);
    return d + m / 100 + (f - m) * 0.006;
}

double CBreskDoc::Azimuth(double dY, double dX) {
    double a = std::atan2(dY, dX);
    if (a < 0) a += 2 * kPi;
    return a;
}

int CBreskDoc::PointIndex(const std::string& name) const {
    // A look-up table of the first position of each name, kept up to date with points appended at the
    // end (as the project reader appends them) and built again after points were removed. Every edit of
    // the points (NoteDataEdited) and the data check drop it, since a point may have been renamed; an
    // entry that no longer names its point drops it too. A name the table does not hold names no point:
    // one look-up, however many points there are.
    const size_t n = m_Stations.size();
    for (int pass = 0; pass < 2; ++pass) {
        if (m_NameIndexSize > n) ForgetNameIndex();
        for (; m_NameIndexSize < n; ++m_NameIndexSize)
            m_NameIndex.emplace(m_Stations[m_NameIndexSize].m_Name, static_cast<int>(m_NameIndexSize));
        const auto it = m_NameIndex.find(name);
        if (it == m_NameIndex.end()) return -1;
        if (m_Stations[it->second].m_Name == name) return it->second;
        ForgetNameIndex();
    }
    return -1;
}

void CBreskDoc::ForgetNameIndex() const {
    m_NameIndex.clear();
    m_NameIndexSize = 0;
}

const CStation* CBreskDoc::FindPoint(const std::string& name) const {
    const int i = PointIndex(name);
    return i < 0 ? nullptr : &m_Stations[i];
}

int CBreskDoc::TargetIndex(int station, int observation) const {
    const CStation& st = m_Stations[station];
    const std::string& target = st.m_Obs[observation].m_Target;
    if (const int i = PointIndex(target); i >= 0) return i;
    if (!IsQuiet()) DocUi().Message("测站：" + bresk::QuotedText(st.m_Name) + "的照准点：" + bresk::QuotedText(target) +
                                    "名输入有误！平差不能继续。");
    return -999;
}

double CBreskDoc::AngleAtStation(int s, int a, int b) const {
    if (s < 0 || a < 0 || b < 0) return -1;
    const CStation &S = m_Stations[s], &A = m_Stations[a], &B = m_Stations[b];
    if (S.PlaneKnown() && A.PlaneKnown() && B.PlaneKnown()) {
        double ang = Azimuth(A.m_Y - S.m_Y, A.m_X - S.m_X) - Azimuth(B.m_Y - S.m_Y, B.m_X - S.m_X);
        if (ang < 0) ang += 2 * kPi;
        return ang;
    }
    double toA = -999, toB = -999;
    if (s < m_PointCount) {
        for (size_t j = 0; j < S.m_Obs.size(); ++j) {
            // A line after the first whose direction is 0 observed a distance or a height difference
            // only: its 0 is no reading (as in the adjustment), whichever line for the target comes last.
            if (!HasDirectionRow(S, j)) continue;
            const int t = TargetIndex(s, static_cast<int>(j));
            if (t == a) toA = S.m_Obs[j].m_RedDirection;
            if (t == b) toB = S.m_Obs[j].m_RedDirection;
        }
    }
    if (toA == 0 && toB == 0) return -1;  // two distance-only observations
    if (toA > -999 && toB > -999) {
        double ang = DmsToRad(toA) - DmsToRad(toB);
        // Readings more than a full turn apart (a negative reading and a positive one, or a reading beyond
        // a turn, which the data check refuses) are brought within one turn.
        if (!(std::fabs(ang) <= 2 * kPi)) ang = std::fmod(ang, 2 * kPi);
        if (ang < 0) ang += 2 * kPi;
        return ang;
    }
    return -1;
}

void CBreskDoc::DistancesFromPoint(int a, int b, int c, double* ab, double* ac) const {
    if (b >= m_PointCount || !m_Connection.Linked(b, c)) return;
    double sab = -999, sac = -999;
    const CStation &A = m_Stations[a], &B = m_Stations[b], &C = m_Stations[c];
    for (const CObservation& o : A.m_Obs) {
        if (o.m_Target == B.m_Name) sab = o.m_RedDistance;
        if (o.m_Target == C.m_Name) sac = o.m_RedDistance;
    }
    auto reverse = [&](const CStation& from, double& value) {
        for (const CObservation& o : from.m_Obs)
            if (o.m_Target == A.m_Name) {
                value = o.m_RedDistance;
                return;
            }
    };
    if (sab == -999) reverse(B, sab);
    if (sac == -999) reverse(C, sac);
    *ab = sab;
    *ac = sac;
}

void CBreskDoc::BuildConnection() {
    // A target names the first point of that name other than the station itself.
    const int n = static_cast<int>(m_Stations.size());
    std::unordered_map<std::string, std::vector<int>> byName;
    for (int i = 0; i < n; ++i) {
        std::vector<int>& same = byName[m_Stations[i].m_Name];
        if (same.size() < 2) same.push_back(i);
    }
    m_Connection.Reset(n);
    for (int i = 0; i < n; ++i)
        for (const CObservation& o : m_Stations[i].m_Obs) {
            auto it = byName.find(o.m_Target);
            if (it == byName.end()) continue;
            for (int k : it->second)
                if (k != i) {
                    m_Connection.Link(i, k);
                    break;
                }
        }
}

void CBreskDoc::BuildKnownFlags(int kind) {
    m_Known.assign(m_Stations.size(), 0);
    for (size_t i = 0; i < m_Stations.size(); ++i) {
        const CStation& st = m_Stations[i];
        if ((kind == 1 && st.PlaneKnown()) || (kind == 2 && st.HeightKnown())) m_Known[i] = 1;
    }
}

void CBreskDoc::BuildUnknownOrder(int kind) {
    m_UnknownOrder.clear();
    if (kind != 1 && kind != 2) return;
    // The known points, each put in front of the ones before it (so in reverse array order), then the
    // new points in array order.
    std::vector<std::string> fresh;
    for (auto it = m_Stations.rbegin(); it != m_Stations.rend(); ++it)
        if (kind == 1 ? it->PlaneKnown() : it->HeightKnown()) m_UnknownOrder.push_back(it->m_Name);
    for (const CStation& st : m_Stations)
        if (!(kind == 1 ? st.PlaneKnown() : st.HeightKnown())) m_UnknownOrder.push_back(st.m_Name);
}

int CBreskDoc::UnknownIndex(const std::string& name) const {
    const int n = std::min<int>(m_PointCount, static_cast<int>(m_UnknownOrder.size()));
    for (int i = 0; i < n; ++i)
        if (m_UnknownOrder[i] == name) return i;
    return -1;
}
