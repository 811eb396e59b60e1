// The report row tables built from results set by hand, the user-defined tables and the side and
// angle statistics.
#include "ReportFixture.h"
#include "ReportItems.h"
#include "ReportLayout.h"
#include "TestUtil.h"

#include <cmath>

using netfix::Obs;
using netfix::Point;

namespace {

Cells Row(const CDirectionRow& r) { return {r.m_Station, r.m_Target, r.m_Direction, r.m_Correction, r.m_Result, r.m_Remark}; }
Cells Row(const CDistanceRow& r) {
    return {r.m_Station, r.m_Target, r.m_Distance, r.m_Correction, r.m_Result, r.m_Azimuth, r.m_Remark};
}
Cells Row(const CHeightResultRow& r) {
    return {r.m_Point, r.m_Correction, r.m_CorrectedDiff, r.m_HeightError, r.m_Height, r.m_Remark};
}
Cells Row(const CLevelRow& r) { return {r.m_From, r.m_To, r.m_Length, r.m_HeightDiff, r.m_Remark}; }
Cells Row(const CPointErrorRow& r) {
    return {r.m_Point, r.m_MajorAxis, r.m_MinorAxis, r.m_MajorAzimuth, r.m_PointError, r.m_Remark};
}
Cells Row(const CRelativeErrorRow& r) {
    return {r.m_From, r.m_To, r.m_MT, r.m_MD, r.m_Ratio, r.m_Azimuth, r.m_Distance, r.m_Remark};
}
Cells Row(const CControlPointRow& r) { return {r.m_Point, r.m_X, r.m_Y, r.m_H, r.m_Remark}; }
template <class T>
std::vector<Cells> Rows(const std::vector<T>& rows) {
    std::vector<Cells> out;
    for (const T& r : rows) out.push_back(Row(r));
    return out;
}
const Cells kSep6(6), kSep7(7);

// Two known points and one new point N (east unknown row 1, north row 2).
class EllipseTest : public ReportTest {
protected:
    void SetUp() override {
        SetPoints({Point("K1", 10, 0, 0), Point("K2", 10, 1000, 0), Point("N", 0, 500, 500)});
        doc.m_PlaneM0 = 1;
    }
    void SetQ(double qee, double qnn, double qne) { doc.m_QPlane.SetDense(2, {qee, qne, qne, qnn}); }
};

}  // namespace

// Point errors from the cofactors: the axes, the point error and the major axis's azimuth in each
// quadrant, and a circle, which has no direction of its own but never gives "nan".
TEST_F(EllipseTest, PointErrorRowsFromTheCofactors) {
    struct Case {
        double qee, qnn, qne;
        const char *major, *minor, *azimuth, *error;
    } cases[] = {
        {4, 1, 0, "2.0000", "1.0000", "90.000000", "2.2361"},    // the major axis points east
        {2, 2, 1, "1.7321", "1.0000", "45.000000", "2.0000"},
        {2, 2, -1, "1.7321", "1.0000", "135.000000", "2.0000"},
        {1, 1, 0, "1.0000", "1.0000", "360.000000", "1.4142"},  // a circle: azimuth 0, shown as 360
    };
    for (const Case& c : cases) {
        SetQ(c.qee, c.qnn, c.qne);
        Build();
        ASSERT_EQ(tables.m_PointErrorRows.size(), 1u);
        EXPECT_EQ(Row(tables.m_PointErrorRows[0]), (Cells{"N", c.major, c.minor, c.azimuth, c.error, ""})) << c.qee << c.qnn << c.qne;
    }
    // Scaled by m0: twice the unit-weight error, twice the axes.
    doc.m_PlaneM0 = 2;
    SetQ(4, 1, 0);
    Build();
    EXPECT_EQ(tables.m_PointErrorRows[0].m_MajorAxis, "4.0000");
    EXPECT_EQ(tables.m_PointErrorRows[0].m_PointError, "4.4721");
}

