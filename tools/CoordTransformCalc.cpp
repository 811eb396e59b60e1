#include "CoordTransformCalc.h"

#include "Numbers.h"
#include "TextFile.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace transform4 {

namespace {

// Solves the 4 × 4 system N·u = r by Gaussian elimination with partial pivoting (the first largest pivot
// on ties) and back substitution. False when a pivot is not positive and finite.
bool SolveNormal(double N[4][4], double r[4], double u[4]) {
    for (int k = 0; k < 4; ++k) {
        int p = k;
        for (int i = k + 1; i < 4; ++i)
            if (std::fabs(N[i][k]) > std::fabs(N[p][k])) p = i;
        if (!(std::fabs(N[p][k]) > 0) || !std::isfinite(N[p][k])) return false;
        if (p != k) {
            for (int j = 0; j < 4; ++j) std::swap(N[p][j], N[k][j]);
            std::swap(r[p], r[k]);
        }
        for (int i = k + 1; i < 4; ++i) {
            const double f = N[i][k] / N[k][k];
            for (int j = k; j < 4; ++j) N[i][j] -= f * N[k][j];
            r[i] -= f * r[k];
        }
    }
    for (int k = 3; k >= 0; --k) {
        double s = r[k];
        for (int j = k + 1; j < 4; ++j) s -= N[k][j] * u[j];
        u[k] = s / N[k][k];
    }
    return true;
}

// -0 shows as "-0.000"; a parameter that is zero shows without a sign.
double Unsigned0(double v) { return v == 0 ? 0.0 : v; }

}  // namespace

