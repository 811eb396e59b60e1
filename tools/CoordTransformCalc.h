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
    double T = 0;           // rotation shown, radians: atan(b/a), between −π/2 and π/2 (0 for a 180° turn)
    double K = 1;           // scale √(a² + b²)
};

enum class Status { Ok, TooFewPoints };

// "公共点太少,不能转换!": fewer than two common points with distinct old coordinates, which leave the
// four parameters undetermined.
inline constexpr const char* kTooFewPoints = "公共点太少,不能转换!";
// Old points closer than this (metres) are one point.
inline constexpr double kMinSpread = 1e-6;

// The least-squares parameters from the common points. TooFewPoints (params untouched) when they do not
// determine the transformation.
Status SolveTransform(const std::vector<CommonPoint>& points, Params* params);

// The new coordinates of an old point.
void ApplyTransform(const Params& p, double X, double Y, double* newX, double* newY);

// The four lines the dialog shows: "平移Xo=%.3f", "平移Yo=%.3f", "旋转角度(弧度)T=%.15f", "尺度K=%.15f".
std::array<std::string, 4> ParameterLines(const Params& p);

// What 转换 does with the two lists' rows (without their entry rows; cells by display column: number,
// name, old X, old Y, new X, new Y). Every number is read first (an empty cell reads 0; text that is not
// a number ends with a message naming the cell and nothing changes); then the parameters, and the new X
// and Y ("%.4f") of every row of the lower list, in order. ok false: nothing is to change but the message
// is shown.
struct Run {
    bool ok = false;
    Params params;
    std::array<std::string, 4> lines;
    std::vector<std::array<std::string, 2>> transformed;  // new X, new Y of each lower row
    std::string message;
};
Run Compute(const std::vector<calc::Row>& commonRows, const std::vector<calc::Row>& transformRows);

}  // namespace transform4
