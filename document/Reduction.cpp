/*
 * Holds the preliminary reduction settings as globals with their defaults, and moves them between
 * the profile section "BudgetarySetting" and the options struct of the reduction command. The
 * weather values have no globals, so ReadWeatherSettings and CurrentPrelimReductionOptions read
 * them from the profile on every call. WriteBudgetarySetting writes the globals, not an options
 * struct, so options are persisted by calling SetPrelimReductionGlobals first and then
 * WriteBudgetarySetting with their m_Weather.
 */
#include "Reduction.h"

#include "Numbers.h"
#include "Profile.h"

int g_CenterCure = 1;
int g_GaoSiCure = 1;
int g_DisCure = 1;
int g_HeightDisDie = 1;
int g_IncludeY = 1;
double g_HeightDie = 0;
double g_LR = 6378140.00000;
double g_SR = 6356755.28815;
int g_CoorSys = 0;
int g_WeatherDie = 0;

namespace {
const char* const kSection = "BudgetarySetting";
}

CWeatherSettings ReadWeatherSettings() {
    using bresk::AtoF;
    using bresk::GetProfileString;
    CWeatherSettings w;
    // Each key is read as text and converted. The text default applies only when the key is
    // missing, and it equals the struct's own member default, so a fresh profile gives the same
    // values as a default-built CWeatherSettings.
    w.m_AriPressure = AtoF(GetProfileString(kSection, "AriPressure", "1013.2"));
    w.m_Temperature = AtoF(GetProfileString(kSection, "Temperature", "25"));
    w.m_Humidity = AtoF(GetProfileString(kSection, "Humidity", "3332"));
    w.m_WaveR = AtoF(GetProfileString(kSection, "WaveR", "0.91"));
    w.m_AriPressure0 = AtoF(GetProfileString(kSection, "AriPressure0", "1013.2"));
    w.m_Temperature0 = AtoF(GetProfileString(kSection, "Temperature0", "20"));
    w.m_Humidity0 = AtoF(GetProfileString(kSection, "Humidity0", "0"));
    return w;
}

void WriteBudgetarySetting(const CWeatherSettings& w) {
    using bresk::Format;
    using bresk::WriteProfileInt;
    using bresk::WriteProfileString;
    WriteProfileInt(kSection, "CenterCure", g_CenterCure);
    WriteProfileInt(kSection, "GaoSiCure", g_GaoSiCure);
    WriteProfileInt(kSection, "DisCure", g_DisCure);
    WriteProfileInt(kSection, "HeightDisDie", g_HeightDisDie);
    WriteProfileInt(kSection, "IncludeY", g_IncludeY);
    WriteProfileInt(kSection, "CoorSys", g_CoorSys);
    WriteProfileInt(kSection, "WeatherDie", g_WeatherDie);
    WriteProfileString(kSection, "AriPressure", Format("%.3f", w.m_AriPressure));
    WriteProfileString(kSection, "Temperature", Format("%.3f", w.m_Temperature));
    WriteProfileString(kSection, "Humidity", Format("%.3f", w.m_Humidity));
    WriteProfileString(kSection, "WaveR", Format("%.3f", w.m_WaveR));
    WriteProfileString(kSection, "AriPressure0", Format("%.3f", w.m_AriPressure0));
    WriteProfileString(kSection, "Temperature0", Format("%.3f", w.m_Temperature0));
    WriteProfileString(kSection, "Humidity0", Format("%.3f", w.m_Humidity0));
    // This key keeps the "m_" prefix, unlike the others, so a reader must look up "m_HeightDie" to
    // find the value.
    WriteProfileString(kSection, "m_HeightDie", Format("%.3f", g_HeightDie));
    // The axes are written with five decimals and everything else with three, so a value keeps at
    // most that precision after a round trip through the profile.
    WriteProfileString(kSection, "LR", Format("%.5f", g_LR));
    WriteProfileString(kSection, "SR", Format("%.5f", g_SR));
}

CPrelimReductionOptions CurrentPrelimReductionOptions() {
    CPrelimReductionOptions o;
    o.m_CenterCure = g_CenterCure;
    o.m_GaoSiCure = g_GaoSiCure;
    o.m_DisCure = g_DisCure;
    o.m_HeightDisDie = g_HeightDisDie;
    o.m_IncludeY = g_IncludeY;
    o.m_HeightDie = g_HeightDie;
    o.m_LR = g_LR;
    o.m_SR = g_SR;
    o.m_CoorSys = g_CoorSys;
    o.m_WeatherDie = g_WeatherDie;
    o.m_Weather = ReadWeatherSettings();
    return o;
}

// m_Weather is not used here; weather values reach the profile only through WriteBudgetarySetting.
void SetPrelimReductionGlobals(const CPrelimReductionOptions& o) {
    g_CenterCure = o.m_CenterCure;
    g_GaoSiCure = o.m_GaoSiCure;
    g_DisCure = o.m_DisCure;
    g_HeightDisDie = o.m_HeightDisDie;
    g_IncludeY = o.m_IncludeY;
    g_HeightDie = o.m_HeightDie;
    g_LR = o.m_LR;
    g_SR = o.m_SR;
    g_CoorSys = o.m_CoorSys;
    g_WeatherDie = o.m_WeatherDie;
}
