// The report side of the document: the adjustment results turned into the report's text rows.
//
// Every residual is read from the row the solve wrote for that observation (CBreskDoc::HasDirectionRow,
// HasDistanceRow, HasHeightDiffRow number the rows); an observation without a row, or a result that does
// not exist, gives an empty cell. Names are looked up without messages: building or showing the report
// never raises a box.
#include "Numbers.h"
#include "ReportItems.h"
#include "ReportSettings.h"
#include "ReportTables.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>

using bresk::Format;

// Keeps the decimals setting within 0 to 10, so 12 becomes 10 and -1 becomes 0.
int ClampReportDecimals(int decimals) { return std::clamp(decimals, 0, 10); }

// Formats with %.*f at the clamped precision, then passes the text through
// bresk::WithoutSignOfZero.
std::string FormatDecimals(double value, int decimals) {
    return bresk::WithoutSignOfZero(Format("%.*f", ClampReportDecimals(decimals), value));
}

// The columns are the leading point columns of the template's kind followed by its items in their
// order, and m_ColumnCount is their total. For example, one leading column and three items give 4.
std::unique_ptr<CCustomReportTable> MakeCustomReportTable(const CReportTemplate& tpl) {
    auto t = std::make_unique<CCustomReportTable>();
    t->m_Title = tpl.m_Name;
    t->m_Type = tpl.m_Type;
    t->m_Columns = LeadingColumns(tpl.m_Type);
    t->m_Columns.insert(t->m_Columns.end(), tpl.m_Items.begin(), tpl.m_Items.end());
    t->m_ColumnCount = static_cast<int>(t->m_Columns.size());
    return t;
}

// Empties every row list but keeps the custom tables themselves with their titles and columns. It
// does nothing when there is no tables object and skips null table entries.
void CBreskDoc::ClearReportTables() {
    if (!m_ReportTables) return;
    CReportTables& t = *m_ReportTables;
    t.m_DirectionRows.clear();
    t.m_DistanceRows.clear();
    t.m_TrigHeightRows.clear();
    t.m_LevelRows.clear();
    t.m_PointErrorRows.clear();
    t.m_HeightResultRows.clear();
    t.m_RelativeErrorRows.clear();
    t.m_ControlPointRows.clear();
    for (auto& table : t.m_CustomTables)
        if (table) table->m_Rows.clear();
}

namespace {

// Each formatter reads its global decimals or angle format at the moment of the call, so a
// settings change shows at the next build.
std::string Angle(double dms) { return FormatDms(dms, g_AngleFormat); }
std::string Dist(double m) { return FormatDecimals(m, g_DisFormat); }
std::string Height(double m) { return FormatDecimals(m, g_HeightFormat); }
std::string Coord(double m) { return FormatDecimals(m, g_CoordFormat); }

// The remark set on rows of known points in the height results and the control point list.
constexpr const char* kKnownPoint = "已知点";

// What the builder knows of one observation: its target's position (-1 when no point has the name) and
// its rows in the three residual columns (1-based, 0 when it has none).
struct CObsInfo {
    // Position from CBreskDoc::PointIndex of the observation's target name.
    int target = -1;
    // Numbered 1-based, as rows of m_Residual are, so that 0 can mean no row.
    size_t dirRow = 0, disRow = 0, hRow = 0;
    int directionRow = -1;  // its row in the direction table, -1 when that table was not built
};

// Fills every report table in one pass. Index must run first because every later step reads first,
// info and heightRank. The custom tables read rows that earlier steps left in t: control point,
// point error and direction rows.
class CReportBuilder {
public:
    // Holds references only; the document and the tables must outlive the builder.
    CReportBuilder(CBreskDoc& doc, CReportTables& t) : d(doc), t(t) {}
    void Build();

private:
    void Index();
    // Fails for row 0 (no row), for a row or column beyond the residual matrix, or for a
    // non-finite value. On that last case *v has already been overwritten.
    bool Residual(size_t row, int col, double* v) const {
        if (row == 0 || row > d.m_Residual.GetRows() || col > d.m_Residual.GetCols()) return false;
        *v = d.m_Residual.GetValue(row, col);
        return std::isfinite(*v);
    }
    // Empty when either point is missing. Otherwise it gives the azimuth from 'from' to 'to',
    // passing the east difference (m_Y) first and the north difference (m_X) second, converted to
    // ddd.mmss and formatted as an angle.
    std::string Azimuth(int from, int to) const {
        if (from < 0 || to < 0) return {};
        const CStation &a = d.m_Stations[from], &b = d.m_Stations[to];
        return Angle(CBreskDoc::RadToDms(CBreskDoc::Azimuth(b.m_Y - a.m_Y, b.m_X - a.m_X)));
    }
    // The height error of point p as the height results show it: 0 for a known height, m0·sqrt(Q) for a
    // new one, empty without a unit-weight error or a point.
    std::string HeightError(int p) const;
    void Directions();
    void Distances();
    void Levelling();
    void PointErrors();
    void HeightResults();
    void RelativeErrors();
    void ControlPoints();
    void OnePointTable(CCustomReportTable& table) const;
    void TwoPointTable(CCustomReportTable& table) const;
    std::string TwoPointCell(const std::string& item, int p, size_t j) const;

