// What the main frame's settings commands copy into their dialogs and take back after OK, as plain
// values: the report settings (the globals of "ReportSetting" and what the result view holds of them)
// and the heads of the user-defined report tables made from templates.
#pragma once
#include "ReportPropDlg.h"
#include "ReportTemplate.h"

#include <string>
#include <vector>

// The head of a user-defined report table: its title, its columns with the leading point columns
// ("点名" for one-point and levelling tables, "起点" and "止点" for two-point tables) before the
// template's items, their number and the table's kind. The rows come with the next report build.
struct CCustomTableHead {
    std::string m_Title;
    std::vector<std::string> m_Columns;
    int m_ColumnCount = 0;
    int m_Type = 0;
};
CCustomTableHead CustomTableHead(const CReportTemplate& tpl);
// The template a table was made from: its columns without the leading point columns of its kind.
CReportTemplate TemplateOfTable(const CCustomTableHead& table);

// What the result view holds of the report settings.
struct CReportViewSettings {
    int m_TableMargin = 500;          // left and right inset of the report tables, twips
    bool m_ShowCustomTables = false;  // user-defined tables shown
    std::vector<CCustomTableHead> m_CustomTables;
};

// The dialog's values: the nine settings of "ReportSetting", the view's inset / 10 (whole) in both
// margin fields, the custom-table switch and the view's tables as templates.
CReportPropOptions ReportPropOptionsIn(const CReportViewSettings& view);
// The confirmed values back: the nine settings into their globals, the inset := left margin × 10 (the
// view has one inset for both sides), the switch; with custom tables on, the view's tables made anew
// from the templates in list order, with them off left as they were.
void ApplyReportPropOptions(const CReportPropOptions& options, CReportViewSettings& view);