// A network solved without redundancy has a result but no unit-weight error: the tables are built, the
// figures scaled by m0 stay empty and the title page says why.
TEST_F(EllipseTest, NoRedundancyGivesEmptyScaledCells) {
    SetQ(4, 1, 0);
    doc.m_Stations[0].m_Obs = {Obs("N", 0, 707.1068)};
    doc.CountPoints();
    doc.m_SidePrecision = CResultTable(1, 5);
    doc.m_SidePrecision.SetAt(1, 1, 0.01), doc.m_SidePrecision.SetAt(1, 2, 0.02), doc.m_SidePrecision.SetAt(1, 3, 35355);
    doc.m_SidePrecision.SetAt(1, 4, 45.0);
    doc.m_PlaneM0 = CBreskDoc::kM0NotAvailable;
    Build();
    ASSERT_EQ(tables.m_PointErrorRows.size(), 1u);
    EXPECT_EQ(Row(tables.m_PointErrorRows[0]), (Cells{"N", "", "", "90.000000", "", ""}));
    ASSERT_EQ(tables.m_RelativeErrorRows.size(), 1u);
    EXPECT_EQ(Row(tables.m_RelativeErrorRows[0]), (Cells{"K1", "N", "", "", "", "45.000000", "707.1068", ""}));
    EXPECT_EQ(tables.m_ControlPointRows[0].m_Remark, "已知点");
    const std::vector<std::string> lines = OverviewResultLines(doc);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "平面网验后单位权中误差 = 无多余观测"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "最大点位误差 = 无多余观测"), lines.end());
    // With m0 the same cells carry their numbers.
    doc.m_PlaneM0 = 1;
    Build();
    EXPECT_EQ(Row(tables.m_RelativeErrorRows[0]), (Cells{"K1", "N", "0.0100", "0.0200", "35355", "45.000000", "707.1068", ""}));
}

// Directions and distances take their corrections from the rows the solve wrote for them: every
// direction (the zero direction too) has a row, an observation without a direction has none and shows
// empty cells, and the distance rows are counted over the distances alone.
TEST_F(ReportTest, ObservationRowsTakeTheirOwnResiduals) {
    SetPoints({Point("A", 10, 0, 0), Point("B", 0, 100, 100), Point("C", 0, -100, 100), Point("E", 0, 0, -100),
               Point("D", 10, 100, 0)});
    doc.m_Stations[0].m_Obs = {Obs("B", 0), Obs("C", 45.3), Obs("D", 0, 100), Obs("E", 90)};
    doc.m_Stations[1].m_Obs = {Obs("A", 0)};
    doc.m_Stations[2].m_Obs = {Obs("A", 0), Obs("B", 30)};
    doc.m_Stations[4].m_Obs = {Obs("A", 0), Obs("C", 10), Obs("B", 20)};
    doc.CountPoints();
    SetResiduals(1, {0.5, 1.5, -2.25, 0.1, 3.0, -3.0, 0.0, 0.25, -0.25});
    SetResiduals(2, {0.0123});
    doc.m_PlaneM0 = 1.2;
    Build();
    const std::vector<Cells> directions = {
        {"A", "B", "0.000000", "0.50", "0.000050", ""},
        {"A", "C", "45.300000", "1.50", "45.300150", ""},
        {"A", "D", "0.000000", "", "", ""},  // a distance only
        {"A", "E", "90.000000", "-2.25", "89.595775", ""},
        kSep6,
        {"B", "A", "0.000000", "0.10", "0.000010", ""},
        kSep6,
        {"C", "A", "0.000000", "3.00", "0.000300", ""},
        {"C", "B", "30.000000", "-3.00", "29.595700", ""},
        kSep6,  // E observes nothing: no block, no separator
        {"D", "A", "0.000000", "0.00", "0.000000", ""},
        {"D", "C", "10.000000", "0.25", "10.000025", ""},
        {"D", "B", "20.000000", "-0.25", "19.595975", ""},  // the last point: no separator after it
    };
    EXPECT_EQ(Rows(tables.m_DirectionRows), directions);
    EXPECT_EQ(Rows(tables.m_DistanceRows), (std::vector<Cells>{{"A", "D", "100.0000", "0.0123", "100.0123", "90.000000", ""}}));

    // Residual rows that are not there (a table shorter than the observations) give empty cells.
    doc.m_Residual = CResultTable(2, 3);
    Build();
    EXPECT_EQ(tables.m_DirectionRows[1].m_Correction, "0.00");
    EXPECT_EQ(tables.m_DirectionRows[3].m_Correction, "");
    EXPECT_EQ(tables.m_DirectionRows[12].m_Result, "");
    EXPECT_EQ(tables.m_DistanceRows[0].m_Correction, "0.0000");
    // Without a plane result the observations are listed without corrections.
    doc.m_PlaneM0 = -1;
    Build();
    ASSERT_EQ(tables.m_DirectionRows.size(), directions.size());
    for (const CDirectionRow& r : tables.m_DirectionRows) EXPECT_EQ(r.m_Correction + r.m_Result, "");
    EXPECT_TRUE(tables.m_PointErrorRows.empty());
    EXPECT_TRUE(tables.m_RelativeErrorRows.empty());
    EXPECT_TRUE(ui.boxes.empty());
}

