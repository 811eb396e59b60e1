#include "FrameSettings.h"

#include "ReportItems.h"
#include "ReportSettings.h"

#include <algorithm>

CCustomTableHead CustomTableHead(const CReportTemplate& tpl) {
    CCustomTableHead t;
    t.m_Title = tpl.m_Name;
    t.m_Columns = LeadingColumns(tpl.m_Type);
    t.m_Columns.insert(t.m_Columns.end(), tpl.m_Items.begin(), tpl.m_Items.end());
    t.m_ColumnCount = static_cast<int>(t.m_Columns.size());
    t.m_Type = tpl.m_Type;
    return t;
}

CReportTemplate TemplateOfTable(const CCustomTableHead& table) {
    CReportTemplate tpl;
    tpl.m_Name = table.m_Title;
    tpl.m_Type = table.m_Type;
    const size_t lead = std::min(LeadingColumns(table.m_Type).size(), table.m_Columns.size());
    tpl.m_Items.assign(table.m_Columns.begin() + static_cast<std::ptrdiff_t>(lead), table.m_Columns.end());
    return tpl;
}

CReportPropOptions ReportPropOptionsIn(const CReportViewSettings& view) {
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
    o.m_LeftMargin = o.m_RightMargin = view.m_TableMargin / 10;
    o.m_CustomTable = view.m_ShowCustomTables ? 1 : 0;
    for (const CCustomTableHead& t : view.m_CustomTables) o.m_Templates.push_back(TemplateOfTable(t));
    return o;
}

void ApplyReportPropOptions(const CReportPropOptions& o, CReportViewSettings& view) {
    g_Cllectchk = o.m_Cllectchk;
    g_Coorchk = o.m_Coorchk;
    g_Obserchk = o.m_Obserchk;
    g_Precisionchk = o.m_Precisionchk;
    g_Errorchk = o.m_Errorchk;
    g_CoordFormat = o.m_CoordFormat;
    g_DisFormat = o.m_DisFormat;
    g_AngleFormat = o.m_AngleFormat;
    g_HeightFormat = o.m_HeightFormat;
    view.m_TableMargin = o.m_LeftMargin * 10;
    view.m_ShowCustomTables = o.m_CustomTable != 0;
    if (!view.m_ShowCustomTables) return;
    view.m_CustomTables.clear();
    for (const CReportTemplate& tpl : o.m_Templates) view.m_CustomTables.push_back(CustomTableHead(tpl));
}
