// The report row tables: what the adjustment report shows, turned into ready-formatted text after each
// adjustment, so that the report pages, the printout and the exports only lay strings out.
//
// The result view owns one CReportTables and lends it to the document (CBreskDoc::m_ReportTables);
// CBreskDoc::BuildReportTables fills it. Plain C++ without Qt.
#pragma once
#include "AngleText.h"
#include "ReportTemplate.h"

#include <memory>
#include <string>
#include <vector>

// One row of the direction table. A row whose fields are all empty separates two stations.
struct CDirectionRow {
    std::string m_Station, m_Target;
    std::string m_Direction;   // observed direction, ddd.mmss
    std::string m_Correction;  // seconds
    std::string m_Result;      // adjusted direction, ddd.mmss
    std::string m_Remark;
};

struct CDistanceRow {
    std::string m_Station, m_Target;
    std::string m_Distance;    // m
    std::string m_Correction;  // m
    std::string m_Result;      // adjusted distance, m
    std::string m_Azimuth;     // ddd.mmss, from the coordinates
    std::string m_Remark;
};

struct CTrigHeightRow {
    std::string m_Station, m_Target;
    std::string m_Distance;          // m
    std::string m_VerticalAngle;     // ddd.mmss
    std::string m_InstrumentHeight;  // m
    std::string m_TargetHeight;      // m
};

struct CLevelRow {
    std::string m_From, m_To;
    std::string m_Length;      // section length in m, or the number of set-ups
    std::string m_HeightDiff;  // m
    std::string m_Remark;
};

struct CPointErrorRow {
    std::string m_Point;
    std::string m_MajorAxis, m_MinorAxis;  // m
    std::string m_MajorAzimuth;            // ddd.mmss
    std::string m_PointError;              // m
    std::string m_Remark;
};

// One row of the height result table. Each observed height difference gives a block of two rows, the
// station's (height error and height) and the target's (correction, corrected difference, height error,
// height); blocks are separated by all-empty rows.
struct CHeightResultRow {
    std::string m_Point;
    std::string m_Correction;     // m
    std::string m_CorrectedDiff;  // m
    std::string m_HeightError;    // m
    std::string m_Height;         // m
    std::string m_Remark;         // "已知点" or empty
};

struct CRelativeErrorRow {
    std::string m_From, m_To;
    std::string m_MT, m_MD;  // m
    std::string m_Ratio;     // S / mS
    std::string m_Azimuth;   // T, ddd.mmss
    std::string m_Distance;  // D, m
    std::string m_Remark;
};

struct CControlPointRow {
    std::string m_Point;
    std::string m_X, m_Y;  // north, east, m
    std::string m_H;       // m
    std::string m_Remark;  // "已知点" or empty
};

// A user-defined report table: its definition (from a template) and the rows the builder fills.
class CCustomReportTable {
public:
    std::string m_Title;                  // the table's name
    std::vector<std::string> m_Columns;   // "点名" (or "起点", "止点") first, then the template's items
    int m_Type = 0;                       // kOnePointTable, kTwoPointTable or kLevellingTable
    int m_ColumnCount = 0;                // entries of m_Columns
    std::vector<std::vector<std::string>> m_Rows;  // cell texts of each row from column 0 on
};

// The table a template defines: its name, kind, the leading point columns of the kind and the items.
std::unique_ptr<CCustomReportTable> MakeCustomReportTable(const CReportTemplate& tpl);

// Everything the report shows that the builder prepares.
struct CReportTables {
    std::vector<CDirectionRow> m_DirectionRows;
    std::vector<CDistanceRow> m_DistanceRows;
    std::vector<CTrigHeightRow> m_TrigHeightRows;
    std::vector<CLevelRow> m_LevelRows;
    std::vector<CPointErrorRow> m_PointErrorRows;
    std::vector<CHeightResultRow> m_HeightResultRows;
    std::vector<CRelativeErrorRow> m_RelativeErrorRows;
    std::vector<CControlPointRow> m_ControlPointRows;
    // The user-defined tables (at most ten are shown) and whether the report shows them.
    std::vector<std::unique_ptr<CCustomReportTable>> m_CustomTables;
    bool m_ShowCustomTables = false;
};

// Text for the user-defined table rows and the report: the value with the decimals of a report setting
// ("%.*f" in the C locale), the decimals clamped to 0..10 whatever the profile holds; a value that
// rounds to zero shows no sign ("0.0000", not "-0.0000").
std::string FormatDecimals(double value, int decimals);
int ClampReportDecimals(int decimals);
// A ddd.mmss angle with the decimals of a report setting: FormatDms (AngleText.h).
