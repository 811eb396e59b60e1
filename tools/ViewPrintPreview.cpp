#include "ViewPrintPreview.h"

#include "CoordTransformDlg.h"
#include "GaussProjectionDlg.h"
#include "IntersectionDlg.h"
#include "DocUi.h"
#include "ModalRunner.h"
#include "PdfTextLayer.h"
#include "SongFont.h"
#include "Printer.h"
#include "breskDoc.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <ctime>

int g_PrintMode = 0;

namespace {

// Layout of the page frame and the tables (page units, y down).
constexpr double kLeft = 50, kRight = 750;
constexpr double kRow = 25;
// The lowest a transformation table may end: the parameter line under it needs 65 units.
constexpr double kTableBottom = 1075;
constexpr double kParameterGap = 35;
// The first rows of the transformation table: one page for up to 35 list rows, as ever.
constexpr int kOnePageRows = 35;
constexpr int kFirstPageCommon = 36;  // common points on page 1 when they need more than one page
constexpr int kPageRows = 37;         // a table from the top of a later page
constexpr double kContinuationTop = 120;

// The title, the header line with the computer, the checker and the date, and the rule under them.
void PageFrame(CPrintCanvas& canvas, const QString& title) {
    canvas.SetFont(CPrintCanvas::Font::Title);
    canvas.CenteredText(QRectF(0, 30, 800, 40), title);
    canvas.SetFont(CPrintCanvas::Font::Body);
    std::string computer, checker;
    std::time_t date = std::time(nullptr);
    if (g_BreskDoc) {
        computer = g_BreskDoc->m_NetProperty.m_Computer;
        checker = g_BreskDoc->m_NetProperty.m_Recorder;
        if (g_BreskDoc->m_NetProperty.m_Date != 0) date = g_BreskDoc->m_NetProperty.m_Date;
    }
    std::tm tm{};
    localtime_r(&date, &tm);
    canvas.Text(50, 80, QStringLiteral("计算者：%1").arg(QString::fromStdString(computer)));
    canvas.Text(300, 80, QStringLiteral("检查者：%1").arg(QString::fromStdString(checker)));
    canvas.Text(550, 80,
                QStringLiteral("计算日期：") + QString::asprintf("%d-%d-%d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
    canvas.Line(kLeft, 100, kRight, 100);
}

// A cell of a table, "" for a row or column that is not there.
QString Cell(const CCalcTable& table, int row, int column) {
    if (row < 0 || row >= table.RowCount() || column < 0 || column >= table.List()->GetColumnCount()) return {};
    return table.Text(row, column);
}

// ---- the transformation table ----

// A table of six columns with the heading 序号, 点名, 旧坐标 (over columns 2 and 3), 新坐标 (over 4 and 5).
void TransformTable(CPrintCanvas& canvas, const CCalcTable& list, const TransformTableBlock& b) {
    const double top = b.top, bottom = top + kRow * (b.rows + 1);
    canvas.Text(55, top + 5, QStringLiteral("序号"));
    canvas.Text(180, top + 5, QStringLiteral("点名"));
    canvas.Text(350, top + 5, QStringLiteral("旧坐标"));
    canvas.Text(600, top + 5, QStringLiteral("新坐标"));
    // Only the list's point rows are read; the entry row and rows past it print empty.
    const int pointRows = list.RowCount() - 1;
    for (int k = 0; k < b.rows; ++k) {
        const int row = b.firstRow + k;
        if (row < 0 || row >= pointRows) continue;
        const double y = top + 30 + kRow * k;
        canvas.Text(55, y, Cell(list, row, 0));
        for (int j = 1; j < 6; ++j) canvas.Text(j * 750 / 6 + 5, y, Cell(list, row, j));
    }
    for (int i = 0; i <= b.rows + 1; ++i) canvas.Line(kLeft, top + kRow * i, kRight, top + kRow * i);
    canvas.Line(kLeft, top, kLeft, bottom);
    canvas.Line(kRight, top, kRight, bottom);
    for (int j = 1; j <= 5; ++j) {
        const double x = j * 750 / 6;
        // The heading cells 旧坐标 and 新坐标 span two columns each.
        canvas.Line(x, j == 3 || j == 5 ? top + kRow : top, x, bottom);
    }
}

// ---- the Gauss table ----

QString GaussTitle(int mode) {
    switch (mode) {
    case 1: return QStringLiteral("高 斯 反 算 成 果 表");
    case 2: return QStringLiteral("换 带 计 算 成 果 表");
    default: return QStringLiteral("高 斯 正 算 成 果 表");
    }
}

void PrintOnPainter(void (*routine)(CPrintCanvas&, int), QPainter& painter, int page, const QRectF& pageRect) {
    CPainterCanvas canvas(painter, pageRect);
    routine(canvas, page);
}

}  // namespace

// ---- the painter's canvas ----

CPainterCanvas::CPainterCanvas(QPainter& painter, const QRectF& pageRect) : m_Painter(painter) {
    m_Painter.save();
    const QPaintDevice* device = m_Painter.device();
    const double ux = (device ? device->logicalDpiX() : 96) / 100.0;
    const double uy = (device ? device->logicalDpiY() : 96) / 100.0;
    const double fit = std::min({1.0, pageRect.width() / (kPageWidthUnits * ux), pageRect.height() / (kPageHeightUnits * uy)});
    m_Painter.translate(pageRect.topLeft());
    m_Painter.scale(ux * fit, uy * fit);
    QPen pen(Qt::black);
    pen.setWidthF(0.6);
    m_Painter.setPen(pen);
    m_Painter.setRenderHint(QPainter::Antialiasing, false);
    SetFont(Font::Body);
}

CPainterCanvas::~CPainterCanvas() { m_Painter.restore(); }

void CPainterCanvas::SetFont(Font font) {
    // Character cells 25 and 18 units high.
    m_Painter.setFont(bresk::SongFont(font == Font::Title ? 21 : 15));
}

void CPainterCanvas::Line(double x1, double y1, double x2, double y2) { m_Painter.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }

void CPainterCanvas::Text(double x, double y, const QString& text) {
    if (text.isEmpty()) return;
    bresk::NoteDrawnText(text);
    m_Painter.drawText(QRectF(x, y, 2000, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, text);
}

void CPainterCanvas::CenteredText(const QRectF& rect, const QString& text) {
    bresk::NoteDrawnText(text);
    m_Painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, text);
}

void CPainterCanvas::FittedText(const QRectF& rect, const QString& text) {
    const double width = QFontMetricsF(m_Painter.font(), m_Painter.device()).horizontalAdvance(text);
    m_Painter.save();
    m_Painter.translate(rect.topLeft());
    if (width > rect.width() && width > 0) m_Painter.scale(rect.width() / width, 1);
    bresk::NoteDrawnText(text);
    m_Painter.drawText(QRectF(0, 0, std::max(width, rect.width()), rect.height()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, text);
    m_Painter.restore();
}

// ---- page counts ----

int IntersectionPageCount() { return g_IntersectionDlg ? 1 : 0; }

int CoordTransformPageCount() {
    if (!g_CoordTransformDlg) return 0;
    return static_cast<int>(
        TransformPages(g_CoordTransformDlg->CommonTable().RowCount(), g_CoordTransformDlg->TransformTable().RowCount())
            .size());
}

int GaussProjectionPageCount() {
    if (!g_GaussProjectionDlg) return 0;
    const int points = std::max(g_GaussProjectionDlg->KnownTable().RowCount() - 1, 0);
    return std::max(1, (points + kGaussRowsPerPage - 1) / kGaussRowsPerPage);
}

int CalcPrintPageCount(int job) {
    switch (job) {
    case kPrintTransform: return CoordTransformPageCount();
    case kPrintIntersection: return IntersectionPageCount();
    case kPrintGauss: return GaussProjectionPageCount();
    default: return 0;
    }
}

// ---- the tables ----

void PrintIntersectionTable(CPrintCanvas& canvas, int page) {
    if (!g_IntersectionDlg || page != 1) return;
    const CCalcTable& list = g_IntersectionDlg->Table();
    PageFrame(canvas, QStringLiteral("交会计算成果表"));
    const int n = list.RowCount();
    const int c = list.List()->GetColumnCount();
    if (c < 2) return;
    // Column 0 (the labels A, B, C, P) is not printed; the others share the width evenly.
    for (int k = 1; k < c; ++k)
        canvas.Text(k == 1 ? 70 : 50 + (k - 1) * 750 / (c - 1), 135, list.List()->GetColumnHeading(k));
    for (int r = 0; r < n; ++r)
        for (int k = 1; k < c; ++k) canvas.Text(k == 1 ? 55 : (k - 1) * 750 / (c - 1) + 5, 160 + kRow * r, Cell(list, r, k));
    const double top = 130, bottom = 130 + kRow * (n + 1);
    for (int i = 0; i <= n + 1; ++i) canvas.Line(kLeft, top + kRow * i, kRight, top + kRow * i);
    canvas.Line(kLeft, top, kLeft, bottom);
    canvas.Line(kRight, top, kRight, bottom);
    for (int i = 1; i <= c - 2; ++i) canvas.Line(i * 750 / (c - 1), top, i * 750 / (c - 1), bottom);
    // The check of redundant data under the table, as the dialog shows it.
    const QString check = g_IntersectionDlg->CheckText();
    if (!check.isEmpty()) canvas.FittedText(QRectF(kLeft, bottom + 12, kRight - kLeft, 25), check);
}

std::vector<TransformPageLayout> TransformPages(int commonRows, int transformRows) {
    const int common = std::max(commonRows - 1, 0);  // the points, without the entry row
    const int points = std::max(transformRows - 1, 0);
    std::vector<TransformPageLayout> pages;
    auto close = [&](TransformPageLayout& page) {
        const TransformTableBlock& last = page.blocks.back();
        page.parameterTop = last.top + kRow * (last.rows + 1) + kParameterGap;
        pages.push_back(page);
    };

    TransformPageLayout page;
    page.blocks.push_back({true, 120, 150, 0, 0});
    if (commonRows + transformRows <= kOnePageRows) {
        page.blocks[0].rows = common;
        const double y0 = 150 + kRow * (common + 1) + 50;
        page.blocks.push_back({false, y0 - 25, y0, 0, points});
        close(page);
        return pages;
    }

    // The common points: as many as fit on the first page, then 37 a page.
    int done = std::min(common, kFirstPageCommon);
    page.blocks[0].rows = done;
    while (done < common) {
        close(page);
        page = {};
        const int rows = std::min(common - done, kPageRows);
        page.blocks.push_back({true, -1, kContinuationTop, done, rows});
        done += rows;
    }

    // The transformed points: under the common points while at least one fits there (on the first page
    // after 33 − C rows at most, as the table has always been laid out), then 37 a page.
    int next = 0;
    const TransformTableBlock& last = page.blocks.back();
    const double y0 = last.top + kRow * (last.rows + 1) + 50;
    int room = static_cast<int>((kTableBottom - y0) / kRow) - 1;
    if (pages.empty()) room = std::min(room, 33 - commonRows);
    if (points > 0 && room >= 1) {
        const int rows = std::min(points, room);
        page.blocks.push_back({false, y0 - 25, y0, 0, rows});
        next = rows;
    } else if (points == 0 && room >= 0) {
        page.blocks.push_back({false, y0 - 25, y0, 0, 0});
        next = 0;
    }
    bool labelled = page.blocks.back().common == false;
    close(page);
    // Later pages: full tables of 37 rows (the one starting the section under its label, 36), the last
    // one filled up with empty rows.
    for (int guard = 0; next < points && guard < 1000000; ++guard) {
        page = {};
        if (!labelled) {
            page.blocks.push_back({false, kContinuationTop, kContinuationTop + 25, next, kPageRows - 1});
            labelled = true;
        } else {
            page.blocks.push_back({false, -1, kContinuationTop, next, kPageRows});
        }
        next += page.blocks.back().rows;
        close(page);
    }
    return pages;
}

void PrintCoordTransformTable(CPrintCanvas& canvas, int page) {
    if (!g_CoordTransformDlg) return;
    const CCalcTable& common = g_CoordTransformDlg->CommonTable();
    const CCalcTable& transform = g_CoordTransformDlg->TransformTable();
    const std::vector<TransformPageLayout> pages = TransformPages(common.RowCount(), transform.RowCount());
    if (page < 1 || page > static_cast<int>(pages.size())) return;
    const TransformPageLayout& layout = pages[page - 1];
    PageFrame(canvas, QStringLiteral("坐 标 转 换 成 果 表"));
    for (const TransformTableBlock& b : layout.blocks) {
        if (b.labelY >= 0)
            canvas.Text(50, b.labelY, b.common ? QStringLiteral("[公共点坐标]") : QStringLiteral("[转换点坐标]"));
        TransformTable(canvas, b.common ? common : transform, b);
    }
    canvas.FittedText(QRectF(kLeft, layout.parameterTop, kRight - kLeft, 30),
                      g_CoordTransformDlg->ParameterTexts().join(QLatin1Char(',')));
}

void PrintGaussProjectionTable(CPrintCanvas& canvas, int page) {
    if (!g_GaussProjectionDlg || page < 1 || page > GaussProjectionPageCount()) return;
    const CCalcTable& known = g_GaussProjectionDlg->KnownTable();
    const CCalcTable& result = g_GaussProjectionDlg->ResultTable();
    const int mode = g_GaussProjectionDlg->Mode();
    PageFrame(canvas, GaussTitle(mode));

    const int points = std::max(known.RowCount() - 1, 0);
    const int first = (page - 1) * kGaussRowsPerPage;
    const int rows = std::clamp(points - first, 0, kGaussRowsPerPage);
    const double top = 120, bottom = top + kRow * (rows + 1);
    for (int i = 0; i <= rows + 1; ++i) canvas.Line(kLeft, top + kRow * i, kRight, top + kRow * i);
    canvas.Line(kLeft, top, kLeft, bottom);
    canvas.Line(kRight, top, kRight, bottom);
    for (int j = 1; j <= 5; ++j) canvas.Line(j * 750 / 6, top, j * 750 / 6, bottom);

    static const char* const kHeadings[3][4] = {{"B(dms)", "L(dms)", "X(m)", "Y(m)"},
                                                {"X(m)", "Y(m)", "B(dms)", "L(dms)"},
                                                {"X(m)", "Y(m)", "X(m)", "Y(m)"}};
    canvas.Text(55, 125, QStringLiteral("序号"));
    canvas.Text(130, 125, QStringLiteral("点名"));
    for (int k = 0; k < 4; ++k) canvas.Text(255 + 125 * k, 125, QString::fromUtf8(kHeadings[std::clamp(mode, 0, 2)][k]));
    for (int i = 0; i < rows; ++i) {
        const int row = first + i;
        const double y = 150 + kRow * i;
        canvas.Text(55, y, Cell(known, row, 0));
        for (int j = 1; j <= 3; ++j) canvas.Text(j * 750 / 6 + 5, y, Cell(known, row, j));
        // The results of the same row; a row 计算 has not reached prints empty.
        canvas.Text(4 * 750 / 6 + 5, y, Cell(result, row, 2));
        canvas.Text(5 * 750 / 6 + 5, y, Cell(result, row, 3));
    }
}

void PrintIntersectionResult(QPainter& painter, int page, const QRectF& pageRect) {
    PrintOnPainter(&PrintIntersectionTable, painter, page, pageRect);
}

void PrintCoordTransformResult(QPainter& painter, int page, const QRectF& pageRect) {
    PrintOnPainter(&PrintCoordTransformTable, painter, page, pageRect);
}

void PrintGaussProjectionResult(QPainter& painter, int page, const QRectF& pageRect) {
    PrintOnPainter(&PrintGaussProjectionTable, painter, page, pageRect);
}

bool PrintCalcPage(int job, QPainter& painter, int page, const QRectF& pageRect) {
    switch (job) {
    case kPrintTransform: PrintCoordTransformResult(painter, page, pageRect); return true;
    case kPrintIntersection: PrintIntersectionResult(painter, page, pageRect); return true;
    case kPrintGauss: PrintGaussProjectionResult(painter, page, pageRect); return true;
    default: return false;
    }
}

// ---- printing and the preview ----

void PrepareCalcPrinter(QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // 0.1 inch all round: the page needs 8 by 11.45 inches of the sheet's 8.27 by 11.69.
    printer.setPageMargins(QMarginsF(2.54, 2.54, 2.54, 2.54), QPageLayout::Millimeter);
    printer.setFullPage(false);
    // A range chosen for another job (the report's pages 3 to 5) must not leave this table blank.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
}

PrintOutcome PrintPageRange(QPrinter& printer, int pages, const std::function<void(QPainter&, const QRectF&, int)>& page,
                            bool preview) {
    int from = 1, to = pages;
    if (printer.printRange() == QPrinter::PageRange) {
        if (printer.fromPage() > 0) from = std::max(from, printer.fromPage());
        if (printer.toPage() > 0) to = std::min(to, printer.toPage());
    }
    if (from > to) return PrintOutcome::Done;
    // A printer takes each page as it comes; a preview or a PDF file can still be dropped whole.
    const bool stoppable = preview || printer.outputFormat() == QPrinter::PdfFormat;
    PrintOutcome outcome = PrintOutcome::Done;
    const bool ran = bresk::RunPrintJob(printer, [&](QPrinter& target) {
        QPainter painter;
        if (!painter.begin(&target)) return false;
        CProgress progress(preview ? "正在生成打印预览……" : "正在打印……", to - from + 1, stoppable);
        const QRectF area(QPointF(0, 0), target.pageRect(QPrinter::DevicePixel).size());
        for (int n = from; n <= to; ++n) {
            if (!progress.Step(n - from)) {
                outcome = PrintOutcome::Stopped;
                break;
            }
            if (n > from && !target.newPage()) break;
            if (target.printerState() == QPrinter::Aborted) break;
            page(painter, area, n);
        }
        painter.end();
        // A stopped job takes back what it printed into a PDF file: nothing is written then.
        if (outcome == PrintOutcome::Stopped) bresk::DropPdfPages(target);
        return true;
    }, nullptr);
    return ran ? outcome : PrintOutcome::Failed;
}

void PaintPreviewWith(QPrintPreviewDialog& preview, const std::function<PrintOutcome(QPrinter&)>& loop) {
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&preview, loop](QPrinter* p) {
        // Closed once the preview has taken what was painted, not from within its request.
        if (loop(*p) == PrintOutcome::Stopped) QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
    });
}

PrintOutcome PrintCalcJob(QPrinter& printer, int job, bool preview) {
    return PrintPageRange(
        printer, CalcPrintPageCount(job),
        [job](QPainter& painter, const QRectF& area, int n) { PrintCalcPage(job, painter, n, area); }, preview);
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, int pages) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, std::max(1, pages));
    return bresk::RunModal(dialog) == QDialog::Accepted;
}

