/*
 * Computes the calculator's results as the texts the dialog shows, and finds and writes a project
 * point by name: the coordinate and the station-list row change together.
 */
#include "CoordDirectInverseCalc.h"

#include "AngleText.h"
#include "DocUi.h"
#include "Numbers.h"
#include "TextFile.h"
#include "breskDoc.h"

#include <cmath>

namespace coordcalc {

CoordinateTexts ComputeCoordinates(double xA, double yA, double azimuthDms, double distance) {
    const double t = CBreskDoc::DmsToRad(azimuthDms);
    // x is north and y east, so the distance times the cosine of the azimuth goes to x and times
    // its sine goes to y.
    return {bresk::Format("%.4f", xA + distance * std::cos(t)), bresk::Format("%.4f", yA + distance * std::sin(t))};
}

AzimuthTexts ComputeAzimuthDistance(double xA, double yA, double xB, double yB) {
    const double az = CBreskDoc::Azimuth(yB - yA, xB - xA);
    return {FormatDms(CBreskDoc::RadToDms(az), 6), bresk::Format("%.4f", std::hypot(xA - xB, yA - yB))};
}

std::string EchoName(const std::string& from, const std::string& to) { return from + "->" + to; }

const CStation* LastPointNamed(const CBreskDoc& doc, const std::string& name, size_t pointCount) {
    const size_t n = std::min(pointCount, doc.m_Stations.size());
    // Counts down from the clamped count, so the first match found is the last point of the name;
    // a count of 0 or no stations gives nullptr.
    for (size_t i = n; i-- > 0;)
        if (doc.m_Stations[i].m_Name == name) return &doc.m_Stations[i];
    return nullptr;
}

bool WriteTargetPoint(CBreskDoc& doc, const std::string& name, double x, double y) {
    const int i = doc.PointIndex(name);
    if (i < 0) {
        DocUi().Message("找不到点" + bresk::QuotedText(name) + "，写入坐标失败");
        return false;
    }
    // Values that are not finite are refused without a message, and only after the name check, so
    // only a missing point is reported.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    // The point takes the values the result fields show, so the list and the point agree to the digit.
    const std::string xText = bresk::Format("%.4f", x), yText = bresk::Format("%.4f", y);
    CStation& st = doc.m_Stations[i];
    st.m_X = bresk::AtoF(xText);
    st.m_Y = bresk::AtoF(yText);
    DocUi().SetStationCell(i, 3, xText);
    DocUi().SetStationCell(i, 4, yText);
    doc.NoteDataEdited();
    return true;
}

}  // namespace coordcalc
