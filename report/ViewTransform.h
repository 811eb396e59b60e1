// The transform of the network drawing: survey coordinates in metres to pixels of the view's client area
// (or, while the drawing is printed, to units of the printed page) and back.
//
// X is north and Y is east. On the screen pixel x grows with east and pixel y grows as north falls. The
// transform is one scale in metres per pixel, held in single precision, and the east and north
// coordinates shown at the client's top-left corner. The previous values are kept beside them: a writer
// that computes a scale that is not above 0 keeps the previous one.
#pragma once
#include <vector>

class CBreskDoc;

// Metres per client pixel (or per page unit while printing); always above 0. Starts at 0.5.
extern float g_ViewScale;
// East (m) shown at client x = 0, north (m) shown at client y = 0. Start at 0.
extern double g_ViewLeft;
extern double g_ViewTop;
// The transform before its last change (0 at start).
extern float g_PrevViewScale;
extern double g_PrevViewLeft;
extern double g_PrevViewTop;

// Pixels beyond this distance from the client origin are clamped to it (the conversion to int must
// not overflow, and no drawing needs a point further out).
inline constexpr int kMaxViewPixel = 1000000;

// Client pixel (px, py) to east and north (m): east = px·scale + left, north = top − py·scale. The
// scale is widened to double before the products are formed.
void PixelToWorld(int px, int py, double* east, double* north);
// East and north (m) to client pixels: (east − left) / scale and (top − north) / scale, each truncated
// toward zero (0.7 pixel left of the origin is x 0, 1.3 pixels left is x −1). A quotient beyond
// ±kMaxViewPixel gives ±kMaxViewPixel; a quotient that is not a number gives kMaxViewPixel (out of
// sight).
void WorldToPixel(double east, double north, int* px, int* py);

// Keeps the current transform as the previous one (every writer does this before it changes the view).
void SaveViewTransform();
// The view's first transform: previous := current, then scale 0.5, left 0, top 0.
void ResetViewTransform();

// Keeps the transform and the previous one while it lives, and puts both back when it goes: what is
// fitted for a printed page leaves the screen's view (and its previous view) as they were.
class CKeptViewTransform {
public:
    CKeptViewTransform();
    ~CKeptViewTransform();
    CKeptViewTransform(const CKeptViewTransform&) = delete;
    CKeptViewTransform& operator=(const CKeptViewTransform&) = delete;

private:
    float m_Scale, m_PrevScale;
    double m_Left, m_Top, m_PrevLeft, m_PrevTop;
};

// The extent of a set of points in metres. Points whose coordinates are not finite are left out.
struct CPointExtent {
    double minY = 0, maxY = 0;  // east
    double minX = 0, maxX = 0;  // north
    bool valid = false;         // at least one point with finite coordinates
};
CPointExtent PointsExtent(const CBreskDoc& doc);

// Fits every point of the document into a client area of clientCx × clientCy pixels, centred, with 50
// pixels free on each side of the tighter direction. The transform is saved first. The scale is the
// larger of the east extent / (clientCx − 100) and the north extent / (clientCy − 100), each quotient
// in single precision; a side of 100 pixels or less is divided by the side itself instead. A scale
// that is not a finite number above 0 (one point, all points on one spot, an empty client area) is
// not taken: the previous scale stays and the points are still centred. Nothing at all happens, and
// false is returned, when the document has no point with finite coordinates.
bool ZoomToAllPoints(const CBreskDoc& doc, int clientCx, int clientCy);

// The printed drawing's page: 780 × 1119 units of 0.01 inch (7.80 × 11.19 inches), in which one unit
// plays the part of one client pixel; on a sheet turned sideways 1119 × 780.
inline constexpr int kDrawingPageWidth = 780;
inline constexpr int kDrawingPageHeight = 1119;
// The room kept free between what the network draws and the page's sides: the grid's labels along the
// top and left edges and the scale bar in the bottom-right corner stand in it.
inline constexpr int kDrawingPageMargin = 50;

// What is fitted into the printed page, in units: the page, the room kept free above the network (the
// network's name and a gap) and on its other sides, and what each point draws around itself: its symbol
// from `left` units left of the point and `above` units above it to `below` units below it, its name to
// `right[i]` units right of point i of the document (a point beyond the list reaches `left` to the right).
struct CPrintFit {
    double width = kDrawingPageWidth, height = kDrawingPageHeight;
    double top = kDrawingPageMargin, margin = kDrawingPageMargin;
    double left = 0, above = 0, below = 0;
    std::vector<double> right;
};

// Fits every point with what it draws into the printed page, within the page less its free room: the
// transform is saved; the scale is the least in metres per unit that keeps every point's marks there,
// a name counting at most half the room's width (a longer one is narrowed where it is drawn), rounded up
// to single precision; the marks of all points together are centred in the room. Points all on one spot
// keep the saved scale. Nothing happens, and false is returned, when the document has no point with
// finite coordinates.
bool FitToPrintPage(const CBreskDoc& doc, const CPrintFit& fit);
