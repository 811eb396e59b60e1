// The printed result tables of the calculators: the intersection table, the coordinate transformation
// table and the Gauss projection table, and the print preview through which a calculator prints them.
//
// g_PrintMode names the table being printed: 0 the report or drawing of the result view, 1 the
// coordinate transformation, 2 the intersection, 3 the Gauss projection. A calculator's 打印 sets it and
// opens the preview, modal to the calculator; the main frame sets it back to 0 when the calculator
// closes. The result view hands its printing to PrintCalcPage while the mode is not 0.
//
// Page geometry: the tables are laid out in units of 0.01 inch from the top left of the printable area,
// y growing downwards, on a page 800 units wide and kPageHeightUnits high (the printable area of an A4
// sheet). A printable area smaller than that shrinks the whole page evenly; text is never mirrored.
//
// Every routine reads its calculator through g_IntersectionDlg, g_CoordTransformDlg or
// g_GaussProjectionDlg and the project header of g_BreskDoc; without its calculator it prints nothing.
#pragma once
#include <QRectF>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QDialog;
class QPainter;
class QPrinter;
class QWidget;

extern int g_PrintMode;

enum CalcPrintJob { kPrintReport = 0, kPrintTransform = 1, kPrintIntersection = 2, kPrintGauss = 3 };

inline constexpr double kPageWidthUnits = 800;
inline constexpr double kPageHeightUnits = 1145;

// Where the routines draw: lines, text placed by the top left of its first line, text centred in a
// rectangle, and text from a rectangle's top left narrowed to its width when it is wider, in the page
// units above. The printer's canvas draws with a QPainter; tests record.
class CPrintCanvas {
public:
    enum class Font { Title, Body };
    virtual ~CPrintCanvas() = default;
    virtual void SetFont(Font font) = 0;
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    virtual void Text(double x, double y, const QString& text) = 0;
    virtual void CenteredText(const QRectF& rect, const QString& text) = 0;
    virtual void FittedText(const QRectF& rect, const QString& text) = 0;
};

// A canvas on a painter: the page's printable area is pageRect (device coordinates of the painter).
class CPainterCanvas : public CPrintCanvas {
public:
    CPainterCanvas(QPainter& painter, const QRectF& pageRect);
    ~CPainterCanvas() override;
    void SetFont(Font font) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void Text(double x, double y, const QString& text) override;
    void CenteredText(const QRectF& rect, const QString& text) override;
    void FittedText(const QRectF& rect, const QString& text) override;

private:
    QPainter& m_Painter;
};

// The pages of each table as things stand in its calculator (0 without the calculator).
int IntersectionPageCount();
int CoordTransformPageCount();
int GaussProjectionPageCount();
int CalcPrintPageCount(int job);

// One page (1-based) of each table on a canvas. A page beyond the table's pages prints nothing.
void PrintIntersectionTable(CPrintCanvas& canvas, int page);
void PrintCoordTransformTable(CPrintCanvas& canvas, int page);
void PrintGaussProjectionTable(CPrintCanvas& canvas, int page);

// The same on a painter, for the result view's printing: pageRect is the printable area of the page in
// the painter's device coordinates.
void PrintIntersectionResult(QPainter& painter, int page, const QRectF& pageRect);
void PrintCoordTransformResult(QPainter& painter, int page, const QRectF& pageRect);
void PrintGaussProjectionResult(QPainter& painter, int page, const QRectF& pageRect);
// The routine of the job; false (nothing printed) for job 0 or an unknown job.
bool PrintCalcPage(int job, QPainter& painter, int page, const QRectF& pageRect);

// ---- pagination of the transformation table ----

// One table on a page: the common points or the transformed points.
struct TransformTableBlock {
    bool common = false;   // the common-point table, else the transformed points
    double labelY = -1;    // where "[公共点坐标]" or "[转换点坐标]" stands; -1 none
    double top = 0;        // top line of the table (its heading row)
    int firstRow = 0;      // the list row of the table's first row
    int rows = 0;          // table rows under the heading (rows past the list's rows print empty)
};
struct TransformPageLayout {
    std::vector<TransformTableBlock> blocks;
    double parameterTop = 0;  // top of the parameter line
};
// The pages of a table of commonRows and transformRows list rows, each count with its list's entry row
// (which is not printed). Everything fits on one page up to 35 rows together; beyond, the common points
// come first, 36 on the first page and 37 on each following one, and the transformed points follow, 37
// on each page of their own.
std::vector<TransformPageLayout> TransformPages(int commonRows, int transformRows);

// Data rows of the Gauss table on each page.
inline constexpr int kGaussRowsPerPage = 39;

// ---- printing and the preview ----

// The steps the print commands share, here and in the result view. A print loop prints the pages of the
// printer's range and says how that went.
enum class PrintOutcome {
    Done,     // every page printed (or none to print)
    Failed,   // the printer did not start, or its PDF file could not be written
    Stopped,  // the user stopped the job in its progress window
};
using PrintLoop = std::function<PrintOutcome(QPrinter&)>;
class QPrintPreviewDialog;
// The save dialog's filter for PDF files.
inline constexpr const char* kPrintPdfFilter = "PDF文件(*.pdf)|*.pdf|所有文件(*.*)|*.*||";
// The print dialog over parent, titled 打印: the printer (or a file) and the page range 1 to pages.
// Whether the user chose to print.
bool RunPrintDialog(QPrinter& printer, QWidget* parent, int pages);
// The job into the PDF file at path, written whole or not at all (bresk::WritePdfWhole); false after a
// message naming the file. A job the user stopped writes nothing, says nothing and is false.
bool WritePdfTold(QPrinter& printer, const std::string& path, const PrintLoop& loop);
// The job on the printer, or into the PDF file it prints to (written whole); false after a message naming
// the file or the printer.
bool PrintTold(QPrinter& printer, const PrintLoop& loop);

// Prints pages 1 to pages, or the part of them in the printer's page range when the user chose one: one
// painter on the printer, a new sheet between pages, each page drawn by page(painter, printable area,
// number); stops when the printer aborts or cannot give a new sheet. A PDF printer's file is written
// whole, with its text layer mended (bresk::RunPrintJob). Failed when the printer did not start or the
// file could not be written (no page, or an empty range, prints nothing and is done). The pages go
// through a progress window ("正在打印……", or "正在生成打印预览……" for a preview) in which the user may
// stop a preview or a job into a PDF file (which is then not written), but not a job already on its way
// to a printer.
PrintOutcome PrintPageRange(QPrinter& printer, int pages, const std::function<void(QPainter&, const QRectF&, int)>& page,
                            bool preview = false);
// The preview's pages are painted by the loop whenever the preview asks; a loop the user stopped
// closes the preview rather than leave it with part of the pages.
void PaintPreviewWith(QPrintPreviewDialog& preview, const std::function<PrintOutcome(QPrinter&)>& loop);

// Sets the page up for the calculators' tables: A4, portrait, narrow margins, every page.
void PrepareCalcPrinter(QPrinter& printer);
// Prints the job's pages (the printer's page range when one is set) on the printer (PrintPageRange).
PrintOutcome PrintCalcJob(QPrinter& printer, int job, bool preview = false);
// 打印 of a calculator: g_PrintMode := job, then the preview of the table on the application's printer,
// modal to the calculator (through bresk::RunModal) and titled like it. 打印 on its tool bar closes it and
// prints as the print command does (print dialog, or with no printer a PDF file written whole); 打印设置
// there is the program's print setup.
void RunCalcPrintPreview(QDialog& calculator, int job);