// Levelling: the sections with their length (set-ups without decimals), the height results in blocks of
// a station row and a target row, the control points' heights.
TEST_F(ReportTest, LevellingTablesAndHeightResults) {
    SetPoints({Point("H1", 1, 0, 0, 10), Point("P2", 0, 0, 0, 11), Point("P3", 0, 0, 0, 12)});
    doc.m_Stations[0].m_Obs = {Obs("P2", 0, 12, 1.0)};
    doc.m_Stations[1].m_Obs = {Obs("P3", 0, 8, 1.0)};
    doc.CountPoints();
    doc.m_LevelMethod = 1;
    doc.m_HeightM0 = 0.002;
    doc.m_QHeight.SetDense(2, {4, 0, 0, 16});
    SetResiduals(3, {0.001, -0.002});
    Build();
    EXPECT_EQ(Rows(tables.m_LevelRows),
              (std::vector<Cells>{{"H1", "P2", "12", "1.0000", ""}, {"P2", "P3", "8", "1.0000", ""}}));
    EXPECT_EQ(Rows(tables.m_HeightResultRows), (std::vector<Cells>{
                                                   {"H1", "", "", "0.0000", "10.0000", "已知点"},
                                                   {"P2", "0.0010", "1.0010", "0.0040", "11.0000", ""},
                                                   kSep6,
                                                   {"P2", "", "", "0.0040", "11.0000", ""},
                                                   {"P3", "-0.0020", "0.9980", "0.0080", "12.0000", ""},
                                               }));
    // No plane coordinates are known: the control points show heights only; H1's height is known.
    EXPECT_EQ(Rows(tables.m_ControlPointRows), (std::vector<Cells>{{"H1", "", "", "10.0000", "已知点"},
                                                                  {"P2", "", "", "11.0000", ""},
                                                                  {"P3", "", "", "12.0000", ""}}));
    // By section length the length has the distance decimals; a height at or below 0 is not shown.
    doc.m_LevelMethod = 0;
    doc.m_Stations[2].m_H = 0;
    doc.m_HeightM0 = CBreskDoc::kM0NotAvailable;
    Build();
    EXPECT_EQ(tables.m_LevelRows[0].m_Length, "12.0000");
    EXPECT_EQ(tables.m_ControlPointRows[2].m_H, "");
    EXPECT_EQ(Row(tables.m_HeightResultRows[1]), (Cells{"P2", "0.0010", "1.0010", "", "11.0000", ""}));
    // Without a height result: no levelling tables, and the height-known point is no "已知点".
    doc.m_HeightM0 = -1;
    Build();
    EXPECT_TRUE(tables.m_LevelRows.empty());
    EXPECT_TRUE(tables.m_HeightResultRows.empty());
    EXPECT_EQ(tables.m_ControlPointRows[0].m_Remark, "");

    // A height difference the trigonometric heighting computed as 0 (flat ground) is a section with its
    // row and its residual, as any other; an observed 0 is none, and the section has no row.
    doc.m_LevelorAngle = 1;
    doc.m_HeightM0 = 0.002;
    doc.m_Stations[2].m_H = 12;
    doc.m_Stations[1].m_Obs[0].m_TrigHeightDiff = 0.0;
    Build();
    EXPECT_EQ(Rows(tables.m_LevelRows),
              (std::vector<Cells>{{"H1", "P2", "12.0000", "1.0000", ""}, {"P2", "P3", "8.0000", "0.0000", ""}}));
    ASSERT_EQ(tables.m_HeightResultRows.size(), 5u);
    EXPECT_EQ(Row(tables.m_HeightResultRows[4]), (Cells{"P3", "-0.0020", "-0.0020", "0.0080", "12.0000", ""}));
    doc.m_Stations[1].m_Obs[0].m_TrigHeightDiff.reset();
    doc.m_Stations[1].m_Obs[0].m_HeightDiff = 0;
    Build();
    EXPECT_EQ(Rows(tables.m_LevelRows), (std::vector<Cells>{{"H1", "P2", "12.0000", "1.0000", ""}}));
    EXPECT_EQ(tables.m_HeightResultRows.size(), 2u);
}

