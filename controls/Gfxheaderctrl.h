// The grid list's column header. It keeps the columns' sort and fixed-width masks (bit 1 << column id),
// refuses resizing a fixed-width column (no divider cursor near its right edge, no double-click
// auto-size, no dragging of its divider), lets the user drag a column heading with a red drop marker
// and a drag frame over the list, and draws its owner-drawn items itself: button face, text with
// ellipsis, an optional image, the sort triangle and the inverted dragged item.
//
// A header drag moves no column in this system: the list installs a column-move callback that does
// nothing, so a drag only shows where the column would go.
#pragma once
#include <QHeaderView>
#include <QPixmap>
#include <QRect>
#include <functional>
#include <vector>

class CGfxListCtrl;

class CGfxHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    // Called after a drag that would move a column: (the list, the source item, the target item).
    using ColumnMoveCallback = std::function<void(CGfxListCtrl* list, int* source, int* target)>;

    explicit CGfxHeaderCtrl(CGfxListCtrl* list);
    ~CGfxHeaderCtrl() override;

    // Shows the sort triangle on an item and stores its direction in the ascending bit of the item's
    // column id; returns the previous sort item.
    int SetSortColumn(int item, bool ascending);
    int GetSortColumn() const { return m_SortColumn; }
    bool GetSortAscending() const { return m_SortAscending; }
    // The ascending bit of a column id.
    bool IsAscending(int bit) const { return bit >= 0 && bit <= 31 && (m_AscendingMask >> bit & 1u) != 0; }
    void SetAscending(int bit, bool ascending);
    // Whether a divider may be dragged at x (header client coordinates).
    bool IsResizableAt(int x) const;
    void SetColumnMoveCallback(ColumnMoveCallback callback) { m_ColumnMoveCallback = std::move(callback); }
    // Images for items flagged with a header image (their text is the image number followed by "_").
    void SetImageList(std::vector<QPixmap> images) { m_Images = std::move(images); }
    void EnableDrag(bool on) { m_DragEnabled = on; }
    // The items are drawn by the header itself from now on (or, for one item, from now on for it).
    void SetOwnerDrawn(int item);
    bool IsOwnerDrawn(int item) const;
    // The list's columns were rebuilt: the new items are drawn by the platform style again.
    void ResetItems();

    // Column masks, bit 1 << column id, filled by the column manager (they only gain bits).
    unsigned m_AscendingMask = 0;
    unsigned m_NoArrowMask = 0;
    unsigned m_FixedMask = 0;

    // Drag state (visible to tests and to the list's painting).
    bool m_DragArmed = false;
    bool m_Dragging = false;
    int m_DragSource = -1;
    int m_DragTarget = -1;
    QRect m_MarkerRect;        // where the drop marker is drawn, empty when none
    QRect m_DragItemRect;      // (0, 0, width of the dragged item, header height)
    std::vector<int> m_DragWidths;  // the item widths saved when the drag started
    bool m_ResizableHere = true;

    // Half the width of the mouse cursor: how near a fixed column's right edge the divider is refused.
    static constexpr int kHalfCursor = 16;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DrawItem(QPainter* painter, const QRect& rect, int item) const;
    bool OnDivider(int x) const;
    void StartDrag();
    // Ends a drag: erases the marker and the drag frame, restores the widths, releases the mouse.
    void EndDrag();
    int ItemLeft(int item) const;

    CGfxListCtrl* m_List;
    int m_SortColumn = -1;
    bool m_SortAscending = true;
    std::vector<QPixmap> m_Images;
    bool m_DragEnabled = true;
    unsigned m_OwnerDrawnMask = 0;  // bit per display item
    ColumnMoveCallback m_ColumnMoveCallback;
};
