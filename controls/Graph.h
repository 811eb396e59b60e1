// A small chart drawn into a painter of a given size: a bar chart, a line chart or pies, with a title,
// two axis titles, a numbered Y axis with arrowheads and one labelled X slot per series. It is a drawing
// and data object, not a window: its owner fills it and draws it (again) whenever it paints.
//
// The layout is integer arithmetic in pixels on the target: text widths are estimated from GBK byte
// lengths (a Chinese character counts 2), integer divisions truncate toward zero and every floating
// value truncates toward zero when it becomes a pixel coordinate.
//
// Calling contract: at least one series, a tick step of at least 1 and a maximum of at least one tick
// step before drawing. A chart that does not keep it is asserted; without asserts it draws its frame
// and title only, so nothing is ever divided by zero.
#pragma once
#include "Color.h"
#include "GraphLegend.h"
#include "GraphSeries.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

// Line labels, one per value index, written at the right end of a line chart's lines while
// g_GraphLineLabelsOn is non-zero. Shared by every chart of the process.
extern std::array<QString, 10> g_GraphLineLabels;
extern int g_GraphLineLabelsOn;
// Stores label nIndex (0..9) and turns the line labels on.
void SetGraphLineLabel(int nIndex, const QString& label);
QString GetGraphLineLabel(int nIndex);
void SetGraphLineLabelsOn(int on);
int GetGraphLineLabelsOn();

class CGraph {
public:
    enum { kBar = 0, kLine = 1, kPie = 2 };

    // A bar chart, tick-scale mode off, legend font 12.
    CGraph();
    // nType 0 bar, 1 line, 2 pie; nTickScale non-zero: the Y axis is split into equal ticks over the
    // whole plot height (the tick-scale mode).
    CGraph(int nType, int nTickScale);
    ~CGraph();
    CGraph(const CGraph&) = delete;
    CGraph& operator=(const CGraph&) = delete;

    void SetGraphTitle(const QString& title) { m_GraphTitle = title; }
    void SetXAxisTitle(const QString& title) { m_XAxisTitle = title; }
    void SetYAxisTitle(const QString& title) { m_YAxisTitle = title; }
    void SetGraphType(int nType) { m_GraphType = nType; }
    // Y tick step and Y maximum, in value units.
    void SetTickStep(int step) { m_TickStep = step; }
    void SetMaxValue(int maxValue) { m_MaxValue = maxValue; }
    // Rotation of the X labels in degrees, counter-clockwise; 0 = horizontal.
    void SetXLabelAngle(int degrees) { m_XLabelAngle = degrees; }
    int GetXLabelAngle() const { return m_XLabelAngle; }
    void SetTickFontSize(int size) { m_TickFontSize = size; }
    void SetXLabelFontSize(int size) { m_XLabelFontSize = size; }
    void SetLegendFontSize(int size) { m_LegendFontSize = size; }

    // The chart owns the series from now on. Raises the number of bars per slot to the series' count of
    // positive values and the longest label length to its label's, when larger.
    void AddSeries(std::unique_ptr<CGraphSeries> series);
    int SeriesCount() const { return static_cast<int>(m_SeriesList.size()); }

    // Colour of value index nIndex (0..9), as 0x00BBGGRR.
    COLORREF GetColor(int nIndex) const;
    void SetColor(int nIndex, COLORREF color);
    // Stores legend text nIndex (0..9) and turns the legend on.
    void SetLegendText(int nIndex, const QString& text);

    // Whether the calling contract holds (see above).
    bool ContractHolds() const;

    // Draws the whole chart into the rectangle (0, 0)–size of the painter: white background framed in
    // the painter's pen, then title, legend, axes and series. The painter's font is the font of the X
    // title and of the unrotated X labels; its state is restored afterwards.
    void DrawGraph(QPainter& painter, QSize size);

    // Prints the chart on one page of the printer, laid out in twips (1/1440 inch) with serif fonts; a
    // PDF printer's file is written whole. Returns false when the printer cannot be opened.
    bool PrintGraph(QPrinter& printer);
    // Page values of the last printing, in twips: printable width and height, the chart's left, top,
    // width and height on the page, and the printer's resolution (dots per inch) across and down.
    const std::array<int, 8>& PrintArea() const { return m_PrintArea; }

    // Layout of the last drawing, in the target's units (pixels on the screen, twips when printing).
    struct Layout {
        int areaWidth = 0;    // target width - 5
        int areaHeight = 0;   // target height - 20
        int originX = 0;      // pixel column of the Y axis
        int originY = 0;      // pixel row of the X axis
        int plotWidth = 0;    // length of the X axis
        int plotHeight = 0;   // length of the Y axis
        float tickPixels = 0; // pixels per tick (tick-scale mode)
        int ticks = 0;        // number of ticks on the Y axis
        int slotWidth = 0;    // width of one X slot
        int legendWidth = 0;  // width of the legend box, 0 without a legend
        int valuesPerSlot = 0;
    };
    Layout GetLayout() const;

    // Every text of the last drawing with its top-left corner before rotation, its angle in degrees
    // (counter-clockwise) and its size as its font lays it out (before rotation), in drawing order.
    struct TextSpot {
        QString text;
        int x = 0;
        int y = 0;
        int angle = 0;
        QSize size;
    };
    const std::vector<TextSpot>& TextSpots() const { return m_TextSpots; }

private:
    class Painter;
    // The chart's page on the printer as it is set.
    bool PrintGraphOn(QPrinter& printer);
    void Draw(Painter& p, QSize size);
    void DrawLegend(Painter& p);
    // Where the unrotated X labels stand (m_XLabelPlaces) for the slots as laid out; returns the rows
    // they take below the axis (1 or 2). targetWidth: the chart's width on the target.
    int PlaceXLabels(Painter& p, int targetWidth);
    void DrawAxes(Painter& p);
    void DrawBars(Painter& p);
    void DrawLines(Painter& p);
    void DrawPies(Painter& p);
    // Pixels above the X axis of a value; bars stop at the maximum, lines only in tick-scale mode.
    double ValueHeight(int value, bool clampToMax) const;
    double Scale() const;
    int SlotWidth() const;
    int SlotCentre(int j) const;

    int m_TickStep = 0;
    std::vector<std::unique_ptr<CGraphSeries>> m_SeriesList;
    int m_GraphType = kBar;
    int m_AreaHeight = 0;
    int m_AreaWidth = 0;
    QString m_YAxisTitle;
    QString m_XAxisTitle;
    int m_OriginY = 0;
    int m_OriginX = 0;
    int m_PlotHeight = 0;
    int m_PlotWidth = 0;
    int m_TickFontSize = 12;
    int m_XLabelFontSize = 12;
    int m_LegendFontSize = 16;
    int m_MaxValue = 100;
    int m_ValuesPerSlot = 0;
    CGraphLegend m_Legend;
    int m_LegendOn = 0;
    int m_LegendWidth = 0;
    std::array<COLORREF, 10> m_Colors;
    int m_XLabelAngle = 0;
    int m_MaxLabelLength = 0;
    QString m_GraphTitle;
    std::array<int, 8> m_PrintArea{};
    float m_TickPixels = 0;
    int m_TickScale = 0;
    COLORREF m_BackColor = bresk::MakeColorRef(255, 255, 255);

    int m_Unit = 1;  // target units per screen pixel: 1 on the screen, 15 twips when printing
    std::vector<TextSpot> m_TextSpots;
    struct XLabelPlace {
        int x;    // left edge
        int row;  // 0 right below the axis, 1 under that
    };
    std::vector<XLabelPlace> m_XLabelPlaces;  // per series, for unrotated labels
};
