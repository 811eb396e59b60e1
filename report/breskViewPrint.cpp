// Printing of the result view: the report pages, the network drawing and, while a calculator's print job
// is selected, the calculator's table; the print dialog, direct printing, the preview and PDF files.
#include "breskView.h"

#include "DocUi.h"
#include "ModalRunner.h"
#include "NetDrawing.h"
#include "PdfTextLayer.h"
#include "Printer.h"
#include "ReportLayout.h"
#include "ReportPainter.h"
#include "SongFont.h"
#include "Resources.h"
#include "TextFile.h"
#include "ViewPrintPreview.h"
#include "ViewTransform.h"
#include "breskDoc.h"
#include "resource.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Points (1/72 inch) in one unit of 0.01 inch.
constexpr double kPointsPerDrawingUnit = 0.72;

// The network's name on top of the printed drawing: 宋体 of em 30 units, lines 36 units apart, at most
// three of them, and 20 units free below the last line's box.
constexpr int kTitleEm = 30;
constexpr int kTitlePitch = 36;
constexpr int kTitleLines = 3;
constexpr int kTitleGap = 20;

// The lines of the name on a page `width` units wide: one where it fits, else as many as it needs up to
// three, of about even length by the widths of 宋体 and broken between words of letters and digits;
// beyond three page widths the three lines share it, each narrowed where it is drawn.
std::vector<std::string> DrawingTitleLines(const std::string& name, int width) {
    const int line = std::max(1, width * ReportTextWidth("国") / kTitleEm);
    const int total = ReportTextWidth(name);
    const int lines = std::clamp((total + line - 1) / line, 1, kTitleLines);
    // Lines of an even share, widened by half a character at a time while breaks between words leave
    // more lines than that.
    for (int even = (total + lines - 1) / lines; even < line; even += ReportTextWidth("a")) {
        std::vector<std::string> wrapped = WrapReportText(name, even, even);
        if (static_cast<int>(wrapped.size()) <= lines) return wrapped;
    }
    const int even = std::max(line, (total + lines - 1) / lines);
    return WrapReportText(name, even, even, kTitleLines);
}

// The height of the box each line of the name is drawn in, in the font's pixels on device: the tallest
// of the lines as the faces drawing them lay them out, ascent and descent, and never less than the em.
// For 宋体 that is the em; other faces' lines are taller (1.44 em in the Noto CJK faces, 1.17 em in
// WenQuanYi Micro Hei), and a box of one em, drawn from its top, would cut their characters' lower part.
double TitleLineHeight(const std::vector<std::string>& lines, const QFont& font, QPaintDevice* device) {
    double height = font.pixelSize();
    for (const std::string& text : lines) {
        QTextLayout layout(QString::fromStdString(text), font, device);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) height = std::max(height, line.ascent() + line.descent());
    }
    return height;
}

}  // namespace