    CBreskDoc& d;
    CReportTables& t;
    int n = 0;  // counted points
    // Whether plane and height results exist, taken from the document once per build.
    bool plane = false, height = false;
    std::vector<size_t> first;  // index of each point's first observation in info
    std::vector<CObsInfo> info;
    std::vector<int> heightRank;  // per point: rank among the new height points, -1 when known
};

// Numbers each kind of residual row in the order the solve does: point by point, observation by
// observation, counting an observation only when it has that kind of row. first gets n+1 entries,
// so point i's observations are info[first[i]] up to info[first[i+1]]. heightRank numbers new
// height points in point order: known, new, known, new gives -1, 0, -1, 1.
void CReportBuilder::Index() {
    // Taking the smaller count keeps every m_Stations index in range.
    n = std::min<int>(d.m_PointCount, static_cast<int>(d.m_Stations.size()));
    plane = d.HasPlaneResult();
    height = d.HasHeightResult();
    first.assign(static_cast<size_t>(n) + 1, 0);
    info.clear();
    heightRank.assign(static_cast<size_t>(n), -1);
    size_t dir = 0, dis = 0, h = 0;
    int newHeights = 0;
    for (int i = 0; i < n; ++i) {
        const CStation& st = d.m_Stations[i];
        first[i] = info.size();
        if (!st.HeightKnown()) heightRank[i] = newHeights++;
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            const CObservation& o = st.m_Obs[j];
            CObsInfo k;
            k.target = d.PointIndex(o.m_Target);
            if (CBreskDoc::HasDirectionRow(st, j)) k.dirRow = ++dir;
            if (CBreskDoc::HasDistanceRow(o)) k.disRow = ++dis;
            if (CBreskDoc::HasHeightDiffRow(o)) k.hRow = ++h;
            info.push_back(k);
        }
    }
    first[n] = info.size();
}

// Rank r+1 is the point's 1-based index in the height cofactor matrix. A negative or NaN m0, or a
// rank past the matrix, gives empty. A negative diagonal counts as 0. For example, m0 = 0.002 and
// Q = 4 give 0.004.
std::string CReportBuilder::HeightError(int p) const {
    if (p < 0 || p >= n) return {};
    if (heightRank[p] < 0) return Height(0);
    const int r = heightRank[p] + 1;
    if (!(d.m_HeightM0 >= 0) || r > d.HeightCofactorSize()) return {};
    return Height(std::sqrt(std::max(0.0, d.HeightCofactor(r, r))) * d.m_HeightM0);
}

