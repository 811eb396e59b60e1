// The computations of the coordinate direct and inverse calculator (plain C++).
//
// x north and y east in metres; azimuths clockwise from north, typed and shown as ddd.mmss (converted by
// CBreskDoc::DmsToRad and CBreskDoc::RadToDms and shown through FormatDms, so a due-north azimuth shows
// as 360.000000, as everywhere in the program, and seconds never show as 60).
#pragma once
#include <string>

class CBreskDoc;
class CStation;

namespace coordcalc {

// 反算坐标: the point at distance (metres) and azimuth (ddd.mmss) from A. Results "%.4f".
struct CoordinateTexts {
    std::string x, y;
};
CoordinateTexts ComputeCoordinates(double xA, double yA, double azimuthDms, double distance);

// 反算方位角: azimuth A→B as ddd.mmss with 6 decimals (FormatDms; coincident points give 360.000000) and
// the distance "%.4f".
struct AzimuthTexts {
    std::string azimuth, distance;
};
AzimuthTexts ComputeAzimuthDistance(double xA, double yA, double xB, double yB);

// The text of the disabled name field: "A->T" or "A->B".
std::string EchoName(const std::string& from, const std::string& to);

// 提取坐标 of one name: the last point of the document's first pointCount points that has the name
// (pointCount is clamped to the points there are), or nullptr. Its X and Y go into the fields as "%.4f".
const CStation* LastPointNamed(const CBreskDoc& doc, const std::string& name, size_t pointCount);

// 写入坐标: x and y (metres) into the first point of the name and into its station-list row (X(m)
// column 3 and Y(m) column 4, through the document's seam), the values as "%.4f" shows them. The point's
// type and height stay; the document becomes modified, its approximations must be computed again and its
// results are stale, as after an edit in the station pane. Without such a point the message
// "找不到点<name>，写入坐标失败" is shown and nothing changes. False when nothing was written, also for
// values that are not finite.
bool WriteTargetPoint(CBreskDoc& doc, const std::string& name, double x, double y);

}  // namespace coordcalc
