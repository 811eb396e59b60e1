// The six analytic intersections of the intersection calculator (plain C++).
//
// Units and conventions: coordinates in metres, x north and y east; angles in radians (the table holds
// ddd.mmss, converted by CBreskDoc::DmsToRad); distances in metres. Azimuths are counted clockwise from
// north (CBreskDoc::Azimuth). Each computation returns a status and, when it succeeds, the new point P.
//
// The figure fixes which of the two mirror-image solutions is meant: in every kind P lies to the left of
// the direction A→B (and of B→C where a third point takes part), as the dialog's figure draws it with A
// on the left, B below or on the right and P at the top. Resection (kind 6) has no side to choose; its
// angles are measured clockwise at P.
//
// Data that admit no point give no point, never a non-finite one, with the reason in the status: a
// triangle whose angles do not fit (an angle not between 0 and 180°, two angles summing to 180° or more),
// coincident known points, distances that do not close, a resection point on the danger circle, and a
// figure too weak to fix a point (an angle at P within 1° of 0° or 180°). "Degenerate" also means a sine
// that divides below kMinSine or known points closer than kMinBase. Data that give a point but disagree
// with each other or fix it weakly keep the point and say so (Messages, CheckLine).
//
// Accuracy: with exact observations P is found to the rounding of doubles (well under 1 µm at 10 km);
// observations rounded to 0.01″ and 0.1 mm move P by a few hundredths of a millimetre on sides of 1 km.
#pragma once
#include "CalcCells.h"

#include <string>
#include <vector>

