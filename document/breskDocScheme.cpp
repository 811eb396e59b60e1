// The computation scheme as one value, and the check of its list indices.
#include "CalcScheme.h"
#include "breskDoc.h"

#include "Numbers.h"
#include "Profile.h"

#include <iterator>

namespace {

// The one rule for the four list indices, wherever they are held.
std::vector<std::string> CheckIndices(int& level, int& level1, int& disMethod, int& levelMethod) {
    struct Index {
        int* member;
        const char* field;
        const char* const* names;
        int count;
        int def;
    } const indices[] = {
        {&level, "平面网等级", kPlaneGradeNames, static_cast<int>(std::size(kPlaneGradeNames)), 2},
        {&level1, "水准网等级", kLevelGradeNames, static_cast<int>(std::size(kLevelGradeNames)), 2},
        {&disMethod, "边长定权方式", kDisMethodNames, static_cast<int>(std::size(kDisMethodNames)), 0},
        {&levelMethod, "水准测量定权方式", kLevelMethodNames, static_cast<int>(std::size(kLevelMethodNames)), 0},
    };
    std::vector<std::string> replaced;
    for (const Index& i : indices) {
        if (*i.member >= 0 && *i.member < i.count) continue;
        replaced.push_back(bresk::Format("%s为 %d，不在 0～%d 之内，已改用默认值 %d（%s）", i.field, *i.member,
                                         i.count - 1, i.def, i.names[i.def]));
        *i.member = i.def;
    }
    return replaced;
}

}  // namespace

std::vector<std::string> CBreskDoc::CheckSchemeIndices() {
    return CheckIndices(m_Level, m_Level1, m_DisMethod, m_LevelMethod);
}

std::vector<std::string> CBreskDoc::CheckSchemeIndices(CCalcScheme& s) {
    return CheckIndices(s.m_Level, s.m_Level1, s.m_DisMethod, s.m_LevelMethod);
}

CCalcScheme CBreskDoc::GetCalcScheme() const {
    CCalcScheme s;
    s.m_MR = m_MR;
    s.m_MS = m_MS;
    s.m_MO = m_MO;
    s.m_Mothed = m_Mothed;
    s.m_Level = m_Level;
    s.m_Level1 = m_Level1;
    s.m_Degree = m_Degree;
    s.m_Limit = m_Limit;
    s.m_LevelorAngle = m_LevelorAngle;
    s.m_MothedLevel = m_MothedLevel;
    s.m_DisError = m_DisError;
    s.m_DisMethod = m_DisMethod;
    s.m_LevelMethod = m_LevelMethod;
    s.m_HeightLimitCoef = m_Level1 >= 0 && m_Level1 < 4 ? m_HeightLimitCoef[m_Level1] : 0;
    s.m_PetLimitErr = m_PetLimitErr;
    return s;
}

void CBreskDoc::SetCalcScheme(const CCalcScheme& s) {
    m_MR = s.m_MR;
    m_MS = s.m_MS;
    m_MO = s.m_MO;
    m_Mothed = s.m_Mothed;
    m_Level = s.m_Level;
    m_Level1 = s.m_Level1;
    m_Degree = s.m_Degree;
    m_Limit = s.m_Limit;
    m_LevelorAngle = s.m_LevelorAngle;
    // The computed height differences belong to the trigonometric heighting: under levelling every
    // computation takes the observed ones again.
    if (!m_LevelorAngle)
        for (CStation& st : m_Stations)
            for (CObservation& o : st.m_Obs) o.m_TrigHeightDiff.reset();
    m_MothedLevel = s.m_MothedLevel;
    m_DisError = s.m_DisError;
    m_DisMethod = s.m_DisMethod;
    m_LevelMethod = s.m_LevelMethod;
    if (m_Level1 >= 0 && m_Level1 < 4) m_HeightLimitCoef[m_Level1] = s.m_HeightLimitCoef;
    m_PetLimitErr = s.m_PetLimitErr;
}

bool WriteCalcSchemeProfile(const CCalcScheme& s) {
    using bresk::Format;
    using bresk::WriteProfileInt;
    using bresk::WriteProfileString;
    const std::string section = "obser";
    bool ok = WriteProfileString(section, "MR", Format("%f", s.m_MR));
    ok &= WriteProfileString(section, "MS", Format("%f", s.m_MS));
    ok &= WriteProfileString(section, "MO", Format("%f", s.m_MO));
    ok &= WriteProfileInt(section, "Mothed", s.m_Mothed);
    ok &= WriteProfileInt(section, "Level", s.m_Level);
    ok &= WriteProfileInt(section, "Level1", s.m_Level1);
    ok &= WriteProfileInt(section, "Degree", s.m_Degree);
    ok &= WriteProfileInt(section, "Limit", s.m_Limit);
    ok &= WriteProfileInt(section, "LevelorAngle", s.m_LevelorAngle);
    ok &= WriteProfileInt(section, "MothedLevel", s.m_MothedLevel);
    ok &= WriteProfileString(section, "DisError", Format("%f", s.m_DisError));
    ok &= WriteProfileInt(section, "DisMethod", s.m_DisMethod);
    ok &= WriteProfileInt(section, "LevelMethod", s.m_LevelMethod);
    ok &= WriteProfileInt(section, "PetLimitErr", s.m_PetLimitErr);
    return ok;
}
