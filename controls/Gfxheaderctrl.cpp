/*
 * Paints and drives the grid list's column header on top of QHeaderView. Items marked owner-drawn
 * are painted by DrawItem, and the rest by the platform style. A left press off a divider arms a
 * drag, and the first move with the button held starts it by saving the widths, grabbing the mouse
 * and owner-drawing every item. Later moves place the red drop marker and the frame the list
 * draws; the release, or a move with the button already up, ends the drag, and only a release
 * passes a real move to the column-move callback. Whether a divider may be dragged is decided from
 * the fixed-width mask through gfx::IsResizableAt.
 */
#include "Gfxheaderctrl.h"

#include "Gfxlistctrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>

CGfxHeaderCtrl::CGfxHeaderCtrl(CGfxListCtrl* list) : QHeaderView(Qt::Horizontal, list), m_List(list) {
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setMinimumSectionSize(16);  // no column but a fixed one can be made 15 pixels wide or less
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Tracking makes mouseMoveEvent run with no button held, which keeps m_ResizableHere and the
    // cursor up to date.
    setMouseTracking(true);
}

CGfxHeaderCtrl::~CGfxHeaderCtrl() = default;

int CGfxHeaderCtrl::SetSortColumn(int item, bool ascending) {
    const int previous = m_SortColumn;
    m_SortColumn = item;
    m_SortAscending = ascending;
    // The sort item is owner-drawn so that DrawItem paints its triangle.
    if (item >= 0) SetOwnerDrawn(item);
    // The direction belongs to the column, not to the place where it stands now.
    SetAscending(m_List->GetColumnId(item), ascending);
    // The whole viewport is repainted, since both the previous and the new sort item change.
    viewport()->update();
    return previous;
}

void CGfxHeaderCtrl::SetAscending(int bit, bool ascending) {
    // An id outside the mask's range is ignored, so the shift never goes past the mask.
    if (bit < 0 || bit > GFX_MAX_COLUMN_ID) return;
    if (ascending)
        m_AscendingMask |= 1u << bit;
    else
        m_AscendingMask &= ~(1u << bit);
}

bool CGfxHeaderCtrl::IsResizableAt(int x) const {
    // Sections cannot be moved (see the constructor), so the logical index i is also the display
    // position.
    std::vector<int> widths, ids;
    for (int i = 0; i < count(); ++i) {
        widths.push_back(sectionSize(i));
        ids.push_back(m_List->GetColumnId(i));
    }
    // Adding offset() turns the viewport x into a position along the unscrolled row of widths.
    return gfx::IsResizableAt(widths, ids, m_FixedMask, x + offset(), kHalfCursor);
}

void CGfxHeaderCtrl::SetOwnerDrawn(int item) {
    // Only items 0 to 31 can be marked; later items are always drawn by the style.
    if (item >= 0 && item < 32) m_OwnerDrawnMask |= 1u << item;
}

bool CGfxHeaderCtrl::IsOwnerDrawn(int item) const { return item >= 0 && item < 32 && (m_OwnerDrawnMask >> item & 1u); }

void CGfxHeaderCtrl::ResetItems() {
    m_OwnerDrawnMask = 0;
    // The sort item stays owner-drawn after a rebuild, so its triangle is kept.
    if (m_SortColumn >= 0) SetOwnerDrawn(m_SortColumn);
}

int CGfxHeaderCtrl::ItemLeft(int item) const {
    // Past the last item the result is the right end of the last item in viewport coordinates;
    // widths 50 and 70 at offset 0 give 120, where the marker for a drop after the last column
    // goes.
    if (item >= count()) return length() - offset();
    return sectionViewportPosition(item);
}

void CGfxHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (IsOwnerDrawn(logicalIndex))
        DrawItem(painter, rect, logicalIndex);
    else
        QHeaderView::paintSection(painter, rect, logicalIndex);
}