double FarthestPair(const std::vector<CommonPoint>& points, size_t* i, size_t* j) {
    *i = *j = 0;
    const size_t n = points.size();
    if (n < 2) return 0;
    // The two points farthest apart are corners of the convex hull of the points, opposite each other
    // (an antipodal pair): the hull, then its antipodal pairs by rotating calipers, O(n log n) in all.
    //
    // The hull is found on the coordinates scaled by a power of two into (-1, 1): the same turns as the
    // coordinates themselves give (short of coordinates some 300 orders of magnitude below the largest),
    // and no overflow of the cross products whatever the coordinates.
    //
    // A point whose coordinates are not finite is no place: it is left out, as a search of every pair
    // never takes a distance to it that is not a number (and an infinite one would leave the scale and
    // the order of the points without meaning).
    auto placed = [&](size_t k) { return std::isfinite(points[k].oldX) && std::isfinite(points[k].oldY); };
    double largest = 0;
    for (size_t k = 0; k < n; ++k)
        if (placed(k)) largest = std::max({largest, std::fabs(points[k].oldX), std::fabs(points[k].oldY)});
    const double scale = largest > 0 ? std::ldexp(1.0, -(std::ilogb(largest) + 1)) : 1.0;
    struct Corner {
        double x, y;   // scaled
        size_t index;  // the first point of these coordinates
    };
    // The points by X, then Y, then index: each place once, with its first point.
    std::vector<size_t> order;
    order.reserve(n);
    for (size_t k = 0; k < n; ++k)
        if (placed(k)) order.push_back(k);
    auto key = [&](size_t k) { return std::pair(points[k].oldX, points[k].oldY); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return std::pair(key(a), a) < std::pair(key(b), b); });
    std::vector<Corner> places;
    for (size_t k : order)
        if (places.empty() || key(places.back().index) != key(k))
            places.push_back({points[k].oldX * scale, points[k].oldY * scale, k});
    if (places.size() < 2) return 0;
    // Andrew's monotone chain, counter-clockwise, without corners on a straight side (on a straight side
    // a point is nearer to every point than one of the side's ends).
    auto turn = [](const Corner& o, const Corner& a, const Corner& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Corner> hull;
    hull.reserve(places.size() + 1);
    for (int pass = 0; pass < 2; ++pass) {
        const size_t start = hull.size();
        for (size_t k = 0; k < places.size(); ++k) {
            const Corner& c = pass == 0 ? places[k] : places[places.size() - 1 - k];
            while (hull.size() >= start + 2 && !(turn(hull[hull.size() - 2], hull.back(), c) > 0)) hull.pop_back();
            hull.push_back(c);
        }
        hull.pop_back();  // the last of each chain is the first of the other
    }
    // The pair as a search of every pair would give it: the distance as it computes it (from the point
    // of the lower index), and of pairs as far apart the one of the lowest first index, then second.
    double farthest = 0;
    auto consider = [&](const Corner& p, const Corner& q) {
        const size_t a = std::min(p.index, q.index), b = std::max(p.index, q.index);
        if (a == b) return;
        const double d = std::hypot(points[a].oldX - points[b].oldX, points[a].oldY - points[b].oldY);
        if (d > farthest || (d == farthest && d > 0 && std::pair(a, b) < std::pair(*i, *j))) {
            farthest = d;
            *i = a;
            *j = b;
        }
    };
    const size_t m = hull.size();
    if (m < 3) {
        // One place, or every point on one line: its two ends.
        if (m == 2) consider(hull[0], hull[1]);
        return farthest;
    }
    // For each side of the hull, the corner farthest from its line is antipodal to both ends of the side,
    // and so is the next corner where the opposite side is parallel to this one (or rounding takes it
    // so). The corner only moves forward, once round the hull: the next corner lies farther from side k
    // while the side after the corner turns less than half a turn from side k. Its steps are counted, so
    // a turn misjudged by rounding cannot make it circle.
    auto turnOfSides = [&](size_t k, size_t f) {
        const Corner &a = hull[k], &b = hull[(k + 1) % m], &c = hull[f], &d = hull[(f + 1) % m];
        return (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    };
    size_t far = 1, steps = 0;
    for (size_t k = 0; k < m; ++k) {
        while (steps < 2 * m && turnOfSides(k, far) > 0) {
            far = (far + 1) % m;
            ++steps;
        }
        for (const size_t c : {far, (far + 1) % m}) {
            consider(hull[k], hull[c]);
            consider(hull[(k + 1) % m], hull[c]);
        }
    }
    return farthest;
}

Status SolveTransform(const std::vector<CommonPoint>& points, Params* params) {
    if (points.empty()) return Status::TooFewPoints;
    // Two distinct old points are needed; the same point twice adds nothing. Points closer than a
    // micrometre count as one.
    bool distinct = false;
    for (const CommonPoint& c : points)
        if (std::hypot(c.oldX - points[0].oldX, c.oldY - points[0].oldY) >= kMinSpread) distinct = true;
    if (!distinct) return Status::TooFewPoints;
    size_t i = 0, j = 0;
    if (!(FarthestPair(points, &i, &j) >= kMinCommonExtent)) return Status::TooClose;

    // Coordinates reduced to the centroids of the old and of the new points, so that the normal equations
    // hold differences of metres rather than squares of millions of metres:
    // u = xo + a·x − b·y, v = yo + a·y + b·x, with the unknowns (xo, yo, c = a − 1, d = b) and the
    // observations u − x, v − y.
    const double n = static_cast<double>(points.size());
    double mX = 0, mY = 0, mU = 0, mV = 0;
    for (const CommonPoint& c : points) {
        mX += c.oldX / n;
        mY += c.oldY / n;
        mU += c.newX / n;
        mV += c.newY / n;
    }
    double N[4][4] = {}, r[4] = {};
    auto add = [&](const double row[4], double l) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) N[i][j] += row[i] * row[j];
            r[i] += row[i] * l;
        }
    };
    // The same sums give the best mirror image, u + iv = w·(x − iy) + t: written as complex numbers
    // z = x + iy, the similarity takes Σ z′·conj(z) and the mirror image Σ z′·z, and whichever of the
    // two is larger leaves the smaller residuals.
    double simRe = 0, simIm = 0, mirRe = 0, mirIm = 0, norm = 0;
    for (const CommonPoint& c : points) {
        const double x = c.oldX - mX, y = c.oldY - mY;
        const double u = c.newX - mU, v = c.newY - mV;
        const double rowX[4] = {1, 0, x, -y}, rowY[4] = {0, 1, y, x};
        add(rowX, u - x);
        add(rowY, v - y);
        simRe += u * x + v * y;
        simIm += v * x - u * y;
        mirRe += u * x - v * y;
        mirIm += u * y + v * x;
        norm += x * x + y * y;
    }
    double s[4] = {};
    if (!SolveNormal(N, r, s)) return Status::TooFewPoints;
    Params p;
    p.a = 1 + s[2];
    p.b = s[3];
    // Back from the centroids to the old system's origin.
    p.Xo = mU + s[0] - p.a * mX + p.b * mY;
    p.Yo = mV + s[1] - p.a * mY - p.b * mX;
    p.T = Rotation(p.a, p.b);
    p.K = std::hypot(p.a, p.b);
    if (!std::isfinite(p.Xo) || !std::isfinite(p.Yo) || !std::isfinite(p.a) || !std::isfinite(p.b))
        return Status::TooFewPoints;
    *params = p;
    if (p.K >= kMinScale && p.K <= kMaxScale) return Status::Ok;
    const double mirror = std::hypot(mirRe, mirIm);
    const bool mirrored = mirror > std::hypot(simRe, simIm) && mirror / norm >= kMinScale && mirror / norm <= kMaxScale;
    return mirrored ? Status::Mirrored : Status::ScaleOutOfRange;
}

double Rotation(double a, double b) {
    constexpr double kFullTurn = 2 * 3.141592653589793;
    double t = std::atan2(b, a);
    if (t < 0) t += kFullTurn;
    // Judged on the 15 decimals the line shows; no turn shows as −0.
    return t == 0 || std::round(t * 1e15) >= std::round(kFullTurn * 1e15) ? 0.0 : t;
}