// The decimals of the report settings, clamped to 0..10 whatever the profile holds.
TEST_F(ReportTest, DecimalsComeFromTheSettingsWithinRange) {
    SetPoints({Point("A", 10, 0, 0, 5.123456), Point("B", 0, 0, 100, 6)});
    doc.m_Stations[0].m_Obs = {Obs("B", 0, 100.123456789)};
    doc.CountPoints();
    doc.m_PlaneM0 = 1;
    struct Case {
        int decimals;
        const char *distance, *height;
    } cases[] = {{2, "100.12", "5.12"}, {0, "100", "5"}, {-3, "100", "5"}, {12, "100.1234567890", "5.1234560000"}};
    for (const Case& c : cases) {
        g_DisFormat = g_HeightFormat = c.decimals;
        Build();
        ASSERT_EQ(tables.m_DistanceRows.size(), 1u);
        EXPECT_EQ(tables.m_DistanceRows[0].m_Distance, c.distance) << c.decimals;
        EXPECT_EQ(tables.m_ControlPointRows[0].m_H, c.height) << c.decimals;
    }
}

// ---- user-defined tables ----

namespace {

std::unique_ptr<CCustomReportTable> Table(int kind, std::vector<std::string> items) {
    CReportTemplate tpl;
    tpl.m_Name = "表";
    tpl.m_Type = kind;
    tpl.m_Items = std::move(items);
    return MakeCustomReportTable(tpl);
}

}  // namespace

// A one-point table: the name, then one cell per item; the point error only for new points.
TEST_F(EllipseTest, OnePointTable) {
    SetQ(4, 1, 0);
    tables.m_ShowCustomTables = true;
    tables.m_CustomTables.push_back(Table(kOnePointTable, {"坐标X", "坐标中误差", "备注", "点位误差方位角"}));
    Build();
    const CCustomReportTable& t = *tables.m_CustomTables[0];
    EXPECT_EQ(t.m_Columns, (Cells{"点名", "坐标X", "坐标中误差", "备注", "点位误差方位角"}));
    EXPECT_EQ(t.m_Rows, (std::vector<Cells>{{"K1", "0.0000", "", "", ""},
                                            {"K2", "0.0000", "", "", ""},
                                            {"N", "500.0000", "2.2361", "", "90.000000"}}));
    // Switched off, the tables get no rows.
    tables.m_ShowCustomTables = false;
    Build();
    EXPECT_TRUE(t.m_Rows.empty());
}

namespace {

// A traverse entered as a chain, each station observing the next point only: A (known), B, C, D (known).
class ChainTest : public ReportTest {
protected:
    void SetUp() override {
        SetPoints({Point("A", 10, 0, 0), Point("B", 0, 100, 0), Point("C", 0, 100, 100), Point("D", 10, 200, 100)});
        doc.m_Stations[0].m_Obs = {Obs("B", 0, 100.01, 1.5)};
        doc.m_Stations[1].m_Obs = {Obs("C", 0, 99.98, -0.5)};
        doc.m_Stations[2].m_Obs = {Obs("D", 0, 100.02)};
        doc.CountPoints();
        SetResiduals(2, {-0.01, 0.02, -0.02});
        SetResiduals(3, {0.003, -0.004});
        doc.m_PlaneM0 = 1;
        doc.m_HeightM0 = 1;
        tables.m_ShowCustomTables = true;
    }
    const std::vector<std::vector<std::string>>& RowsOf(int kind, std::vector<std::string> items) {
        tables.m_CustomTables.clear();
        tables.m_CustomTables.push_back(Table(kind, std::move(items)));
        Build();
        return tables.m_CustomTables[0]->m_Rows;
    }
};

}  // namespace

// Two points per row: each station's row from its own observation, an empty row after a station with one
// observation, then columns 1 to 3 one row down.
TEST_F(ChainTest, TwoPointTableAfterTheShift) {
    const auto& rows = RowsOf(kTwoPointTable, {"边长观测值m", "边长改正数m", "方位角", "高差平差值m"});
    EXPECT_EQ(rows, (std::vector<Cells>{
                        {"A", "", "", "", "90.000000", "1.5030"},
                        {"", "B", "100.0100", "-0.0100", "", ""},
                        {"B", "", "", "", "360.000000", "-0.5040"},
                        {"", "C", "99.9800", "0.0200", "", ""},
                        {"C", "", "", "", "90.000000", ""},
                        {"", "D", "100.0200", "-0.0200", "", ""},
                    }));
}