// Makes one row for every observation of every counted point, even one without a direction row,
// with blank cells for the correction and result. The residual is in seconds and 648000 is the
// number of seconds in 180°, so v = 2.5 adds 2.5·π/648000 rad to the observed direction. A blank
// row follows each point that has observations, except point n-1.
void CReportBuilder::Directions() {
    if (!d.HasObservations(1)) return;
    for (int i = 0; i < n; ++i) {
        const CStation& st = d.m_Stations[i];
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            const CObservation& o = st.m_Obs[j];
            CObsInfo& k = info[first[i] + j];
            CDirectionRow row;
            row.m_Station = st.m_Name;
            row.m_Target = o.m_Target;
            row.m_Direction = Angle(o.m_Direction);
            double v = 0;
            if (plane && Residual(k.dirRow, 1, &v)) {
                row.m_Correction = FormatDecimals(v, 2);
                row.m_Result = Angle(CBreskDoc::RadToDms(CBreskDoc::DmsToRad(o.m_Direction) + v * kPi / 648000));
            }
            // Recorded before the push so that TwoPointCell can find this observation's row among
            // the blank separator rows.
            k.directionRow = static_cast<int>(t.m_DirectionRows.size());
            t.m_DirectionRows.push_back(std::move(row));
        }
        if (!st.m_Obs.empty() && i != n - 1) t.m_DirectionRows.emplace_back();
    }
}

// The distance table in plane mode (m_LevelorAngle 0) with some but not all points known in plane;
// the trigonometric height table in mode 1 with some but not all heights known. Distance rows skip
// a non-positive or NaN distance and take column 2 of the residuals.
void CReportBuilder::Distances() {
    if (!d.HasObservations(2)) return;
    if (d.m_LevelorAngle == 0 && d.m_KnownPlane > 0 && d.m_KnownPlane < d.m_PointCount) {
        for (int i = 0; i < n; ++i) {
            const CStation& st = d.m_Stations[i];
            for (size_t j = 0; j < st.m_Obs.size(); ++j) {
                const CObservation& o = st.m_Obs[j];
                const CObsInfo& k = info[first[i] + j];
                if (!(o.m_Distance > 0)) continue;
                CDistanceRow row;
                row.m_Station = st.m_Name;
                row.m_Target = o.m_Target;
                row.m_Distance = Dist(o.m_Distance);
                double v = 0;
                if (plane && Residual(k.disRow, 2, &v)) {
                    row.m_Correction = Dist(v);
                    row.m_Result = Dist(v + o.m_Distance);
                }
                row.m_Azimuth = Azimuth(i, k.target);
                t.m_DistanceRows.push_back(std::move(row));
            }
        }
    } else if (d.m_KnownHeight > 0 && d.m_KnownHeight < d.m_PointCount && d.m_LevelorAngle == 1) {
        for (int i = 0; i < n; ++i) {
            const CStation& st = d.m_Stations[i];
            for (const CObservation& o : st.m_Obs) {
                if (o.m_Distance == 0) continue;
                CTrigHeightRow row;
                row.m_Station = st.m_Name;
                row.m_Target = o.m_Target;
                row.m_Distance = Dist(o.m_Distance);
                // A ddd.mmss angle shown with the height decimals, its seconds carried at 60 as every
                // angle is: 2°05'59.59" to four decimals is 2.0600, never 2.0560.
                row.m_VerticalAngle = FormatDms(o.m_VertAngle, g_HeightFormat);
                row.m_InstrumentHeight = Dist(st.m_InstHeight);
                row.m_TargetHeight = Dist(o.m_TargetHeight);
                t.m_TrigHeightRows.push_back(std::move(row));
            }
        }
    }
}

// Lists only observations with a height difference, and only once a height result exists.
void CReportBuilder::Levelling() {
    if (!d.HasObservations(3) || !height) return;
    for (int i = 0; i < n; ++i) {
        const CStation& st = d.m_Stations[i];
        for (const CObservation& o : st.m_Obs) {
            if (!o.HasHeightDiff()) continue;
            CLevelRow row;
            row.m_From = st.m_Name;
            row.m_To = o.m_Target;
            // By set-ups the distance field carries their number.
            row.m_Length = d.m_LevelMethod == 1 ? Format("%.f", o.m_Distance) : Dist(o.m_Distance);
            row.m_HeightDiff = Height(o.WorkingHeightDiff());
            t.m_LevelRows.push_back(std::move(row));
        }
    }
}

