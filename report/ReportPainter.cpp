#include "ReportPainter.h"

#include "PdfTextLayer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <cmath>

QFont ReportFontFace() {
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                   QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei")});
    f.setStyleHint(QFont::Serif);
    return bresk::TextLayerFont(f);
}

QFont FontOfCellHeight(double pixels) {
    QFont f = ReportFontFace();
    // The em that gives the face's ascent plus descent the height asked for.
    QFont probe = f;
    probe.setPixelSize(100);
    const QFontMetricsF fm(probe);
    const double cell = fm.ascent() + fm.descent();
    const double em = cell > 0 ? pixels * 100 / cell : pixels;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    return f;
}

QFont ReportFont(int font, const CPageMapper& map) {
    // Heights of the report's font in logical units: a character height (the em) for the header font,
    // a cell height (ascent plus descent) for the others.
    if (font == kFontHeader) {
        QFont f = ReportFontFace();
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(map.Length(216)))));
        return f;
    }
    return FontOfCellHeight(map.Length(font == kFontTitle ? 270 : 216));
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
    QFont fonts[3] = {ReportFont(kFontPage, map), ReportFont(kFontHeader, map), ReportFont(kFontTitle, map)};
    int current = -1;
    for (const CPageText& t : page.texts) {
        const int f = t.font >= 0 && t.font < 3 ? t.font : kFontPage;
        if (f != current) p.setFont(fonts[f]), current = f;
        const QString text = QString::fromStdString(t.text);
        bresk::NoteDrawnText(text);
        p.drawText(map.Map(t.rect), QtFlags(t.flags), text);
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
