// Preliminary reductions of the observations before a plane adjustment on the projection plane: the
// centring correction, the Gauss direction reduction (arc-to-chord), the reduction of distances to a height
// surface and onto the projection plane, and the meteorological correction; the latitudes the first two
// need, from the Gauss-Krüger inverse; and the command that runs them from the reduction dialog.
//
// Every reduction writes the reduced (working) values only; the raw values are never changed. The
// command resets the reduced values to the raw ones before it reduces, so runs never accumulate.
#include "breskDoc.h"

#include "AngleText.h"
#include "DocUi.h"
#include "Gbk.h"
#include "MessageList.h"
#include "Numbers.h"
#include "Reduction.h"
#include "TextFile.h"

#include <cmath>

using bresk::Format;

namespace {

constexpr double kFalseEasting = 500000.0;

const char* const kRule = "-------------------------------------------------------------------------\n";
const char* const kDirectionHeader = "测站           照准           角度(dms)      改正数(s)      改正后角度(m)\n";
const char* const kDistanceHeader = "测站           照准           边长(m)        改正数(m)      改正后边长(m)\n";

// Y east of the central meridian: the 500 km false easting comes off only when g_IncludeY is exactly 1.
double Easting(double y) { return g_IncludeY == 1 ? y - kFalseEasting : y; }

// Mean radius of curvature (metres) at a mean latitude Bm (radians), from the series of the 北京54
// ellipsoid whatever ellipsoid was chosen; G = cos²Bm. It is the Gaussian mean radius c/(1 + e′²·G) of
// that ellipsoid to within 4 mm.
double MeanRadius(double Bm) {
    const double c = std::cos(Bm);
    const double G = c * c;
    return 6399698.902 - G * (43124.531 - G * (290.596 - G * (1.958 - 0.013 * G)));
}

// The height of a side for its reduction to the reference surface: the mean height of its two ends where
// both have one (known, or approximated from the known heights), else the reduction height H0 given for
// the whole network. Either way both legs of a side measured from both ends are reduced alike.
double SideHeight(const CStation& a, const CStation& b) {
    return a.HasHeight() && b.HasHeight() ? (a.m_H + b.m_H) / 2 : g_HeightDie;
}

// A table row: five fields, each left-aligned in 15 bytes of the file's code page (a longer field stays
// whole and gets no blank).
std::string TableRow(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                     const std::string& e) {
    return bresk::GbkPad(a, 15) + bresk::GbkPad(b, 15) + bresk::GbkPad(c, 15) + bresk::GbkPad(d, 15) +
           bresk::GbkPad(e, 15) + "\n";
}

}  // namespace

double MeteoScale(double P, double T, double e, double lambda, double P0, double T0, double e0) {
    if (!(lambda > 0)) return NAN;
    const double alpha = 1 / 273.16;
    const double l2 = lambda * lambda;
    const double ng = 1 + (2876.04 + 48.864 / l2 + 0.68 / (l2 * l2)) * 1e-7;  // group refractive index
    const double k = 1 + alpha * T, k0 = 1 + alpha * T0;
    // 1 + αT at or below 0 is a temperature at or below absolute zero.
    if (!(k > 0) || !(k0 > 0)) return NAN;
    const double n = 1 + (ng - 1) / k * P / 760 - 0.55 * e / k * 1e-7;
    const double n0 = 1 + (ng - 1) / k0 * P0 / 760 - 0.55 * e0 / k0 * 1e-7;
    const double scale = n0 - n;
    return std::isfinite(scale) ? scale : NAN;
}

bool CBreskDoc::GetEllipsoid(int index, EllipsoidParams* out) const {
    const bool ok = index == 3 ? gauss::EllipsoidFromAxes(g_LR, g_SR, out) : gauss::TableEllipsoid(index, out);
    if (!ok) DocUi().Message(kEllipsoidErrorText);
    return ok;
}

bool CBreskDoc::GaussInverse(double x, double y, int L0, double* B, double* L, int ellipsoid) const {
    EllipsoidParams e;
    if (!GetEllipsoid(ellipsoid, &e)) return false;
    double lat = 0, l = 0;
    if (gauss::GaussInverse(x, y, e, &lat, &l) != gauss::Fit::Ok) return false;
    *B = lat;
    *L = L0 * kPi / 180 + l;
    return true;
}