// One row per new plane point in point order, even one whose cells stay empty. This keeps the rows
// in step with the new points, which OnePointTable relies on. BuildUnknownOrder(1) orders the
// unknowns before the plane cofactors are read.
void CReportBuilder::PointErrors() {
    if (!plane) return;
    d.BuildUnknownOrder(1);
    const bool m0 = d.m_PlaneM0 >= 0;
    const int size = d.PlaneCofactorSize();
    int u = 0;
    for (int i = 0; i < n; ++i) {
        const CStation& st = d.m_Stations[i];
        if (st.PlaneKnown()) continue;
        CPointErrorRow row;
        row.m_Point = st.m_Name;
        const int e = 2 * u + 1, nr = 2 * u + 2;  // east and north unknowns of the u-th new point
        ++u;
        // Both unknowns of this point must lie within the cofactor matrix.
        if (nr <= size) {
            // The axes scale with m0; their direction does not, and stands without redundancy too.
            const CBreskDoc::CErrorEllipse ell =
                CBreskDoc::ErrorEllipse(m0 ? d.m_PlaneM0 : 1, d.PlaneCofactor(nr, nr), d.PlaneCofactor(e, e),
                                        d.PlaneCofactor(nr, e));
            if (m0) {
                row.m_MajorAxis = Dist(ell.E);
                row.m_MinorAxis = Dist(ell.F);
                // The position error keeps four decimals whatever the distance format.
                row.m_PointError = Format("%.4f", ell.M);
            }
            row.m_MajorAzimuth = Angle(CBreskDoc::RadToDms(ell.Phi));
        }
        t.m_PointErrorRows.push_back(std::move(row));
    }
}

// For each height-difference observation, appends the station's row and then the target's row,
// with a blank row before every pair but the first. A station with three such observations
// therefore shows its own row three times.
void CReportBuilder::HeightResults() {
    if (!height) return;
    d.BuildUnknownOrder(2);
    for (int i = 0; i < n; ++i) {
        const CStation& st = d.m_Stations[i];
        if (st.m_Obs.empty()) continue;
        CHeightResultRow station;
        station.m_Point = st.m_Name;
        station.m_HeightError = HeightError(i);
        station.m_Height = Height(st.m_H);
        if (st.HeightKnown()) station.m_Remark = kKnownPoint;
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            const CObservation& o = st.m_Obs[j];
            if (!o.HasHeightDiff()) continue;
            const CObsInfo& k = info[first[i] + j];
            if (!t.m_HeightResultRows.empty()) t.m_HeightResultRows.emplace_back();
            t.m_HeightResultRows.push_back(station);
            CHeightResultRow target;
            target.m_Point = o.m_Target;
            double v = 0;
            if (Residual(k.hRow, 3, &v)) {
                target.m_Correction = Height(v);
                target.m_CorrectedDiff = Height(v + o.WorkingHeightDiff());
            }
            // A target outside the counted points keeps its height, error and remark empty.
            if (k.target >= 0 && k.target < n) {
                const CStation& tg = d.m_Stations[k.target];
                target.m_HeightError = HeightError(k.target);
                target.m_Height = Height(tg.m_H);
                if (tg.HeightKnown()) target.m_Remark = kKnownPoint;
            }
            t.m_HeightResultRows.push_back(std::move(target));
        }
    }
}

// k numbers the sides 1-based into m_SidePrecision and advances for every listed side, even past
// the end of that table. Rows beyond it then show only from, to and distance, without shifting
// later values. Columns 1 to 4 hold MT, MD, the ratio (whole number) and the azimuth. The distance
// comes from the coordinates, not from the observation.
void CReportBuilder::RelativeErrors() {
    if (!plane) return;
    const bool m0 = d.m_PlaneM0 >= 0;
    const CResultTable& S = d.m_SidePrecision;
    size_t k = 1;
    // The sides in the order the side precision numbers them: every observation between counted points
    // of which at least one end is new.
    for (int i = 0; i < n; ++i) {
        const CStation& st = d.m_Stations[i];
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            const int tg = info[first[i] + j].target;
            if (tg < 0 || tg >= n) continue;
            const CStation& to = d.m_Stations[tg];
            if (st.PlaneKnown() && to.PlaneKnown()) continue;
            CRelativeErrorRow row;
            row.m_From = st.m_Name;
            row.m_To = st.m_Obs[j].m_Target;
            row.m_Distance = Dist(std::hypot(to.m_Y - st.m_Y, to.m_X - st.m_X));
            if (k <= S.GetRows() && S.GetCols() >= 4) {
                if (m0) {
                    row.m_MT = Dist(S.GetValue(k, 1));
                    row.m_MD = Dist(S.GetValue(k, 2));
                    row.m_Ratio = Format("%.f", S.GetValue(k, 3));
                }
                row.m_Azimuth = Angle(S.GetValue(k, 4));
            }
            ++k;
            t.m_RelativeErrorRows.push_back(std::move(row));
        }
    }
}

