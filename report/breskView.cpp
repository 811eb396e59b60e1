/*
 * Shows the network drawing or the paged adjustment report in one scroll area, with m_DrawingMode
 * choosing which paint path runs. The report's geometry comes from the default printer's paper, or
 * from the defaults when there is no printer. RecalcReportLayout turns that geometry, the zoom and
 * the client size into scroll ranges, and each paint maps the current page through ScreenMapper at
 * the scroll bars' positions. The document's events reset the page and the kept drawing picture.
 * Mouse drags go to m_Drag, and only the report responds to keys and the wheel.
 */
#include "breskView.h"

#include "DocUi.h"
#include "NetDrawing.h"
#include "ReportSettings.h"
#include "ViewTransform.h"
#include "ReportPainter.h"
#include "breskDoc.h"
#include "resource.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

// Set by the constructor; the destructor clears it only while it still names that view.
CBreskView* g_BreskView = nullptr;

// The tables are lent to the document before anything can build them. The printer metrics are read
// before ClearScrollSizes, so the geometry exists before any layout.
CBreskView::CBreskView(CBreskDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_Tables(std::make_unique<CReportTables>()), m_Doc(doc) {
    setObjectName(QStringLiteral("BreskView"));
    setFocusPolicy(Qt::StrongFocus);
    // The drawing starts at 0.5 m per pixel with the world origin at the top-left corner.
    ResetViewTransform();
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    m_PagePen = QPen(kReportOutline, 3);
    m_ReportFont = ReportFontFace();
    if (m_Doc) m_Doc->m_ReportTables = m_Tables.get();
    g_BreskView = this;
    ReadPrinterMetrics();
    ClearScrollSizes();
    MapZoomCommands();
    MapPrintCommands();
}

CBreskView::~CBreskView() {
    // The document's pointer is cleared only while it still refers to this view's tables, so
    // tables lent by another object stay in place.
    if (m_Doc && m_Doc->m_ReportTables == m_Tables.get()) m_Doc->m_ReportTables = nullptr;
    if (g_BreskView == this) g_BreskView = nullptr;
}

// Each row binds a command to SetZoom and to its check state. For example, ID_REPORT_ZOOM_125 is
// checked only while the report shows, m_FitMode is kZoomPercent and m_ZoomPercent is 125. The two
// fit entries ignore the percent.
void CBreskView::MapZoomCommands() {
    struct Zoom {
        int id, fit, percent;
    };
    static constexpr Zoom zooms[] = {
        {ID_REPORT_FIT_HEIGHT, kFitHeight, 0}, {ID_REPORT_FIT_WIDTH, kFitWidth, 0},
        {ID_REPORT_ZOOM_75, kZoomPercent, 75},  {ID_REPORT_ZOOM_100, kZoomPercent, 100},
        {ID_REPORT_ZOOM_125, kZoomPercent, 125}, {ID_REPORT_ZOOM_150, kZoomPercent, 150},
    };
    for (const Zoom& z : zooms) {
        OnCommand(z.id, [this, z] { SetZoom(z.fit, z.percent); });
        OnUpdate(z.id, [this, z](bresk::CCmdUI& ui) {
            ui.SetCheck(!m_DrawingMode && m_FitMode == z.fit && (z.fit != kZoomPercent || m_ZoomPercent == z.percent));
        });
    }
}

void CBreskView::OnInitialUpdate() { viewport()->update(); }

// m_PageCount is left alone here; BuildPage sets it again when a page is built.
void CBreskView::OnContentsDeleted() {
    m_Snapshot.Invalidate();
    m_DrawingMode = 1;
    m_CurPage = 1;
    ClearScrollSizes();
    viewport()->update();
}

// The tables are rebuilt before the layout, and the page count falls back to 1 until the next
// BuildPage counts the new pages.
void CBreskView::OnReportChanged() {
    if (m_Doc) {
        m_Doc->BuildReportTables();
        // New results: the relative ellipses' side table follows them, the drawing is drawn again.
        UpdateSideTableForDrawing(*m_Doc);
    }
    m_Snapshot.Invalidate();
    m_CurPage = 1;
    m_PageCount = 1;
    if (!m_DrawingMode) RecalcReportLayout();
    viewport()->update();
}

void CBreskView::OnResultsStale() {
    m_Snapshot.Invalidate();
    if (!m_DrawingMode) ShowDrawing();
    else viewport()->update();
}

void CBreskView::InvalidateDrawing() {
    m_Snapshot.Invalidate();
    viewport()->update();
}

void CBreskView::ShowReport() {
    m_DrawingMode = 0;
    RecalcReportLayout();
    viewport()->update();
}

void CBreskView::ShowDrawing() {
    m_DrawingMode = 1;
    ClearScrollSizes();
    viewport()->update();
}

void CBreskView::SetZoom(int fitMode, int percent) {
    m_FitMode = fitMode;
    // A fit mode keeps the last percentage, so that value is still there for later percentage
    // zooms.
    if (fitMode == kZoomPercent) m_ZoomPercent = percent;
    RecalcReportLayout();
    viewport()->update();
}

void CBreskView::OnReportFitHeight() { SetZoom(kFitHeight, 0); }
void CBreskView::OnReportFitWidth() { SetZoom(kFitWidth, 0); }
void CBreskView::OnReportZoom75() { SetZoom(kZoomPercent, 75); }
void CBreskView::OnReportZoom100() { SetZoom(kZoomPercent, 100); }
void CBreskView::OnReportZoom125() { SetZoom(kZoomPercent, 125); }
void CBreskView::OnReportZoom150() { SetZoom(kZoomPercent, 150); }

// ---- geometry ----

bool CBreskView::ReadPrinterMetrics() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        QPageLayout layout = printer.pageLayout();
        // Metrics are read in points. Fit, minimum margins and resolution go to the geometry only
        // when the paper has a positive size and the printer gives a resolution; otherwise the
        // default paper is used.
        layout.setUnits(QPageLayout::Point);
        const QRectF full = layout.fullRect(QPageLayout::Point);
        const QMarginsF m = layout.minimumMargins();
        if (full.width() > 0 && full.height() > 0 && printer.resolution() > 0) {
            m_Geometry.SetPrinterMetrics(full.width(), full.height(), m.left(), m.top(), m.right(), m.bottom(),
                                         printer.resolution());
            return true;
        }
    }
    m_Geometry.SetDefaultPaperMetrics();
    return false;
}

