// The computation scheme as one value: what the scheme dialog edits and the scheme command copies
// between the document and the dialog; and the names and per-grade values of its lists.
#pragma once

// Names of the list entries, by index. A scheme index outside its list is refused where a scheme is
// read (CBreskDoc::CheckSchemeIndices).
inline constexpr const char* kPlaneGradeNames[7] = {"国家二等", "国家三等", "国家四等", "城市一级",
                                                    "城市二级", "图根",     "自定义"};
inline constexpr const char* kLevelGradeNames[4] = {"国家二等", "国家三等", "国家四等", "等外水准"};
inline constexpr const char* kDisMethodNames[3] = {"测距仪", "等精度观测", "自定义"};
inline constexpr const char* kLevelMethodNames[2] = {"按距离定权", "按测站定权"};

// A-priori direction error (seconds) of the plane grades 国家二等 .. 图根; 自定义 has none.
inline constexpr double kPlaneGradeMO[6] = {0.5, 1.5, 2.5, 5.0, 8.0, 12.0};
// Levelling misclosure coefficient (mm per sqrt(km)) of the levelling grades.
inline constexpr int kLevelGradeCoef[4] = {4, 12, 20, 35};

struct CCalcScheme {
    double m_MR = 5.0;         // distance-meter proportional error, mm (per km)
    double m_MS = 5.0;         // distance-meter constant error, mm
    double m_MO = 2.5;         // a-priori direction error, seconds
    int m_Mothed = 1;          // 0 one pass, 1 passes repeated until the unit-weight error settles
    int m_Level = 2;           // plane grade 0..6 (kPlaneGradeNames)
    int m_Level1 = 2;          // levelling grade 0..3 (kLevelGradeNames)
    int m_Degree = 1;          // iteration count (stored and shown only)
    int m_Limit = 2;           // tolerance multiple 1..5
    int m_LevelorAngle = 0;    // 0 ordinary levelling, 1 trigonometric heighting
    int m_MothedLevel = 0;     // 0 one-way, 1 two-way height observations
    double m_DisError = 0;     // side error for distance weighting 2, mm
    int m_DisMethod = 0;       // 0 distance meter, 1 equal weights, 2 side error (kDisMethodNames)
    int m_LevelMethod = 0;     // 0 by section length, 1 by number of set-ups (kLevelMethodNames)
    int m_HeightLimitCoef = 0; // levelling misclosure coefficient of grade m_Level1, mm per sqrt(km)
    int m_PetLimitErr = 0;     // nonzero: the coefficient is a fixed tolerance in mm
};

// The tolerance multiple a scheme accepts.
inline constexpr int kLimitMin = 1;
inline constexpr int kLimitMax = 5;

// The largest a-priori errors a scheme accepts: beyond them lies no instrument and no survey, only a
// mistyped value. No error is negative, and the a-priori unit-weight error, which weights every
// observation, is more than 0.
inline constexpr double kMaxAprioriUnitWeightError = 60;        // seconds: a minute of arc on a direction
inline constexpr double kMaxDistanceMeterConstantError = 100;     // mm
inline constexpr double kMaxDistanceMeterProportionalError = 100; // mm per km
inline constexpr double kMaxSideError = 1000;                     // mm

// What 默认 sets: the values of a new scheme for both grades, both weightings, the instrument and
// a-priori errors, the method, the iteration count, the tolerance multiple and the heighting. The two-way
// choice, the side error, the levelling coefficient and 固定 keep their values.
inline void SetSchemeDefaults(CCalcScheme& s) {
    const CCalcScheme d;
    s.m_Level = d.m_Level;
    s.m_Level1 = d.m_Level1;
    s.m_LevelMethod = d.m_LevelMethod;
    s.m_DisMethod = d.m_DisMethod;
    s.m_MR = d.m_MR;
    s.m_MS = d.m_MS;
    s.m_MO = d.m_MO;
    s.m_Mothed = d.m_Mothed;
    s.m_Degree = d.m_Degree;
    s.m_Limit = d.m_Limit;
    s.m_LevelorAngle = d.m_LevelorAngle;
}
// Writes the scheme to the profile section "obser" in the order "MR", "MS", "MO" (texts "%f"),
// "Mothed", "Level", "Level1", "Degree", "Limit", "LevelorAngle", "MothedLevel" (integers), "DisError"
// (text "%f"), "DisMethod", "LevelMethod", "PetLimitErr" (integers). The levelling coefficient is not
// written. False when the profile did not take every key.
bool WriteCalcSchemeProfile(const CCalcScheme& scheme);
