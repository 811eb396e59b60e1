#include "breskView.h"

#include "ViewTransform.h"

#include <QPainter>
#include <QResizeEvent>

CBreskView* g_BreskView = nullptr;

CBreskView::CBreskView(CBreskDoc* doc, QWidget* parent) : QWidget(parent), m_Doc(doc) {
    setObjectName(QStringLiteral("BreskView"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The drawing starts at 0.5 m per pixel with the world origin at the top-left corner.
    ResetViewTransform();
    g_BreskView = this;
}

CBreskView::~CBreskView() {
    if (g_BreskView == this) g_BreskView = nullptr;
}

void CBreskView::OnInitialUpdate() { update(); }

void CBreskView::OnContentsDeleted() {
    m_DrawingMode = 1;
    m_CurPage = 1;
    update();
}

void CBreskView::resizeEvent(QResizeEvent* event) {
    m_ClientCx = event->size().width();
    m_ClientCy = event->size().height();
    QWidget::resizeEvent(event);
}

void CBreskView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_DrawingMode ? Qt::white : QColor(128, 128, 128));
}
