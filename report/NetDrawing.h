// The network drawing: background, coordinate grid with its labels and the scale bar, point error
// ellipses, observation lines, relative error ellipses, point symbols with their names, and the
// highlight of the current point (a red flag) or of the selected geometric condition (a red outline).
//
// Everything is drawn on a CDrawCanvas in the units of the surface: client pixels on the screen, units
// of 0.01 inch on a printer page of 780 × 1119 units (or 1119 × 780). On both y grows downward; a text is placed by the
// top-left corner of its box. Positions come from the drawing transform (ViewTransform.h), X north and
// Y east in metres; every pixel coordinate is kept within ±kMaxViewPixel.
//
// The drawing reads the document and the settings of "GridAttribute" (ReportSettings.h) and changes
// nothing: the relative ellipses take the side table as the adjustment (or the settings command) left it.
#pragma once
#include "Color.h"
#include "ViewTransform.h"

#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QStaticText>
#include <string>
#include <unordered_map>
#include <vector>

class CBreskDoc;
class CStation;
class CObservation;
class QPainter;

struct CDrawPoint {
    int x = 0, y = 0;
    friend bool operator==(const CDrawPoint&, const CDrawPoint&) = default;
};

enum class DrawPenStyle { Solid, Dash };

struct CDrawPen {
    COLORREF color = 0;
    int width = 1;  // in units of the surface
    DrawPenStyle style = DrawPenStyle::Solid;
    friend bool operator==(const CDrawPen&, const CDrawPen&) = default;
};

// What the drawing draws on.
class CDrawCanvas {
public:
    virtual ~CDrawCanvas() = default;
    // The rectangle from (left, top) up to, not including, (right, bottom).
    virtual void FillRect(int left, int top, int right, int bottom, COLORREF color) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, const CDrawPen& pen) = 0;
    // Lines from each point to the next.
    virtual void Polyline(const std::vector<CDrawPoint>& points, const CDrawPen& pen) = 0;
    // A closed polygon outlined with the pen and filled with the colour.
    virtual void Polygon(const std::vector<CDrawPoint>& points, const CDrawPen& pen, COLORREF fill) = 0;
    // The ellipse inscribed in the box from (left, top) up to, not including, (right, bottom), outlined
    // with the pen and filled with the colour.
    virtual void Ellipse(int left, int top, int right, int bottom, const CDrawPen& pen, COLORREF fill) = 0;
    virtual void SetPixel(int x, int y, COLORREF color) = 0;
    // Text with the top-left corner of its box at (x, y); an opaque text fills its box with background
    // first, a transparent one leaves what lies beneath.
    virtual void Text(int x, int y, const std::string& text, COLORREF color, bool opaque, COLORREF background) = 0;
    // A transparent text placed as Text places it, narrowed to width units when it is wider.
    virtual void FittedText(int x, int y, int width, const std::string& text, COLORREF color) = 0;
};

// Laid-out texts by their content, kept from one drawing to the next.
using CDrawTextCache = std::unordered_map<std::string, QStaticText>;

// A canvas on a QPainter (the screen snapshot, an image, a printer page scaled to 0.01 inch). Runs of
// lines in one pen are handed to the painter together.
struct CLineRaster;

class CPainterDrawCanvas : public CDrawCanvas {
public:
    // The texts use font; the painter's transform is left as it is (a uniform scale for a printer).
    // texts, when given, keeps the laid-out texts for later canvases of the same font and transform.
    CPainterDrawCanvas(QPainter& painter, const QFont& font, CDrawTextCache* texts = nullptr);
    ~CPainterDrawCanvas() override;
    CPainterDrawCanvas(const CPainterDrawCanvas&) = delete;
    CPainterDrawCanvas& operator=(const CPainterDrawCanvas&) = delete;

    void FillRect(int left, int top, int right, int bottom, COLORREF color) override;
    void Line(int x1, int y1, int x2, int y2, const CDrawPen& pen) override;
    void Polyline(const std::vector<CDrawPoint>& points, const CDrawPen& pen) override;
    void Polygon(const std::vector<CDrawPoint>& points, const CDrawPen& pen, COLORREF fill) override;
    void Ellipse(int left, int top, int right, int bottom, const CDrawPen& pen, COLORREF fill) override;
    void SetPixel(int x, int y, COLORREF color) override;
    void Text(int x, int y, const std::string& text, COLORREF color, bool opaque, COLORREF background) override;
    void FittedText(int x, int y, int width, const std::string& text, COLORREF color) override;
    // Draws the lines still held.
    void Flush();

private:
    void UsePen(const CDrawPen& pen);
    // Whether the lines of the current pen are set directly into the image.
    bool DirectPen() const;
    // The image's pixels and the pen's colour for setting a batch of lines directly.
    CLineRaster LineRaster();
    const QStaticText& Laid(const std::string& text);
    QPainter& m_Painter;
    QFont m_Font;
    bool m_Scaled;  // the painter scales its units (a printer page)
    QImage* m_Image = nullptr;  // the image painted on, when its pixels can be set directly
    QRgb m_LineRgb = 0;
    CDrawPen m_Pen;
    bool m_HavePen = false;
    std::vector<QLine> m_Lines;
    QPolygon m_Poly;
    CDrawTextCache m_OwnTexts;
    CDrawTextCache* m_Texts;
};

