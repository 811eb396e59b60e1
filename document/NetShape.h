// Figures of the network's shape (网形分析) and the point errors of the last plane adjustment, read
// from the document for the result dialogs.
#pragma once
#include <string>
#include <vector>

class CBreskDoc;

// The point error M = m0·sqrt(Qxx + Qyy) (metres) of every new plane point of the last plane
// adjustment, in the order of the unknowns (the new plane points in array order), read through
// CBreskDoc::PlaneCofactor. Empty when no plane result describes the current points: none exists, or
// the number of new plane points (m_UnknownPlane) no longer matches the cofactors. Without a unit-weight
// error (kM0NotAvailable) the values are sqrt(Qxx + Qyy), m0 taken as 1, and *withM0 is false.
std::vector<double> PlanePointErrors(const CBreskDoc& doc, bool* withM0 = nullptr);

struct CNetShape {
    // "name(0.012m)": the weakest side (largest relative error of its ends with its length error) and
    // the weakest point (largest point error). Without a plane result "(0.000m)"; without a unit-weight
    // error the name alone, since its error does not exist.
    std::string m_WeakSide;
    std::string m_WeakPoint;
    // Angles in ddd.mmss, rounded to a millionth of a second with the seconds carried at 60 (RoundDms).
    double m_MaxAngle = 0;   // largest angle between successive directions of a station, ddd.mmss
    double m_MinAngle = 0;   // smallest such angle, ddd.mmss
    double m_MaxSide = 0;    // longest observed distance, m
    double m_MinSide = 0;    // shortest observed distance, m
    double m_MeanSide = 0;   // mean observed distance, m, rounded to millimetres
    double m_TotalSide = 0;  // sum of every observed distance (a side measured from both ends counts twice), m
};

// The shape figures of the network (after CountPoints), over the counted points and all their
// observations. False, with every figure 0 and both texts empty, when no point has known plane
// coordinates. Distances are the raw ones that are not 0. Angles are taken at each station between the
// targets of successive observations (CBreskDoc::AngleAtStation); an angle that cannot be had and a
// target that names no point are left out, without a message. A network without angles gives 360 for
// both, a network without distances 0 for all four lengths. Rebuilds the order of the plane unknowns.
bool AnalyseNetShape(CBreskDoc& doc, CNetShape& out);
