/*
 * A frameless, input-transparent top-level window bound to one list by Create. Show places it over
 * a cell in global coordinates, sized to the text's width in the list's font. paintEvent fills it
 * with the palette's tooltip colours inside a one-pixel frame. CoversListPoint maps a viewport
 * point into the tip's coordinates and tests it against m_TextRect, which Show keeps.
 */
#include "Gfxlisttip.h"

#include "Gfxlistctrl.h"
#include "Gfxlistrules.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

CGfxListTip::CGfxListTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

CGfxListTip::~CGfxListTip() = default;

bool CGfxListTip::Create(CGfxListCtrl* parent) {
    if (!parent) return false;
    m_Parent = parent;
    hide();
    return true;
}

void CGfxListTip::Show(const QRect& cell, const QString& text, int xOffset) {
    if (!m_Parent || cell.isEmpty() || text.isEmpty() || isVisible() || !QApplication::focusWidget()) return;
    // The tip's left edge stands at the cell's left plus xOffset, so the cell starts at -xOffset,
    // less one for the border. A 100 x 18 cell with xOffset 4 gives (-5, -1) to (95, 18).
    m_TextRect = QRect(QPoint(-xOffset - 1, -1), QPoint(cell.width() - xOffset - 1, cell.height()));
    const QPoint topLeft = m_Parent->viewport()->mapToGlobal(cell.topLeft());
    const QFont font = m_Parent->GetListFont();
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    // Nothing is stored or shown unless gfx::TipNeeded accepts these widths.
    if (!gfx::TipNeeded(cell.width(), xOffset, textWidth)) return;
    setFont(font);
    m_Text = text;
    // The three extra pixels hold the frame and the one-pixel inset at which paintEvent draws the
    // text.
    setGeometry(QRect(topLeft.x() + xOffset, topLeft.y(), textWidth + 3, cell.height()));
    show();
    update();
}

void CGfxListTip::Hide() {
    if (isVisible()) hide();
}

bool CGfxListTip::CoversListPoint(const QPoint& viewportPoint) const {
    if (!m_Parent || !isVisible()) return false;
    const QPoint global = m_Parent->viewport()->mapToGlobal(viewportPoint);
    // For a top-level window, geometry() is in global coordinates, so subtracting it gives the
    // tip's own coordinates.
    return m_TextRect.contains(global - geometry().topLeft());
}

void CGfxListTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    painter.drawText(QRect(1, 1, width() - 2, height() - 2), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine),
                     m_Text);
}
