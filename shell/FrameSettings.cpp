/*
 * Converts between the report settings dialog's CReportPropOptions and the globals and result-view
 * state that it edits: ReportPropOptionsIn fills the options, and ApplyReportPropOptions writes
 * them back after OK.
 */
#include "FrameSettings.h"

#include "ReportItems.h"
#include "ReportSettings.h"

#include <algorithm>

CReportTemplate TemplateOfTable(const CCustomReportTable& table) {
    CReportTemplate tpl;
    tpl.m_Name = table.m_Title;
    tpl.m_Type = table.m_Type;
    // Clamped so that a table with fewer columns than its kind's leading ones yields no items;
    // with 2 leading columns and 5 columns, the last 3 are kept.
    const size_t lead = std::min(LeadingColumns(table.m_Type).size(), table.m_Columns.size());
    tpl.m_Items.assign(table.m_Columns.begin() + static_cast<std::ptrdiff_t>(lead), table.m_Columns.end());
    return tpl;
}

CReportPropOptions ReportPropOptionsIn(int tableMargin, const CReportTables& tables) {
    CReportPropOptions o;
    o.m_Cllectchk = g_Cllectchk;
    o.m_Coorchk = g_Coorchk;
    o.m_Obserchk = g_Obserchk;
    o.m_Precisionchk = g_Precisionchk;
    o.m_Errorchk = g_Errorchk;
    o.m_CoordFormat = g_CoordFormat;
    o.m_DisFormat = g_DisFormat;
    o.m_AngleFormat = g_AngleFormat;
    o.m_HeightFormat = g_HeightFormat;
    // Integer division: an inset of 25 shows as 2 and comes back as 20.
    o.m_LeftMargin = o.m_RightMargin = tableMargin / 10;
    o.m_CustomTable = tables.m_ShowCustomTables ? 1 : 0;
    for (const auto& t : tables.m_CustomTables)
        if (t) o.m_Templates.push_back(TemplateOfTable(*t));
    return o;
}

void ApplyReportPropOptions(const CReportPropOptions& o, int& tableMargin, CReportTables& tables) {
    g_Cllectchk = o.m_Cllectchk;
    g_Coorchk = o.m_Coorchk;
    g_Obserchk = o.m_Obserchk;
    g_Precisionchk = o.m_Precisionchk;
    g_Errorchk = o.m_Errorchk;
    g_CoordFormat = o.m_CoordFormat;
    g_DisFormat = o.m_DisFormat;
    g_AngleFormat = o.m_AngleFormat;
    g_HeightFormat = o.m_HeightFormat;
    tableMargin = o.m_LeftMargin * 10;
    tables.m_ShowCustomTables = o.m_CustomTable != 0;
    // Returning before clear() keeps the existing tables, rows included, while custom tables are
    // off.
    if (!tables.m_ShowCustomTables) return;
    tables.m_CustomTables.clear();
    for (const CReportTemplate& tpl : o.m_Templates) tables.m_CustomTables.push_back(MakeCustomReportTable(tpl));
}
