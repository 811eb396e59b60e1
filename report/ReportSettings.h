// The process-wide settings of the network drawing (profile section "GridAttribute") and of the
// adjustment report (section "ReportSetting"). The main frame loads them once at start-up; the drawing,
// the report and their settings dialogs read them; the settings commands write them back after OK.
#pragma once
#include "Color.h"

// Section "GridAttribute": the network drawing.
extern int g_ShowGrid;            // "m_ShowGrid": grid lines drawn (0)
extern int g_ShowRato;            // "m_ShowRato": scale bar drawn (1)
extern int g_ShowWC;              // "m_ShowWC": error ellipses: 0 none, 1 point, 2 relative (1)
extern COLORREF g_ElipseColor;    // "m_ElipseColor": error ellipse pen (0, black)
extern COLORREF g_BackColor;      // "m_BackColor": drawing background (0xFFFFFF, white)
extern COLORREF g_AbserveColor;   // "m_AbserveColor": observation line pen (0)
extern COLORREF g_StationColor;   // "m_StationColor": point symbols and names (0)
extern int g_BkScale;             // "BkScale": error ellipse magnification, pixels per metre of semi-axis (2000)
// Section "ReportSetting": the adjustment report.
extern int g_Cllectchk;           // "Cllectchk": title and overview page (1)
extern int g_Coorchk;             // "Coorchk": control point table (1)
extern int g_Precisionchk;        // "Precisionchk": the precision tables (1)
extern int g_Obserchk;            // "Obserchk": the observation tables (1)
extern int g_Errorchk;            // "Errorchk": closure section (1)
extern int g_CoordFormat;         // "CoordFormat": decimals of coordinates (4)
extern int g_DisFormat;           // "DisFormat": decimals of distances (4)
extern int g_AngleFormat;         // "AngleFormat": decimals of ddd.mmss angles (6)
extern int g_HeightFormat;        // "HeightFormat": decimals of heights and height differences (4)

// The smallest and largest ellipse scale taken, from the profile and from the settings dialog: 0 would
// hide the ellipses, a negative scale mirror them and a larger one carry them beyond any pixel coordinate.
constexpr int kMinBkScale = 1;
constexpr int kMaxBkScale = 100000;

// Load the section from the settings profile into the globals above; a missing key gives its default,
// and so does an ellipse scale outside kMinBkScale..kMaxBkScale. Nothing is written.
void LoadGridAttribute();
void LoadReportSetting();

// Write the globals above into their section, in the order of the keys above for "GridAttribute"
// ("m_ShowGrid" ... "BkScale") and in the order "Cllectchk", "Coorchk", "Obserchk", "Precisionchk",
// "Errorchk", "CoordFormat", "DisFormat", "AngleFormat", "HeightFormat" for "ReportSetting"; every
// value an integer, the colours as 0x00BBGGRR. False when the profile did not take every key.
bool SaveGridAttribute();
bool SaveReportSetting();
