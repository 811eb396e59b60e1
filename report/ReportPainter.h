// Painting of report pages with QPainter, on the screen, a printer or an image.
//
// Page units have y growing upwards; a paint device's pixels have y growing downwards. CPageMapper
// converts every point itself (x right, y negated), so the painter never carries a mirrored scale,
// which would mirror the text too.
#pragma once
#include "ReportPage.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

// Logical page units to device pixels: pixel = origin + (x · scale, -y · scale).
class CPageMapper {
public:
    CPageMapper() = default;
    // scale: pixels per logical unit; origin: the pixel of the logical point (0, 0).
    CPageMapper(double scale, QPointF origin) : m_Scale(scale), m_Origin(origin) {}
    QPointF Map(double x, double y) const { return {m_Origin.x() + x * m_Scale, m_Origin.y() - y * m_Scale}; }
    QRectF Map(const CPageRect& r) const { return QRectF(Map(r.left, r.top), Map(r.right, r.bottom)).normalized(); }
    double Length(double units) const { return units * m_Scale; }
    double Scale() const { return m_Scale; }
    QPointF Origin() const { return m_Origin; }

private:
    double m_Scale = 1;
    QPointF m_Origin;
};

// The report's face, 宋体, with the Chinese faces that stand in for it where it is not installed
// (bresk::SongFaces).
QFont ReportFontFace();
// A report font (kFontPage, kFontHeader, kFontTitle) at the mapper's scale. Each has characters as high
// as 宋体 gives them at the report's heights (an em of 216 units, 270 for the title), whatever face
// stands in: a table's cells print as large as its headers.
QFont ReportFont(int font, const CPageMapper& map);

// Paints a page's rules and texts. Thin rules are one device pixel in thinColor (the screen draws them
// in the page outline's grey, a printer in black); thick rules and texts are black.
void PaintReportPage(QPainter& painter, const CReportPage& page, const CPageMapper& map,
                     const QColor& thinColor = Qt::black);

// The colours of the screen: the surround of the page, the paper and the page outline.
inline const QColor kReportSurround(128, 128, 128);
inline const QColor kReportOutline(64, 64, 64);

// A page as an image of the whole paper at the given resolution (dots per inch): white paper with the
// page painted on it, the printable area placed as the geometry's metrics put it.
QImage RenderReportPageImage(const CReportPage& page, const CReportGeometry& geometry, int dpi);
