/*
 * Counts the last plane adjustment's new plane points into ten one-centimetre error classes, and
 * gives the tick step for the chart's point axis.
 */
#include "PrecisionStat.h"

#include "NetShape.h"
#include "breskDoc.h"

int PointErrorClass(double M) {
    for (int k = 1; k <= 9; ++k)
        if (M <= k / 100.0) return k - 1;  // k / 100.0 is the double nearest to 0.0k, as the literal is
    return 9;
}

std::array<int, 10> PointErrorClasses(const CBreskDoc& doc) {
    std::array<int, 10> counts{};
    bool withM0 = false;
    const std::vector<double> errors = PlanePointErrors(doc, &withM0);
    if (!withM0) return counts;
    for (const double M : errors) ++counts[PointErrorClass(M)];
    return counts;
}

// For example, 25 points give (25 + 9) / 10 = 3, so ten ticks reach 30; 10 or fewer points give a
// step of 1.
int PrecisionTickStep(int points) { return points > 10 ? (points + 9) / 10 : 1; }