// The levelling notebook: the line's end point gets its own row with its height in the second-to-last
// column; after the shift each section's values stand on its end point's row.
TEST_F(ChainTest, LevellingTableEndRow) {
    doc.m_Stations[2].m_Obs.clear();  // the line ends at C
    doc.m_Stations[3].m_Obs.clear();
    doc.m_Stations.pop_back();
    doc.m_Stations[2].m_H = 12.5;
    doc.CountPoints();
    const auto& rows = RowsOf(kLevellingTable, {"测段距离m", "测段高差m", "高差改正数m", "高差平差值m", "高程H"});
    EXPECT_EQ(tables.m_CustomTables[0]->m_ColumnCount, 6);
    EXPECT_EQ(rows, (std::vector<Cells>{
                        {"A", "", "", "", "1.5030", "0.0000"},
                        {"B", "100.0100", "1.5000", "0.0030", "-0.5040", "0.0000"},
                        {"C", "99.9800", "-0.5000", "-0.0040", "12.5000", ""},
                    }));
}

// Tables narrower than the shift or than the end row: only the cells that exist are touched.
TEST_F(ChainTest, NarrowTablesTouchOnlyTheirCells) {
    EXPECT_EQ(RowsOf(kTwoPointTable, {"方位角"}), (std::vector<Cells>{{"A", "", ""},
                                                                       {"", "B", "90.000000"},
                                                                       {"B", "", ""},
                                                                       {"", "C", "360.000000"},
                                                                       {"C", "", ""},
                                                                       {"", "D", "90.000000"}}));
    EXPECT_EQ(RowsOf(kTwoPointTable, {}), (std::vector<Cells>{{"A", ""}, {"", "B"}, {"B", ""}, {"", "C"}, {"C", ""}, {"", "D"}}));
    EXPECT_EQ(RowsOf(kLevellingTable, {}), (std::vector<Cells>{{"A"}, {"B"}, {"C"}, {"D"}}));
    EXPECT_EQ(RowsOf(kLevellingTable, {"测段高差m"}), (std::vector<Cells>{{"A", ""}, {"B", "1.5000"}, {"C", "-0.5000"}, {"D", ""}}));
}

// A flat two-way pair of trigonometric heighting: A and B sight each other and the pair's mean rounds to
// 0.0000 (B's leg holds its negative, -0), the fields of observed height differences left empty as the
// file leaves them. The pair is two sections like any other: its rows in the 高差观测成果表 and the
// height results, and its cells 测段高差, 高差改正数 and 高差平差值 in a user table, each leg with its own
// residual; C's sight to B, after it, keeps its own residual row.
TEST_F(ReportTest, FlatTwoWayPairShowsItsRowsAndCells) {
    SetPoints({Point("A", 1, 0, 0, 100), Point("B", 0, 0, 0, 100.0006), Point("C", 1, 0, 0, 102)});
    doc.m_Stations[0].m_Obs = {Obs("B", 0, 1000)};
    doc.m_Stations[1].m_Obs = {Obs("A", 0, 1000)};
    doc.m_Stations[2].m_Obs = {Obs("B", 0, 900)};
    const double computed[] = {0.0, -0.0, -1.9988};
    for (int i = 0; i < 3; ++i) {
        CObservation& o = doc.m_Stations[i].m_Obs[0];
        o.m_TrigHeightDiff = computed[i];
        o.m_TrigPairMean = i < 2;
    }
    doc.CountPoints();
    doc.m_LevelorAngle = 1;
    doc.m_HeightM0 = 0.002;
    doc.m_QHeight.SetDense(1, {0.25});
    SetResiduals(3, {0.0006, 0.0005, -0.0003});
    tables.m_ShowCustomTables = true;
    tables.m_CustomTables.push_back(Table(kTwoPointTable, {"测段高差m", "高差改正数m", "高差平差值m"}));
    Build();
    EXPECT_EQ(Rows(tables.m_LevelRows), (std::vector<Cells>{{"A", "B", "1000.0000", "0.0000", ""},
                                                           {"B", "A", "1000.0000", "0.0000", ""},
                                                           {"C", "B", "900.0000", "-1.9988", ""}}));
    EXPECT_EQ(Rows(tables.m_HeightResultRows), (std::vector<Cells>{
                                                   {"A", "", "", "0.0000", "100.0000", "已知点"},
                                                   {"B", "0.0006", "0.0006", "0.0010", "100.0006", ""},
                                                   kSep6,
                                                   {"B", "", "", "0.0010", "100.0006", ""},
                                                   {"A", "0.0005", "0.0005", "0.0000", "100.0000", "已知点"},
                                                   kSep6,
                                                   {"C", "", "", "0.0000", "102.0000", "已知点"},
                                                   {"B", "-0.0003", "-1.9991", "0.0010", "100.0006", ""},
                                               }));
    EXPECT_EQ(tables.m_CustomTables[0]->m_Rows, (std::vector<Cells>{
                                                    {"A", "", "", "", "0.0006"},
                                                    {"", "B", "0.0000", "0.0006", ""},
                                                    {"B", "", "", "", "0.0005"},
                                                    {"", "A", "0.0000", "0.0005", ""},
                                                    {"C", "", "", "", "-1.9991"},
                                                    {"", "B", "-1.9988", "-0.0003", ""},
                                                }));
}

