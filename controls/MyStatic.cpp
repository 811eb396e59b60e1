/*
 * Paints the label itself: the brush fills the whole control, then the text is drawn in the
 * palette's text colour over an opaque m_BkColor background.
 */
#include "MyStatic.h"

#include <QPainter>

CMyStatic::CMyStatic(QWidget* parent) : QLabel(parent), m_Brush(Qt::black, Qt::SolidPattern) {}

CMyStatic::~CMyStatic() = default;

void CMyStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_Brush);
    // Opaque mode makes drawText fill behind the text with the background colour, not only behind
    // the glyph strokes.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(bresk::ToQColor(m_BkColor));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), static_cast<int>(alignment()), text());
}
