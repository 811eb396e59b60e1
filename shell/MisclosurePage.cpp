#include "MisclosurePage.h"

#include "TextLine.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

CMisclosurePage::CMisclosurePage(CBreskDoc* doc, QWidget* parent) : QAbstractScrollArea(parent), m_Doc(doc) {
    setObjectName(QStringLiteral("MisclosurePage"));
    // The page fills the pane: no frame, and scroll bars only where the page needs more room.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page paints every pixel itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMisclosurePage::SetDrawMode(int mode) {
    m_DrawMode = mode == 1 ? 1 : 0;
    Refresh();
}

void CMisclosurePage::SetSelectedLoop(int loop) {
    // Another condition's page is read from its top.
    if (loop != m_Loop) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
    m_Loop = loop;
    Refresh();
}

void CMisclosurePage::Refresh() {
    // The computations run for the page on the screen only; a hidden page catches up when shown.
    if (isVisible()) Rebuild();
    else m_Stale = true;
    viewport()->update();
}

void CMisclosurePage::Rebuild() {
    // A scroll bar that the new ranges show or hide resizes the viewport, and the page is laid out again
    // for the room left. Qt does that after this returns; should the viewport change while the ranges
    // are set, the loop lays the page out again here. A narrower or lower viewport never needs less
    // room, so a scroll bar once shown stays.
    if (m_Building) return;
    m_Building = true;
    m_Stale = false;
    for (int pass = 0; pass < 3; ++pass) {
        const QSize room = viewport()->size();
        if (!m_Doc) {
            m_Model = CPageModel();
        } else {
            const QFontMetrics fm(font());
            CPageTextMeasure measure;
            measure.width = [fm](const std::string& text) { return fm.horizontalAdvance(QString::fromStdString(text)); };
            measure.lineHeight = bresk::ChineseTextLine(font()).height;
            m_Model = m_DrawMode == 1 ? BuildPlaneErrorCheckPage(*m_Doc, m_Loop, room.width(), room.height())
                                      : BuildMisclosureInfoPage(*m_Doc, m_Loop, room.width(), room.height(), measure);
        }
        QScrollBar* h = horizontalScrollBar();
        QScrollBar* v = verticalScrollBar();
        h->setRange(0, std::max(0, m_Model.m_Width - room.width()));
        h->setPageStep(room.width());
        h->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
        v->setRange(0, std::max(0, m_Model.m_Height - room.height()));
        v->setPageStep(room.height());
        v->setSingleStep(std::max(1, bresk::ChineseTextLine(font()).height));
        if (viewport()->size() == room) break;
    }
    m_Building = false;
}

void CMisclosurePage::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Refresh();
}

void CMisclosurePage::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) Refresh();
}

void CMisclosurePage::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (m_Stale) Rebuild();
}

void CMisclosurePage::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QBrush background = palette().brush(QPalette::Base);
    painter.fillRect(event->rect(), background);
    painter.setFont(font());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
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
