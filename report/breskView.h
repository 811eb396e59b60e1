// The result view in the right pane: the network drawing or the paged adjustment report, switched by
// m_DrawingMode. It owns the report's row tables and lends them to the document, which fills them after
// each adjustment; it lays the report out on the default printer's paper and shows one page at a time,
// zoomed to the width, to the height or by a percentage, scrolled by the keys, the scroll bars and the
// mouse wheel.
#pragma once
#include "CmdTarget.h"
#include "DrawingSnapshot.h"
#include "ReportLayout.h"
#include "ReportPage.h"
#include "ReportTables.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBreskDoc;
class CPageMapper;
enum class PrintOutcome;
class QPainter;
class QPrinter;

class CBreskView : public QAbstractScrollArea, public bresk::CCmdTarget {
    Q_OBJECT
public:
    explicit CBreskView(CBreskDoc* doc, QWidget* parent = nullptr);
    ~CBreskView() override;

    CBreskDoc* GetDocument() const { return m_Doc; }
    // Called once after the frame has laid out its panes.
    void OnInitialUpdate();
    // The document was emptied: the view shows the drawing again.
    void OnContentsDeleted();
    // The adjustment finished (DocEvent::ReportChanged): the report tables are built again from the
    // results and the report starts at page 1.
    void OnReportChanged();
    // The results no longer describe the data (DocEvent::ResultsStale): a shown report gives way to the
    // drawing.
    void OnResultsStale();

    // The window commands' effect on the view: the report (layout recomputed) or the drawing (no scroll
    // range), then a repaint.
    void ShowReport();
    void ShowDrawing();
    // The drawing settings changed: the network is drawn again.
    void InvalidateDrawing();
    // The drawing was just fitted to the view before the window reached its size (a project opened at
    // start-up, while the window manager still maximizes the window): it is fitted again at each resize
    // until the user zooms or pans it.
    void KeepDrawingFitted();
    // Where the drawing learns what to highlight: the station pane's current point and the condition
    // last selected in its misclosure list (the frame sets it; the view asks at each paint).
    std::function<void(CDrawingOverlay&)> m_HighlightSource;
    // The kept picture of the network and the drag in progress.
    const CDrawingSnapshot& Snapshot() const { return m_Snapshot; }
    const CDrawingDrag& Drag() const { return m_Drag; }

    // ---- report zoom commands (checked only while the report shows) ----
    void OnReportFitHeight();
    void OnReportFitWidth();
    void OnReportZoom75();
    void OnReportZoom100();
    void OnReportZoom125();
    void OnReportZoom150();

    // ---- page geometry and pagination ----
    // Reads the default printer's paper once; without a printer the A4 defaults of the mapping mode.
    // True when a printer told its metrics.
    bool ReadPrinterMetrics();
    void SetDefaultPaperMetrics() { m_Geometry.SetDefaultPaperMetrics(); }
    // The layout for the current client size and zoom, and the scroll ranges it gives.
    void RecalcReportLayout();
    // The paper, printable and margin rectangles relative to the printable area's top-left corner.
    void GetPageRects(CPageRect* margins, CPageRect* paper, CPageRect* printable) const {
        m_Geometry.GetPageRects(margins, paper, printable);
    }
    // The section of m_CurPage and its first row.
    int GetPageSection(int* firstRow) const;
    // What the report's pages are made of: the document, the tables and the printable area.
    CReportContent ReportContent() const;
    // Page `page` of the report as a display list; m_PageCount follows the report's current pages.
    CReportPage BuildPage(int page);
    // Paints page m_CurPage on a painter through the mapper (thin rules in thinColor).
    void DrawReportPage(QPainter& painter, const CPageMapper& map, const QColor& thinColor = Qt::black);
    // The mapper of the screen: page units to viewport pixels at the zoom and scroll position.
    CPageMapper ScreenMapper() const;
    // Pixels per logical unit on the screen at the current zoom.
    double ScreenScale() const;