bool WritePdfTold(QPrinter& printer, const std::string& path, const PrintLoop& loop) {
    std::string why;
    PrintOutcome outcome = PrintOutcome::Done;
    // A stopped job has taken its pages back: the writer, finding no page, writes nothing.
    const auto job = [&loop, &outcome](QPrinter& p) {
        outcome = loop(p);
        return outcome != PrintOutcome::Failed;
    };
    if (bresk::WritePdfWhole(printer, path, job, &why)) return outcome == PrintOutcome::Done;
    std::string text = "无法写入文件“";
    text += path;
    text += "”，打印结果没有输出。";
    if (!why.empty()) text += '\n' + why;
    DocUi().MessageBox(text, std::string(), MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool PrintTold(QPrinter& printer, const PrintLoop& loop) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return WritePdfTold(printer, printer.outputFileName().toStdString(), loop);
    if (loop(printer) != PrintOutcome::Failed) return true;
    DocUi().MessageBox("打印机“" + printer.printerName().toStdString() + "”不能开始打印，没有打印任何内容。",
                       std::string(), MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

namespace {

// 打印 from a calculator's preview, as the print command prints: with a printer the print dialog and then
// the chosen printer, or the PDF file chosen there; with none a PDF file.
void PrintCalculator(QDialog& calculator, int job) {
    QPrinter& printer = bresk::AppPrinter();
    PrepareCalcPrinter(printer);
    const PrintLoop loop = [job](QPrinter& p) { return PrintCalcJob(p, job); };
    if (!bresk::PrinterInstalled()) {
        std::string path;
        if (DocUi().FileDialog(false, kPrintPdfFilter, "pdf", std::string(), path)) WritePdfTold(printer, path, loop);
        return;
    }
    if (RunPrintDialog(printer, &calculator, CalcPrintPageCount(job))) PrintTold(printer, loop);
}

}  // namespace

void RunCalcPrintPreview(QDialog& calculator, int job) {
    g_PrintMode = job;
    QPrinter& printer = bresk::AppPrinter();
    PrepareCalcPrinter(printer);
    QPrintPreviewDialog preview(&printer, &calculator);
    preview.setWindowTitle(calculator.windowTitle());
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    PaintPreviewWith(preview, [job](QPrinter& p) { return PrintCalcJob(p, job, true); });
    if (bresk::RunPrintPreview(preview)) PrintCalculator(calculator, job);
}
