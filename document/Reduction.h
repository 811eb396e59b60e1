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
