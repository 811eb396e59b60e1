#include "NetShape.h"

#include "AngleText.h"
#include "Numbers.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>

using bresk::Format;

namespace {

// The dialog shows the angles with up to 15 significant digits; they are rounded to a millionth of a
// second first, which drops the conversion's noise and carries 59.999999…" into the minute.
constexpr int kShapeAngleDecimals = 10;

// "name(0.012m)", the name alone without a unit-weight error, "(0.000m)" without a result.
std::string WeakText(bool result, bool withM0, const std::string& name, double error) {
    if (!result) return Format("(%.3fm)", 0.0);
    if (!withM0) return name;
    return name + Format("(%.3fm)", error);
}

}  // namespace

std::vector<double> PlanePointErrors(const CBreskDoc& doc, bool* withM0) {
    if (withM0) *withM0 = false;
    std::vector<double> errors;
    const int n = doc.m_UnknownPlane;
    if (!doc.HasPlaneResult() || n <= 0 || doc.PlaneCofactorSize() != 2 * n) return errors;
    const bool scaled = doc.m_PlaneM0 >= 0;
    const double m0 = scaled ? doc.m_PlaneM0 : 1.0;
    errors.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Row 2i + 1 is the point's east unknown, 2i + 2 its north unknown.
        const double qyy = doc.PlaneCofactor(2 * i + 1, 2 * i + 1);
        const double qxx = doc.PlaneCofactor(2 * i + 2, 2 * i + 2);
        errors.push_back(CBreskDoc::ErrorEllipse(m0, qxx, qyy, 0).M);
    }
    if (withM0) *withM0 = scaled;
    return errors;
}

bool AnalyseNetShape(CBreskDoc& doc, CNetShape& out) {
    out = CNetShape();
    if (doc.m_KnownPlane <= 0) return false;

    // The weakest point: the largest point error, the first of equals. Its name is the point's place
    // among the plane unknowns, the known points first.
    doc.BuildUnknownOrder(1);
    bool withM0 = false;
    const std::vector<double> errors = PlanePointErrors(doc, &withM0);
    const bool result = !errors.empty() && doc.m_KnownPlane + errors.size() <= doc.m_UnknownOrder.size();
    std::string weakPoint;
    double weakError = 0;
    if (result) {
        for (size_t i = 0; i < errors.size(); ++i)
            if (errors[i] > weakError) {
                weakError = errors[i];
                weakPoint = doc.m_UnknownOrder[doc.m_KnownPlane + i];
            }
    }
    out.m_WeakPoint = WeakText(result, withM0, weakPoint, weakError);
    out.m_WeakSide = WeakText(doc.HasPlaneResult(), doc.m_PlaneM0 >= 0, doc.m_WeakestSide, doc.m_WeakestSideError);

    // Sides and angles over the counted points.
    const int n = std::min<int>(doc.m_PointCount, static_cast<int>(doc.m_Stations.size()));
    double total = 0, shortest = 1e11, longest = 0;
    double smallest = 2 * kPi, largest = 0;
    int count = 0;
    // AngleAtStation names a target that is no point in a message, once per look-up. The shape figures
    // are information only and leave such targets out; validation names them when the network is computed.
    CBreskDoc::CQuietScope quiet(doc);
    for (int s = 0; s < n; ++s) {
        const std::vector<CObservation>& obs = doc.m_Stations[s].m_Obs;
        for (size_t j = 0; j < obs.size(); ++j) {
            const double d = obs[j].m_Distance;
            if (d != 0) {
                total += d;
                ++count;
                shortest = std::min(shortest, d);
                longest = std::max(longest, d);
            }
            if (j + 1 == obs.size()) continue;
            const int here = doc.PointIndex(obs[j].m_Target), next = doc.PointIndex(obs[j + 1].m_Target);
            if (here < 0 || next < 0) continue;
            // Clockwise from this target to the next; -1 when a direction is missing, not an angle.
            const double angle = doc.AngleAtStation(s, next, here);
            if (angle < 0) continue;
            smallest = std::min(smallest, angle);
            largest = std::max(largest, angle);
        }
    }
    if (count > 0) {
        out.m_TotalSide = total;
        out.m_MinSide = shortest;
        out.m_MaxSide = longest;
        out.m_MeanSide = bresk::AtoF(Format("%.3f", total / count));
    }
    out.m_MinAngle = RoundDms(CBreskDoc::RadToDms(smallest), kShapeAngleDecimals);
    out.m_MaxAngle = RoundDms(CBreskDoc::RadToDms(largest), kShapeAngleDecimals);
    return true;
}