    // ---- exports ----
    // 成果/输出到WORD: the report as an OpenDocument text file (WordReport.h) at a path the user picks
    // (offered: the network name in the project's folder), written under the wait cursor and then opened
    // in the desktop's word processor. A file that cannot be written is named in a message and nothing
    // is opened; when no program opens it the user is told where it was saved.
    void ExportReportToWord();
    // 成果/输出平差略图: a picture of the client area's size with a black frame of 3 pixels, 10 pixels in
    // from the edges, saved as a 24-bit bitmap file the user picks: the whole network fitted inside the
    // frame as the printed page is (every point's symbol and name whole, in the drawing's settings, with
    // the highlight the view shows; the background's colour round it), or the report page as shown. The view keeps its own view of the
    // drawing and never shows the frame. A file that cannot be written is named in a message, and no
    // partial file is left.
    void SaveNetworkBitmap();
    // The picture SaveNetworkBitmap saves, with the frame.
    QImage NetworkSketch();
    // ---- printing ----
    // What is printed: with g_PrintMode 0 the report pages when the report shows, else the whole network
    // fitted to one page; with g_PrintMode 1, 2 or 3 the calculator's table.
    //
    // 文件/打印: the print dialog on the application's printer, then the pages chosen there. With no printer
    // installed the save dialog asks for a PDF file instead (the project's name with ".pdf"), and every
    // page goes there.
    void OnFilePrint();
    // Every page on the application's printer as it is set, without the print dialog (with no printer
    // installed, to a PDF file as above).
    void OnFilePrintDirect();
    // 文件/打印预览: the pages in a modal preview on the application's printer, printable from its tool bar.
    void OnFilePrintPreview();
    // The print job's last page, computed now: the report's pages (m_PageCount) from its current content,
    // the calculator table's pages, or 1 for the drawing.
    int OnBeginPrinting();
    // Page `page` (1-based) of the job on a painter whose printable area is `area` (device coordinates).
    // A report page is painted as the screen shows it, in the report's logical units from the printable
    // corner, without the paper's outline, the surround or the zoom, and m_CurPage becomes the page. The
    // drawing is painted in units of 0.01 inch whatever the report's zoom, and leaves the screen's view
    // of the drawing as it was.
    void OnPrint(QPainter& painter, const QRectF& area, int page);
    // The job or preview ended: the report shows page 1 again.
    void OnEndPrinting();
    // The page a job prints on: the report's paper with its printable area, the drawing's page centred
    // on that paper, or the calculators' page.
    void SetPrintPageLayout(QPrinter& printer) const;
    // The print loop on a printer: the pages of its range (all without one), each after a new page. A
    // PDF printer writes its file through a temporary one, so that a failed job leaves an existing file
    // as it was. False, after a message naming the file or the printer, when nothing could be printed.
    bool PrintJob(QPrinter& printer);

    // ---- fields ----
    int m_ClientCx = 0;  // client size, pixels
    int m_ClientCy = 0;
    int m_TableMargin = 500;  // left and right inset of the report tables, logical units
    // The report's row tables and user-defined tables, lent to the document.
    std::unique_ptr<CReportTables> m_Tables;
    int m_DrawingMode = 1;  // 1: the network drawing is shown, 0: the report
    int m_MouseTool = 0;    // 0 none, 1 pan, 2 window zoom, 3 locate a point
    int m_CurPage = 1;      // report page shown (1-based)
    int m_PageCount = 1;    // report pages, as the last page built found them
    CReportGeometry m_Geometry;
    QPen m_PagePen;              // the paper's outline on screen
    int m_ZoomPercent = 100;     // 75, 100, 125 or 150
    int m_FitMode = kFitWidth;   // kFitHeight, kFitWidth or kZoomPercent
    QFont m_ReportFont;          // the report's face, 宋体

    // Vertical line step of the report (pixels).
    static constexpr int kLineStep = 20;

    // The fit KeepDrawingFitted keeps: on while the transform is still the one it made.
    struct CKeptFit {
        bool on = false;
        float scale = 0;
        double left = 0, top = 0;
    } m_KeptFit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The drawing tools (m_MouseTool) on the left button.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The network drawing: its kept picture, shifted while a pan drag moves it, with the highlight or
    // the rubber band over it.
    void PaintDrawingArea(QPainter& painter, const QRect& area);
    // The grey surround, the white paper with its outline and the page.
    void PaintReport(QPainter& painter, const QRect& area);
    // Scroll steps of the report: vertical by the view's own step, horizontal by the scroll bar's.
    void VScroll(int action);
    void HScroll(int action);
    void SetZoom(int fitMode, int percent);
    // Scroll ranges for the drawing: none.
    void ClearScrollSizes();
    void MapZoomCommands();
    void MapPrintCommands();
    // The job's page layout on the printer, its whole range and its document name.
    void PreparePrinting(QPrinter& printer);
    // The pages of the printer's range, painted page after page with their progress window (a preview's
    // when preview), m_CurPage 1 again at the end.
    PrintOutcome RunPrintLoop(QPrinter& printer, bool preview = false);
    // Asks for a PDF file through the save dialog and prints every page there.
    void PrintToPdfFile();
    // The network fitted to the page, then the network name on top; the screen's view (and its previous
    // view) stay as they were.
    void PrintDrawing(QPainter& painter, const QRectF& area);
    int DpiX() const;
    int DpiY() const;

    CBreskDoc* m_Doc;
    // While a print job runs, the report's pages as located at its start (ReportPageSections); empty
    // otherwise, each page then located as it is built.
    std::vector<CPageSection> m_PrintSections;
    CDrawingSnapshot m_Snapshot;  // the network as last drawn
    CDrawingDrag m_Drag;          // the left button's drag in the view
};

// The one result view, from its creation to its destruction; null otherwise.
extern CBreskView* g_BreskView;
