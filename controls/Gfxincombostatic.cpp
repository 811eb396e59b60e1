#include "Gfxincombostatic.h"

#include "Gfxincombo.h"

#include <QMouseEvent>
#include <QPainter>

CGfxInComboStatic::CGfxInComboStatic(CGfxInCombo* combo) : QWidget(combo), m_Combo(combo) {
    setFocusPolicy(Qt::NoFocus);
    m_TextColor = palette().color(QPalette::Text);
}

CGfxInComboStatic::~CGfxInComboStatic() = default;

void CGfxInComboStatic::setText(const QString& text) {
    m_Text = text;
    update();
}

void CGfxInComboStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setFont(font());
    painter.setPen(m_TextColor);
    // From the left edge, centred in the height: the fonts of the system are taller than the field
    // the combo leaves them.
    painter.drawText(rect(), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), m_Text);
}

void CGfxInComboStatic::mousePressEvent(QMouseEvent* event) {
    // The text is no button: only the drop button opens the list.
    event->accept();
}

void CGfxInComboStatic::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (m_Combo) m_Combo->OnDblClk();
}
