// Validation of the project data before every computation, and the point counts.
#include "breskDoc.h"

#include "AngleText.h"
#include "DocUi.h"
#include "MessageList.h"
#include "Numbers.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

using bresk::Format;

namespace {

// At most this many positions are named in the line of one duplicated name.
constexpr size_t kPositionsNamed = 10;

// The line for a name that n points share, positions (0-based, in array order) all of them: two points
// are named as a pair; more get one line with as many positions as kPositionsNamed and their count.
std::string DuplicateLine(const std::string& name, const std::vector<int>& positions) {
    if (positions.size() == 2)
        return Format("第%d个测站点和第%d个点名相同：\"%s\"！", positions[0] + 1, positions[1] + 1, name.c_str());
    std::string list;
    for (size_t k = 0; k < std::min(positions.size(), kPositionsNamed); ++k)
        list += (k ? "、" : "") + std::to_string(positions[k] + 1);
    if (positions.size() > kPositionsNamed) list += "……";
    return Format("第%s个测站点点名相同：\"%s\"，共%zu个！", list.c_str(), name.c_str(), positions.size());
}

// What is wrong with a ddd.mmss angle of a point or an observation, or "" when nothing is: minutes or
// seconds that reach 60 (refused here as where they are typed), or a value beyond a full turn, which is no
// reading but a slip. Read from a file, either would enter every computation as some other angle.
std::string AngleProblem(double dms) {
    if (!IsDmsValue(dms)) return NotDmsText(DmsValueText(dms));
    if (std::fabs(dms) > 360) return "“" + DmsValueText(dms) + "”超过了360度";
    return std::string();
}

// The ddd.mmss fields of an observation, named as the observation pane names its columns.
const std::pair<double CObservation::*, const char*> kObservationAngles[] = {
    {&CObservation::m_Direction, "方向值"},
    {&CObservation::m_VertAngle, "垂直角"},
    {&CObservation::m_TargetEccAngle, "偏心角"},
    {&CObservation::m_ZeroDirAngle, "零方向角"},
};

}  // namespace

bool CBreskDoc::CheckData() {
    // Points may have been renamed since the last look-up by name.
    ForgetNameIndex();
    CMessageList text;
    auto report = [&](int row, std::string line) {
        text.Add(std::move(line));
        DocUi().SelectStationRow(row);
    };
    const int n = static_cast<int>(m_Stations.size());
    // The positions of each name in array order: duplicates and unknown targets are found by look-up, and
    // a name is reported once with all its positions, so the check costs what the points and observations
    // cost, whatever the size of the network and however many points share a name.
    std::unordered_map<std::string_view, std::vector<int>> byName;
    byName.reserve(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) byName[m_Stations[i].m_Name].push_back(i);
    for (int i = 0; i < n; ++i) {
        const CStation& st = m_Stations[i];
        const char* name = st.m_Name.c_str();
        // An unnamed point is not counted, so every loop over the counted points would leave out a point
        // at the end of the list and hand its unknowns to the wrong point.
        if (st.m_Name.empty()) report(i, Format("第%d个测站点的点名为空！", i + 1));
        if (st.m_Type != 0 && st.m_Type != 1 && st.m_Type != 10 && st.m_Type != 11)
            report(i, Format("第%d个测站点：\"%s\"的点类型%2.2d有误，只能为00、01、10或11！", i + 1, name, st.m_Type));
        // A shared name is reported at its first point; like each pair of them, every point of the name
        // but the last is selected. (Unnamed points are reported one by one above.)
        if (const std::vector<int>& same = byName[st.m_Name]; !st.m_Name.empty() && same.size() > 1 && same[0] == i) {
            report(i, DuplicateLine(st.m_Name, same));
            for (size_t k = 1; k + 1 < same.size(); ++k) DocUi().SelectStationRow(same[k]);
        }
        if (const std::string why = AngleProblem(st.m_EccAngle); !why.empty())
            report(i, Format("第%d个测站点：\"%s\"的偏心角", i + 1, name) + why + "！");
        for (size_t k = 0; k < st.m_Obs.size(); ++k) {
            const CObservation& o = st.m_Obs[k];
            const int no = static_cast<int>(k) + 1;
            if (o.m_Target == st.m_Name)
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值照准点是自己！", i + 1, name, no));
            else if (byName.find(o.m_Target) == byName.end())
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值照准点:\"%s\"不存在！", i + 1, name, no,
                                 o.m_Target.c_str()));
            // A height difference is weighted by its section length or set-up count; without a positive
            // one the height solve would divide by zero.
            if (o.WorkingHeightDiff() != 0 && o.m_Distance <= 0)
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值有高差但距离(或测站数)不大于0！", i + 1, name, no));
            // A length below zero is a typing slip: the traverse computations would take it for "no
            // distance" and the adjustment for a side pointing backwards.
            else if (o.m_Distance < 0)
                report(i, Format("第%d个测站点：\"%s\"的第%d个观测值距离为负！", i + 1, name, no));
            for (const auto& [field, label] : kObservationAngles)
                if (const std::string why = AngleProblem(o.*field); !why.empty())
                    report(i, Format("第%d个测站点：\"%s\"的第%d个观测值（照准点\"%s\"）的%s", i + 1, name, no,
                                     o.m_Target.c_str(), label) +
                                  why + "！");
        }
    }
    if (text.Empty()) return true;
    DocUi().MessageBox(text.Text(), "数据错误", MsgButtons::Ok, MsgIcon::Stop);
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
