// Reference ellipsoids and the Gauss-Krüger projection (plain C++).
//
// Units and conventions: lengths in metres, angles in radians. Plane coordinates are x north (the meridian
// arc from the equator plus the projection's northing term) and y east of the central meridian. No false
// easting or northing is added or removed here and the scale on the central meridian is 1: callers that
// hold Y with the 500 km false easting subtract it first. Longitudes are differences from the central
// meridian.
//
// The projection is the Krüger series in the third flattening n = (a − b)/(a + b) to order n⁶, forward
// and inverse (the coefficients of C. F. F. Karney, "Transverse Mercator with an accuracy of a few
// nanometers", J. Geodesy 85 (2011), eqs. 35 and 36). Against PROJ's exact transverse Mercator on the
// ellipsoids of the table and a custom one, latitudes 0.5° to 80° north and south, forward and inverse
// agree within 10 nm (0.00001 mm) up to 9° from the central meridian. The truncation of the series in n
// stays far below that for any flattening up to 1/100, so the custom ellipsoid is held to that
// flattening (EllipsoidFromAxes).
//
// The projection is computed within kMaxLongitudeDifference (9°) of the central meridian and within
// kMaxEasting (1000 km) of it: 3° and 6° zones need up to 3°, a zone change to a neighbouring 6° zone up to
// 9°. There the scale on the plane is already off by as much as 1.2 %, and no zone system projects
// farther out: a point so far from its meridian has its Y or its meridian wrong.
//
// Every iteration here has a cap: no input, finite or not, can make these functions loop for ever.
#pragma once

// The five constants of a reference ellipsoid.
struct EllipsoidParams {
    double m_SemiMajor = 0;    // a, metres
    double m_SemiMinor = 0;    // b, metres
    double m_PolarRadius = 0;  // c = a²/b, metres
    double m_E2 = 0;           // first eccentricity squared, (a² − b²)/a²
    double m_E2Prime = 0;      // second eccentricity squared, (a² − b²)/b²
};

namespace gauss {

// Number of ellipsoids in the table: 0 北京54系 (Krassovsky 1940: a 6378245, 1/f 298.3), 1 国家80系 (IAG-75:
// a 6378140, 1/f 298.257), 2 WGS84系 (a 6378137, 1/f 298.257223563).
inline constexpr int kTableSize = 3;

// Constants of table entry index (0 .. kTableSize − 1). False for any other index (out untouched).
bool TableEllipsoid(int index, EllipsoidParams* out);

// An ellipsoid from its two semi-axes (metres): c, e² and e′² computed from them. False (out untouched)
// unless both are finite, the flattening (a − b)/a lies between 0 and kMaxFlattening and every constant
// comes out finite.
bool EllipsoidFromAxes(double a, double b, EllipsoidParams* out);
inline constexpr double kMaxFlattening = 0.01;

// Length of the meridian arc from the equator to latitude B (radians, within ±π/2), metres; negative for
// negative B. The forward projection on the central meridian.
double MeridianArc(double B, const EllipsoidParams& e);

// The footpoint latitude (radians): the latitude whose meridian arc is x (metres, north, short of the
// pole). The inverse projection on the central meridian.
double FootpointLatitude(double x, const EllipsoidParams& e);

// Bounds of the projection: kMaxNorthing (metres) from the equator, kMaxEasting (metres) from the
// central meridian, kMaxLongitudeDifference (radians, 9°) of longitude from it.
inline constexpr double kMaxNorthing = 10000000.0;
inline constexpr double kMaxEasting = 1000000.0;
inline constexpr double kMaxLongitudeDegrees = 9;
inline constexpr double kMaxLongitudeDifference = kMaxLongitudeDegrees * 3.141592653589793 / 180;

// What the projection made of a point. Plane coordinates outside the bounds are not Gauss-Krüger
// coordinates of any zone (for instance Y still carrying a zone number, or values typed in millimetres).
enum class Fit {
    Ok,
    XOutOfRange,     // x not finite, beyond kMaxNorthing, or at or beyond the pole of the ellipsoid
    YOutOfRange,     // y not finite or beyond kMaxEasting
    FarFromMeridian, // more than kMaxLongitudeDifference of longitude from the central meridian
};

// Gauss-Krüger inverse: plane coordinates x (north) and y (east of the central meridian, no false easting),
// metres, to latitude *B and longitude difference *l from the central meridian, radians. The outputs are
// written only when the result is Ok.
Fit GaussInverse(double x, double y, const EllipsoidParams& e, double* B, double* l);

// Gauss-Krüger forward: latitude B and longitude difference l from the central meridian (radians) to
// plane coordinates x (north) and y (east of the central meridian, no false easting), metres. B must lie
// within ±π/2 (XOutOfRange otherwise, NaN included) and l within kMaxLongitudeDifference (FarFromMeridian
// otherwise, NaN included), and x and y must lie within their bounds (XOutOfRange, YOutOfRange). The
// outputs are written only when the result is Ok.
Fit GaussForward(double B, double l, const EllipsoidParams& e, double* x, double* y);

}  // namespace gauss