// Never below 1, so the pixel sizes scaled by it never collapse to zero.
int CBreskView::DpiX() const { return std::max(1, viewport()->logicalDpiX()); }
int CBreskView::DpiY() const { return std::max(1, viewport()->logicalDpiY()); }

void CBreskView::ClearScrollSizes() {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
}

// Lays out up to three times, because showing one bar shrinks the other dimension. Take an 800×600
// area with a 17-pixel bar. Pass 0 lays out at 800×600. If the page needs 1000 pixels of height,
// the vertical bar is needed, the width becomes 783, and the next pass lays out again at that
// width. The loop stops when a pass (pass 0 excepted) repeats the previous decision.
void CBreskView::RecalcReportLayout() {
    // The scroll bars a layout needs are decided from the whole area, so that showing one never changes
    // the decision that showed it.
    const QSize area = contentsRect().size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int upi = LogicalUnitsPerInch(m_Geometry.m_MapMode);
    int w = std::max(1, area.width()), h = std::max(1, area.height());
    bool needH = false, needV = false;
    int totalW = 0, totalH = 0;
    for (int pass = 0; pass < 3; ++pass) {
        m_Geometry.Layout(w, h, DpiX(), DpiY());
        const CPageSize total = m_Geometry.ScrollTotal(m_FitMode, m_ZoomPercent);
        totalW = MulDivRound(total.cx, DpiX(), upi);
        totalH = MulDivRound(total.cy, DpiY(), upi);
        // The vertical test uses the previous pass's horizontal decision, and the horizontal test
        // uses this pass's vertical one.
        const bool v = totalH > std::max(1, area.height() - (needH ? bar : 0));
        const bool hz = totalW > std::max(1, area.width() - (v ? bar : 0));
        if (pass > 0 && v == needV && hz == needH) break;
        needV = v, needH = hz;
        w = std::max(1, area.width() - (needV ? bar : 0));
        h = std::max(1, area.height() - (needH ? bar : 0));
    }
    // The loop's last Layout may have used the width and height from before the final decision, so
    // the layout is redone at the chosen size.
    m_Geometry.Layout(w, h, DpiX(), DpiY());
    if (m_DrawingMode) return;  // the drawing keeps no scroll range
    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QScrollBar* hb = horizontalScrollBar();
    QScrollBar* vb = verticalScrollBar();
    // The maximum is the content's overflow, so a page that fits gets the range 0..0. The
    // horizontal single step is a hundredth of the width, at least 1.
    hb->setRange(0, std::max(0, totalW - w));
    hb->setPageStep(w);
    hb->setSingleStep(std::max(1, totalW / 100));
    vb->setRange(0, std::max(0, totalH - h));
    vb->setPageStep(h);
    vb->setSingleStep(kLineStep);
}

