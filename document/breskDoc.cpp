/*
 * Holds the document's global state, its construction and emptying, and the copying of point and
 * observation records. Construction reads the computation scheme from the profile before
 * registering the document as g_BreskDoc, and destruction unregisters it. DeleteContents returns
 * every count, result and kept file text to its empty state and then notifies the screen. The
 * AssignRaw pair copies a record's raw values while keeping the receiving observations' reduced
 * values, and ResetReducedValues later sets those from the raw ones.
 */
#include "breskDoc.h"

#include "DocUi.h"
#include "Numbers.h"
#include "Profile.h"

// Set by the constructor; the destructor clears it only while it still names that document.
CBreskDoc* g_BreskDoc = nullptr;
int g_SelectedLoop = 0;
int g_MisclosureMode = 0;

void CBreskDoc::ShowPlaneCells(int i) const {
    // The station list shows X (north) in column 3 before Y (east) in column 4.
    DocUi().SetStationCell(i, 3, bresk::Format("%.4f", m_Stations[i].m_X));
    DocUi().SetStationCell(i, 4, bresk::Format("%.4f", m_Stations[i].m_Y));
}

void CBreskDoc::ShowHeightCell(int i) const { DocUi().SetStationCell(i, 5, bresk::Format("%.4f", m_Stations[i].m_H)); }

// The reduced values, m_TrigHeightDiff and m_TrigPairMean are not assigned, so this observation
// keeps its own.
void CObservation::AssignRaw(const CObservation& src) {
    m_Target = src.m_Target;
    m_Direction = src.m_Direction;
    m_VertAngle = src.m_VertAngle;
    m_Distance = src.m_Distance;
    m_SlopeDist = src.m_SlopeDist;
    m_HeightDiff = src.m_HeightDiff;
    m_TargetEccDistance = src.m_TargetEccDistance;
    m_TargetEccAngle = src.m_TargetEccAngle;
    m_ZeroDirAngle = src.m_ZeroDirAngle;
    m_TargetHeight = src.m_TargetHeight;
    m_Kept = src.m_Kept;
}

std::string CStation::TypeText() const {
    // The file's own type text stands only while the type still equals the value read in its
    // place; otherwise at least two digits, so type 1 gives "01".
    if (m_Kept && !m_Kept->m_Type.empty() && m_Type == m_Kept->m_TypeAs) return m_Kept->m_Type;
    return bresk::Format("%2.2d", m_Type);
}

void CStation::AssignRaw(const CStation& src) {
    m_Name = src.m_Name;
    m_Type = src.m_Type;
    m_Y = src.m_Y;
    m_X = src.m_X;
    m_H = src.m_H;
    m_L = src.m_L;
    m_B = src.m_B;
    m_EccDistance = src.m_EccDistance;
    m_EccAngle = src.m_EccAngle;
    m_InstHeight = src.m_InstHeight;
    m_ApproxHeight = src.m_ApproxHeight;
    m_Kept = src.m_Kept;
    // Observations at positions both records have keep their reduced values; added ones start from
    // their defaults.
    m_Obs.resize(src.m_Obs.size());
    for (size_t i = 0; i < src.m_Obs.size(); ++i) m_Obs[i].AssignRaw(src.m_Obs[i]);
}

CBreskDoc::CBreskDoc() {
    ReadScheme();
    g_BreskDoc = this;
    m_NetProperty.m_Date = std::time(nullptr);
}

CBreskDoc::~CBreskDoc() {
    if (g_BreskDoc == this) g_BreskDoc = nullptr;
}

void CBreskDoc::ReadScheme() {
    using bresk::AtoF;
    using bresk::GetProfileInt;
    using bresk::GetProfileString;
    // Each default applies where the profile lacks the key; real values are stored as text and
    // parsed by AtoF.
    const std::string s = "obser";
    m_MO = AtoF(GetProfileString(s, "MO", "2.5"));
    m_MS = AtoF(GetProfileString(s, "MS", "5.0"));
    m_MR = AtoF(GetProfileString(s, "MR", "5.0"));
    m_Level = GetProfileInt(s, "Level", 2);
    m_Level1 = GetProfileInt(s, "Level1", 2);
    m_Mothed = GetProfileInt(s, "Mothed", 1);
    m_Degree = GetProfileInt(s, "Degree", 1);
    m_Limit = GetProfileInt(s, "Limit", 2);
    m_LevelorAngle = GetProfileInt(s, "LevelorAngle", 0);
    m_MothedLevel = GetProfileInt(s, "MothedLevel", 0);
    m_DisMethod = GetProfileInt(s, "DisMethod", 0);
    m_DisError = AtoF(GetProfileString(s, "DisError", "0.0"));
    m_LevelMethod = GetProfileInt(s, "LevelMethod", 0);
    m_PetLimitErr = GetProfileInt(s, "PetLimitErr", 0);
    // Choices outside their ranges have already been set to their defaults; the user gets one
    // message listing all of them.
    const std::vector<std::string> replaced = CheckSchemeIndices();
    if (!replaced.empty()) {
        std::string text = "保存的计算方案设置中有不能使用的值：";
        for (const std::string& r : replaced) text += "\n" + r + "。";
        DocUi().Message(text);
    }
}

void CBreskDoc::DeleteContents() {
    m_Modified = false;
    m_StationCount = m_PointCount = m_UnknownPlane = m_UnknownHeight = m_KnownPlane = m_KnownHeight = 0;
    m_CoefCount = 0;
    m_Weight = 1.0;
    // -1 marks no plane and no height result.
    m_PlaneM0 = m_HeightM0 = -1;
    m_UnknownOrder.clear();
    m_WeakestSideError = 0;
    m_WeakestSide.clear();
    m_Stations.clear();
    ForgetNameIndex();  // the look-up table of the names belongs to the points just dropped
    // What the last file held beside the project belongs to that file.
    m_KeptLines = CKeptLines();
    m_ReadLosses.clear();
    m_IdleSectionsNoted.clear();
    m_Conditions.clear();
    m_MisclosureRows.clear();
    m_ClosureLines.clear();
    m_Residual.Clear();
    m_N.ClearPattern();
    // Kinds are 1 (plane) and 2 (height), so 0 matches neither and the next pass must build the
    // pattern again.
    m_PatternKind = 0;
    m_QPlane.Clear();
    m_QHeight.Clear();
    m_SidePrecision.Clear();
    m_Connection.Clear();
    m_Known.clear();
    g_SelectedLoop = 0;
    m_NetProperty.m_Software = kSoftwareName;
    m_ApproxReady = 0;
    m_NonOriented = 0;
    // The view returns to the drawing, the station pane forgets its last condition and the observation
    // pane its drawing mode.
    DocUi().Notify(DocEvent::ContentsDeleted);
}

void CBreskDoc::ResetReducedValues() {
    for (CStation& st : m_Stations)
        for (CObservation& ob : st.m_Obs) {
            // Every reduction starts again from the raw values, so running the reductions twice
            // does not apply them twice.
            ob.m_RedDirection = ob.m_Direction;
            ob.m_RedVertAngle = ob.m_VertAngle;
            ob.m_RedDistance = ob.m_Distance;
            ob.m_RedSlopeDist = ob.m_SlopeDist;
            ob.m_RedHeightDiff = ob.m_HeightDiff;
        }
}
