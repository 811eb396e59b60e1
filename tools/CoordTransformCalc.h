// The four-parameter plane similarity transformation of the coordinate transformation calculator
// (plain C++).
//
// Model, x north and y east in metres: X' = Xo + a·X − b·Y, Y' = Yo + a·Y + b·X, with a = K·cos T and
// b = K·sin T. The parameters are the unweighted least-squares estimate from the common points (old and
// new coordinates of the same points). The normal equations are formed in coordinates reduced to the
// centroids of the common points, so that coordinates of millions of metres (or Y carrying a zone number,
// 3.9e7) cost no digits: the parameters and the transformed points agree with the closed-form
// least-squares similarity to better than 1e-6 m.
#pragma once
#include "CalcCells.h"

#include <array>
#include <string>
#include <vector>

namespace transform4 {

struct CommonPoint {
    double oldX = 0, oldY = 0, newX = 0, newY = 0;
};

struct Params {
    double Xo = 0, Yo = 0;  // the shifts, metres (the new coordinates of the old origin)
    double a = 1, b = 0;    // K·cos T, K·sin T
    double T = 0;           // rotation, radians: Rotation(a, b), in [0, 2π)
    double K = 1;           // scale √(a² + b²)
};

enum class Status { Ok, TooFewPoints, TooClose, ScaleOutOfRange, Mirrored };

// "公共点太少,不能转换!": fewer than two common points with distinct old coordinates, which leave the
// four parameters undetermined.
inline constexpr const char* kTooFewPoints = "公共点太少,不能转换!";
// Old points closer than this (metres) are one point.
inline constexpr double kMinSpread = 1e-6;
// The two common points farthest apart must be at least this far apart (metres, in the old system):
// the scale and the rotation are the ratio and the angle of their separations, so coordinates typed to
// the millimetre over 1 m fix the scale to 0.1 % and the rotation to 3′; closer points fix nothing a
// transformation could be trusted with (2 µm apart they gave a scale of 1.5 and a shift of 1700 km).
inline constexpr double kMinCommonExtent = 1.0;
// Plane systems that describe the same ground differ in scale by a few parts in ten thousand; a scale
// outside 0.5–2 comes from coordinates that are not of the same points (a new X and Y left empty, a
// system of the other handedness, whose best similarity shrinks every point onto one place).
inline constexpr double kMinScale = 0.5;
inline constexpr double kMaxScale = 2.0;

// The least-squares parameters from the common points. TooFewPoints (params untouched) when they do not
// determine the transformation, TooClose (untouched) when the two farthest apart are closer than
// kMinCommonExtent; ScaleOutOfRange when the scale found is outside kMinScale–kMaxScale, Mirrored when it
// is and a mirror image (one system left-handed: X and Y swapped in one of them) fits the points better
// than any similarity: params then hold the refused estimate, for the message.
Status SolveTransform(const std::vector<CommonPoint>& points, Params* params);

// The distance (metres) between the two common points farthest apart in the old system, and which they
// are (indices into points, *i < *j; 0 and 0 for fewer than two points or one place): of pairs as far
// apart, the one of the lowest first index, then the lowest second, as a search of every pair finds it
// (but for distances closer than their rounding). A point whose coordinates are not finite is left out.
// O(n log n): the convex hull and its antipodal corners.
double FarthestPair(const std::vector<CommonPoint>& points, size_t* i, size_t* j);

// The residuals of the common points under the parameters, metres: the root mean square of the points'
// residual lengths, sqrt(Σ(vx² + vy²) / n), the largest of them and its point (index into points).
struct Residuals {
    double rms = 0;
    double largest = 0;
    size_t largestPoint = 0;
};
Residuals CommonResiduals(const std::vector<CommonPoint>& points, const Params& p);

// The rotation of a = K·cos T, b = K·sin T: atan2(b, a) counted from 0 to 2π, so that every turn shows as
// itself (a half turn as π, not as 0). A turn just short of a full one that would show as 2π at the 15
// decimals of the parameter line shows as 0.
double Rotation(double a, double b);

// The new coordinates of an old point.
void ApplyTransform(const Params& p, double X, double Y, double* newX, double* newY);

// The four lines the dialog shows: "平移Xo=%.3f", "平移Yo=%.3f", "旋转角度(弧度)T=%.15f", "尺度K=%.15f".
std::array<std::string, 4> ParameterLines(const Params& p);
// The line of the common points' residuals that follows them: "残差均方根=0.0123m，最大残差=0.0345m(G3)"
// (name, or the row number when the point has no name); with only two common points, which fix the
// parameters without any check, "残差：仅两个公共点，无检核".
std::string ResidualLine(const std::vector<CommonPoint>& points, const Params& p, const std::vector<std::string>& names);

// What 转换 does with the two lists' rows (without their entry rows; cells by display column: number,
// name, old X, old Y, new X, new Y). Every number is read first (in the upper list a coordinate left
// empty ends with a message naming the point, in the lower one it reads 0; text that is not a number ends
// with a message naming the cell and nothing changes); then the parameters, refused with a message when
// SolveTransform refuses them, and the new X and Y ("%.4f") of every row of the lower list, in order. ok
// false: nothing is to change but the message is shown.
struct Run {
    bool ok = false;
    Params params;
    std::array<std::string, 4> lines;
    std::string residuals;  // ResidualLine
    std::vector<std::array<std::string, 2>> transformed;  // new X, new Y of each lower row
    std::string message;
};
Run Compute(const std::vector<calc::Row>& commonRows, const std::vector<calc::Row>& transformRows);

}  // namespace transform4
