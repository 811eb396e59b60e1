// The precision statistics of a plane adjustment: how many new plane points fall into each one-
// centimetre class of point error.
#pragma once
#include <array>

class CBreskDoc;

// The class of a point error M (metres), 0..9: class k (0-based) holds k/100 < M <= (k + 1)/100 for
// k = 0..8, class 0 also M = 0; class 9 holds M > 0.09. The bounds are the doubles 0.01 .. 0.09.
int PointErrorClass(double M);

// Points per class over the new plane points of the last plane adjustment (PlanePointErrors); all 0
// without a plane result or without a unit-weight error.
std::array<int, 10> PointErrorClasses(const CBreskDoc& doc);

// Tick step of the chart's point axis: ceil(points / 10), at least 1, so that ten ticks reach at least
// the number of points.
int PrecisionTickStep(int points);