bool CBreskDoc::ComputeGeodeticCoords(int ellipsoid, int L0) {
    // The ellipsoid is checked once, so that a refused one is said once, not once per point.
    EllipsoidParams e;
    if (!GetEllipsoid(ellipsoid, &e)) return false;
    const size_t n = m_Stations.size();
    std::vector<double> B(n), L(n);
    CMessageList refused;
    for (size_t i = 0; i < n; ++i) {
        const CStation& st = m_Stations[i];
        if (!GaussInverse(st.m_X, Easting(st.m_Y), L0, &B[i], &L[i], ellipsoid))
            refused.Add(bresk::QuotedText(st.m_Name) + Format("：X=%.3f，Y=%.3f", st.m_X, st.m_Y));
    }
    if (!refused.Empty()) {
        DocUi().Message("下列点的坐标超出高斯投影的范围（距中央子午线1000公里、经差9°以内），不能计算大地坐标，概算未进行：\n" +
                        refused.Text("个点") + "请检查坐标值以及“Y含500公里”的选择。");
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        m_Stations[i].m_B = B[i];
        m_Stations[i].m_L = L[i];
    }
    return true;
}

void CBreskDoc::ApplyCentringCorrection() {
    for (CStation& st : m_Stations) {
        const double e = st.m_EccDistance;
        const double theta = DmsToRad(st.m_EccAngle);
        std::vector<double> c;
        for (const CObservation& ob : st.m_Obs) {
            const CStation* target = FindPoint(ob.m_Target);
            if (!target) continue;  // no correction: the list comes out short
            const double S = std::hypot(target->m_X - st.m_X, target->m_Y - st.m_Y);
            if (!(S > 0)) break;
            const double e1 = ob.m_TargetEccDistance;
            const double theta1 = DmsToRad(ob.m_TargetEccAngle);
            const double M = DmsToRad(ob.m_Direction);
            const double theta0 = DmsToRad(ob.m_ZeroDirAngle);
            c.push_back(e * std::sin(M + theta) / S + e1 * std::sin(theta0 + theta1) / S);
        }
        if (c.size() != st.m_Obs.size()) {
            DocUi().Message("坐标值有重复值！");
            continue;
        }
        for (size_t j = 1; j < c.size(); ++j) {
            CObservation& ob = st.m_Obs[j];
            const double raw = DmsToRad(ob.m_Direction);
            if (raw < 1e-10) continue;  // direction not observed
            const double red = raw + c[j] - c[0];
            if (std::isfinite(red)) ob.m_RedDirection = RadToDms(red);
        }
    }
}

std::string CBreskDoc::ReduceDirections(int makeTable) {
    std::string text;
    if (makeTable) text = std::string(kDirectionHeader) + kRule;
    for (CStation& st : m_Stations) {
        const double Xs = st.m_X, Ys = Easting(st.m_Y), Bs = st.m_B;
        std::vector<double> delta;  // arc-to-chord correction of each direction, radians
        for (const CObservation& ob : st.m_Obs) {
            const CStation* target = FindPoint(ob.m_Target);
            // Validation runs before every reduction, so a target is always found; a station whose target
            // is not is left alone rather than reduced with a correction missing.
            if (!target) break;
            const double Xt = target->m_X, Yt = Easting(target->m_Y);
            const double R = MeanRadius((Bs + target->m_B) / 2);
            const double seconds = kRho / (2 * R * R) * (Xs - Xt) * (2 * Ys + Yt) / 3;
            delta.push_back(seconds / 3600 * kPi / 180);
        }
        if (delta.size() != st.m_Obs.size()) continue;
        for (size_t j = 0; j < delta.size(); ++j) {
            CObservation& ob = st.m_Obs[j];
            if (j > 0 && DmsToRad(ob.m_Direction) < 1e-10) continue;  // direction not observed
            const double reduced = DmsToRad(ob.m_RedDirection) + delta[j] - delta[0];
            if (!std::isfinite(reduced)) continue;
            const double dms = RadToDms(reduced);
            if (makeTable)
                text += TableRow(st.m_Name, ob.m_Target, FormatDms(ob.m_RedDirection, 6),
                                 Format("%.2f", (delta[j] - delta[0]) * kRho), FormatDms(dms, 6));
            ob.m_RedDirection = dms;
        }
    }
    return text;
}

