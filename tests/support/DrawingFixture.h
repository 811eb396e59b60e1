// The drawing settings the drawing tests start from, whatever an earlier test left: no grid and no scale
// bar, point error ellipses magnified 10 pixels per metre of semi-axis, the given colours, and one metre
// per pixel with the world origin at the top-left corner.
#pragma once
#include "ReportSettings.h"
#include "ViewTransform.h"
#include "breskDoc.h"

inline void SetTestDrawingSettings(COLORREF ellipse, COLORREF back, COLORREF observe, COLORREF station) {
    g_ShowGrid = 0;
    g_ShowRato = 0;
    g_ShowWC = 1;
    g_ElipseColor = ellipse;
    g_BackColor = back;
    g_AbserveColor = observe;
    g_StationColor = station;
    g_BkScale = 10;
    g_ViewScale = 1.0f;
    g_ViewLeft = 0;
    g_ViewTop = 0;
}

// The condition with the most points (1-based; 1 when there is none): its outline shows best.
inline int LongestCondition(const CBreskDoc& doc) {
    int longest = 1;
    for (size_t i = 0; i < doc.m_Conditions.size(); ++i)
        if (doc.m_Conditions[i].m_Path.size() > doc.m_Conditions[longest - 1].m_Path.size())
            longest = static_cast<int>(i) + 1;
    return longest;
}