double CBreskView::ScreenScale() const {
    return m_Geometry.PixelsPerUnit(m_FitMode, m_ZoomPercent, m_Geometry.m_ClientRect.right,
                                    m_Geometry.m_ClientRect.bottom, DpiX());
}

CPageMapper CBreskView::ScreenMapper() const {
    const double s = ScreenScale();
    const CPageRect& pr = m_Geometry.m_PrintableRect;
    // The origin puts the printable rectangle's corner at the viewport's corner, less the scroll
    // offsets. Only the top is negated, matching the vertical extent that ReportContent also
    // negates to get a positive height.
    return CPageMapper(s, QPointF(pr.left * s - horizontalScrollBar()->value(), -pr.top * s - verticalScrollBar()->value()));
}

CReportContent CBreskView::ReportContent() const {
    CReportContent c;
    c.doc = m_Doc;
    c.tables = m_Tables.get();
    c.printableWidth = m_Geometry.m_PrintableSize.cx;
    c.printableHeight = -m_Geometry.m_PrintableSize.cy;
    c.tableMargin = m_TableMargin;
    return c;
}

int CBreskView::GetPageSection(int* firstRow) const {
    const CReportContent c = ReportContent();
    // firstRow is an in/out value: its incoming value is passed to LocatePage, and the located
    // section's first row replaces it.
    const CPageSection s = LocatePage(c, SectionPageCounts(c), m_CurPage, firstRow ? *firstRow : 0);
    if (firstRow) *firstRow = s.firstRow;
    return s.kind;
}

CReportPage CBreskView::BuildPage(int page) {
    // During a print job, pages come from the sections fixed at the job's start. m_PageCount
    // follows the built page only when there is a document.
    CReportPage p = BuildReportPage(ReportContent(), page, m_PrintSections.empty() ? nullptr : &m_PrintSections);
    if (m_Doc) m_PageCount = p.pageCount;
    return p;
}

void CBreskView::DrawReportPage(QPainter& painter, const CPageMapper& map, const QColor& thinColor) {
    PaintReportPage(painter, BuildPage(m_CurPage), map, thinColor);
}

// ---- painting ----

void CBreskView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const QRect area = event->rect();
    if (m_DrawingMode) PaintDrawingArea(p, area);
    else PaintReport(p, area);
}

void CBreskView::PaintDrawingArea(QPainter& painter, const QRect& area) {
    const QSize client = viewport()->size();
    if (!m_Doc) {
        painter.fillRect(area, bresk::ToQColor(g_BackColor));
        return;
    }
    // The overlay is rebuilt on each paint: the highlight comes from m_HighlightSource, the pan
    // offset or rubber band from the drag in progress.
    CDrawingOverlay o;
    if (m_HighlightSource) m_HighlightSource(o);
    if (m_Drag.Dragging() && m_MouseTool == kToolPan) {
        o.panning = true;
        // The offset is the drag's travel, last point minus press point. The picture shifts by it
        // until the release changes the view.
        o.panOffset = {m_Drag.LastPoint().x - m_Drag.DownPoint().x, m_Drag.LastPoint().y - m_Drag.DownPoint().y};
    } else if (m_Drag.Dragging() && m_MouseTool == kToolZoomWindow) {
        o.rubberBand = true;
        o.bandFrom = m_Drag.DownPoint();
        o.bandTo = m_Drag.LastPoint();
    }
    const QImage& picture = m_Snapshot.Image(*m_Doc, client, viewport()->devicePixelRatioF());
    PaintDrawingView(painter, picture, *m_Doc, client, o);
}