void CBreskView::MapPrintCommands() {
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

// ---- the job ----

void CBreskView::SetPrintPageLayout(QPrinter& printer) const {
    printer.setFullPage(false);
    if (g_PrintMode != kPrintReport) {
        PrepareCalcPrinter(printer);
        return;
    }
    // The report's paper: the default printer's when the view read one, else A4.
    const double pt = 72.0 / LogicalUnitsPerInch(m_Geometry.m_MapMode);
    const double paperW = m_Geometry.m_PaperSize.cx * pt, paperH = m_Geometry.m_PaperSize.cy * pt;
    QMarginsF margins;
    if (m_DrawingMode) {
        // The drawing's 7.80 × 11.19 inches in the middle of the paper.
        const double l = std::max(0.0, (paperW - kDrawingPageWidth * kPointsPerDrawingUnit) / 2);
        const double t = std::max(0.0, (paperH - kDrawingPageHeight * kPointsPerDrawingUnit) / 2);
        margins = QMarginsF(l, t, l, t);
    } else {
        // The printable area where the layout puts it, so that the page prints as the screen shows it.
        const double l = m_Geometry.m_PrintableOffset.x * pt, t = -m_Geometry.m_PrintableOffset.y * pt;
        margins = QMarginsF(l, t, std::max(0.0, paperW - l - m_Geometry.m_PrintableSize.cx * pt),
                            std::max(0.0, paperH - t - m_Geometry.m_PrintableSize.cy * pt));
    }
    const QPageLayout layout(QPageSize(QSizeF(paperW, paperH), QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                             QPageLayout::Portrait, margins, QPageLayout::Point);
    if (!printer.setPageLayout(layout)) {
        // A printer that cannot keep these margins keeps its own, on the same paper.
        printer.setPageSize(layout.pageSize());
        printer.setPageOrientation(QPageLayout::Portrait);
    }
}

void CBreskView::PreparePrinting(QPrinter& printer) {
    SetPrintPageLayout(printer);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    const std::string& path = m_Doc ? m_Doc->GetPathName() : std::string();
    printer.setDocName(path.empty() ? QString::fromUtf8(res::kUntitled)
                                    : QFileInfo(QString::fromStdString(path)).fileName());
}

int CBreskView::OnBeginPrinting() {
    if (g_PrintMode != kPrintReport) return std::max(1, CalcPrintPageCount(g_PrintMode));
    if (m_DrawingMode || !m_Doc) return 1;
    // Counted from the report as it stands now: settings or results may have changed since the screen
    // last drew a page.
    m_PageCount = ReportPageCount(SectionPageCounts(ReportContent()));
    return std::max(1, m_PageCount);
}

void CBreskView::OnPrint(QPainter& painter, const QRectF& area, int page) {
    if (g_PrintMode != kPrintReport) {
        // A job without a routine prints nothing.
        PrintCalcPage(g_PrintMode, painter, page, area);
        return;
    }
    if (m_DrawingMode) {
        PrintDrawing(painter, area);
        return;
    }
    if (!m_Doc) return;
    m_CurPage = page;
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 1440;
    DrawReportPage(painter, CPageMapper(dpi / LogicalUnitsPerInch(m_Geometry.m_MapMode), area.topLeft()), Qt::black);
}

void CBreskView::OnEndPrinting() {
    m_PrintSections.clear();
    m_CurPage = 1;
    viewport()->update();
}

void CBreskView::PrintDrawing(QPainter& painter, const QRectF& area) {
    // The page's fit holds while the page is drawn; the screen keeps its view. No point: a blank page.
    const CKeptViewTransform screen;
    if (!m_Doc) return;
    // The page upright, or sideways on a sheet turned so.
    const CDrawSurface surface = CDrawSurface::PrinterPage(area.width() > area.height());
    // Units of 0.01 inch; a printable area smaller than the page shrinks it evenly.
    QPaintDevice* device = painter.device();
    double s = (device ? device->logicalDpiX() : 100) / 100.0;
    if (surface.width * s > area.width() + 1 || surface.height * s > area.height() + 1)
        s = std::min(area.width() / surface.width, area.height() / surface.height);
    const QRectF page(area.topLeft(), QSizeF(surface.width * s, surface.height * s));
    // The name's lines and the height of their boxes; the network stands below the last box.
    const std::vector<std::string> title = DrawingTitleLines(m_Doc->m_NetProperty.m_Name, surface.width);
    const QFont font = bresk::SongFont(kTitleEm * s);  // 宋体 of height 30: its cell, which is its em
    const double lineHeight = TitleLineHeight(title, font, device);
    const double titleBottom = static_cast<double>(title.size() - 1) * kTitlePitch + lineHeight / s;
    const int top = static_cast<int>(std::ceil(titleBottom)) + kTitleGap;
    if (!FitDrawingToPage(*m_Doc, surface, std::max(kDrawingPageMargin, top))) return;
    // The network on the page, in its units with y downward: a uniform scale, never a mirrored one.
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(s, s);
    {
        CPainterDrawCanvas canvas(painter, DrawingFont());
        DrawNetwork(canvas, *m_Doc, surface);
    }
    painter.restore();
    // The network's name on top, each line centred, in the complement of the background; a line wider
    // than the page (letters wider than 宋体's half em) is narrowed to it.
    painter.save();
    painter.setPen(bresk::ToQColor(DrawingInk()));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    for (size_t i = 0; i < title.size(); ++i) {
        const QString line = QString::fromStdString(title[i]);
        bresk::NoteDrawnText(line);
        const QRectF box(page.left(), page.top() + static_cast<double>(i) * kTitlePitch * s, page.width(), lineHeight);
        const double width = metrics.horizontalAdvance(line);
        if (width <= box.width()) {
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, line);
            continue;
        }
        painter.save();
        painter.translate(box.topLeft());
        painter.scale(box.width() / width, 1);
        painter.drawText(QRectF(0, 0, width, box.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        painter.restore();
    }
    painter.restore();
}

PrintOutcome CBreskView::RunPrintLoop(QPrinter& printer, bool preview) {
    const int pages = OnBeginPrinting();
    // The report's pages located once for the whole job.
    if (g_PrintMode == kPrintReport && !m_DrawingMode && m_Doc) m_PrintSections = ReportPageSections(ReportContent());
    const PrintOutcome outcome = PrintPageRange(
        printer, pages, [this](QPainter& painter, const QRectF& area, int page) { OnPrint(painter, area, page); },
        preview);
    OnEndPrinting();
    return outcome;
}

bool CBreskView::PrintJob(QPrinter& printer) {
    return PrintTold(printer, [this](QPrinter& p) { return RunPrintLoop(p); });
}

void CBreskView::PrintToPdfFile() {
    // The project's name with ".pdf", beside the project file.
    std::string initial;
    const std::string& project = m_Doc ? m_Doc->GetPathName() : std::string();
    if (project.empty()) {
        initial = std::string(res::kUntitled) + ".pdf";
    } else {
        const QFileInfo info(QString::fromStdString(project));
        initial = info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf")).toStdString();
    }
    std::string path;
    if (!DocUi().FileDialog(false, kPrintPdfFilter, "pdf", initial, path)) return;
    QPrinter& printer = bresk::AppPrinter();
    PreparePrinting(printer);
    WritePdfTold(printer, path, [this](QPrinter& p) { return RunPrintLoop(p); });
}

// ---- the commands ----

void CBreskView::OnFilePrint() {
    if (!bresk::PrinterInstalled()) {
        PrintToPdfFile();
        return;
    }
    QPrinter& printer = bresk::AppPrinter();
    PreparePrinting(printer);
    if (RunPrintDialog(printer, window(), OnBeginPrinting())) PrintJob(printer);
}

void CBreskView::OnFilePrintDirect() {
    if (!bresk::PrinterInstalled()) {
        PrintToPdfFile();
        return;
    }
    QPrinter& printer = bresk::AppPrinter();
    PreparePrinting(printer);
    PrintJob(printer);
}

void CBreskView::OnFilePrintPreview() {
    QPrinter& printer = bresk::AppPrinter();
    PreparePrinting(printer);
    QPrintPreviewDialog preview(&printer, window());
    preview.setWindowTitle(QStringLiteral("打印预览"));
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    // Run for every repaint of the preview.
    PaintPreviewWith(preview, [this](QPrinter& p) { return RunPrintLoop(p, true); });
    const bool print = bresk::RunPrintPreview(preview);
    OnEndPrinting();
    // 打印 on the preview's tool bar prints as the print command does.
    if (print) OnFilePrint();
}