Residuals CommonResiduals(const std::vector<CommonPoint>& points, const Params& p) {
    Residuals r;
    if (points.empty()) return r;
    double sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        double x = 0, y = 0;
        ApplyTransform(p, points[i].oldX, points[i].oldY, &x, &y);
        const double v = std::hypot(x - points[i].newX, y - points[i].newY);
        sum += v * v;
        if (v > r.largest) {
            r.largest = v;
            r.largestPoint = i;
        }
    }
    r.rms = std::sqrt(sum / static_cast<double>(points.size()));
    return r;
}

void ApplyTransform(const Params& p, double X, double Y, double* newX, double* newY) {
    *newX = p.a * X + p.Xo - p.b * Y;
    *newY = p.a * Y + p.Yo + p.b * X;
}

std::array<std::string, 4> ParameterLines(const Params& p) {
    return {bresk::Format("平移Xo=%.3f", Unsigned0(p.Xo)), bresk::Format("平移Yo=%.3f", Unsigned0(p.Yo)),
            bresk::Format("旋转角度(弧度)T=%.15f", Unsigned0(p.T)), bresk::Format("尺度K=%.15f", Unsigned0(p.K))};
}

std::string ResidualLine(const std::vector<CommonPoint>& points, const Params& p, const std::vector<std::string>& names) {
    // Two points fix the four parameters exactly, whatever their coordinates: their residuals say nothing.
    if (points.size() < 3) return "残差：仅两个公共点，无检核";
    const Residuals r = CommonResiduals(points, p);
    const std::string name = r.largestPoint < names.size() ? bresk::QuotedText(names[r.largestPoint]) : "";
    return bresk::Format("残差均方根=%.4fm，最大残差=%.4fm(", r.rms, r.largest) + name + ")";
}

Run Compute(const std::vector<calc::Row>& commonRows, const std::vector<calc::Row>& transformRows) {
    Run run;
    static const char* const kTitles[6] = {"序号", "点名", "X(m)", "Y(m)", "X(m)", "Y(m)"};
    auto read = [&](const calc::Row& row, int col, double& v) {
        if (calc::ReadCell(calc::CellText(row, col), v)) return true;
        run.message = calc::CellNotNumberMessage(calc::CellText(row, 0), kTitles[col], calc::CellText(row, col));
        return false;
    };
    if (commonRows.size() < 2) {
        run.message = kTooFewPoints;
        return run;
    }
    std::vector<CommonPoint> common;
    std::vector<std::string> names;
    for (const calc::Row& row : commonRows) {
        // A point is named by its name, or by its row number when it has none.
        const std::string name = calc::CellText(row, 1).empty() ? calc::CellText(row, 0) : calc::CellText(row, 1);
        // A coordinate left empty in a common point is a point not yet typed in full, not a point at 0.
        static const char* const kCoordinates[4] = {"旧坐标X", "旧坐标Y", "新坐标X", "新坐标Y"};
        for (int col = 2; col <= 5; ++col) {
            if (bresk::Trim(calc::CellText(row, col)).empty()) {
                run.message = "公共点" + bresk::QuotedText(name) + "的" + kCoordinates[col - 2] + "为空，不能转换！";
                return run;
            }
        }
        CommonPoint c;
        if (!read(row, 2, c.oldX) || !read(row, 3, c.oldY) || !read(row, 4, c.newX) || !read(row, 5, c.newY))
            return run;
        common.push_back(c);
        names.push_back(name);
    }
    std::vector<std::pair<double, double>> old;
    for (const calc::Row& row : transformRows) {
        double X = 0, Y = 0;
        if (!read(row, 2, X) || !read(row, 3, Y)) return run;
        old.emplace_back(X, Y);
    }
    Params p;
    switch (SolveTransform(common, &p)) {
    case Status::Ok: break;
    case Status::TooFewPoints: run.message = kTooFewPoints; return run;
    case Status::TooClose: {
        size_t i = 0, j = 0;
        const double d = FarthestPair(common, &i, &j);
        run.message = "公共点分布范围太小：相距最远的" + bresk::QuotedText(names[i]) + "与" + bresk::QuotedText(names[j]) +
                      bresk::Format("仅相距%.6fm（应不小于%gm），无法确定尺度和旋转，不能转换！", d, kMinCommonExtent);
        return run;
    }
    case Status::ScaleOutOfRange:
        run.message = bresk::Format("求得的尺度K=%.6f不在%g～%g之间，请检查公共点的新旧坐标，不能转换！", p.K, kMinScale, kMaxScale);
        return run;
    case Status::Mirrored:
        run.message = "公共点的新旧坐标互为镜像（其中一个坐标系的X与Y可能颠倒），不能转换！";
        return run;
    }
    run.ok = true;
    run.params = p;
    run.lines = ParameterLines(p);
    run.residuals = ResidualLine(common, p, names);
    for (const auto& [X, Y] : old) {
        double x = 0, y = 0;
        ApplyTransform(run.params, X, Y, &x, &y);
        run.transformed.push_back({bresk::Format("%.4f", x), bresk::Format("%.4f", y)});
    }
    return run;
}

}  // namespace transform4
