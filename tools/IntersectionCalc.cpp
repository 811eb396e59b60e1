#include "IntersectionCalc.h"

#include "Numbers.h"
#include "breskDoc.h"

#include <cmath>

namespace intersection {

namespace {

constexpr double kPi = 3.141592653589793;

double Az(Point from, Point to) { return CBreskDoc::Azimuth(to.y - from.y, to.x - from.x); }
double Dist(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }
Point Along(Point from, double distance, double azimuth) {
    return {from.x + distance * std::cos(azimuth), from.y + distance * std::sin(azimuth)};
}
bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Result Solved(Point p) {
    Result r;
    if (Finite(p)) {
        r.status = Status::Ok;
        r.p = p;
    }
    return r;
}

// Both base angles of a triangle fit: each strictly between 0 and 180°, together below 180°, and no sine
// that divides so small that the figure has no apex.
bool TriangleAnglesFit(double a, double b) {
    return a > 0 && b > 0 && a + b < kPi && std::sin(a) >= kMinSine && std::sin(b) >= kMinSine &&
           std::sin(a + b) >= kMinSine;
}

// The apex of triangle L-R-P from the angles a at L and b at R, P to the left of L→R.
bool Apex(Point L, Point R, double a, double b, Point* p) {
    const double d = Dist(L, R);
    if (!(d >= kMinBase) || !TriangleAnglesFit(a, b)) return false;
    const double s = d * std::sin(b) / std::sin(a + b);
    // Subtracting the angle from the azimuth turns counter-clockwise, to the left of L→R.
    *p = Along(L, s, Az(L, R) - a);
    return Finite(*p);
}

// One pair of the distance resection: P at distance sR from R and sQ from Q, to the left of R→Q.
bool CirclesMeet(Point R, Point Q, double sR, double sQ, Point* p) {
    const double d = Dist(R, Q);
    if (!(d >= kMinBase) || !(sR > 0) || !(sQ > 0) || !(sQ + sR > d)) return false;
    const double t = Az(Q, R);
    const double f = (sQ * sQ + d * d - sR * sR) / (2 * d);  // the foot of P on Q-R, from Q
    const double h2 = sQ * sQ - f * f;
    if (!(h2 >= 0)) return false;  // one circle lies inside the other
    const Point foot = Along(Q, f, t);
    // Right of Q→R is left of R→Q, the side of the figure.
    *p = Along(foot, std::sqrt(h2), t + kPi / 2);
    return Finite(*p);
}

}  // namespace

double AngleBetween(Point p1, Point p2, Point p3) {
    double a = Az(p2, p1) - Az(p2, p3);
    if (a < 0) a += 2 * kPi;
    if (a > kPi) a = 2 * kPi - a;
    return a;
}

Result ComputeForwardIntersection(Point A, Point B, Point C, double alpha1, double beta1, double alpha2,
                                  double beta2) {
    Point p1, p2;
    if (!Apex(A, B, alpha1, beta1, &p1) || !Apex(B, C, alpha2, beta2, &p2)) return {};
    return Solved({(p1.x + p2.x) / 2, (p1.y + p2.y) / 2});
}

Result ComputeDistanceResection(Point A, Point B, Point C, double s1, double s2, double s3) {
    Point p[2];
    int found = 0;
    Result r;
    if (CirclesMeet(A, B, s1, s2, &p[found])) ++found;
    else ++r.failedPairs;
    if (CirclesMeet(B, C, s2, s3, &p[found])) ++found;
    else ++r.failedPairs;
    if (found == 0) return r;
    const Point mean = found == 2 ? Point{(p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2} : p[0];
    const int failed = r.failedPairs;
    r = Solved(mean);
    r.failedPairs = failed;
    return r;
}

Result ComputeSideIntersection(Point A, Point B, double alpha, double gamma) {
    const double beta = kPi - alpha - gamma;
    if (!(Dist(A, B) >= kMinBase) || !TriangleAnglesFit(alpha, beta)) return {};
    const double cotA = 1 / std::tan(alpha), cotB = 1 / std::tan(beta);
    const double den = cotA + cotB;
    return Solved({(A.x * cotB + B.x * cotA + (B.y - A.y)) / den, (A.y * cotB + B.y * cotA + (A.x - B.x)) / den});
}

Result ComputeDistanceAngleResection(Point A, Point B, double sA, double sB, double gamma) {
    const double d = Dist(A, B);
    if (!(d >= kMinBase) || !(sA > 0) || !(sB > 0) || !(sA + sB >= d) || !(gamma > 0) || !(gamma <= kPi))
        return {};
    const double sg = std::sin(gamma);
    if (!(sg >= kMinSine)) return {};
    // Small overshoots of 1 are rounding in a figure that is flat; anything more is data that do not fit.
    constexpr double kSlack = 1e-9;
    const double sinB = sg * sA / d, sinA = sg * sB / d;
    const double cosB = (sB * sB + d * d - sA * sA) / (2 * sB * d);
    const double cosA = (sA * sA + d * d - sB * sB) / (2 * sA * d);
    if (!(sinA <= 1 + kSlack) || !(sinB <= 1 + kSlack) || !(std::fabs(cosA) <= 1 + kSlack) ||
        !(std::fabs(cosB) <= 1 + kSlack))
        return {};
    // From B along B→A, then across to the left of A→B (right of B→A).
    const double t = Az(B, A);
    const Point p1 = Along(Along(B, sB * cosB, t), sB * sinB, t + kPi / 2);
    // From A along A→B, then across to its left.
    const double t2 = t >= kPi ? t - kPi : t + kPi;
    const Point p2 = Along(Along(A, sA * cosA, t2), sA * sinA, t2 - kPi / 2);
    return Solved({(p1.x + p2.x) / 2, (p1.y + p2.y) / 2});
}

Result ComputeSingleTriangle(Point A, Point B, double alpha, double beta, double gamma) {
    if (gamma > 1e-10) {
        const double w = kPi - alpha - beta - gamma;
        alpha += w / 3;
        beta += w / 3;
    }
    Point p;
    if (!Apex(A, B, alpha, beta, &p)) return {};
    return Solved(p);
}

Result ComputeResection(Point A, Point B, Point C, double alpha, double beta, double gamma) {
    if (!(Dist(A, B) >= kMinBase) || !(Dist(B, C) >= kMinBase) || !(Dist(C, A) >= kMinBase)) return {};
    // Clockwise angles close to 360°, or to 720° for a point beyond a vertex of the triangle (there two of
    // them are reflex).
    const double sum = alpha + beta + gamma;
    if (!(std::fabs(sum - 2 * kPi) <= kMaxClosure) && !(std::fabs(sum - 4 * kPi) <= kMaxClosure)) {
        Result r;
        r.status = Status::AnglesDoNotClose;
        return r;
    }
    const double angA = AngleBetween(C, A, B), angB = AngleBetween(A, B, C), angC = AngleBetween(B, C, A);
    // Known points on one line have no danger circle to speak of: the weights all vanish.
    if (!(std::sin(angA) >= kMinSine) || !(std::sin(angB) >= kMinSine) || !(std::sin(angC) >= kMinSine)) return {};
    // The formula holds for A, B, C running counter-clockwise on the map as the figure draws them (x north,
    // y east: the cross product of A→B and A→C negative). Labelled the other way, the clockwise angles at P
    // are the mirror image's counter-clockwise ones, whose cotangents change sign.
    const double cross = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
    const double side = cross < 0 ? 1 : -1;
    const double known[3] = {angA, angB, angC}, atP[3] = {alpha, beta, gamma};
    double w[3];
    for (int i = 0; i < 3; ++i) {
        const double den = 1 / std::tan(known[i]) - side / std::tan(atP[i]);
        // den·sin·sin is the sine of the difference between the angle at P and the angle every point of
        // the danger circle sees: near zero, P is on the circle and the weight blows up.
        if (!(std::fabs(den * std::sin(known[i]) * std::sin(atP[i])) >= kDangerAngle)) return {};
        w[i] = 1 / den;
    }
    const double W = w[0] + w[1] + w[2];
    return Solved({(w[0] * A.x + w[1] * B.x + w[2] * C.x) / W, (w[0] * A.y + w[1] * B.y + w[2] * C.y) / W});
}

std::string FailureMessage(int kind) {
    switch (kind) {
    case kDistanceResection: return "边长太短,交会不上!";
    case kDistanceAngleResection: return "边长太短或交会角p大于180度,测站点交会不上！";
    default: return "交会图形不良，无法计算！";
    }
}

std::vector<std::string> Messages(int kind, const Result& r) {
    if (r.status == Status::AnglesDoNotClose) return {kAnglesDoNotClose};
    if (kind == kDistanceResection) return std::vector<std::string>(r.failedPairs, FailureMessage(kind));
    if (r.status != Status::Ok) return {FailureMessage(kind)};
    return {};
}

// ---- the table ----

const KindLayout* Layout(int kind) {
    static const KindLayout kLayouts[6] = {
        {"角度前方交会",
         {{"点号", 40}, {"点名", 60}, {"X(m)", 90}, {"Y(m)", 90}, {"交会角", 90}, {"交会角", 90}},
         {"A", "B", "C", "P"}},
        {"边长后方交会", {{"点号", 40}, {"点名", 60}, {"X(m)", 120}, {"Y(m)", 120}, {"交会边(m)", 120}}, {"A", "B", "C", "P"}},
        {"侧方交会", {{"点号", 40}, {"点名", 60}, {"X(m)", 120}, {"Y(m)", 120}, {"交会角(dms)", 120}}, {"A", "B", "P"}},
        {"边角后方交会",
         {{"点号", 40}, {"点名", 60}, {"X(m)", 90}, {"Y(m)", 90}, {"交会角", 90}, {"交会边", 90}},
         {"A", "B", "P"}},
        {"单三角形", {{"点号", 40}, {"点名", 60}, {"X(m)", 120}, {"Y(m)", 120}, {"交会角(dms)", 120}}, {"A", "B", "P"}},
        {"后方交会",
         {{"点号", 40}, {"点名", 60}, {"X(m)", 120}, {"Y(m)", 120}, {"交会角(dms)", 120}},
         {"A(α)", "B(β)", "C(γ)", "P"}},
    };
    return kind >= 1 && kind <= 6 ? &kLayouts[kind - 1] : nullptr;
}

namespace {

// Reads the cells of one table in a fixed order; the first that is not a number ends the reading with
// its message.
class CellReader {
public:
    CellReader(const KindLayout& layout, const std::vector<calc::Row>& rows) : layout_(layout), rows_(rows) {}

    double Number(size_t row, int column) {
        double v = 0;
        if (!message_.empty()) return 0;
        const std::string& text = row < rows_.size() ? calc::CellText(rows_[row], column) : Empty();
        if (!calc::ReadCell(text, v)) {
            const char* label = row < layout_.rows.size() ? layout_.rows[row] : "";
            const char* title = column < static_cast<int>(layout_.columns.size()) ? layout_.columns[column].title : "";
            message_ = calc::CellNotNumberMessage(label, title, text);
            return 0;
        }
        return v;
    }
    double Angle(size_t row, int column) { return CBreskDoc::DmsToRad(Number(row, column)); }
    Point Known(size_t row) {
        const double x = Number(row, kColX);
        const double y = Number(row, kColY);
        return {x, y};
    }
    const std::string& Message() const { return message_; }

private:
    static const std::string& Empty() {
        static const std::string e;
        return e;
    }
    const KindLayout& layout_;
    const std::vector<calc::Row>& rows_;
    std::string message_;
};

}  // namespace

TableOutcome ComputeTable(int kind, const std::vector<calc::Row>& rows) {
    TableOutcome out;
    const KindLayout* layout = Layout(kind);
    if (!layout) return out;
    CellReader in(*layout, rows);
    const size_t P = layout->rows.size() - 1;
    Result r;
    switch (kind) {
    case kForwardIntersection: {
        const Point A = in.Known(0);
        const double a1 = in.Angle(0, kColObs1);
        const Point B = in.Known(1);
        const double b1 = in.Angle(1, kColObs1), a2 = in.Angle(1, kColObs2);
        const Point C = in.Known(2);
        const double b2 = in.Angle(2, kColObs1);
        r = ComputeForwardIntersection(A, B, C, a1, b1, a2, b2);
        break;
    }
    case kDistanceResection: {
        const Point A = in.Known(0);
        const double s1 = in.Number(0, kColObs1);
        const Point B = in.Known(1);
        const double s2 = in.Number(1, kColObs1);
        const Point C = in.Known(2);
        const double s3 = in.Number(2, kColObs1);
        r = ComputeDistanceResection(A, B, C, s1, s2, s3);
        break;
    }
    case kSideIntersection: {
        const Point A = in.Known(0);
        const double alpha = in.Angle(0, kColObs1);
        const Point B = in.Known(1);
        const double gamma = in.Angle(P, kColObs1);
        r = ComputeSideIntersection(A, B, alpha, gamma);
        break;
    }
    case kDistanceAngleResection: {
        const Point A = in.Known(0);
        const double sA = in.Number(0, kColObs2);
        const Point B = in.Known(1);
        const double sB = in.Number(1, kColObs2);
        const double gamma = in.Angle(P, kColObs1);
        r = ComputeDistanceAngleResection(A, B, sA, sB, gamma);
        break;
    }
    case kSingleTriangle: {
        const Point A = in.Known(0);
        const double alpha = in.Angle(0, kColObs1);
        const Point B = in.Known(1);
        const double beta = in.Angle(1, kColObs1);
        const double gamma = in.Angle(P, kColObs1);
        r = ComputeSingleTriangle(A, B, alpha, beta, gamma);
        break;
    }
    case kResection: {
        const Point A = in.Known(0);
        const double alpha = in.Angle(0, kColObs1);
        const Point B = in.Known(1);
        const double beta = in.Angle(1, kColObs1);
        const Point C = in.Known(2);
        const double gamma = in.Angle(2, kColObs1);
        r = ComputeResection(A, B, C, alpha, beta, gamma);
        break;
    }
    }
    if (!in.Message().empty()) {
        out.messages = {in.Message()};
        return out;
    }
    out.messages = Messages(kind, r);
    if (r.status == Status::Ok) {
        out.ok = true;
        out.x = bresk::Format("%.4f", r.p.x);
        out.y = bresk::Format("%.4f", r.p.y);
    }
    return out;
}

}  // namespace intersection