std::string CBreskDoc::ReduceDistances(int makeTable) {
    std::string text;
    BuildConnection();
    const CConnectionGraph connection = m_Connection;
    if (makeTable) text = std::string(kDistanceHeader) + kRule;
    const int n = static_cast<int>(m_Stations.size());
    for (int i = 0; i < n; ++i) {
        CStation& si = m_Stations[i];
        for (int k : connection.Neighbours(i)) {
            const CStation& sk = m_Stations[k];
            const double R = MeanRadius((si.m_B + sk.m_B) / 2);
            const double ym = (Easting(si.m_Y) + Easting(sk.m_Y)) / 2;
            // Only the first observation of i to k is reduced.
            CObservation* ob = nullptr;
            for (CObservation& o : si.m_Obs)
                if (o.m_Target == sk.m_Name) {
                    ob = &o;
                    break;
                }
            if (!ob || !(ob->m_Distance > 0)) continue;
            const double h = SideHeight(si, sk);
            const double D = ob->m_Distance;
            const double D1 = D * (1 - h / R + h * h / (R * R));  // from the side's height down to the surface
            const double D2 = D1 * (1 + ym * ym / (2 * R * R));   // onto the projection plane
            if (!std::isfinite(D2)) continue;
            if (makeTable)
                text += TableRow(si.m_Name, sk.m_Name, Format("%.4f", ob->m_RedDistance),
                                 Format("%.4f", D2 - ob->m_RedDistance), Format("%.4f", D2));
            ob->m_RedDistance = D2;
        }
    }
    return text;
}

bool CBreskDoc::ApplyMeteoCorrection(double P, double T, double e, double lambda, double P0, double T0, double e0) {
    const double scale = MeteoScale(P, T, e, lambda, P0, T0, e0);
    if (std::isnan(scale)) {
        DocUi().Message(kMeteoErrorText);
        return false;
    }
    for (CStation& st : m_Stations)
        for (CObservation& ob : st.m_Obs)
            if (ob.m_RedDistance != 0) ob.m_RedDistance = ob.m_RedDistance + ob.m_RedDistance * scale;
    return true;
}

void CBreskDoc::OnCalcPrelimReduction() {
    if (!CheckData()) return;
    CountPoints();

    const CPrelimReductionOptions before = CurrentPrelimReductionOptions();
    CPrelimReductionOptions options = before;
    if (!DocUi().PrelimReductionDialog(options)) return;

    // Whatever can refuse the command is checked before anything changes. The checks read the settings,
    // so these take the dialog's values at once and get their old values back on a refusal.
    SetPrelimReductionGlobals(options);
    // The settings hold hectopascals and pascals; the correction takes millimetres of mercury.
    const CWeatherSettings& w = options.m_Weather;
    const double P = w.m_AriPressure / kHpaPerMmHg, E = w.m_Humidity / kPaPerMmHg;
    const double P0 = w.m_AriPressure0 / kHpaPerMmHg, E0 = w.m_Humidity0 / kPaPerMmHg;
    if (g_WeatherDie && std::isnan(MeteoScale(P, w.m_Temperature, E, w.m_WaveR, P0, w.m_Temperature0, E0))) {
        DocUi().Message(kMeteoErrorText);
        SetPrelimReductionGlobals(before);
        return;
    }
    // Only the Gauss reductions need the latitudes (the central meridian does not matter for them); the
    // centring and meteorological corrections run on any coordinates.
    if ((g_GaoSiCure || g_DisCure) && !ComputeGeodeticCoords(g_CoorSys, 0)) {
        SetPrelimReductionGlobals(before);
        return;
    }
    ResetReducedValues();
    // The observations the adjustment uses change.
    MarkResultsStale();

    bresk::CTextWriter file;
    std::string path;
    bool tables = false;
    if (DocUi().MessageBox("是否保存概算结果？", std::string(), MsgButtons::YesNo, MsgIcon::Question) ==
            MsgResult::Yes &&
        DocUi().FileDialog(false, "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||", "txt", std::string(), path)) {
        tables = file.Open(path);
        if (!tables) DocUi().Message("无法写入概算结果文件：" + path + "\n" + file.ErrorText());
    }

    if (g_CenterCure) ApplyCentringCorrection();
    std::string text;
    if (g_GaoSiCure) text = "方向改化概算成果表\n" + ReduceDirections(tables) + "\n";
    if (g_DisCure) text += "边长改化概算成果表\n" + ReduceDistances(tables);
    if (g_WeatherDie) ApplyMeteoCorrection(P, w.m_Temperature, E, w.m_WaveR, P0, w.m_Temperature0, E0);

    WriteBudgetarySetting(w);

    if (tables) {
        if (text.empty()) {
            // Neither table was chosen: an empty file would replace whatever the chosen file held.
            file.Discard();
            DocUi().Message("没有选择方向改化或距离改化，没有概算成果表可保存。");
        } else {
            file.WriteString(text);
            if (!file.Commit()) DocUi().Message("无法写入概算结果文件：" + path + "\n" + file.ErrorText());
        }
    }
}
