#include "IntersectionCalc.h"

#include "AngleText.h"
#include "Numbers.h"
#include "breskDoc.h"

#include <algorithm>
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
Point Mean(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
// The mirror image of p across the line through a and b.
Point Mirror(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    const Point foot{a.x + t * dx, a.y + t * dy};
    return {2 * foot.x - p.x, 2 * foot.y - p.y};
}

// The limits are judged on what the messages show: angles in whole seconds, lengths to 0.1 mm, the
// misclosure to 0.1″. An angle typed as exactly 30° or 150° is inside its range.
double Shown(double v, double unit) { return std::round(v / unit); }
bool Beyond(double v, double limit, double unit) { return Shown(v, unit) > Shown(limit, unit); }
constexpr double kSecond = 1 / kRho;
// An angle at P too near 0° or 180° to fix a point.
bool TooWeak(double angle) {
    return !(Shown(angle, kSecond) >= Shown(kMinAngleAtP, kSecond)) || Beyond(angle, kPi - kMinAngleAtP, kSecond);
}
bool Weak(double angle) {
    return Shown(angle, kSecond) < Shown(kWeakAngleLow, kSecond) || Beyond(angle, kWeakAngleHigh, kSecond);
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

// One pair of the distance resection: P at distance sR from R and sQ from Q, to the left of R→Q, and the
// angle at P between them.
Status CirclesMeet(Point R, Point Q, double sR, double sQ, Point* p, double* angleAtP) {
    const double d = Dist(R, Q);
    if (!(d >= kMinBase) || !(sR > 0) || !(sQ > 0) || !(sQ + sR > d)) return Status::NoSolution;
    if (std::fabs(sQ - sR) > d) return Status::SidesDiffer;  // one circle lies inside the other
    const double t = Az(Q, R);
    const double f = (sQ * sQ + d * d - sR * sR) / (2 * d);  // the foot of P on Q-R, from Q
    const double h2 = sQ * sQ - f * f;
    if (!(h2 >= 0)) return Status::SidesDiffer;
    *angleAtP = std::acos(std::clamp((sR * sR + sQ * sQ - d * d) / (2 * sR * sQ), -1.0, 1.0));
    if (TooWeak(*angleAtP)) return Status::WeakFigure;
    const Point foot = Along(Q, f, t);
    // Right of Q→R is left of R→Q, the side of the figure.
    *p = Along(foot, std::sqrt(h2), t + kPi / 2);
    return Finite(*p) ? Status::Ok : Status::NoSolution;
}

// Distance-angle resection from one known point: P at distance s from `from`, the angle at P gamma
// (opposite the base d), the other side `other` (from `to`) choosing between the two angles at `to` that
// the law of sines allows. The angle at `from` is 180° − gamma − (angle at `to`). turn: −1 puts P to the
// left of from→to (A→B), +1 to its right (the left of A→B seen from B). False when no triangle fits.
bool FromOneSide(Point from, Point to, double s, double other, double gamma, int turn, Point* p) {
    const double d = Dist(from, to);
    const double sinTo = s * std::sin(gamma) / d;
    // Small overshoots of 1 are rounding in a figure with a right angle at `to`.
    constexpr double kSlack = 1e-9;
    if (!(sinTo <= 1 + kSlack)) return false;
    const double t0 = std::asin(std::min(sinTo, 1.0));
    double best = -1, bestMiss = 0;
    for (double angleTo : {t0, kPi - t0}) {
        const double angleFrom = kPi - gamma - angleTo;
        if (!(angleFrom > 0)) continue;
        const double miss = std::fabs(d * std::sin(angleFrom) / std::sin(gamma) - other);
        if (best < 0 || miss < bestMiss) {
            best = angleFrom;
            bestMiss = miss;
        }
    }
    if (best < 0) return false;
    *p = Along(from, s, Az(from, to) + turn * best);
    return Finite(*p);
}

// Two solutions from the bases A-B (p1) and B-C (p2) that disagree, but one of them mirrored across its
// base meets the other: P lies on the other side of one base than the figure has it.
bool MirrorAgrees(Point A, Point B, Point C, Point p1, Point p2, double tol) {
    return Dist(p1, p2) > tol && (Dist(Mirror(p2, B, C), p1) <= tol || Dist(Mirror(p1, A, B), p2) <= tol);
}

// The two solutions of a redundant figure and their mean.
Result TwoSolutions(Point p1, Point p2, std::vector<std::string> names, double longestSide) {
    Result r;
    r.status = Status::Ok;
    r.p = Mean(p1, p2);
    r.solutions = {p1, p2};
    r.solutionNames = std::move(names);
    r.longestSide = longestSide;
    return r;
}

Result Refused(std::vector<Refusal> refusals) {
    Result r;
    r.status = Status::WeakFigure;
    r.refused = std::move(refusals);
    return r;
}

Result Single(Point p, std::vector<AngleAtP> angles) {
    Result r;
    if (!Finite(p)) return r;
    r.status = Status::Ok;
    r.p = p;
    r.anglesAtP = std::move(angles);
    return r;
}

}  // namespace

double SpreadTolerance(double longestSide) { return kSpreadBase + longestSide * kSpreadPerMetre; }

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
    const AngleAtP angles[2] = {{"∠APB", kPi - alpha1 - beta1}, {"∠BPC", kPi - alpha2 - beta2}};
    std::vector<Refusal> weak;
    for (const AngleAtP& g : angles)
        if (TooWeak(g.angle)) weak.push_back({Status::WeakFigure, g});
    if (!weak.empty()) return Refused(std::move(weak));
    const double longest = std::max({Dist(A, p1), Dist(B, p1), Dist(B, p2), Dist(C, p2)});
    Result r = TwoSolutions(p1, p2, {"A、B", "B、C"}, longest);
    r.anglesAtP = {angles[0], angles[1]};
    const double tol = SpreadTolerance(longest);
    r.mirrorAgrees = MirrorAgrees(A, B, C, p1, p2, tol);
    return Finite(r.p) ? r : Result{};
}