// One row per counted point in point order, so row p belongs to point p, as OnePointTable reads
// it. Coordinates show only when some but not all points are unknown in plane and at least one is
// known. A height shows only when positive.
void CReportBuilder::ControlPoints() {
    const bool coords = d.m_UnknownPlane > 0 && d.m_UnknownPlane < d.m_PointCount && d.m_KnownPlane > 0;
    for (int i = 0; i < n; ++i) {
        const CStation& st = d.m_Stations[i];
        CControlPointRow row;
        row.m_Point = st.m_Name;
        if (coords) {
            row.m_X = Coord(st.m_X);
            row.m_Y = Coord(st.m_Y);
        }
        if (st.m_H > 0) row.m_H = Height(st.m_H);
        if ((st.PlaneKnown() && plane) || ((st.m_Type == 1 || st.m_Type == 11) && height)) row.m_Remark = kKnownPoint;
        t.m_ControlPointRows.push_back(std::move(row));
    }
}

// A user table's row has one cell per column: the point columns the kind starts with, then one per
// item (empty for an item the kind does not know, so that no later cell slides under the wrong column).
void CReportBuilder::OnePointTable(CCustomReportTable& table) const {
    // pe walks the point error rows in step with the new plane points, as PointErrors pushed them
    // in the same order. Of the leading columns only the first gets a value, the point's name.
    const size_t lead = LeadingColumns(table.m_Type).size();
    size_t pe = 0;
    for (int p = 0; p < n; ++p) {
        const CStation& st = d.m_Stations[p];
        const CControlPointRow& cp = t.m_ControlPointRows[p];
        const CPointErrorRow* err = !st.PlaneKnown() && pe < t.m_PointErrorRows.size() ? &t.m_PointErrorRows[pe] : nullptr;
        std::vector<std::string> row;
        row.reserve(table.m_Columns.size());
        for (size_t c = 0; c < table.m_Columns.size(); ++c) {
            if (c < lead) {
                row.push_back(c == 0 ? cp.m_Point : std::string());
                continue;
            }
            const std::string& item = table.m_Columns[c];
            std::string cell;
            if (item == "坐标X") cell = cp.m_X;
            else if (item == "坐标Y") cell = cp.m_Y;
            else if (item == "高程H") cell = cp.m_H;
            else if (item == "坐标中误差") cell = err ? err->m_PointError : std::string();
            else if (item == "高程中误差")
                cell = !t.m_HeightResultRows.empty() && !st.HeightKnown() ? HeightError(p) : std::string();
            else if (item == "点位误差长轴") cell = err ? err->m_MajorAxis : std::string();
            else if (item == "点位误差短轴") cell = err ? err->m_MinorAxis : std::string();
            else if (item == "点位误差方位角") cell = err ? err->m_MajorAzimuth : std::string();
            row.push_back(std::move(cell));
        }
        table.m_Rows.push_back(std::move(row));
        if (!st.PlaneKnown()) ++pe;
    }
}

