// Settings of the preliminary reductions (profile section "BudgetarySetting"), loaded at start-up by the
// main frame and read by the reductions, their command and dialog, and the wizard run.
#pragma once

extern int g_CenterCure;    // "CenterCure": centring correction on (default 1)
extern int g_GaoSiCure;     // "GaoSiCure": Gauss direction reduction on (1)
extern int g_DisCure;       // "DisCure": distance reduction on (1)
extern int g_HeightDisDie;  // "HeightDisDie": reduction of distances to a height surface on (1); stored only
extern int g_IncludeY;      // "IncludeY": Y coordinates carry the 500 km false easting (1)
extern double g_HeightDie;  // "m_HeightDie": reduction height H0, metres ("0")
extern double g_LR;         // "LR": semi-major axis of the custom ellipsoid, metres ("6378140.00000")
extern double g_SR;         // "SR": semi-minor axis of the custom ellipsoid, metres ("6356755.28815")
extern int g_CoorSys;       // "CoorSys": 0 北京54, 1 国家80, 2 WGS84, 3 custom (0)
extern int g_WeatherDie;    // "WeatherDie": meteorological correction on (0)

// ---- weather values and the options of the preliminary reduction command ----

// The weather values of the meteorological correction as section "BudgetarySetting" holds them (keys
// "AriPressure", "Temperature", "Humidity", "WaveR", "AriPressure0", "Temperature0", "Humidity0"; no
// globals). The keys hold one unit only: pressures in hectopascals, humidities (vapour pressure) in
// pascals, temperatures in degrees Celsius, the wavelength in micrometres. Whoever holds these values in
// another unit converts them before writing (kHpaPerMmHg, kPaPerMmHg).
struct CWeatherSettings {
    double m_AriPressure = 1013.2;   // pressure at observation, hPa
    double m_Temperature = 25;       // temperature at observation, °C
    double m_Humidity = 3332;        // vapour pressure at observation, Pa
    double m_WaveR = 0.91;           // carrier wavelength of the distance meter, µm
    double m_AriPressure0 = 1013.2;  // reference pressure, hPa
    double m_Temperature0 = 20;      // reference temperature, °C
    double m_Humidity0 = 0;          // reference vapour pressure, Pa
};

// The conversions the meteorological correction uses (hPa and Pa per millimetre of mercury).
inline constexpr double kHpaPerMmHg = 1.3328;
inline constexpr double kPaPerMmHg = 133.28;

// n′ − n of the meteorological correction from the observed (P, T, e) to the reference (P0, T0, e0)
// conditions: pressures and vapour pressures in millimetres of mercury, temperatures in °C, the carrier
// wavelength lambda in µm. NaN when the values give no finite correction (lambda <= 0, a temperature at
// or below −273.16 °C).
double MeteoScale(double P, double T, double e, double lambda, double P0, double T0, double e0);

// The messages of an ellipsoid that cannot be used and of weather values that give no correction.
inline constexpr const char* kEllipsoidErrorText = "椭球参数错误,可能是你在选择椭球时输错了参数";
inline constexpr const char* kMeteoErrorText =
    "气象参数有误：测距仪波长必须大于0，气温必须高于-273.16℃，不能进行气象改正！";

// Reads the seven weather keys (texts read as numbers; a missing key gives the default above).
CWeatherSettings ReadWeatherSettings();

// Writes section "BudgetarySetting": the integers "CenterCure", "GaoSiCure", "DisCure", "HeightDisDie",
// "IncludeY", "CoorSys", "WeatherDie" from the globals, the seven weather values as "%.3f" texts,
// "m_HeightDie" as "%.3f" and "LR", "SR" as "%.5f" texts of the globals.
void WriteBudgetarySetting(const CWeatherSettings& weather);

// Everything the preliminary reduction dialog shows and returns: the ten settings and the weather values.
struct CPrelimReductionOptions {
    int m_CenterCure = 0;
    int m_GaoSiCure = 0;
    int m_DisCure = 0;
    int m_HeightDisDie = 0;
    int m_IncludeY = 0;
    double m_HeightDie = 0;
    double m_LR = 0;
    double m_SR = 0;
    int m_CoorSys = -1;  // ellipsoid index 0..3; -1 when no choice was made
    int m_WeatherDie = 0;
    CWeatherSettings m_Weather;
};

// The options as the settings stand: the globals and the weather keys of the profile.
CPrelimReductionOptions CurrentPrelimReductionOptions();
// The ten globals take the options' values (the weather values have no globals).
void SetPrelimReductionGlobals(const CPrelimReductionOptions& options);
