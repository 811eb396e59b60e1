// Builders for small test networks: a point with Y (east) before X (north), and an observation whose
// reduced values equal its raw ones, as after ResetReducedValues.
#pragma once
#include "breskDoc.h"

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

}  // namespace netfix