// ---- side and angle statistics ----

TEST_F(ReportTest, SideAndAngleStatistics) {
    // S observes A with its zero direction and a distance, then B by distance only: no angle at all
    // (the pair has one direction), so no angle is made up from the missing one.
    SetPoints({Point("S", 0), Point("A", 0), Point("B", 0)});
    doc.m_Stations[0].m_Obs = {Obs("A", 0, 100), Obs("B", 0, 300)};
    EXPECT_TRUE(doc.ComputeSideAngleStatistics());
    EXPECT_DOUBLE_EQ(doc.m_TotalSide, 400);
    EXPECT_DOUBLE_EQ(doc.m_MeanSide, 200);
    EXPECT_DOUBLE_EQ(doc.m_MinSide, 100);
    EXPECT_DOUBLE_EQ(doc.m_MaxSide, 300);
    EXPECT_EQ(doc.m_MinAngle, 0);
    EXPECT_EQ(doc.m_MaxAngle, 0);

    // One angle sets both the smallest and the largest; a levelling station and a distance-only
    // observation after a direction add none.
    doc.m_Stations[0].m_Obs = {Obs("A", 0), Obs("B", 30.1520)};
    doc.m_Stations[1].m_Obs = {Obs("S", 0, 0, 1.2), Obs("B", 0, 0, 2.5)};
    doc.m_Stations[2].m_Obs = {Obs("S", 0), Obs("A", 40), Obs("S", 0, 50)};
    EXPECT_TRUE(doc.ComputeSideAngleStatistics());
    EXPECT_EQ(doc.m_TotalSide + doc.m_MeanSide + doc.m_MinSide + doc.m_MaxSide, 200);
    EXPECT_NEAR(doc.m_MinAngle, 30.1520, 1e-9);
    EXPECT_NEAR(CBreskDoc::DmsToRad(doc.m_MaxAngle), CBreskDoc::DmsToRad(40), 1e-9);

    // A target that names no point: the station's angles are left out, without a message.
    doc.m_Stations[2].m_Obs[1].m_Target = "X";
    EXPECT_TRUE(doc.ComputeSideAngleStatistics());
    EXPECT_NEAR(doc.m_MaxAngle, 30.1520, 1e-9);
    EXPECT_TRUE(ui.boxes.empty());

    // No observed distance at all: the four side values are 0 and the result false.
    doc.m_Stations[2].m_Obs.pop_back();
    EXPECT_FALSE(doc.ComputeSideAngleStatistics());
    EXPECT_EQ(doc.m_TotalSide + doc.m_MeanSide + doc.m_MinSide + doc.m_MaxSide, 0);
}

