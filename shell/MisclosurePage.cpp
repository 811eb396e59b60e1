#include "MisclosurePage.h"

#include "TextLine.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

CMisclosurePage::CMisclosurePage(CBreskDoc* doc, QWidget* parent) : QWidget(parent), m_Doc(doc) {
    setObjectName(QStringLiteral("MisclosurePage"));
    // The page paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMisclosurePage::SetDrawMode(int mode) {
    m_DrawMode = mode == 1 ? 1 : 0;
    Refresh();
}

void CMisclosurePage::SetSelectedLoop(int loop) {
    m_Loop = loop;
    Refresh();
}

void CMisclosurePage::Refresh() {
    // The computations run for the page on the screen only; a hidden page catches up when shown.
    if (isVisible()) Rebuild();
    else m_Stale = true;
    update();
}

void CMisclosurePage::Rebuild() {
    m_Stale = false;
    if (!m_Doc) {
        m_Model = CPageModel();
        return;
    }
    const QFontMetrics fm(font());
    CPageTextMeasure measure;
    measure.width = [fm](const std::string& text) { return fm.horizontalAdvance(QString::fromStdString(text)); };
    measure.lineHeight = bresk::ChineseTextLine(font()).height;
    m_Model = m_DrawMode == 1 ? BuildPlaneErrorCheckPage(*m_Doc, m_Loop, width(), height())
                              : BuildMisclosureInfoPage(*m_Doc, m_Loop, width(), height(), measure);
}

void CMisclosurePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Refresh();
}

void CMisclosurePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) Refresh();
}

void CMisclosurePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_Stale) Rebuild();
}

void CMisclosurePage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QBrush background = palette().brush(QPalette::Base);
    painter.fillRect(event->rect(), background);
    // Each text on its own background, so a later text covers an earlier one at the same place.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(background);
    painter.setPen(palette().color(QPalette::Text));
    for (const CPageItem& item : m_Model.m_Items) {
        const QString text = QString::fromStdString(item.m_Text);
        const QRect box(QPoint(item.m_X1, item.m_Y1), QPoint(item.m_X2 - 1, item.m_Y2 - 1));
        switch (item.m_Kind) {
        case CPageItem::Kind::Line: painter.drawLine(item.m_X1, item.m_Y1, item.m_X2, item.m_Y2); break;
        case CPageItem::Kind::Text:
            // Placed by its top-left corner, not by its baseline.
            painter.drawText(QRect(item.m_X1, item.m_Y1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
            break;
        case CPageItem::Kind::BoxText: painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text); break;
        case CPageItem::Kind::CentredText: painter.drawText(box, Qt::AlignCenter, text); break;
        }
    }
}
