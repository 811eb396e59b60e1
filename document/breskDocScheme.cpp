// The computation scheme as one value, the check of its choices, and the texts of its bounds.
#include "CalcScheme.h"
#include "breskDoc.h"

#include "Numbers.h"
#include "Profile.h"

namespace {

// The choices a scheme keeps, each with its default (that of a new scheme).
struct Choice {
    // Each entry ties one choice's bound (key indexes kSchemeBounds) to the same choice in a
    // scheme (member) and in the document (docMember), so one table serves both overloads of
    // CheckSchemeIndices.
    SchemeKey key;
    int CCalcScheme::*member;
    int CBreskDoc::*docMember;
};
// Only these seven integer choices are checked; the real-valued fields, m_Degree, m_Limit and
// m_PetLimitErr are not in the table.
const Choice kChoices[] = {
    {kSchemeLevel, &CCalcScheme::m_Level, &CBreskDoc::m_Level},
    {kSchemeLevel1, &CCalcScheme::m_Level1, &CBreskDoc::m_Level1},
    {kSchemeDistanceMethod, &CCalcScheme::m_DisMethod, &CBreskDoc::m_DisMethod},
    {kSchemeLevelMethod, &CCalcScheme::m_LevelMethod, &CBreskDoc::m_LevelMethod},
    {kSchemeMothed, &CCalcScheme::m_Mothed, &CBreskDoc::m_Mothed},
    {kSchemeLevelTrigon, &CCalcScheme::m_LevelorAngle, &CBreskDoc::m_LevelorAngle},
    {kSchemeTrigonObser, &CCalcScheme::m_MothedLevel, &CBreskDoc::m_MothedLevel},
};

// The one rule for the choices, wherever they are held: value(c) is the choice c's value.
template <class Value>
std::vector<std::string> CheckChoices(Value value) {
    // The defaults are whatever a default-constructed CCalcScheme holds.
    const CCalcScheme defaults;
    std::vector<std::string> replaced;
    for (const Choice& c : kChoices) {
        // value returns a reference, so a replacement below writes straight into the document or
        // the scheme being checked.
        int& v = value(c);
        const CSchemeBound& b = kSchemeBounds[c.key];
        if (b.Accepts(v)) continue;
        const int def = defaults.*c.member;
        // The text names the choice, its bad value, the upper bound of its range, and the default
        // with its name.
        replaced.push_back(bresk::Format("%s为 %d，不在 0～%d 之内，已改用默认值 %d（%s）", b.label, v,
                                         static_cast<int>(b.max), def, b.names[def]));
        // Replaced in place: after the call every choice in the table passes its bound, and the
        // returned list says which did not before; it is empty when none was replaced.
        v = def;
    }
    return replaced;
}

}  // namespace

// The key is compared after upper-casing the bound's key only, so the caller must pass upperKey
// already upper-cased; the first match wins, and nullptr means no bound has that key.
const CSchemeBound* SchemeBoundOf(const std::string& upperKey) {
    for (const CSchemeBound& b : kSchemeBounds)
        if (bresk::UpperAscii(b.key) == upperKey) return &b;
    return nullptr;
}

std::string SchemeValueText(const CSchemeBound& b, double value) {
    std::string text = bresk::ShortestText(value);
    // A name is added, in full-width parentheses, only when the bound has names and accepts the
    // value, which is then used as the index into them.
    if (b.names && b.Accepts(value)) (text += "（") += b.names[static_cast<int>(value)] + std::string("）");
    return text;
}

std::string SchemeBoundText(const CSchemeBound& b) {
    using bresk::ShortestText;
    // Three wordings: a whole-number range (no unit), a range whose lower end is excluded, and an
    // inclusive range with the unit after the upper end.
    if (b.whole) return "须是 " + ShortestText(b.min) + " 到 " + ShortestText(b.max) + " 之间的整数";
    if (b.minExcluded) return "须大于 " + ShortestText(b.min) + " 且不大于 " + ShortestText(b.max) + b.unit;
    return "须在 " + ShortestText(b.min) + " 到 " + ShortestText(b.max) + b.unit + " 之间";
}

// Checks and repairs the document's own choices.
std::vector<std::string> CBreskDoc::CheckSchemeIndices() {
    return CheckChoices([this](const Choice& c) -> int& { return this->*c.docMember; });
}

// Checks and repairs a scheme that is not yet the document's, as the wizard's is before
// SetCalcScheme.
std::vector<std::string> CBreskDoc::CheckSchemeIndices(CCalcScheme& s) {
    return CheckChoices([&s](const Choice& c) -> int& { return s.*c.member; });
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
    // The document keeps one height limit coefficient per m_Level1 index 0 to 3 and the scheme
    // carries only the current one; for example, m_Level1 = 2 takes m_HeightLimitCoef[2], and any
    // index outside 0 to 3 gives 0.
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
    // m_Level1 was assigned above, so the coefficient goes to the slot of the new index; a scheme
    // whose index is outside 0 to 3 leaves every slot unchanged.
    if (m_Level1 >= 0 && m_Level1 < 4) m_HeightLimitCoef[m_Level1] = s.m_HeightLimitCoef;
    m_PetLimitErr = s.m_PetLimitErr;
}

// Stores the scheme in the "obser" profile section, the reals as "%f" text and the choices as
// integers; the height limit coefficient is not written.
bool WriteCalcSchemeProfile(const CCalcScheme& s) {
    using bresk::Format;
    using bresk::WriteProfileInt;
    using bresk::WriteProfileString;
    const std::string section = "obser";
    // Each write after this one is still attempted when an earlier one failed; the result is false
    // if any write failed.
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
