#include "ReportPainter.h"

#include "PdfTextLayer.h"
#include "SongFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <cmath>

QFont ReportFontFace() { return bresk::SongFont(18); }  // the height of the report font's template

QFont ReportFont(int font, const CPageMapper& map) {
    // The header font is 216 units in character height, the page text 216 and the title 270 in cell
    // height: for 宋体, whose cell is its em, all are the em. A face with a taller cell (the Noto faces'
    // is 1.44 em) sized by its cell would print its text smaller than 宋体 does.
    return bresk::SongFont(map.Length(font == kFontTitle ? 270 : 216));
}

namespace {

int QtFlags(int flags) {
    int q = (flags & kTextCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
    // Vertical centring only for a single line; otherwise the text starts at the top.
    q |= (flags & kTextSingleLine) && (flags & kTextVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    if (flags & kTextSingleLine) q |= Qt::TextSingleLine;
    if (flags & kTextWordBreak) q |= Qt::TextWordWrap;
    return q;
}

}  // namespace

void PaintReportPage(QPainter& p, const CReportPage& page, const CPageMapper& map, const QColor& thinColor) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen thin(thinColor, 0);
    QPen thick(Qt::black, std::max(1.0, map.Length(kThickRule)), Qt::SolidLine, Qt::SquareCap);
    for (const CPageRule& r : page.rules) {
        p.setPen(r.width > 0 ? thick : thin);
        p.drawLine(map.Map(r.x1, r.y1), map.Map(r.x2, r.y2));
    }
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont fonts[3] = {ReportFont(kFontPage, map), ReportFont(kFontHeader, map), ReportFont(kFontTitle, map)};
    const QFontMetricsF metrics[3] = {QFontMetricsF(fonts[0], p.device()), QFontMetricsF(fonts[1], p.device()),
                                      QFontMetricsF(fonts[2], p.device())};
    int current = -1;
    for (const CPageText& t : page.texts) {
        const int f = t.font >= 0 && t.font < 3 ? t.font : kFontPage;
        if (f != current) p.setFont(fonts[f]), current = f;
        const QString text = QString::fromStdString(t.text);
        bresk::NoteDrawnText(text);
        const QRectF box = map.Map(t.rect);
        // A line wider than its box is narrowed to it: the layout gives the widths of 宋体, whose Latin
        // letters are half an em wide, and a face with wider ones would run past the box and be cut there,
        // on paper and in a PDF file's text (the closure report's rule of 94 "=" in the Noto faces).
        const double width = (t.flags & kTextSingleLine) ? metrics[f].horizontalAdvance(text) : 0;
        if (width > box.width() && box.width() > 0) {
            p.save();
            p.translate(box.topLeft());
            p.scale(box.width() / width, 1);
            p.drawText(QRectF(0, 0, width, box.height()), QtFlags(t.flags), text);
            p.restore();
            continue;
        }
        p.drawText(box, QtFlags(t.flags), text);
    }
    p.restore();
}

QImage RenderReportPageImage(const CReportPage& page, const CReportGeometry& geometry, int dpi) {
    const CPageRect paper = geometry.PaperOnPage();
    const double scale = static_cast<double>(dpi) / LogicalUnitsPerInch(geometry.m_MapMode);
    const int w = static_cast<int>(std::lround(paper.Width() * scale));
    const int h = static_cast<int>(std::lround(-paper.Height() * scale));
    QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter p(&image);
    // The paper's top-left corner is the image's.
    PaintReportPage(p, page, CPageMapper(scale, QPointF(-paper.left * scale, paper.top * scale)));
    return image;
}