void CGfxHeaderCtrl::DrawItem(QPainter* painter, const QRect& itemRect, int item) const {
    painter->save();
    // Clipping keeps the text, image and triangle inside the item.
    painter->setClipRect(itemRect);
    painter->fillRect(itemRect, palette().button());
    // The divider between items.
    painter->fillRect(QRect(itemRect.right(), itemRect.top(), 1, itemRect.height()), palette().mid());
    painter->setFont(font());
    // o is the padding unit, twice the width of a space; a 4-pixel space gives o = 8.
    const int o = 2 * painter->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const QString text = model() ? model()->headerData(item, Qt::Horizontal).toString().left(255) : QString();
    const int id = m_List->GetColumnId(item);
    const Qt::Alignment align = GfxHorizontalAlignment(m_List->GetColumnAlign(item));

    QRect rect = itemRect;
    bool drewImage = false;
    // With an image list, a text such as "2_" draws image 2 centred; a bad number, or an item
    // narrower than the image, falls back to drawing the text.
    if (!m_Images.empty() && text.endsWith(QLatin1Char('_'))) {
        bool ok = false;
        const int n = text.chopped(1).toInt(&ok);
        if (ok && n >= 0 && n < static_cast<int>(m_Images.size()) && rect.width() >= m_Images[n].width()) {
            const QPixmap& image = m_Images[n];
            painter->drawPixmap(rect.left() + (rect.width() - image.width()) / 2,
                                rect.top() + (rect.height() - image.height()) / 2, image);
            drewImage = true;
        }
    }
    if (!drewImage) {
        QRect textRect = rect;
        // The sort item keeps 3 * o at its right for the triangle, on top of the o padding on each
        // side.
        if (item == m_SortColumn) textRect.setRight(textRect.right() - 3 * o);
        textRect.adjust(o, 0, -o, 0);
        // An item too narrow for any text after the padding shows no text.
        if (textRect.width() > 0) {
            painter->setPen(palette().color(QPalette::ButtonText));
            const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
            painter->drawText(textRect, int(align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), shown);
        }
    }
    // A column whose id is in the no-arrow mask shows no triangle even while it is the sort item.
    if (item == m_SortColumn && (m_NoArrowMask & GfxColumnBit(id)) == 0) {
        const QPen light(palette().color(QPalette::Light), 1);
        const QPen dark(palette().color(QPalette::Dark), 1);
        // r and b are one past the item's right and bottom edges.
        const int r = itemRect.left() + itemRect.width();
        const int b = itemRect.top() + itemRect.height();
        // Ascending draws a triangle with its point up: with o = 8, r = 100, b = 20 the apex is
        // (84, 7) and the base runs from (88, 12) to (78, 12), light on one side and dark on the
        // other.
        if (m_SortAscending) {
            painter->setPen(light);
            painter->drawLine(r - 2 * o, o - 1, r - 3 * o / 2, b - o);
            painter->drawLine(r - 3 * o / 2, b - o, r - 5 * o / 2 - 2, b - o);
            painter->setPen(dark);
            painter->drawLine(r - 5 * o / 2 - 1, b - o - 1, r - 2 * o, o - 2);
        } else {
            // Descending draws the point at the bottom, with the flat edge along y = o - 1.
            painter->setPen(light);
            painter->drawLine(r - 3 * o / 2, o - 1, r - 2 * o - 1, b - o + 1);
            painter->setPen(dark);
            painter->drawLine(r - 2 * o - 1, b - o, r - 5 * o / 2 - 1, o - 1);
            painter->drawLine(r - 5 * o / 2 - 1, o - 1, r - 3 * o / 2, o - 1);
        }
    }
    if (m_Dragging && item == m_DragSource) {
        // XOR with white inverts the dragged item's pixels.
        painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter->fillRect(itemRect, Qt::white);
    }
    painter->restore();
}

void CGfxHeaderCtrl::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    // The marker is drawn after the base painting, so it lies over the items.
    if (m_Dragging && !m_MarkerRect.isNull()) {
        QPainter painter(viewport());
        const int l = m_MarkerRect.left() + 4;
        const int h = m_MarkerRect.bottom() + 1;
        QPolygon marker;
        // The marker is an upward triangle 7 pixels wide, with its tip 8 pixels above the bottom
        // and centred at l.
        marker << QPoint(l, h - 8) << QPoint(l - 3, h - 1) << QPoint(l + 3, h - 1);
        painter.setPen(QColor(255, 0, 0));
        painter.setBrush(QColor(255, 0, 0));
        painter.drawPolygon(marker);
    }
}

bool CGfxHeaderCtrl::OnDivider(int x) const {
    // A press within the style's grip margin of an edge belongs to resizing, not to dragging.
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    for (int i = 0; i < count(); ++i) {
        const int edge = sectionViewportPosition(i) + sectionSize(i);
        if (x >= edge - grip && x <= edge + grip) return true;
    }
    return false;
}

void CGfxHeaderCtrl::mousePressEvent(QMouseEvent* event) {
    if (m_DragEnabled && event->button() == Qt::LeftButton) {
        const int x = event->position().toPoint().x();
        const int item = logicalIndexAt(x);
        // A press only arms the drag; it starts on the first move with the button held.
        if (item >= 0 && !OnDivider(x)) {
            m_DragSource = item;
            m_DragArmed = true;
            viewport()->update();
        }
    }
    QHeaderView::mousePressEvent(event);
}

