// Open, save, open again. Opening (with its check, counts and approximations) must leave every filed value
// as the file gave it; a saved project must open as the same project, at the precision the writer files
// each value with; and saving that again must write the same bytes.
#include "FuzzSupport.h"
#include "Numbers.h"
#include "breskDoc.h"

#include <cmath>
#include <cstring>

namespace {

using bresk::Format;

constexpr size_t kMaxInput = 64 * 1024;

// The values of one point as the project file carries them (coordinates and height only when known).
std::vector<double> FiledValues(const CStation& st) {
    std::vector<double> v{st.m_InstHeight, st.m_EccDistance, st.m_EccAngle};
    if (st.PlaneKnown()) v.insert(v.end(), {st.m_X, st.m_Y});
    if (st.HeightKnown()) v.push_back(st.m_H);
    return v;
}

// The nine values of an observation as the file carries them; the flags tell which are ddd.mmss angles.
std::vector<double> FiledValues(const CObservation& ob) {
    return {ob.m_Direction,    ob.m_Distance,     ob.m_HeightDiff,        ob.m_SlopeDist,     ob.m_VertAngle,
            ob.m_TargetHeight, ob.m_TargetEccDistance, ob.m_TargetEccAngle, ob.m_ZeroDirAngle};
}
constexpr bool kObservationAngle[9] = {true, false, false, false, true, false, false, true, false};
constexpr bool kPointAngle[6] = {false, false, true, false, false, false};

bool Identical(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// Equal as the writer files them ("%f"); an angle may also be filed as the same angle in another form
// (seconds carried at 60), rounded at its sixth decimal, the hundredth of a second, from its ddd.mmss
// value rather than from its binary one: it may then differ by half a hundredth of a second (175.1823685,
// stored as 175.18236849999…, is filed 175.182369 where "%f" gives 175.182368).
std::string Fixed(double v) {
    const std::string t = Format("%f", v);
    return t == "-0.000000" ? t.substr(1) : t;
}

bool FiledEqual(double a, double b, bool angle) {
    if (Fixed(a) == Fixed(b)) return true;
    if (!angle) return false;
    constexpr double kHalfHundredthOfASecond = 0.005 / 3600 * 3.14159265358979323846 / 180;
    const double ra = CBreskDoc::DmsToRad(a), rb = CBreskDoc::DmsToRad(b);
    return std::fabs(ra - rb) <= kHalfHundredthOfASecond * (1 + 1e-6) + 1e-12 * std::fabs(ra);
}

using ValueCompare = bool (*)(double, double, bool);

// Compares the records of two documents: header, scheme, points and observations in order. Returns the
// first difference, empty when none.
std::string Difference(const CBreskDoc& a, const CBreskDoc& b, ValueCompare same) {
    const CNetProperty &pa = a.m_NetProperty, &pb = b.m_NetProperty;
    if (pa.m_Name != pb.m_Name || pa.m_Organ != pb.m_Organ || pa.m_Obser != pb.m_Obser ||
        pa.m_Computer != pb.m_Computer || pa.m_Recorder != pb.m_Recorder || pa.m_Remark != pb.m_Remark)
        return "header";
    if (Format("%.1f %.1f %.1f %.4f", a.m_MO, a.m_MS, a.m_MR, a.m_DisError) !=
        Format("%.1f %.1f %.1f %.4f", b.m_MO, b.m_MS, b.m_MR, b.m_DisError))
        return "scheme errors";
    const int ia[] = {a.m_DisMethod, a.m_LevelMethod, a.m_Mothed, a.m_LevelorAngle, a.m_MothedLevel,
                      a.m_Degree,    a.m_Level,       a.m_Level1, a.m_Limit,        a.m_Format};
    const int ib[] = {b.m_DisMethod, b.m_LevelMethod, b.m_Mothed, b.m_LevelorAngle, b.m_MothedLevel,
                      b.m_Degree,    b.m_Level,       b.m_Level1, b.m_Limit,        b.m_Format};
    if (std::memcmp(ia, ib, sizeof ia) != 0) return "scheme settings";
    if (a.m_Stations.size() != b.m_Stations.size())
        return Format("%zu points against %zu", a.m_Stations.size(), b.m_Stations.size());
    for (size_t i = 0; i < a.m_Stations.size(); ++i) {
        const CStation &sa = a.m_Stations[i], &sb = b.m_Stations[i];
        const std::string where = Format("point %zu \"", i + 1) + sa.m_Name + "\"";
        if (sa.m_Name != sb.m_Name || sa.m_Type != sb.m_Type) return where + ": name or type";
        const std::vector<double> va = FiledValues(sa), vb = FiledValues(sb);
        for (size_t k = 0; k < va.size(); ++k)
            if (!same(va[k], vb[k], kPointAngle[k])) return where + Format(": value %zu, %.17g against %.17g", k, va[k], vb[k]);
        if (sa.m_Obs.size() != sb.m_Obs.size()) return where + ": number of observations";
        for (size_t j = 0; j < sa.m_Obs.size(); ++j) {
            const CObservation &oa = sa.m_Obs[j], &ob = sb.m_Obs[j];
            const std::string at = where + Format(", observation %zu \"", j + 1) + oa.m_Target + "\"";
            if (oa.m_Target != ob.m_Target) return at + ": target";
            const std::vector<double> wa = FiledValues(oa), wb = FiledValues(ob);
            for (size_t k = 0; k < wa.size(); ++k)
                if (!same(wa[k], wb[k], kObservationAngle[k]))
                    return at + Format(": value %zu, %.17g against %.17g", k, wa[k], wb[k]);
        }
    }
    return std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return -1;
    static const std::string input = fuzz::ScratchPath("input.txt");
    static const std::string saved1 = fuzz::ScratchPath("saved1.txt");
    static const std::string saved2 = fuzz::ScratchPath("saved2.txt");
    fuzz::WriteFile(input, data, size);

    fuzz::CFuzzUi ui;
    // The file as read, and the file as opened: opening computes beside the observations, never into them.
    CBreskDoc read;
    if (!read.ReadDataFile(input)) return 0;
    CBreskDoc first;
    FUZZ_CHECK(first.OpenDataFile(input), "a file that reads does not open", &ui);
    const std::string changed = Difference(read, first, [](double a, double b, bool) { return Identical(a, b); });
    FUZZ_CHECK(changed.empty(), "opening changed a filed value: " + changed, &ui);

    // A save may refuse (a name GBK cannot hold, a value that is not finite), with its message.
    if (!first.WriteDataFile(saved1)) return 0;
    CBreskDoc second;
    FUZZ_CHECK(second.OpenDataFile(saved1), "a saved project does not open", &ui);
    FUZZ_CHECK(second.ReadProblems().empty(), "reading a saved project found problems", &ui);
    const std::string differs = Difference(first, second, FiledEqual);
    FUZZ_CHECK(differs.empty(), "the saved project opened differently: " + differs, &ui);
    FUZZ_CHECK(second.WriteDataFile(saved2), "a saved project opened again cannot be saved", &ui);
    FUZZ_CHECK(fuzz::ReadFile(saved1) == fuzz::ReadFile(saved2), "saving the reopened project wrote other bytes", &ui);
    return 0;
}