// Angles the builder computes a hair short of a whole minute or a full turn (printed as stored, each
// would read 59'60") stand carried: the adjusted directions, the sides' azimuths, the major axis of a
// point's error ellipse and the relative ellipse's azimuth. One 0.006″ short of the carry keeps its
// seconds.
TEST_F(ReportTest, ComputedAnglesCarryAtSixtySeconds) {
    const double sec = kPi / 648000;
    auto at = [](const char* name, short type, double azimuth) {
        return Point(name, type, 1000 * std::sin(azimuth), 1000 * std::cos(azimuth));
    };
    SetPoints({Point("A", 10, 0, 0), at("B", 10, 2 * kPi - 0.00005 * sec), at("P", 0, 46 * kPi / 180 - 0.00004 * sec),
               at("D", 10, 93 * kPi / 180 - 0.006 * sec)});
    doc.m_Stations[0].m_Obs = {Obs("B", 0, 1000), Obs("P", 92.5959, 1000), Obs("D", 12.3459, 1000)};
    doc.m_Stations[2].m_Obs = {Obs("A", 0), Obs("B", 359.5959)};
    doc.CountPoints();
    SetResiduals(1, {0, 0.99996, 0.994, 0, 0.99995});
    SetResiduals(2, {0, 0, 0});
    // Cofactors whose major axis points 0.00001″ short of 93°: tan 2φ = 2Qxy/(Qxx − Qyy).
    const double twoPhi = 2 * (93 * kPi / 180 - 0.00001 * sec);
    doc.m_QPlane.SetDense(2, {2, std::sin(twoPhi) / 2, std::sin(twoPhi) / 2, 2 + std::cos(twoPhi)});
    doc.m_SidePrecision = CResultTable(3, 5);
    doc.m_SidePrecision.SetAt(1, 4, CBreskDoc::RadToDms(93 * kPi / 180));
    doc.m_PlaneM0 = 1;
    Build();
    EXPECT_EQ(Rows(tables.m_DirectionRows), (std::vector<Cells>{{"A", "B", "0.000000", "0.00", "0.000000", ""},
                                                                 {"A", "P", "92.595900", "1.00", "93.000000", ""},
                                                                 {"A", "D", "12.345900", "0.99", "12.345999", ""},
                                                                 kSep6,
                                                                 {"P", "A", "0.000000", "0.00", "0.000000", ""},
                                                                 {"P", "B", "359.595900", "1.00", "360.000000", ""},
                                                                 kSep6}));
    EXPECT_EQ(Rows(tables.m_DistanceRows),
              (std::vector<Cells>{{"A", "B", "1000.0000", "0.0000", "1000.0000", "360.000000", ""},
                                  {"A", "P", "1000.0000", "0.0000", "1000.0000", "46.000000", ""},
                                  {"A", "D", "1000.0000", "0.0000", "1000.0000", "92.595999", ""}}));
    ASSERT_EQ(tables.m_PointErrorRows.size(), 1u);
    EXPECT_EQ(tables.m_PointErrorRows[0].m_MajorAzimuth, "93.000000");
    ASSERT_FALSE(tables.m_RelativeErrorRows.empty());
    EXPECT_EQ(tables.m_RelativeErrorRows[0].m_Azimuth, "93.000000");
    // With whole seconds the mirror carries too.
    g_AngleFormat = 4;
    Build();
    EXPECT_EQ(tables.m_DistanceRows[2].m_Azimuth, "93.0000");
    EXPECT_EQ(tables.m_DirectionRows[2].m_Result, "12.3500");
}

