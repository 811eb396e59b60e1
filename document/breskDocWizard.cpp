// The adjustment wizard's run: an existing project file is opened with the header and scheme of the
// wizard's pages, approximated, reduced as chosen, adjusted and written back to the same file.
#include "DocUi.h"
#include "Gauss.h"
#include "LsqWizard.h"
#include "Numbers.h"
#include "Profile.h"
#include "Reduction.h"
#include "WizardPreRead.h"
#include "breskDoc.h"

#include <cmath>

using bresk::Format;

CMessageList ApplyWizardPreRead(const CWizardPreRead& f, CLsqWizardValues& v) {
    auto take = [](const auto& found, auto& member) {
        if (found) member = *found;
    };
    take(f.m_NetName, v.m_NetName);
    take(f.m_Organ, v.m_Organ);
    take(f.m_Observer, v.m_Observer);
    take(f.m_Computer, v.m_Computer);
    take(f.m_Recorder, v.m_Recorder);
    take(f.m_Remark, v.m_Remark);
    CCalcScheme& s = v.m_Scheme;
    take(f.m_MO, s.m_MO);
    take(f.m_MS, s.m_MS);
    take(f.m_MR, s.m_MR);
    take(f.m_DisError, s.m_DisError);
    take(f.m_Mothed, s.m_Mothed);
    take(f.m_DisMethod, s.m_DisMethod);
    take(f.m_LevelMethod, s.m_LevelMethod);
    take(f.m_MothedLevel, s.m_MothedLevel);
    take(f.m_LevelorAngle, s.m_LevelorAngle);
    take(f.m_Degree, s.m_Degree);
    take(f.m_Level, s.m_Level);
    take(f.m_Level1, s.m_Level1);
    take(f.m_Limit, s.m_Limit);
    // The settings put back to their defaults come first: a file with many unreadable lines would
    // otherwise hide them behind the count.
    CMessageList notes;
    for (const std::string& r : CBreskDoc::CheckSchemeIndices(s)) notes.Add(r + "。");
    notes.Append(f.m_Notes);
    return notes;
}

std::string LsqWizardHeaderProblem(const CLsqWizardValues& v) {
    const std::pair<const char*, const std::string*> texts[] = {
        {"网名", &v.m_NetName},   {"观测人", &v.m_Observer}, {"记录人", &v.m_Recorder},
        {"计算者", &v.m_Computer}, {"测量单位", &v.m_Organ},  {"备注", &v.m_Remark},
    };
    std::string why;
    for (const auto& [field, text] : texts)
        if (!CBreskDoc::IsFileSafeText(*text, &why, CBreskDoc::FileText::HeaderText))
            return std::string(field) + "：" + why;
    return std::string();
}

std::string LsqWizardReductionProblem(const CLsqWizardValues& v) {
    if (!v.m_Budgetary) return std::string();
    if (v.m_GaoSiCure) {
        EllipsoidParams e;
        const bool ok = v.m_CoorSys == 3 ? gauss::EllipsoidFromAxes(v.m_LR, v.m_SR, &e)
                                         : gauss::TableEllipsoid(v.m_CoorSys, &e);
        if (!ok) return kEllipsoidErrorText;
    }
    if (v.m_WeatherDie && std::isnan(MeteoScale(v.m_AriPressure, v.m_Temperature, v.m_Humidity, v.m_WaveR,
                                                v.m_AriPressure0, v.m_Temperature0, v.m_Humidity0)))
        return kMeteoErrorText;
    return std::string();
}

CLsqWizardValues CBreskDoc::LsqWizardPreset() const {
    CLsqWizardValues v;
    // The header page starts empty but for the day and the software: the project file carries no date.
    v.m_Date = std::time(nullptr);
    v.m_Software = kSoftwareName;
    v.m_Scheme = GetCalcScheme();
    v.m_CenterCure = g_CenterCure;
    v.m_GaoSiCure = g_GaoSiCure;
    v.m_IncludeY = g_IncludeY;
    v.m_HeightDisDie = g_HeightDisDie;
    v.m_HeightDie = g_HeightDie;
    v.m_CoorSys = g_CoorSys;
    v.m_LR = g_LR;
    v.m_SR = g_SR;
    v.m_WeatherDie = g_WeatherDie;
    const CWeatherSettings w = ReadWeatherSettings();
    v.m_WaveR = w.m_WaveR;
    v.m_AriPressure = w.m_AriPressure / kHpaPerMmHg;
    v.m_Temperature = w.m_Temperature;
    v.m_Humidity = w.m_Humidity / kPaPerMmHg;
    v.m_AriPressure0 = w.m_AriPressure0 / kHpaPerMmHg;
    v.m_Temperature0 = w.m_Temperature0;
    v.m_Humidity0 = w.m_Humidity0 / kPaPerMmHg;
    return v;
}