Result ComputeDistanceResection(Point A, Point B, Point C, double s1, double s2, double s3) {
    struct Pair {
        Point R, Q;
        double sR, sQ;
        const char* angleName;
        const char* name;
    } pairs[2] = {{A, B, s1, s2, "∠APB", "A、B"}, {B, C, s2, s3, "∠BPC", "B、C"}};
    std::vector<Point> found;
    std::vector<std::string> names;
    std::vector<AngleAtP> angles;
    std::vector<Refusal> refused;
    double longest = 0;
    for (const Pair& pair : pairs) {
        Point p;
        double angle = 0;
        const Status s = CirclesMeet(pair.R, pair.Q, pair.sR, pair.sQ, &p, &angle);
        if (s != Status::Ok) {
            refused.push_back({s, {pair.angleName, angle}});
            continue;
        }
        found.push_back(p);
        names.push_back(pair.name);
        angles.push_back({pair.angleName, angle});
        longest = std::max({longest, pair.sR, pair.sQ});
    }
    Result r;
    if (found.size() == 2) {
        r = TwoSolutions(found[0], found[1], names, longest);
        const double tol = SpreadTolerance(longest);
        r.mirrorAgrees = MirrorAgrees(A, B, C, found[0], found[1], tol);
    } else if (found.size() == 1) {
        r = Single(found[0], {});
    }
    r.anglesAtP = angles;
    r.refused = refused;
    return r;
}

Result ComputeSideIntersection(Point A, Point B, double alpha, double gamma) {
    const double beta = kPi - alpha - gamma;
    if (!(Dist(A, B) >= kMinBase) || !TriangleAnglesFit(alpha, beta)) return {};
    const AngleAtP atP{"∠APB", gamma};
    if (TooWeak(gamma)) return Refused({{Status::WeakFigure, atP}});
    const double cotA = 1 / std::tan(alpha), cotB = 1 / std::tan(beta);
    const double den = cotA + cotB;
    return Single({(A.x * cotB + B.x * cotA + (B.y - A.y)) / den, (A.y * cotB + B.y * cotA + (A.x - B.x)) / den}, {atP});
}

Result ComputeDistanceAngleResection(Point A, Point B, double sA, double sB, double gamma) {
    const double d = Dist(A, B);
    Result none;
    if (!(d >= kMinBase) || !(sA > 0) || !(sB > 0) || !(sA + sB >= d) || !(gamma > 0) || !(gamma <= kPi))
        return none;
    if (std::fabs(sA - sB) > d) {
        none.status = Status::SidesDiffer;
        return none;
    }
    const AngleAtP atP{"∠APB", gamma};
    if (TooWeak(gamma)) return Refused({{Status::WeakFigure, atP}});
    Point p1, p2;
    // From A with sA, P to the left of A→B; from B with sB, P to the right of B→A.
    if (!FromOneSide(A, B, sA, sB, gamma, -1, &p1) || !FromOneSide(B, A, sB, sA, gamma, +1, &p2)) {
        none.status = Status::AngleDoesNotFitSides;
        return none;
    }
    Result r = TwoSolutions(p1, p2, {"A", "B"}, std::max(sA, sB));
    r.anglesAtP = {atP};
    return Finite(r.p) ? r : Result{};
}

