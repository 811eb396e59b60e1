// Builders for small test networks: a point with Y (east) before X (north), an observation whose
// reduced values equal its raw ones, as after ResetReducedValues, and the vertical angle of a sight.
#pragma once
#include "breskDoc.h"

#include <cmath>
#include <string>

namespace netfix {

inline CStation Point(const std::string& name, short type, double y = 0, double x = 0, double h = 0) {
    CStation s;
    s.m_Name = name;
    s.m_Type = type;
    s.m_Y = y;
    s.m_X = x;
    s.m_H = h;
    return s;
}

inline CObservation Obs(const std::string& target, double dir, double dist = 0, double dh = 0) {
    CObservation o;
    o.m_Target = target;
    o.m_Direction = o.m_RedDirection = dir;
    o.m_Distance = o.m_RedDistance = dist;
    o.m_HeightDiff = o.m_RedHeightDiff = dh;
    return o;
}

// The vertical angle (ddd.mmss) under which trigonometric heighting gives the height difference dh over
// the distance D from an instrument height inst to a target height target: its formula solved for the
// angle, a depression written as a full turn less it.
inline double VertFor(double dh, double D, double inst, double target) {
    const double a = std::atan((dh - 0.42 * D * D / 6370000 - inst + target) / D);
    return CBreskDoc::RadToDms(a < 0 ? a + 2 * kPi : a);
}

// A sight over the distance D (no direction) from an instrument height inst to a target height
// targetHeight, under the vertical angle that gives the height difference dh.
inline CObservation TrigSight(const std::string& target, double D, double dh, double inst, double targetHeight) {
    CObservation o = Obs(target, 0, D);
    o.m_TargetHeight = targetHeight;
    o.m_VertAngle = VertFor(dh, D, inst, targetHeight);
    return o;
}

}  // namespace netfix
