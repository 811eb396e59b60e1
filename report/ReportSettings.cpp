/*
 * Keeps the drawing and report settings as process-wide globals and copies them between those
 * globals and the settings profile. The Load functions read every key of their section, taking the
 * default when it is missing. The Save functions write every global back. Both sections have a
 * fixed string name shared by their load and save.
 */
#include "ReportSettings.h"

#include "Profile.h"

#include <string>

// Each initial value equals the default its Load function passes, so the globals already hold the
// defaults if they are read before any load.
int g_ShowGrid = 0;
int g_ShowRato = 1;
int g_ShowWC = 1;
COLORREF g_ElipseColor = 0;
COLORREF g_BackColor = 0xFFFFFF;
COLORREF g_AbserveColor = 0;
COLORREF g_StationColor = 0;
int g_BkScale = 2000;
int g_Cllectchk = 1;
int g_Coorchk = 1;
int g_Precisionchk = 1;
int g_Obserchk = 1;
int g_Errorchk = 1;
int g_CoordFormat = 4;
int g_DisFormat = 4;
int g_AngleFormat = 6;
int g_HeightFormat = 4;

void LoadGridAttribute() {
    using bresk::GetProfileInt;
    const std::string s = "GridAttribute";
    g_ShowGrid = GetProfileInt(s, "m_ShowGrid", 0);
    g_ShowRato = GetProfileInt(s, "m_ShowRato", 1);
    g_ShowWC = GetProfileInt(s, "m_ShowWC", 1);
    g_ElipseColor = static_cast<COLORREF>(GetProfileInt(s, "m_ElipseColor", 0));
    g_BackColor = static_cast<COLORREF>(GetProfileInt(s, "m_BackColor", 0xFFFFFF));
    g_AbserveColor = static_cast<COLORREF>(GetProfileInt(s, "m_AbserveColor", 0));
    g_StationColor = static_cast<COLORREF>(GetProfileInt(s, "m_StationColor", 0));
    g_BkScale = GetProfileInt(s, "BkScale", 2000);
    // A stored scale outside kMinBkScale..kMaxBkScale, such as 0 or 200000, is replaced by the
    // default 2000 rather than clamped to the nearer bound.
    if (g_BkScale < kMinBkScale || g_BkScale > kMaxBkScale) g_BkScale = 2000;
}

void LoadReportSetting() {
    using bresk::GetProfileInt;
    const std::string s = "ReportSetting";
    g_Cllectchk = GetProfileInt(s, "Cllectchk", 1);
    g_Coorchk = GetProfileInt(s, "Coorchk", 1);
    g_Precisionchk = GetProfileInt(s, "Precisionchk", 1);
    g_Obserchk = GetProfileInt(s, "Obserchk", 1);
    g_Errorchk = GetProfileInt(s, "Errorchk", 1);
    // The decimal counts are taken as stored, with no range check here.
    g_CoordFormat = GetProfileInt(s, "CoordFormat", 4);
    g_DisFormat = GetProfileInt(s, "DisFormat", 4);
    g_AngleFormat = GetProfileInt(s, "AngleFormat", 6);
    g_HeightFormat = GetProfileInt(s, "HeightFormat", 4);
}

bool SaveGridAttribute() {
    using bresk::WriteProfileInt;
    const std::string s = "GridAttribute";
    bool ok = WriteProfileInt(s, "m_ShowGrid", g_ShowGrid);
    // Using &= rather than && means every later key is still written after one write fails; the
    // result is false if any write failed.
    ok &= WriteProfileInt(s, "m_ShowRato", g_ShowRato);
    ok &= WriteProfileInt(s, "m_ShowWC", g_ShowWC);
    ok &= WriteProfileInt(s, "m_ElipseColor", static_cast<int>(g_ElipseColor));
    ok &= WriteProfileInt(s, "m_BackColor", static_cast<int>(g_BackColor));
    ok &= WriteProfileInt(s, "m_AbserveColor", static_cast<int>(g_AbserveColor));
    ok &= WriteProfileInt(s, "m_StationColor", static_cast<int>(g_StationColor));
    ok &= WriteProfileInt(s, "BkScale", g_BkScale);
    return ok;
}

bool SaveReportSetting() {
    using bresk::WriteProfileInt;
    const std::string s = "ReportSetting";
    bool ok = WriteProfileInt(s, "Cllectchk", g_Cllectchk);
    ok &= WriteProfileInt(s, "Coorchk", g_Coorchk);
    // Obserchk is written before Precisionchk, the reverse of the load order, keeping the key
    // order the header documents.
    ok &= WriteProfileInt(s, "Obserchk", g_Obserchk);
    ok &= WriteProfileInt(s, "Precisionchk", g_Precisionchk);
    ok &= WriteProfileInt(s, "Errorchk", g_Errorchk);
    ok &= WriteProfileInt(s, "CoordFormat", g_CoordFormat);
    ok &= WriteProfileInt(s, "DisFormat", g_DisFormat);
    ok &= WriteProfileInt(s, "AngleFormat", g_AngleFormat);
    ok &= WriteProfileInt(s, "HeightFormat", g_HeightFormat);
    return ok;
}