void CGfxHeaderCtrl::StartDrag() {
    m_DragArmed = false;
    m_Dragging = true;
    // The target starts at the source, a drop position that moves nothing.
    m_DragTarget = m_DragSource;
    // Grabbing the mouse makes moves outside the header still arrive here.
    viewport()->grabMouse();
    m_DragWidths.clear();
    for (int i = 0; i < count(); ++i) {
        m_DragWidths.push_back(sectionSize(i));
        // Every item is owner-drawn during the drag, so DrawItem can invert the source.
        SetOwnerDrawn(i);
    }
    m_List->SetHeaderDragRect(QRect());
    m_MarkerRect = QRect();
    m_DragItemRect = QRect(0, 0, sectionSize(m_DragSource), viewport()->height());
    viewport()->update();
}

void CGfxHeaderCtrl::EndDrag() {
    m_List->SetHeaderDragRect(QRect());
    m_Dragging = false;
    m_DragArmed = false;
    // Any width that changed during the drag is put back to the width saved at its start.
    for (int i = 0; i < count() && i < static_cast<int>(m_DragWidths.size()); ++i)
        if (sectionSize(i) != m_DragWidths[i]) resizeSection(i, m_DragWidths[i]);
    m_DragWidths.clear();
    m_MarkerRect = QRect();
    // The mouse is released only while the viewport still holds it.
    if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
    viewport()->update();
}

void CGfxHeaderCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_DragArmed || m_Dragging) {
        if (!(event->buttons() & Qt::LeftButton)) {
            // The button went up where the header could not see it: the drag is abandoned and leaves
            // nothing behind (no capture, no marker, no frame, the widths as they were).
            if (m_Dragging) EndDrag();
            m_DragArmed = false;
        } else {
            // The first move with the button held turns an armed press into a drag.
            if (m_DragArmed) StartDrag();
            std::vector<int> widths = m_DragWidths;
            // The target is found from the saved widths, in unscrolled coordinates.
            const int target = gfx::DragTarget(widths, pos.x() + offset());
            // Only a new target repaints, clearing the old marker and drawing the new one.
            if (target != m_DragTarget) {
                m_DragTarget = target;
                const int l = ItemLeft(target);
                const int h = viewport()->height();
                viewport()->update(m_MarkerRect);
                // The marker's 8 by 8 rectangle sits at the bottom of the header, centred on the
                // left edge of the target item.
                m_MarkerRect = QRect(QPoint(l - 4, h - 8), QPoint(l + 3, h - 1));
                viewport()->update(m_MarkerRect);
            }
            QRect frame = m_DragItemRect;
            // The frame is centred on the mouse in the list's coordinates.
            frame.moveCenter(viewport()->mapTo(m_List, pos));
            m_List->SetHeaderDragRect(frame);
        }
    }
    QHeaderView::mouseMoveEvent(event);
    // This is worked out again on every move, with or without a button.
    m_ResizableHere = IsResizableAt(pos.x());
    // Where a divider is refused and no button is held, the arrow replaces any resize cursor.
    if (!m_ResizableHere && !(event->buttons() & Qt::LeftButton)) viewport()->setCursor(Qt::ArrowCursor);
}

void CGfxHeaderCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is saved because EndDrag clears it.
    const bool dragged = m_Dragging;
    if (m_Dragging) {
        // The copies are passed by pointer, so the callback may change them without touching the
        // drag state.
        int source = m_DragSource;
        int target = m_DragTarget;
        EndDrag();
        // The target is the position a column is inserted before, so source 2 with target 2 or 3
        // leaves the column where it is.
        if (target != source && target != source + 1) {
            if (m_ColumnMoveCallback) m_ColumnMoveCallback(m_List, &source, &target);
            // A sort item at the source moves to the target, and one at the target moves to the
            // source.
            if (m_SortColumn == source)
                m_SortColumn = target;
            else if (m_SortColumn == target)
                m_SortColumn = source;
        }
    }
    m_DragArmed = false;
    // The end of a drag is no click on a header item (which would sort by it).
    const bool clickable = sectionsClickable();
    // Clickability is turned back on right after the base release, so later clicks sort again.
    if (dragged && clickable) setSectionsClickable(false);
    QHeaderView::mouseReleaseEvent(event);
    if (dragged && clickable) setSectionsClickable(true);
}

void CGfxHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click, which auto-sizes, only reaches the base class where a divider may be
    // dragged; anywhere else it is swallowed.
    if (IsResizableAt(event->position().toPoint().x())) QHeaderView::mouseDoubleClickEvent(event);
}