void CBreskView::PaintReport(QPainter& p, const QRect& area) {
    p.fillRect(area, kReportSurround);
    const double s = ScreenScale();
    const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
    // The paper, in layout units, and its outline just outside it.
    const CPageMapper layout(s, QPointF(-h, -v));
    const QRect paper = layout.Map(m_Geometry.m_PaperRect).toAlignedRect();
    p.fillRect(paper, Qt::white);
    // The pen has cosmetic width 0. adjusting the rectangle by −1 on the top-left moves the
    // outline just outside the white paper.
    p.setPen(QPen(m_PagePen.color(), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(paper.adjusted(-1, -1, 0, 0));
    DrawReportPage(p, ScreenMapper(), m_PagePen.color());
}

// ---- sizing, keys, scrolling ----

void CBreskView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_ClientCx = event->size().width();
    m_ClientCy = event->size().height();
    if (!m_DrawingMode) RecalcReportLayout();
    // The fit is kept only while the global scale and origin still equal what KeepDrawingFitted
    // recorded. Any zoom or pan in between turns it off for good.
    if (m_KeptFit.on) {
        const bool untouched =
            g_ViewScale == m_KeptFit.scale && g_ViewLeft == m_KeptFit.left && g_ViewTop == m_KeptFit.top;
        if (untouched && m_DrawingMode && m_Doc) KeepDrawingFitted();
        else m_KeptFit.on = false;
    }
}

void CBreskView::KeepDrawingFitted() {
    // Records the transform ZoomToAllPoints left, whether or not it succeeded. on is true only
    // when it did, which is when the viewport is repainted.
    m_KeptFit.on = m_Doc && ZoomToAllPoints(*m_Doc, m_ClientCx, m_ClientCy);
    m_KeptFit.scale = g_ViewScale;
    m_KeptFit.left = g_ViewLeft;
    m_KeptFit.top = g_ViewTop;
    if (m_KeptFit.on) viewport()->update();
}

void CBreskView::VScroll(int action) {
    if (m_DrawingMode) return;
    QScrollBar* b = verticalScrollBar();
    int pos = b->value();
    switch (action) {
    // The fixed kLineStep is used, the same value RecalcReportLayout gives the bar's single step.
    case QAbstractSlider::SliderSingleStepSub: pos -= kLineStep; break;
    case QAbstractSlider::SliderSingleStepAdd: pos += kLineStep; break;
    case QAbstractSlider::SliderPageStepSub: pos -= b->pageStep(); break;
    case QAbstractSlider::SliderPageStepAdd: pos += b->pageStep(); break;
    case QAbstractSlider::SliderToMinimum: pos = b->minimum(); break;
    case QAbstractSlider::SliderToMaximum: pos = b->maximum(); break;
    default: break;
    }
    // The bar keeps the position within its range; an unchanged position repaints nothing.
    b->setValue(pos);
}

void CBreskView::HScroll(int action) {
    if (m_DrawingMode) return;
    // Delegates to the bar, so its single step, totalW/100, and its range apply.
    horizontalScrollBar()->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
}

// Painting reads the scroll bars' values directly, so nothing is moved; the viewport is just
// repainted.
void CBreskView::scrollContentsBy(int, int) { viewport()->update(); }

void CBreskView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp: VScroll(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: VScroll(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_End:
        VScroll(QAbstractSlider::SliderToMaximum);
        HScroll(QAbstractSlider::SliderToMaximum);
        break;
    case Qt::Key_Home:
        VScroll(QAbstractSlider::SliderToMinimum);
        HScroll(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_Left: HScroll(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Up: VScroll(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: HScroll(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_Down: VScroll(QAbstractSlider::SliderSingleStepAdd); break;
    // Unhandled keys go to the base class and return before the accept below.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

// ---- the drawing's mouse tools ----

void CBreskView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_Doc) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    // The locate tool selects the point's row in the station list, which makes it the current point.
    const int hit = m_Drag.Press(m_MouseTool, {p.x(), p.y()}, *m_Doc);
    // A negative result means the press located no point.
    if (hit >= 0) DocUi().SelectStationRow(hit);
    if (m_MouseTool == kToolPan && m_DrawingMode) viewport()->setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void CBreskView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_Drag.Dragging()) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    const CClientPoint last = m_Drag.LastPoint();
    m_Drag.Move({p.x(), p.y()});
    // The picture follows a pan; the rubber band follows a window zoom.
    if (m_DrawingMode && (m_MouseTool == kToolPan || m_MouseTool == kToolZoomWindow) && !(last == m_Drag.LastPoint()))
        viewport()->update();
    event->accept();
}

void CBreskView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    const bool wasDragging = m_Drag.Dragging();
    // The release receives the viewport's size and whether the drawing shows, so it can apply a
    // pan or window zoom to the view.
    m_Drag.Release(m_MouseTool, {p.x(), p.y()}, m_DrawingMode != 0, viewport()->width(), viewport()->height());
    viewport()->unsetCursor();
    // A changed view, or the end of a drag that showed something moving, is painted from the state.
    if (wasDragging && m_DrawingMode) viewport()->update();
    event->accept();
}

void CBreskView::wheelEvent(QWheelEvent* event) {
    // The drawing takes no wheel action; the event is accepted so it goes no further.
    if (m_DrawingMode) {
        event->accept();
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta > 0) VScroll(QAbstractSlider::SliderSingleStepSub);
    else if (delta < 0) VScroll(QAbstractSlider::SliderSingleStepAdd);
    QAbstractScrollArea::wheelEvent(event);
}