// The trigonometric heighting table shows the observed vertical angles with the height decimals, their
// seconds carried at 60 like every angle's: 2°05'59.59" to four decimals is 2.0600, never 2.0560.
TEST_F(ReportTest, VerticalAnglesCarryAtSixtySeconds) {
    struct Case {
        double vertical;
        const char *four, *six;
    } cases[] = {
        {2.055959, "2.0600", "2.055959"},     {-1.5959996, "-2.0000", "-2.000000"},
        {358.595959, "359.0000", "358.595959"},  // 1°00'00.41" below the horizon, as a full turn less it
        {-0.0000001, "0.0000", "0.000000"},   {2.055949, "2.0559", "2.055949"},  // short of the carry
        {12.3456, "12.3456", "12.345600"},
    };
    SetPoints({Point("A", 1, 0, 0, 100), Point("B", 0, 0, 1000, 0)});
    for (const Case& c : cases) {
        CObservation o = Obs("B", 0, 1000);
        o.m_VertAngle = c.vertical;
        doc.m_Stations[0].m_Obs.push_back(o);
    }
    doc.m_LevelorAngle = 1;
    doc.CountPoints();
    doc.m_HeightM0 = 1;
    for (int decimals : {4, 6}) {
        g_HeightFormat = decimals;
        Build();
        ASSERT_EQ(tables.m_TrigHeightRows.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(tables.m_TrigHeightRows[i].m_VerticalAngle, decimals == 4 ? cases[i].four : cases[i].six)
                << cases[i].vertical << " " << decimals;
    }
}

// ddd.mmss numbers are shown with their minutes and seconds carried at 60, so that an angle a hair
// below a whole second never shows 60 seconds.
TEST(ReportFormat, AnglesCarryAtSixty) {
    struct Case {
        double dms;
        int decimals;
        const char* text;
    } cases[] = {
        {45.300150, 6, "45.300150"},      {39.595999999999, 6, "40.000000"}, {45.2959999999, 6, "45.300000"},
        {359.5959999999, 6, "360.000000"}, {12.345678, 6, "12.345678"},      {12.3459999, 4, "12.3500"},
        {12.5959999, 2, "13.00"},         {0.00000001, 6, "0.000000"},       {-30.5959999999, 6, "-31.000000"},
        {45.300150, 7, "45.3001500"},     {45.3, 1, "45.3"},             {45.3, 0, "46"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDms(c.dms, c.decimals), c.text) << c.dms << " " << c.decimals;
}

// ---- an adjusted sample project ----

namespace {

double WrapPi(double a) {
    while (a > kPi) a -= 2 * kPi;
    while (a <= -kPi) a += 2 * kPi;
    return a;
}

class ExampleReport : public ::testing::TestWithParam<const char*> {};

}  // namespace

// Each sample adjusted as a surveyor adjusts it: every correction in the report is its own observation's
// residual, worked out here from the adjusted coordinates and heights (directions against the station's
// mean orientation, distances and height differences as adjusted minus observed).
TEST_P(ExampleReport, EachCorrectionIsItsObservationsResidual) {
    CRecordingUi ui;
    CBreskDoc doc;
    CReportTables tables;
    doc.m_ReportTables = &tables;
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath(std::string("examples/") + GetParam() + ".txt")));
    doc.OnCalcLsq();
    ASSERT_TRUE(doc.HasPlaneResult() || doc.HasHeightResult());
    doc.BuildReportTables();
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    const int n = doc.m_PointCount;
    auto at = [&](const std::string& name) { return doc.m_Stations[doc.PointIndex(name)]; };

    size_t row = 0, checked = 0;
    if (!tables.m_DirectionRows.empty()) {
        for (int i = 0; i < n; ++i) {
            const CStation& st = doc.m_Stations[i];
            std::vector<double> d;
            for (size_t j = 0; j < st.m_Obs.size(); ++j)
                if (CBreskDoc::HasDirectionRow(st, j)) {
                    const CStation& t = at(st.m_Obs[j].m_Target);
                    d.push_back(CBreskDoc::Azimuth(t.m_Y - st.m_Y, t.m_X - st.m_X) - CBreskDoc::DmsToRad(st.m_Obs[j].m_Direction));
                }
            double mean = 0;
            const double ref = d.empty() ? 0 : d[0];
            for (double& v : d) v = WrapPi(v - ref), mean += v;
            if (!d.empty()) mean /= d.size();
            size_t k = 0;
            for (size_t j = 0; j < st.m_Obs.size(); ++j, ++row) {
                const CDirectionRow& r = tables.m_DirectionRows.at(row);
                ASSERT_EQ(r.m_Target, st.m_Obs[j].m_Target);
                if (!CBreskDoc::HasDirectionRow(st, j)) {
                    EXPECT_EQ(r.m_Correction + r.m_Result, "") << st.m_Name << "-" << r.m_Target;
                    continue;
                }
                const double v = (d[k++] - mean) * kRho;
                EXPECT_NEAR(std::stod(r.m_Correction), v, 0.0051) << st.m_Name << "-" << r.m_Target;
                const double shown = WrapPi(CBreskDoc::DmsToRad(std::stod(r.m_Result)) - CBreskDoc::DmsToRad(st.m_Obs[j].m_Direction));
                EXPECT_NEAR(shown * kRho, v, 0.006) << st.m_Name << "-" << r.m_Target;
                ++checked;
            }
            if (!st.m_Obs.empty() && i != n - 1) ++row;  // the separator
        }
        EXPECT_EQ(row, tables.m_DirectionRows.size());
    }
    row = 0;
    for (int i = 0; i < n && !tables.m_DistanceRows.empty(); ++i) {
        const CStation& st = doc.m_Stations[i];
        for (const CObservation& o : st.m_Obs) {
            if (!(o.m_Distance > 0)) continue;
            const CDistanceRow& r = tables.m_DistanceRows.at(row++);
            const CStation& t = at(o.m_Target);
            EXPECT_NEAR(std::stod(r.m_Correction), std::hypot(t.m_Y - st.m_Y, t.m_X - st.m_X) - o.m_Distance, 6e-5)
                << st.m_Name << "-" << o.m_Target;
            ++checked;
        }
    }
    row = 0;
    for (int i = 0; i < n && !tables.m_HeightResultRows.empty(); ++i) {
        const CStation& st = doc.m_Stations[i];
        for (const CObservation& o : st.m_Obs) {
            if (o.m_HeightDiff == 0) continue;
            if (row > 0) ++row;  // the empty row between blocks
            ASSERT_EQ(tables.m_HeightResultRows.at(row++).m_Point, st.m_Name);
            const CHeightResultRow& r = tables.m_HeightResultRows.at(row++);
            ASSERT_EQ(r.m_Point, o.m_Target);
            EXPECT_NEAR(std::stod(r.m_Correction), at(o.m_Target).m_H - st.m_H - o.m_HeightDiff, 6e-5)
                << st.m_Name << "-" << o.m_Target;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10u);
    doc.m_ReportTables = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Samples, ExampleReport, ::testing::Values("traverse", "triangulation", "combined", "levelling"));