namespace intersection {

// A plane point: x north, y east, metres.
struct Point {
    double x = 0;
    double y = 0;
};

// The kinds, as g_IntersectionType numbers them.
enum Kind {
    kForwardIntersection = 1,     // 角度前方交会
    kDistanceResection = 2,       // 边长后方交会
    kSideIntersection = 3,        // 侧方交会
    kDistanceAngleResection = 4,  // 边角后方交会
    kSingleTriangle = 5,          // 单三角形
    kResection = 6,               // 后方交会
};

enum class Status {
    Ok,
    NoSolution,            // the kind's message (FailureMessage)
    SidesDiffer,           // distance resections: one circle inside the other (the sides differ by more than the base)
    AngleDoesNotFitSides,  // distance-angle resection: the angle at P fits no triangle with either side
    AnglesDoNotClose,      // resection: the three angles at P do not close
    WeakFigure,            // an angle at P within kMinAngleAtP of 0° or 180°
};

// An angle at P between the directions to two known points, named by its vertex as "∠APB".
struct AngleAtP {
    std::string name;
    double angle = 0;  // radians, in [0, π]
};

// A part of the computation that gave no point: a pair of the distance resection, or a figure whose angle
// at P is too small (then with that angle).
struct Refusal {
    Status status = Status::NoSolution;
    AngleAtP angle;
};

struct Result {
    Status status = Status::NoSolution;
    Point p;  // P when status is Ok
    // The separate solutions P is the mean of, and what each is computed from ("A、B"): two where the data
    // are redundant (forward intersection, distance resection with both pairs, distance-angle resection).
    std::vector<Point> solutions;
    std::vector<std::string> solutionNames;
    double longestSide = 0;     // metres: the longest side from a known point to P among the solutions
    bool mirrorAgrees = false;  // the two solutions disagree, but one mirrored across its base meets the other
    // The misclosure of the angles, radians: single triangle with the angle at P given, 180° − α − β − γ;
    // resection, α + β + γ − 360° (− 720° when P lies beyond a vertex, see closesTo).
    bool hasMisclosure = false;
    double misclosure = 0;
    int closesTo = 0;  // resection: the angle sum the angles close to, 360 or 720 degrees
    std::vector<AngleAtP> anglesAtP;  // the angles at P of the solutions that stand
    double dangerRadius = 0;          // resection: the danger circle's radius and P's distance from it, metres
    double dangerDistance = 0;
    std::vector<Refusal> refused;     // in order of computation
};

inline constexpr double kMinSine = 1e-9;
inline constexpr double kMinBase = 1e-6;  // metres
inline constexpr double kRho = 206264.80624709636;  // seconds per radian
// Resection: P counts as on the danger circle (the circle through A, B and C, where every point sees
// the known points under the same angles) when an angle at P is within this of the angle the circle
// gives: 1″. The angles then fix no point.
inline constexpr double kDangerAngle = 1.0 / kRho;
// Resection: the three angles at P must close to 360° (or 720°) within this; more is a missing or
// grossly mistyped angle: 1°.
inline constexpr double kMaxClosure = 3.141592653589793 / 180;

// ---- the checks of the data and of the figure ----
//
// Two solutions of the same point differ by the errors of the observations that went into each: an
// angle error of 10″ moves a point 1 km away by 5 cm, and the known points carry a few centimetres of
// their own. Solutions further apart than kSpreadBase + longestSide · kSpreadPerMetre (5 cm plus
// 1/20,000 of the longest side, 10 cm at 1 km) point to a blunder or a mislabelled figure: the mean
// still stands, with a message.
inline constexpr double kSpreadBase = 0.05;             // metres
inline constexpr double kSpreadPerMetre = 1.0 / 20000;  // of the longest side
double SpreadTolerance(double longestSide);
// An error of the observations moves P by 1/sin of its angle at P: below 1° (or above 179°) the point
// is a hundred times as uncertain as the observations and is refused; outside 30°–150°, the range the
// control survey standards allow for intersections, it is computed with a warning.
inline constexpr double kMinAngleAtP = 3.141592653589793 / 180;        // 1°
inline constexpr double kWeakAngleLow = 30 * 3.141592653589793 / 180;  // 30°
inline constexpr double kWeakAngleHigh = 150 * 3.141592653589793 / 180;
// Single triangle: a misclosure beyond 60″, the triangle limit of the lowest (图根) grade, is a blunder
// at every grade; it is still spread, with a warning.
inline constexpr double kMaxTriangleMisclosure = 60 / kRho;
// Resection: a closure of the three angles at P beyond 60″ is warned about; P is still computed from the
// angles as observed. Angles read from one round of directions close exactly. A closure comes from angles
// measured each on its own, whose errors add up as those of a triangle's three angles do, so the limit is
// the triangle's (kMaxTriangleMisclosure); or from a mistyped angle, which the limit catches once it is
// more than a minute off.
inline constexpr double kMaxResectionClosure = 60 / kRho;
// Resection: a point nearer the danger circle than a fifth of its radius, the textbook rule, is
// computed with a warning (there an error of 0.1″ can move P by metres).
inline constexpr double kDangerFraction = 0.2;

// Kind 1, two forward intersections and their mean. alpha1 is the angle at A and beta1 the angle at B in
// triangle A-B-P; alpha2 the angle at B and beta2 the angle at C in triangle B-C-P.
Result ComputeForwardIntersection(Point A, Point B, Point C, double alpha1, double beta1, double alpha2,
                                  double beta2);

// Kind 2, distance resection from the distances s1, s2, s3 of A, B, C to P: the pairs (A, B) and (B, C)
// each give P, the mean is taken. A pair whose distances do not reach across (NoSolution), whose circles
// cannot meet because one lies inside the other (SidesDiffer), or whose angle at P is too small
// (WeakFigure) gives no point and is listed in refused; with one pair left its P stands.
Result ComputeDistanceResection(Point A, Point B, Point C, double s1, double s2, double s3);

// Kind 3, side intersection: alpha the angle at A, gamma the angle at P of triangle A-B-P.
Result ComputeSideIntersection(Point A, Point B, double alpha, double gamma);

// Kind 4, distance-angle resection: sA and sB the distances of A and B to P, gamma the angle at P. Each
// side with gamma gives P by the law of sines: from A, the angle at B has the sine sA·sin γ / AB and the
// angle at A is 180° − γ − B; from B the same the other way round. gamma takes part through the angle
// sum, not only through its sine, so 180° − γ does not give the same point. Of the two angles a sine
// allows, the one whose triangle agrees better with the other side is taken. The mean of the two is P.
Result ComputeDistanceAngleResection(Point A, Point B, double sA, double sB, double gamma);

// Kind 5, single triangle: alpha at A, beta at B and, when gamma (at P) is above 1e-10, the misclosure
// of the three angles spread equally over alpha and beta.
Result ComputeSingleTriangle(Point A, Point B, double alpha, double beta, double gamma);

// Kind 6, resection by the pseudo-weight formula. The angles at P are measured clockwise: alpha from
// the direction to C to the direction to B, beta from A to C, gamma from B to A. They sum to 360°, or
// to 720° when P lies beyond a vertex of the triangle; angles that miss both by more than kMaxClosure
// (an angle left empty) give Status::AnglesDoNotClose. What they miss by is the result's misclosure,
// warned about beyond kMaxResectionClosure. P may lie inside or outside the triangle A, B, C; the known
// points may be placed as the figure shows (A left, B right, C top) or labelled the other way round.
Result ComputeResection(Point A, Point B, Point C, double alpha, double beta, double gamma);

// The angle at point 2 between the directions to points 1 and 3, in [0, π].
double AngleBetween(Point p1, Point p2, Point p3);

// The kind's message for data without a solution: "边长太短,交会不上!" (kind 2, per failed pair),
// "边长太短或交会角p大于180度,测站点交会不上！" (kind 4), "交会图形不良，无法计算！" otherwise.
std::string FailureMessage(int kind);
// The message for resection angles that do not close.
inline constexpr const char* kAnglesDoNotClose = "三个交会角不闭合，请检查交会角！";
// The messages a result shows, in order: what was refused, one message each; then, when P stands, its
// warnings together in one message (solutions that disagree, weak angles at P, a triangle misclosure or
// a resection closure beyond its limit, a resection point near the danger circle).
std::vector<std::string> Messages(int kind, const Result& r);
// The check of redundant data as the dialog and the printout show it under the table: the difference of
// the two solutions with its tolerance, or the misclosure of the angles (single triangle, resection) with
// its limit; "" without one.
std::string CheckLine(int kind, const Result& r);

// ---- the calculator's table ----

struct Column {
    const char* title;
    int width;  // pixels
};

struct KindLayout {
    const char* title;                // dialog title
    std::vector<Column> columns;      // display columns, 0 "点号" and 1 "点名" first
    std::vector<const char*> rows;    // column 0 labels; the last row is P
};

// The table of a kind (1..6); nullptr for any other number.
const KindLayout* Layout(int kind);

// Display columns of the table.
inline constexpr int kColName = 1, kColX = 2, kColY = 3, kColObs1 = 4, kColObs2 = 5;

// What 计算 does with the table's texts (rows in table order, cells by display column): reads the known
// points and the observations of the kind (an empty cell reads 0, text that is not a number stops with a
// message naming the cell, and so does an angle whose minutes or seconds reach 60), computes P and gives
// row P's X and Y as "%.4f". When ok is false nothing is to be written into row P.
struct TableOutcome {
    bool ok = false;
    std::string x, y;
    std::string check;                  // CheckLine of the result ("" when nothing was computed)
    std::vector<std::string> messages;  // to show in order
};
TableOutcome ComputeTable(int kind, const std::vector<calc::Row>& rows);

}  // namespace intersection