void CBreskDoc::OnFileLsqWizard() {
    CLsqWizardValues v = LsqWizardPreset();
    if (!DocUi().LsqWizard(v) || v.m_Path.empty()) return;

    // What the pages hold is judged before anything changes; so is whatever the user wants to save.
    for (const std::string& problem : {LsqWizardHeaderProblem(v), LsqWizardReductionProblem(v)})
        if (!problem.empty()) {
            DocUi().Message(problem);
            return;
        }
    CCalcScheme scheme = v.m_Scheme;
    const std::vector<std::string> replaced = CheckSchemeIndices(scheme);
    if (!SaveModified()) return;

    DocUi().Notify(DocEvent::FocusView);
    // The project the wizard opens is shown for data entry, as one opened by the open command.
    g_MisclosureMode = 0;
    DocUi().Notify(DocEvent::DataEntryMode);
    DeleteContents();
    if (!ReadDataFile(v.m_Path)) {
        // Nothing was read (the reader said why): the empty project keeps no file name, as after open.
        SetPathName(std::string());
        DocUi().Notify(DocEvent::FillStationList);
        DocUi().Repaint();
        return;
    }
    SetPathName(v.m_Path);

    // The pages' header and scheme replace the file's before anything is computed, so that the
    // approximate heights and the adjustment follow one scheme. Until the project is written back it
    // differs from its file.
    m_NetProperty.m_Name = v.m_NetName;
    m_NetProperty.m_Date = v.m_Date;
    m_NetProperty.m_Obser = v.m_Observer;
    m_NetProperty.m_Computer = v.m_Computer;
    m_NetProperty.m_Software = v.m_Software;
    m_NetProperty.m_Recorder = v.m_Recorder;
    m_NetProperty.m_Organ = v.m_Organ;
    m_NetProperty.m_Remark = v.m_Remark;
    // The levelling coefficients and 固定 are not on the pages: the document keeps its own.
    scheme.m_HeightLimitCoef = m_HeightLimitCoef[scheme.m_Level1];
    scheme.m_PetLimitErr = m_PetLimitErr;
    SetCalcScheme(scheme);
    if (!replaced.empty()) {
        std::string text = "向导中的计算方案有不能使用的值：";
        for (const std::string& r : replaced) text += "\n" + r + "。";
        DocUi().Message(text);
    }
    SetModifiedFlag(true);
    DocUi().Notify(DocEvent::FillStationList);

    // Data with problems stay loaded for correction; nothing is computed from them.
    if (!CheckData()) return;
    CountPoints();
    ResetReducedValues();
    BuildConnection();
    RunApproximationCase();
    DocUi().Notify(DocEvent::FillStationList);
    if (m_Stations.empty()) return;
    DocUi().Notify(DocEvent::ZoomToAll);
    // The approximations said what is missing; an adjustment from incomplete approximate coordinates
    // would be meaningless.
    if (!m_ApproxReady) {
        DocUi().Repaint();
        return;
    }

    using bresk::WriteProfileInt;
    using bresk::WriteProfileString;
    WriteProfileString("obser", "MR", Format("%f", m_MR));
    WriteProfileString("obser", "MS", Format("%f", m_MS));
    WriteProfileString("obser", "MO", Format("%f", m_MO));
    WriteProfileInt("obser", "Mothed", m_Mothed);
    WriteProfileInt("obser", "Level", m_Level);
    WriteProfileInt("obser", "Degree", m_Degree);
    WriteProfileInt("obser", "Limit", m_Limit);

    // The reduction settings take the page's values (the wizard has no switch of its own for the
    // distance reduction: 高斯改化 reduces both). The settings keep hectopascals and pascals.
    CPrelimReductionOptions o = CurrentPrelimReductionOptions();
    o.m_CenterCure = v.m_CenterCure;
    o.m_GaoSiCure = v.m_GaoSiCure;
    o.m_IncludeY = v.m_IncludeY;
    o.m_HeightDisDie = v.m_HeightDisDie;
    o.m_HeightDie = v.m_HeightDie;
    o.m_CoorSys = v.m_CoorSys;
    o.m_WeatherDie = v.m_WeatherDie;
    o.m_LR = v.m_LR;
    o.m_SR = v.m_SR;
    o.m_Weather.m_WaveR = v.m_WaveR;
    o.m_Weather.m_AriPressure = v.m_AriPressure * kHpaPerMmHg;
    o.m_Weather.m_Temperature = v.m_Temperature;
    o.m_Weather.m_Humidity = v.m_Humidity * kPaPerMmHg;
    o.m_Weather.m_AriPressure0 = v.m_AriPressure0 * kHpaPerMmHg;
    o.m_Weather.m_Temperature0 = v.m_Temperature0;
    o.m_Weather.m_Humidity0 = v.m_Humidity0 * kPaPerMmHg;
    SetPrelimReductionGlobals(o);
    WriteBudgetarySetting(o.m_Weather);

    if (v.m_Budgetary) {
        // Only the Gauss reductions need the latitudes. Reductions that cannot all run leave the
        // observations unreduced and the project unadjusted.
        if (g_GaoSiCure && !ComputeGeodeticCoords(g_CoorSys, 0)) return;
        if (g_CenterCure) ApplyCentringCorrection();
        if (g_GaoSiCure) {
            ReduceDirections(0);
            ReduceDistances(0);
        }
        if (g_WeatherDie && !ApplyMeteoCorrection(v.m_AriPressure, v.m_Temperature, v.m_Humidity, v.m_WaveR,
                                                  v.m_AriPressure0, v.m_Temperature0, v.m_Humidity0)) {
            ResetReducedValues();
            return;
        }
    }

    OnCalcLsq();
    // The file gets the loaded project with the pages' header and scheme (the writer says why when it
    // cannot; the project then stays modified). A file whose reading left lines out or changed them is
    // overwritten only when the user says so.
    if (SaveProjectFile(GetPathName())) SetModifiedFlag(false);
}
