// What the report settings command copies into its dialog and takes back after OK, as plain values:
// the globals of "ReportSetting" and what the result view holds of the report (the tables' inset and
// the user-defined tables).
#pragma once
#include "ReportPropDlg.h"
#include "ReportTables.h"
#include "ReportTemplate.h"

// The template a user-defined table was made from: its columns without the leading point columns of
// its kind ("点名", or "起点" and "止点").
CReportTemplate TemplateOfTable(const CCustomReportTable& table);

// The dialog's values: the nine settings of "ReportSetting", the inset / 10 (whole) in both margin
// fields, the custom-table switch and the view's tables as templates.
CReportPropOptions ReportPropOptionsIn(int tableMargin, const CReportTables& tables);
// The confirmed values back: the nine settings into their globals, the inset := left margin × 10 (the
// view has one inset for both sides), the switch; with custom tables on, the tables made anew from the
// templates in list order (without rows until the report is built again), with them off left as they
// were.
void ApplyReportPropOptions(const CReportPropOptions& options, int& tableMargin, CReportTables& tables);
