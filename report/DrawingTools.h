// The drawing's zoom commands and its mouse tools, on the drawing transform (ViewTransform.h): zoom in
// and out about the centre of the client area, pan by a drag, zoom into a dragged window, and locate
// the point under a click. Each writer saves the transform before it changes it, and only a scale that
// is a finite number above 0 is taken.
#pragma once

class CBreskDoc;

// A client point in pixels.
struct CClientPoint {
    int x = 0, y = 0;
    friend bool operator==(const CClientPoint&, const CClientPoint&) = default;
};

// Zoom in (the scale divided by 1.5) or out (multiplied by 1.5) with the world point at the client
// centre (clientCx / 2, clientCy / 2) kept in place. A scale that would not be a finite number above
// 0 leaves the scale as it was.
void ZoomViewAboutCentre(bool zoomIn, int clientCx, int clientCy);

// The picture moved by a drag from down to up: the world point under down comes under up.
void PanView(CClientPoint down, CClientPoint up);

// The dragged window from down to up (either corner first) becomes the view: its top-left corner goes
// to the client's top-left corner, and the scale is the larger of the window's width over clientCx and
// its height over clientCy (metres per pixel, single precision), so that it fills the client area in
// its tighter direction. The corner moves in any case; the scale changes only when the larger quotient
// is a finite number above 0 (a window of no size keeps it).
void WindowZoomView(CClientPoint down, CClientPoint up, int clientCx, int clientCy);

// The first point of the document, in order, whose symbol lies within 10 pixels of the client point;
// -1 when none does.
int LocatePoint(const CBreskDoc& doc, CClientPoint p);

// The left-button tools of the drawing: 0 none, 1 pan, 2 window zoom, 3 locate a point.
enum DrawingTool { kToolNone = 0, kToolPan = 1, kToolZoomWindow = 2, kToolLocate = 3 };

// A drag of the left button in the view, from its press to its release, and what it does to the
// transform. The view hands it the mouse events and paints what it shows between them.
class CDrawingDrag {
public:
    // The button went down at p. For the locate tool, the point hit (LocatePoint), else -1.
    int Press(int tool, CClientPoint p, const CBreskDoc& doc);
    // The mouse moved to p while the button is down.
    void Move(CClientPoint p);
    // The button came up at p: the drag ends wherever that is. A pan (while the drawing is shown) or
    // window zoom (likewise) that moved changes the transform and true is returned; a release where the
    // button went down, a drag of another tool, or a release without a press changes nothing.
    bool Release(int tool, CClientPoint p, bool drawingShown, int clientCx, int clientCy);

    bool Dragging() const { return m_Dragging; }
    CClientPoint DownPoint() const { return m_DownPoint; }
    CClientPoint LastPoint() const { return m_LastPoint; }

private:
    bool m_Dragging = false;
    CClientPoint m_DownPoint;
    CClientPoint m_LastPoint;
};
