// The picture of the network kept for the view: drawn once into an image and drawn again only when
// what it shows changed (the points and their observations, the adjustment results, the transform,
// the drawing settings or the size). The view paints the image and draws over it what moves by itself:
// the flag of the current point or the outline of the selected condition, the rubber band of the
// window zoom, or the picture shifted by a pan drag.
#pragma once
#include "DrawingTools.h"
#include "NetDrawing.h"

#include <QImage>
#include <QSize>
#include <cstdint>

class CBreskDoc;
class QPainter;

// A digest of everything of the document the drawing shows: every point's name, type, east and north
// and its observations' targets, the plane unit-weight error, the counted points, the size of the plane
// cofactors and the side table.
std::uint64_t DrawingFingerprint(const CBreskDoc& doc);

class CDrawingSnapshot {
public:
    // The network drawn for a client area of size pixels (the image holds size × devicePixelRatio
    // device pixels); the same image as last time while nothing it shows changed.
    const QImage& Image(const CBreskDoc& doc, QSize size, qreal devicePixelRatio = 1.0);
    // The next Image draws the network again (the results or the settings changed).
    void Invalidate() { m_Valid = false; }
    // How many times the network was drawn.
    int DrawCount() const { return m_DrawCount; }

private:
    struct Key {
        QSize size;
        qreal dpr = 0;
        float scale = 0;
        double left = 0, top = 0;
        int showGrid = 0, showRato = 0, showWC = 0, bkScale = 0;
        std::uint32_t ellipse = 0, back = 0, observe = 0, station = 0;
        std::uint64_t data = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    static Key CurrentKey(const CBreskDoc& doc, QSize size, qreal dpr);
    QImage m_Image;
    CDrawTextCache m_Texts;  // the names and labels, laid out once
    Key m_Key;
    bool m_Valid = false;
    int m_DrawCount = 0;
};

// What the view draws over the snapshot.
struct CDrawingOverlay {
    int curStation = -1;      // current point of the station pane, -1 none
    int lastLoop = -1;        // condition last selected in the misclosure list (1-based), -1 none
    int misclosureMode = 0;   // 0 data entry (the flag), 1 misclosure display (the outline)
    bool panning = false;     // a pan drag: the picture shifted by panOffset, nothing over it
    CClientPoint panOffset;
    bool rubberBand = false;  // a window-zoom drag: the rectangle from bandFrom to bandTo
    CClientPoint bandFrom, bandTo;
};

// Paints the client area of the drawing: the snapshot (shifted over the background colour while
// panning) and the overlay.
void PaintDrawingView(QPainter& painter, const QImage& snapshot, const CBreskDoc& doc, QSize client,
                      const CDrawingOverlay& overlay);