Result ComputeSingleTriangle(Point A, Point B, double alpha, double beta, double gamma) {
    const bool given = gamma > 1e-10;
    double w = 0;
    if (given) {
        w = kPi - alpha - beta - gamma;
        alpha += w / 3;
        beta += w / 3;
    }
    Point p;
    if (!Apex(A, B, alpha, beta, &p)) return {};
    const AngleAtP atP{"∠APB", kPi - alpha - beta};
    if (TooWeak(atP.angle)) return Refused({{Status::WeakFigure, atP}});
    Result r = Single(p, {atP});
    r.hasMisclosure = given;
    r.misclosure = w;
    return r;
}

Result ComputeResection(Point A, Point B, Point C, double alpha, double beta, double gamma) {
    if (!(Dist(A, B) >= kMinBase) || !(Dist(B, C) >= kMinBase) || !(Dist(C, A) >= kMinBase)) return {};
    // Clockwise angles close to 360°, or to 720° for a point beyond a vertex of the triangle (there two of
    // them are reflex).
    const double sum = alpha + beta + gamma;
    const int closesTo = sum < 3 * kPi ? 360 : 720;
    const double closure = sum - closesTo * kPi / 180;
    if (!(std::fabs(closure) <= kMaxClosure)) {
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
    Result r = Single({(w[0] * A.x + w[1] * B.x + w[2] * C.x) / W, (w[0] * A.y + w[1] * B.y + w[2] * C.y) / W}, {});
    if (r.status != Status::Ok) return r;
    // The danger circle through A, B and C: its centre from the perpendicular bisectors, relative to A.
    const double bx = B.x - A.x, by = B.y - A.y, cx = C.x - A.x, cy = C.y - A.y;
    const double den = 2 * (bx * cy - by * cx);
    const double ox = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / den;
    const double oy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / den;
    r.dangerRadius = std::hypot(ox, oy);
    r.dangerDistance = std::fabs(std::hypot(r.p.x - A.x - ox, r.p.y - A.y - oy) - r.dangerRadius);
    r.hasMisclosure = true;
    r.misclosure = closure;
    r.closesTo = closesTo;
    return r;
}

std::string FailureMessage(int kind) {
    switch (kind) {
    case kDistanceResection: return "边长太短,交会不上!";
    case kDistanceAngleResection: return "边长太短或交会角p大于180度,测站点交会不上！";
    default: return "交会图形不良，无法计算！";
    }
}

namespace {

// A signed value with that many decimals; one that rounds to zero shows without a sign.
std::string Signed(double v, int decimals = 4) {
    const std::string t = bresk::Format("%+.*f", decimals, v);
    return bresk::AtoF(t) == 0 ? bresk::Format("%.*f", decimals, 0.0) : t;
}
std::string Metres(double metres) { return bresk::Format("%.4f", metres); }
// An angle in radians (0 to 180°) as 12°34′56″.
std::string AngleText(double rad) { return DmsWithSigns(rad > 0 ? CBreskDoc::RadToDms(rad) : 0.0, 0); }

// The misclosure of the angles as the check line and the warning show it, in seconds to 0.1″: the single
// triangle's w, and the resection's with the angle sum it is taken from.
double MisclosureLimit(int kind) { return kind == kResection ? kMaxResectionClosure : kMaxTriangleMisclosure; }
const char* MisclosureName(int kind) { return kind == kResection ? "交会角闭合差" : "三角形闭合差"; }
std::string MisclosureValue(int kind, const Result& r) {
    const std::string value = Signed(r.misclosure * kRho, 1) + "″";
    return kind == kResection ? bresk::Format("α+β+γ-%d°=", r.closesTo) + value : value;
}
std::string MisclosureLimitText(int kind) { return bresk::Format("±%.0f″", MisclosureLimit(kind) * kRho); }

std::string StatusMessage(int kind, const Refusal& f) {
    const char* tail = kind == kDistanceAngleResection ? ",测站点交会不上！" : ",交会不上!";
    switch (f.status) {
    case Status::SidesDiffer: return std::string("边长相差太大") + tail;
    case Status::AngleDoesNotFitSides: return "交会角p与边长不符,测站点交会不上！";
    case Status::AnglesDoNotClose: return kAnglesDoNotClose;
    case Status::WeakFigure:
        return "交会角" + f.angle.name + "为" + AngleText(f.angle.angle) + "，不在1°～179°之间，交会图形太弱，无法计算！";
    default: return FailureMessage(kind);
    }
}

}  // namespace

std::vector<std::string> Messages(int kind, const Result& r) {
    std::vector<std::string> messages;
    for (const Refusal& f : r.refused) messages.push_back(StatusMessage(kind, f));
    if (r.status != Status::Ok) {
        if (r.refused.empty()) messages.push_back(StatusMessage(kind, {r.status, {}}));
        return messages;
    }
    std::vector<std::string> warnings;
    if (r.solutions.size() == 2) {
        const Point a = r.solutions[0], b = r.solutions[1];
        const double spread = Dist(a, b), tol = SpreadTolerance(r.longestSide);
        if (Beyond(spread, tol, 1e-4)) {
            std::string w = "两组解不符：由" + r.solutionNames[0] + "算得X=" + Metres(a.x) + "，Y=" + Metres(a.y) + "；由" +
                            r.solutionNames[1] + "算得X=" + Metres(b.x) + "，Y=" + Metres(b.y) + "；相差ΔX=" +
                            Signed(a.x - b.x) + "m，ΔY=" + Signed(a.y - b.y) + "m，ΔS=" + Metres(spread) +
                            "m，超过限差" + Metres(tol) + "m，请检查观测数据！P点取两组解的平均值。";
            if (r.mirrorAgrees) w += "按示意图，P点应位于A→B和B→C的左侧，请检查已知点的次序。";
            warnings.push_back(w);
        }
    }
    for (const AngleAtP& g : r.anglesAtP)
        if (Weak(g.angle))
            warnings.push_back("交会角" + g.name + "为" + AngleText(g.angle) + "，不在30°～150°之间，交会图形较弱，点位精度低！");
    if (r.hasMisclosure && Beyond(std::fabs(r.misclosure), MisclosureLimit(kind), 0.1 * kSecond))
        warnings.push_back(std::string(MisclosureName(kind)) + "w=" + MisclosureValue(kind, r) + "，超过限差" +
                           MisclosureLimitText(kind) + "，请检查观测角！" +
                           (kind == kResection ? "P点按所测交会角计算，闭合差未分配。" : "闭合差已平均分配。"));
    if (r.dangerRadius > 0 && r.dangerDistance < kDangerFraction * r.dangerRadius)
        warnings.push_back("P点距危险圆仅" + bresk::Format("%.1f", r.dangerDistance) + "m，小于危险圆半径" +
                           bresk::Format("%.1f", r.dangerRadius) + "m的1/5，点位不可靠！");
    if (!warnings.empty()) {
        std::string joined;
        for (const std::string& w : warnings) joined += (joined.empty() ? "" : "\n") + w;
        messages.push_back(joined);
    }
    return messages;
}

std::string CheckLine(int kind, const Result& r) {
    if (r.status != Status::Ok) return "";
    if (r.solutions.size() == 2) {
        const Point a = r.solutions[0], b = r.solutions[1];
        return "两组解较差：ΔX=" + Signed(a.x - b.x) + "m，ΔY=" + Signed(a.y - b.y) + "m，ΔS=" + Metres(Dist(a, b)) +
               "m（限差" + Metres(SpreadTolerance(r.longestSide)) + "m）";
    }
    if (r.hasMisclosure)
        return std::string(MisclosureName(kind)) + "：w=" + MisclosureValue(kind, r) + "（限差" + MisclosureLimitText(kind) + "）";
    return "";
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
        const std::string& text = Text(row, column);
        if (!calc::ReadCell(text, v)) {
            message_ = calc::CellNotNumberMessage(Label(row), Title(column), text);
            return 0;
        }
        return v;
    }
    // A ddd.mmss cell: a number whose minutes and seconds stay below 60.
    double Angle(size_t row, int column) {
        const double v = Number(row, column);
        if (!message_.empty()) return 0;
        if (!IsDmsText(Text(row, column))) {
            message_ = calc::CellNotAngleMessage(Label(row), Title(column), Text(row, column));
            return 0;
        }
        return CBreskDoc::DmsToRad(v);
    }
    Point Known(size_t row) {
        const double x = Number(row, kColX);
        const double y = Number(row, kColY);
        return {x, y};
    }
    const std::string& Message() const { return message_; }

private:
    const char* Label(size_t row) const { return row < layout_.rows.size() ? layout_.rows[row] : ""; }
    const char* Title(int column) const {
        return column < static_cast<int>(layout_.columns.size()) ? layout_.columns[column].title : "";
    }
    const std::string& Text(size_t row, int column) const {
        static const std::string empty;
        return row < rows_.size() ? calc::CellText(rows_[row], column) : empty;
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
    out.check = CheckLine(kind, r);
    if (r.status == Status::Ok) {
        out.ok = true;
        out.x = bresk::Format("%.4f", r.p.x);
        out.y = bresk::Format("%.4f", r.p.y);
    }
    return out;
}

}  // namespace intersection
