// The computation scheme as one value: what the scheme dialog edits and the scheme command copies
// between the document and the dialog; the names and per-grade values of its lists; and the one table of
// the values 计算方案 takes.
#pragma once

#include <cstddef>
#include <string>

// Names of the list entries, by index. A choice outside its list is refused where a scheme is read
// (kSchemeBounds).
inline constexpr const char* kPlaneGradeNames[7] = {"国家二等", "国家三等", "国家四等", "城市一级",
                                                    "城市二级", "图根",     "自定义"};
inline constexpr const char* kLevelGradeNames[4] = {"国家二等", "国家三等", "国家四等", "等外水准"};
inline constexpr const char* kDisMethodNames[3] = {"测距仪", "等精度观测", "自定义"};
inline constexpr const char* kLevelMethodNames[2] = {"按距离定权", "按测站定权"};
// Names of the radio buttons, by value: the adjustment method, the heighting, one-way or two-way.
inline constexpr const char* kMothedNames[2] = {"单次平差", "迭代平差"};
inline constexpr const char* kLevelorAngleNames[2] = {"一般水准测量", "三角高程测量"};
inline constexpr const char* kMothedLevelNames[2] = {"单向观测", "对向观测"};
// The observation pane's formats (its list 格式), by index; the project file keeps the one chosen.
inline constexpr const char* kObserFormatNames[8] = {"(0)显示全部", "(1)边角",     "(2)测角",     "(3)测边",
                                                     "(4)水准",     "(5)三角高程", "(6)导线水准", "(7)三角高程导线"};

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

// What 计算方案 and the wizard's scheme page take for each value the project file holds under "[PARA]"
// (the observation pane's list for "Format"): a number from min to max, min itself refused where
// minExcluded; a whole number from min to max; or a choice of a list or of radio buttons, numbered from 0
// and named. The one table of these bounds: the dialogs take their ranges from it, the data check refuses
// a scheme value beyond one, the project file reader and the wizard's pre-reader take no line that gives
// one, and a choice the settings bring outside its names is put back to its default. "Times", the
// iteration count, is kept and filed only: any whole number stands.
struct CSchemeBound {
    const char* key;    // the project file's key, as the writer writes it
    const char* label;  // the field, as 计算方案 and the messages name it
    const char* unit;   // "(mm)" and the like, or ""
    double min, max;
    bool minExcluded;
    bool whole;
    const char* const* names;  // a choice's names by value, or nullptr
    constexpr bool Accepts(double v) const { return (minExcluded ? v > min : v >= min) && v <= max; }
};
enum SchemeKey {
    kSchemeMO, kSchemeMS, kSchemeMR, kSchemeDistanceError, kSchemeDistanceMethod, kSchemeLevelMethod,
    kSchemeMothed, kSchemeLevelTrigon, kSchemeTrigonObser, kSchemeLevel, kSchemeLevel1, kSchemeLimit,
    kSchemeFormat, kSchemeKeyCount
};
namespace schemebound {
constexpr CSchemeBound Number(const char* key, const char* label, const char* unit, double max, bool zeroExcluded = false) {
    return {key, label, unit, 0, max, zeroExcluded, false, nullptr};
}
template <std::size_t N>
constexpr CSchemeBound Choice(const char* key, const char* label, const char* const (&names)[N]) {
    return {key, label, "", 0, static_cast<double>(N - 1), false, true, names};
}
}  // namespace schemebound
inline constexpr CSchemeBound kSchemeBounds[kSchemeKeyCount] = {
    schemebound::Number("MO", "验前单位权中误差", "(s)", kMaxAprioriUnitWeightError, true),
    schemebound::Number("MS", "测距仪固定误差", "(mm)", kMaxDistanceMeterConstantError),
    schemebound::Number("MR", "测距仪比例误差", "(mm/km)", kMaxDistanceMeterProportionalError),
    schemebound::Number("DistanceError", "边长中误差", "(mm)", kMaxSideError),
    schemebound::Choice("DistanceMethod", "边长定权方式", kDisMethodNames),
    schemebound::Choice("LevelMethod", "水准测量定权方式", kLevelMethodNames),
    schemebound::Choice("Mothed", "平差方法", kMothedNames),
    schemebound::Choice("LevelTrigon", "高程测量方式", kLevelorAngleNames),
    schemebound::Choice("TrigonObser", "单向或对向观测", kMothedLevelNames),
    schemebound::Choice("Level", "平面网等级", kPlaneGradeNames),
    schemebound::Choice("Level1", "水准网等级", kLevelGradeNames),
    {"Limit", "角度闭合差限差倍数", "", kLimitMin, kLimitMax, false, true, nullptr},
    schemebound::Choice("Format", "观测值格式", kObserFormatNames),
};
// The bound of a "[PARA]" key (upper-cased, as the readers compare keys), or nullptr for a key without one.
const CSchemeBound* SchemeBoundOf(const std::string& upperKey);
// A value of the field as the messages give it: its shortest text, and a choice's name after it
// ("0（一般水准测量）").
std::string SchemeValueText(const CSchemeBound& bound, double value);
// What the field takes, as the messages say it: "须在 0 到 100(mm) 之间", "须大于 0 且不大于 60(s)", "须是 1 到
// 5 之间的整数".
std::string SchemeBoundText(const CSchemeBound& bound);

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
