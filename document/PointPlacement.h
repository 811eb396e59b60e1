// Approximate plane coordinates for the points the passes of the approximation leave unplaced although
// the observations fix them: points only sighted from stations, and networks whose known points do not
// observe each other (GPS-fixed corners).
//
// Points are placed from the stations' side: polar from an oriented station that sights the point and
// has a distance to it (observed at either end), the intersection of the rays of two oriented stations,
// and the intersection of two distances where a third observation tells its two solutions apart. A
// station is oriented when it has a direction to a placed point. Every placement makes its neighbours
// worth another look, so the work grows with the observations, not with passes over the network.
//
// Where these stop, a local solution is built: a station at the origin, its first direction (with a
// distance where it has one) along the X axis, placed by the same methods through the part of the network
// they reach, known and placed points included. It is fitted onto the placed points it reaches by a
// similarity transformation (exactly on two, by least squares on more) and the stations' methods go on
// from there. A network of several pieces gets one local solution per piece.
#pragma once

class CBreskDoc;

// Places what it can of the first n points of doc.m_Stations that doc.m_Known does not flag, writing
// their Y and X (metres) and their flags. Coordinates it writes are finite; points it cannot place keep
// theirs.
void PlaceRemainingPoints(CBreskDoc& doc, int n);
