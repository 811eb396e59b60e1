// Validation of the project data before every computation, and the point counts.
#include "breskDoc.h"

#include "DocUi.h"
#include "Numbers.h"

#include <unordered_map>

using bresk::Format;

bool CBreskDoc::CheckData() {
    std::string text;
    auto report = [&](int row, const std::string& line) {
        text += line;
        DocUi().SelectStationRow(row);
    };
    const int n = static_cast<int>(m_Stations.size());
    // The positions of each name in array order: duplicates and unknown targets are found by look-up, so
    // the check costs what the points and observations cost, whatever the size of the network.
    std::unordered_map<std::string, std::vector<int>> byName;
    byName.reserve(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) byName[m_Stations[i].m_Name].push_back(i);
    for (int i = 0; i < n; ++i) {
        const CStation& st = m_Stations[i];
        const char* name = st.m_Name.c_str();
        // An unnamed point is not counted, so every loop over the counted points would leave out a point
        // at the end of the list and hand its unknowns to the wrong point.
        if (st.m_Name.empty()) report(i, Format("第%d个测站点的点名为空！\n", i + 1));
        if (st.m_Type != 0 && st.m_Type != 1 && st.m_Type != 10 && st.m_Type != 11)
            report(i, Format("第%d个测站点：\"%s\"的点类型%2.2d有误，只能为00、01、10或11！\n", i + 1, name, st.m_Type));
        for (int j : byName[st.m_Name])
            if (j > i) report(i, Format("第%d个测站点和第%d个点名相同：\"%s\"！\n", i + 1, j + 1, name));
        for (size_t k = 0; k < st.m_Obs.size(); ++k) {
            const CObservation& o = st.m_Obs[k];
            const int no = static_cast<int>(k) + 1;
            if (o.m_Target == st.m_Name)
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值照准点是自己！\n", i + 1, name, no));
            else if (byName.find(o.m_Target) == byName.end())
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值照准点:\"%s\"不存在！\n", i + 1, name, no,
                                 o.m_Target.c_str()));
            // A height difference is weighted by its section length or set-up count; without a positive
            // one the height solve would divide by zero.
            if (o.WorkingHeightDiff() != 0 && o.m_Distance <= 0)
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值有高差但距离(或测站数)不大于0！\n", i + 1, name,
                                 no));
            // A length below zero is a typing slip: the traverse computations would take it for "no
            // distance" and the adjustment for a side pointing backwards.
            else if (o.m_Distance < 0)
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值距离为负！\n", i + 1, name, no));
        }
    }
    if (text.empty()) return true;
    DocUi().MessageBox(text, "数据错误", MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

void CBreskDoc::CountPoints() {
    m_PointCount = m_KnownPlane = m_KnownHeight = m_UnknownPlane = m_UnknownHeight = 0;
    for (const CStation& st : m_Stations) {
        if (st.m_Type == 1) ++m_KnownHeight;
        else if (st.m_Type == 10) ++m_KnownPlane;
        else if (st.m_Type == 11) {
            ++m_KnownHeight;
            ++m_KnownPlane;
        }
        if (!st.m_Name.empty()) ++m_PointCount;
    }
    m_UnknownPlane = m_PointCount - m_KnownPlane;
    m_UnknownHeight = m_PointCount - m_KnownHeight;
    m_StationCount = m_PointCount;
}

bool CBreskDoc::CheckedAndCounted() {
    if (!CheckData()) return false;
    CountPoints();
    if (m_PointCount > 0) return true;
    DocUi().Message(kNoPoints);
    return false;
}