// Looks the column's item up for observation j of point p; an item not matched gives an empty
// cell. Corrections and adjusted values need the matching result and a residual row, as in the
// main tables.
std::string CReportBuilder::TwoPointCell(const std::string& item, int p, size_t j) const {
    const CStation& st = d.m_Stations[p];
    const CObservation& o = st.m_Obs[j];
    const CObsInfo& k = info[first[p] + j];
    // Null when the direction table was not built this time.
    const CDirectionRow* dir = k.directionRow >= 0 ? &t.m_DirectionRows[k.directionRow] : nullptr;
    double v = 0;
    if (item == "方向观测值") return dir ? dir->m_Direction : std::string();
    if (item == "方向改正数") return dir ? dir->m_Correction : std::string();
    if (item == "方向平差值") return dir ? dir->m_Result : std::string();
    if (item == "方位角") return Azimuth(p, k.target);
    if (item == "边长观测值m" || item == "测段距离m") return o.m_Distance > 0 ? Dist(o.m_Distance) : std::string();
    if (item == "边长改正数m")
        return o.m_Distance > 0 && plane && Residual(k.disRow, 2, &v) ? Dist(v) : std::string();
    if (item == "边长平差值m")
        return o.m_Distance > 0 && plane && Residual(k.disRow, 2, &v) ? Dist(v + o.m_Distance) : std::string();
    const bool hasDh = o.HasHeightDiff();
    const double dh = o.WorkingHeightDiff();
    if (item == "测段高差m") return hasDh ? Height(dh) : std::string();
    if (item == "高差改正数m") return hasDh && height && Residual(k.hRow, 3, &v) ? Height(v) : std::string();
    if (item == "高差平差值m") return hasDh && height && Residual(k.hRow, 3, &v) ? Height(v + dh) : std::string();
    if (item == "坐标X") return Coord(st.m_X);
    if (item == "坐标Y") return Coord(st.m_Y);
    if (item == "高程H") return Coord(st.m_H);  // with the coordinate decimals
    return {};
}

// One row per station with observations, filled from its first observation only. In a two-point
// table, a station with exactly one observation is followed by an empty row of m_ColumnCount
// cells. In a levelling table, a station without observations adds an end row.
void CReportBuilder::TwoPointTable(CCustomReportTable& table) const {
    const bool twoPoint = table.m_Type == kTwoPointTable;
    const size_t lead = LeadingColumns(table.m_Type).size();
    const size_t columns = table.m_Columns.size();
    // A negative m_ColumnCount is read as 0 cells.
    const size_t empty = static_cast<size_t>(std::max(0, table.m_ColumnCount));
    auto& rows = table.m_Rows;
    for (int p = 0; p < n; ++p) {
        const CStation& st = d.m_Stations[p];
        if (!st.m_Obs.empty()) {
            // One row per station, from its first observation.
            std::vector<std::string> row;
            row.reserve(columns);
            for (size_t c = 0; c < columns; ++c) {
                if (c < lead) row.push_back(c == 0 ? st.m_Name : c == 1 && twoPoint ? st.m_Obs[0].m_Target : std::string());
                else row.push_back(TwoPointCell(table.m_Columns[c], p, 0));
            }
            rows.push_back(std::move(row));
            if (twoPoint && st.m_Obs.size() == 1) rows.emplace_back(empty);
        } else if (table.m_Type == kLevellingTable) {
            // The end of a levelling line: its name, and its height in the second-to-last column.
            std::vector<std::string> row(std::max<size_t>(empty, 1));
            row[0] = st.m_Name;
            if (row.size() >= 3) row[row.size() - 2] = Coord(st.m_H);
            rows.push_back(std::move(row));
        }
    }
    // Columns 1 to 3 move down one row, so that a section's values stand on the row of its end point.
    if (rows.size() < 2) return;
    // Walks from the bottom up so each row takes its predecessor's value before that value is
    // overwritten. With rows A, B, C, row C gets B's cells 1 to 3, B gets A's, and A is cleared
    // below. A cell the shorter previous row lacks becomes empty.
    for (size_t r = rows.size() - 1; r > 0; --r)
        for (size_t c = 1; c <= 3; ++c)
            if (c < rows[r].size()) rows[r][c] = c < rows[r - 1].size() ? rows[r - 1][c] : std::string();
    for (size_t c = 1; c <= 3 && c < rows[0].size(); ++c) rows[0][c].clear();
}

void CReportBuilder::Build() {
    Index();
    Directions();
    Distances();
    Levelling();
    PointErrors();
    HeightResults();
    RelativeErrors();
    ControlPoints();
    // Without custom tables shown, their rows stay as ClearReportTables left them.
    if (!t.m_ShowCustomTables) return;
    for (auto& table : t.m_CustomTables) {
        if (!table) continue;
        if (table->m_Type == kOnePointTable) OnePointTable(*table);
        else TwoPointTable(*table);
    }
}

}  // namespace

// Clearing first keeps a rebuild from appending a second copy of every row; nothing happens
// without a tables object.
void CBreskDoc::BuildReportTables() {
    if (!m_ReportTables) return;
    ClearReportTables();
    CReportBuilder(*this, *m_ReportTables).Build();
}
