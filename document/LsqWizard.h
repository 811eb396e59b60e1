// The adjustment wizard's values: what its pages show and what the run takes from them after 完成.
// The document presets them (CBreskDoc::LsqWizardPreset), the screen shows the pages through
// CDocUi::LsqWizard, and CBreskDoc::OnFileLsqWizard does the work with what comes back.
#pragma once
#include "CalcScheme.h"
#include "MessageList.h"

#include <ctime>
#include <string>
#include <vector>

struct CWizardPreRead;

struct CLsqWizardValues {
    // The data file page: the project file chosen by 浏览… (empty until one is chosen).
    std::string m_Path;

    // The header page.
    std::string m_NetName;
    std::time_t m_Date = 0;
    std::string m_Observer;
    std::string m_Recorder;
    std::string m_Computer;
    std::string m_Software;
    std::string m_Organ;
    std::string m_Remark;

    // The scheme page: every field of the scheme but the levelling coefficient and 固定, which the page
    // does not offer (the run keeps the document's).
    CCalcScheme m_Scheme;

    // The reduction page. 概算 decides whether any reduction runs; 高斯改化 reduces directions and
    // distances.
    int m_Budgetary = 0;
    int m_CenterCure = 0;
    int m_GaoSiCure = 0;
    int m_HeightDisDie = 0;  // kept and stored only
    int m_IncludeY = 0;
    double m_HeightDie = 0;  // reduction height, m
    int m_CoorSys = 0;       // 0 北京54系, 1 国家80系, 2 WGS84系, 3 自定义
    double m_LR = 0;         // semi-axes of the custom ellipsoid, m
    double m_SR = 0;
    int m_WeatherDie = 0;
    // The weather of the distance measurements as the page shows them: pressures and humidities (vapour
    // pressures) in millimetres of mercury, temperatures in °C, the wavelength in µm. The settings keep
    // hectopascals and pascals (Reduction.h); the run converts.
    double m_WaveR = 0.91;
    double m_AriPressure = 760;
    double m_Temperature = 25;
    double m_Humidity = 25;
    double m_AriPressure0 = 760;
    double m_Temperature0 = 20;
    double m_Humidity0 = 0;
};

// Takes what the pre-reader found in a project file into the header and scheme pages' values; keys the
// file does not give, or gives with a value 计算方案 does not take, keep their values. Choices outside
// their lists are replaced by their defaults (CBreskDoc::CheckSchemeIndices). Returns what the user should
// be told: one sentence per choice replaced, then the pre-reader's notes on values that were not wholly
// numbers or were not taken; empty when all was well.
CMessageList ApplyWizardPreRead(const CWizardPreRead& found, CLsqWizardValues& values);

// Why the header page's texts cannot be taken into the project (a text the project file cannot carry,
// CBreskDoc::IsFileSafeText), naming the field; empty when they can.
std::string LsqWizardHeaderProblem(const CLsqWizardValues& values);
// Why the reduction page's values cannot be used by the reductions chosen: the custom ellipsoid's
// semi-axes when 高斯改化 needs them (b <= 0, b > a), an ellipsoid index outside 0..3, or weather values
// that give no meteorological correction when 气象改正 is chosen. Empty when they can; values that no
// chosen reduction uses are not judged.
std::string LsqWizardReductionProblem(const CLsqWizardValues& values);
