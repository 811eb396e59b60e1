// Reference ellipsoids and the Gauss-Krüger projection (plain C++).
//
// Units and conventions: lengths in metres, angles in radians. Plane coordinates are x north (the meridian
// arc from the equator plus the projection's northing term) and y east of the central meridian. No false
// easting or northing is added or removed here and the scale on the central meridian is 1: callers that
// hold Y with the 500 km false easting subtract it first. Longitudes are differences from the central
// meridian.
//
// Accuracy of the inverse (checked against PROJ's exact transverse Mercator on the table's ellipsoids,
// latitudes 0.5° to 80°): better than 0.01 mm on the ground within 1.5° of the central meridian, better
// than 0.5 mm within 3° (the edge of a 6° zone), better than 7 mm at 4.5° and 5 cm at 6°. The series
// keeps the terms of the textbook Gauss-Krüger inverse up to u⁶ in latitude and u⁵ in longitude
// (u = y/N), with η² terms.
//
// Accuracy of the forward series (same check, meridian-arc tolerance 1e-4 m, latitudes 0° to 80°): x and
// y within 0.01 mm of PROJ up to 1.5° from the central meridian, within 0.2 mm up to 3° (the edge of a 6°
// zone), within 2 mm at 4.5° and 1.5 cm at 6°. It keeps the terms up to m⁶ in x and m⁵ in y
// (m = l·cos B), with η² terms (η⁴ in the m⁴ term of x).
//
// The meridian arc is integrated numerically (Simpson's rule refined by halving the step until two
// successive values agree within the tolerance), so the same code serves every ellipsoid, the custom one
// included. Every iteration here has a cap: no input, finite or not, can make these functions loop for
// ever. With the caps reached the result is the best value found so far; for latitudes within ±90° and
// tolerances above 1e-8 m the caps are never reached.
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

// Number of ellipsoids in the table: 0 北京54系 (a 6378245, 1/f 298.3), 1 国家80系 (a 6378140, 1/f 298.257),
// 2 WGS84系 (a 6378137 with the eccentricity of index 1, i.e. 1/f 298.257, not the WGS84 flattening).
inline constexpr int kTableSize = 3;

// Constants of table entry index (0 .. kTableSize − 1). False for any other index (out untouched).
bool TableEllipsoid(int index, EllipsoidParams* out);

// An ellipsoid from its two semi-axes (metres): c, e² and e′² computed from them. False (out untouched)
// unless both are finite, 0 < b <= a and every constant comes out finite.
bool EllipsoidFromAxes(double a, double b, EllipsoidParams* out);

// Radius of curvature of the meridian at latitude phi (radians): c / V³ with V² = 1 + e′²·cos²phi. Metres.
double MeridianRadius(double phi, const EllipsoidParams& e);

// Length of the meridian arc from the equator to latitude B (radians), metres; negative for negative B.
// tol (metres) is the agreement asked of two successive refinements; 1e-6 gives the arc to well under a
// micrometre. At most kMaxArcHalvings refinements are made.
double MeridianArc(double B, double tol, const EllipsoidParams& e);
inline constexpr int kMaxArcHalvings = 16;

// The footpoint latitude (radians): the latitude whose meridian arc is x (metres, north). Iterates with the
// fixed slope of the meridian radius at x/a until the arc misses x by less than tol metres; at most
// kMaxFootpointSteps steps.
double FootpointLatitude(double x, double tol, const EllipsoidParams& e);
inline constexpr int kMaxFootpointSteps = 50;

// Plausible Gauss-Krüger coordinates: x (north, metres) within kMaxNorthing of the equator and short of
// the pole of the ellipsoid, y (east of the central meridian, metres, without false easting) within
// kMaxEasting. Coordinates outside this range are not Gauss-Krüger coordinates of any zone (for instance
// Y still carrying a zone number, or values typed in millimetres) and are refused by the inverse.
bool IsPlausible(double x, double y, const EllipsoidParams& e);
inline constexpr double kMaxNorthing = 10000000.0;
inline constexpr double kMaxEasting = 1000000.0;

// Gauss-Krüger inverse: plane coordinates x (north) and y (east of the central meridian, no false easting),
// metres, to latitude *B and longitude difference *l from the central meridian, radians. tol is the
// footpoint and meridian-arc tolerance in metres. False (outputs untouched) when the coordinates are not
// plausible (IsPlausible) or the result is not finite.
bool GaussInverse(double x, double y, double tol, const EllipsoidParams& e, double* B, double* l);

// Gauss-Krüger forward: latitude B and longitude difference l from the central meridian (radians) to
// plane coordinates x (north) and y (east of the central meridian, no false easting), metres. tol is the
// meridian-arc tolerance in metres. False (outputs untouched) when B is beyond ±π/2 or not finite, l is
// not finite or beyond ±π/2, or the point falls outside the range the inverse accepts (IsPlausible): so
// far from the central meridian the series means nothing.
bool GaussForward(double B, double l, double tol, const EllipsoidParams& e, double* x, double* y);

}  // namespace gauss
