// The Gauss projection calculator's computations (plain C++): zones and central meridians, the three
// modes (forward, inverse, zone change) of one point and of a table of points.
//
// Units and conventions: latitudes B and longitudes L in radians unless the name says ddd.mmss or
// degrees; x north and y east in metres, scale 1 on the central meridian. y is counted from the central
// meridian; the "Y坐标含500公里" option adds 500000 m to y on output and takes it off on input. No zone
// number is ever added to y. The projection is the one of document/Gauss.h (the Krüger series, within
// 0.001 mm of the exact transverse Mercator up to its bound of 9° from the central meridian).
#pragma once
#include "CalcCells.h"
#include "Gauss.h"

#include <string>
#include <vector>

namespace gausscalc {

inline constexpr double kFalseEasting = 500000;      // metres
inline constexpr double kMaxX = 10000000;            // metres: |x| above this is no Gauss-Krüger northing

// ---- zones ----

// v truncated toward zero, plus 1 when the part cut off exceeds 0.5: 39.5 gives 39, 39.5000001 gives 40.
// Values beyond the range of int are clamped to it (no caller passes such a value: longitudes are
// checked first).
int RoundHalfUp(double v);

// The zone widths of the list "投影带", in its order.
enum class ZoneWidth { Six = 0, Three = 1, OneAndHalf = 2 };
inline constexpr const char* kZoneTexts[] = {"6度带", "3度带", "1.5度带"};
inline constexpr ZoneWidth kDefaultZone = ZoneWidth::Three;

// Zone number of longitude L (radians): 6° zones RoundHalfUp((L + 3°)/6°), 3° zones RoundHalfUp(L/3°),
// 1.5° zones RoundHalfUp((L − 3°)/1.5°).
int ZoneNumber(double L, ZoneWidth width);
// Central meridian of zone n, degrees: 6n − 3, 3n or 1.5n + 3.
double ZoneMeridianDegrees(int n, ZoneWidth width);
// Central meridian (radians) of the zone in which longitude L (radians) lies.
double CentralMeridian(double L, ZoneWidth width);

// ---- ellipsoids ----

// The list "坐标系统" in its sorted order with the system number each passes: 北京54坐标系 is selected at
// start (position 1).
struct CoordSystem {
    const char* text;
    int system;
};
inline constexpr CoordSystem kCoordSystems[] = {{"WGS84坐标系", 84}, {"北京54坐标系", 54}, {"国家80坐标系", 80}};
inline constexpr int kDefaultCoordSystem = 1;

// The ellipsoid of a system number: 54 the table's index 0, 84 index 2, any other number index 1.
EllipsoidParams SetEllipsoid(int system);

// ---- one point ----

enum class Status {
    Ok,
    LatitudeTooLarge,   // |B| above 90°
    LongitudeTooLarge,  // |L| (or a central meridian) above 360°
    XOutOfRange,        // |x| above 10000000 m
    YOutOfRange,        // y beyond 1000 km of the central meridian (a zone number left in it, or a point
                        // moved to a meridian far from it)
    FarFromMeridian,    // more than 9° of longitude from the central meridian (gauss::kMaxLongitudeDifference)
};
// "大地纬度不能超过90度", "大地经度不能超过360度", "X值超出其范围，不能进行计算！",
// "Y值超出其范围（距中央子午线不能超过1000公里），不能进行计算！",
// "经差超过9°，离中央子午线太远，不能进行计算！"; "" for Ok.
std::string Message(Status s);

// B, L (radians) to x, y (metres, y from the central meridian L0, radians).
Status Forward(double B, double L, double L0, const EllipsoidParams& e, double* x, double* y);
// x, y (metres, y from the central meridian L0) to B, L (radians, L absolute).
Status Inverse(double x, double y, double L0, const EllipsoidParams& e, double* B, double* L);
// x, y about the central meridian L0from to x2, y2 about L0to (radians; y without false easting).
Status ZoneChange(double x, double y, double L0from, double L0to, const EllipsoidParams& e, double* x2, double* y2);

// A latitude or longitude (radians) as signed ddd.mmss: south and west of the zero negative, zero 0.
// (CBreskDoc::RadToDms brings every angle into (0, 360], which suits azimuths but would show the equator
// and the prime meridian as 360° and a western longitude typed as −75° as 285°.)
double SignedDms(double angle);

// ---- the calculator's table ----

enum class Mode { Forward = 0, Inverse = 1, ZoneChange = 2 };

struct Settings {
    Mode mode = Mode::Forward;
    int system = 54;                      // 54, 80 or 84
    ZoneWidth zone = kDefaultZone;
    bool yWithFalseEasting = false;       // "Y坐标含500公里"
    std::string meridianFrom;             // field "换带前": ddd.mmss in 反算, decimal degrees in 换带计算
    std::string meridianTo;               // field "换带后": decimal degrees, 换带计算 only
};

// The titles of the two value columns of each list in a mode (for messages and headers).
struct ValueColumns {
    const char* first;
    const char* second;
};
ValueColumns KnownColumns(Mode mode);
ValueColumns ResultColumns(Mode mode);

// What 计算 does with the known list's rows (without the entry row; each row: number, name, first value,
// second value, by display column). ran is false when there is nothing to compute (the result list
// then stays as it is). Otherwise results holds one row (name, first value, second value) per point
// computed, in order: x and y "%.6f" (forward, zone change) or B and L as signed ddd.mmss with 8
// decimals (FormatDms) (inverse); a value that rounds to zero shows as zero, never "-0.000000".
// A typed B or L is projected without the push of CBreskDoc::DmsToRad (a point typed on the central
// meridian has y 0), while its zone is found with the push (a longitude typed halfway between two
// meridians takes the upper zone).
// The first row that cannot be computed ends the run with its message; the rows before it stand. A
// meridian field that is not a number stops before the first row.
struct Run {
    bool ran = false;
    std::vector<calc::Row> results;
    std::string message;
};
Run Compute(const Settings& settings, const std::vector<calc::Row>& knownRows);

}  // namespace gausscalc