// The font of the drawing's texts, on the screen, in the bitmap and on paper: a Hei face that draws the
// simplified forms (bresk::HeiFont), its em 12 units.
QFont DrawingFont();

// The colour of what is drawn over the background (grid, scale bar, rubber band, the printed network
// name): the complement of the background colour g_BackColor.
COLORREF DrawingInk();

// The surface drawn on: the client area of the view, a printer page of 780 × 1119 units (1119 × 780
// on a sheet turned sideways), or the sketch saved as a bitmap (the client area's size in pixels, drawn
// as the screen draws). The network is fitted to a page or a sketch with its names (FitDrawingToPage),
// to the screen by the zoom commands.
struct CDrawSurface {
    bool printer = false;
    int width = 0, height = 0;
    bool fitted = false;  // fitted with the names: a name reaching into the free room on the right is narrowed
    static CDrawSurface Screen(int clientCx, int clientCy) { return {false, clientCx, clientCy, false}; }
    static CDrawSurface PrinterPage(bool sideways = false) {
        return sideways ? CDrawSurface{true, kDrawingPageHeight, kDrawingPageWidth, true}
                        : CDrawSurface{true, kDrawingPageWidth, kDrawingPageHeight, true};
    }
    static CDrawSurface Sketch(int clientCx, int clientCy) { return {false, clientCx, clientCy, true}; }
};

// The whole network in stacking order: background; grid and scale bar; point by point its error
// ellipse and its observation lines; the relative error ellipses; every point symbol with its name.
// The highlight is not part of it (DrawHighlight). On a printer page or a sketch a name that would reach
// into the free room on the right (kDrawingPageMargin) is narrowed to end where the room begins.
void DrawNetwork(CDrawCanvas& dc, const CBreskDoc& doc, const CDrawSurface& surface);

// The highlight over the drawn network, on the screen only: in data entry (misclosureMode 0) the flag
// of the current point (curStation, an index into the points, -1 none); in misclosure display the red
// outline of condition lastLoop (1-based, -1 none).
void DrawHighlight(CDrawCanvas& dc, const CBreskDoc& doc, int curStation, int lastLoop, int misclosureMode);

// An error ellipse centred at (east, north) in metres with semi-axes a and b in metres (magnified by
// g_BkScale pixels per metre), the a semi-axis at azimuth radians clockwise from north: its two axes
// and its outline of 63 points (t = 0, 0.1, …, 6.2) closed back on the end of the major axis.
void DrawErrorEllipse(CDrawCanvas& dc, double east, double north, double a, double b, double azimuth);

// The dashed grid every 100 units from the top-left corner with the east coordinate of each vertical
// line along the top and the north coordinate of each horizontal line along the left edge (whole
// metres), when g_ShowGrid; the scale bar of 100 units in the bottom-right corner (12 units up, its
// labels above it) with the metres of 0, 50 and 100 units, when g_ShowRato: below the names of points
// fitted to the view or the page. Both in the complement of the background colour.
void DrawGridAndScaleBar(CDrawCanvas& dc, const CDrawSurface& surface);

// A point's symbol (triangle for a point of any known type, small circle for type 0) and its name,
// narrowed to end at nameRight when it would reach further; selected adds the red flag.
inline constexpr int kNoNameLimit = kMaxViewPixel * 2;
void DrawStation(CDrawCanvas& dc, const CStation& station, bool selected, int nameRight = kNoNameLimit);

// Fits the network to the printed page or the sketch (FitToPrintPage) with what its points draw: the
// symbols and the names in the drawing's font, measured as that surface draws them. top: the units kept
// free above the network (for the page, its name). False, with nothing changed, without a point of
// finite coordinates.
bool FitDrawingToPage(const CBreskDoc& doc, const CDrawSurface& page, int top);

// The line of one observation from its station to the first point named as its target: a double line
// 2 units either side between two points of known type, else a single line. Nothing when no point bears
// the name, or when the double line has no length.
void DrawObservation(CDrawCanvas& dc, const CBreskDoc& doc, const CStation& station, const CObservation& obs);

// Whether the client point (x, y) lies within 10 pixels of the point's symbol (squares in 64 bits).
bool HitTest(const CStation& station, int x, int y);

// The red outline of condition loop (1-based into CBreskDoc::m_Conditions; 0 or a number outside the
// list draws nothing) through the first points of its path's names, a name without a point skipped:
// braced quadrilateral every pair joined, central-point polygon the ring and the spokes to the centre
// (last), closed traverse or levelling loop closed, connecting lines open. A central-point polygon of
// fewer than three points left draws the open line through them.
void DrawLoopOutline(CDrawCanvas& dc, const CBreskDoc& doc, int loop);

// One outline segment: red, 3 units wide.
void DrawLoopSegment(CDrawCanvas& dc, int x1, int y1, int x2, int y2);

// Brings the side table up to date with the results when the drawing shows relative error ellipses
// (g_ShowWC 2) and a plane result with a unit-weight error exists: after the results or the drawing
// settings changed, never while painting.
void UpdateSideTableForDrawing(CBreskDoc& doc);
