// The adjustment report of a generated network (tests/support/GeneratedNetwork.h): building its row
// tables from the results and counting its pages, painting one page on the screen at 150 %, and
// printing the whole report to a PDF file, and that file's text-layer step alone.
#include "DocUi.h"
#include "PdfTextLayer.h"
#include "GeneratedNetwork.h"
#include "ReportLayout.h"
#include "ReportPage.h"
#include "ReportPainter.h"
#include "ReportTables.h"
#include "WordReport.h"
#include "breskDoc.h"
#include "breskView.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// A plane network of n points, adjusted: the report holds directions, distances, point errors,
// inter-point errors and control points.
struct CAdjusted {
    CDocUi* previous;  // put back afterwards; meanwhile the document's own silent answers
    CBreskDoc doc;
    explicit CAdjusted(int n, int kind = 1) : previous(SetDocUi(nullptr)) {
        gen::Network net = gen::Make(n, kind);
        doc.DeleteContents();
        doc.m_Stations = net.stations;
        doc.ResetReducedValues();
        doc.OnCalcLsq();
    }
    ~CAdjusted() { SetDocUi(previous); }
};

void BM_BuildAndPaginate(benchmark::State& state) {
    CAdjusted a(static_cast<int>(state.range(0)));
    CReportTables tables;
    a.doc.m_ReportTables = &tables;
    CReportContent content;
    content.doc = &a.doc;
    content.tables = &tables;
    int pages = 0;
    for (auto _ : state) {
        a.doc.BuildReportTables();
        pages = ReportPageCount(SectionPageCounts(content));
        benchmark::DoNotOptimize(pages);
    }
    size_t observations = 0;
    for (const CStation& st : a.doc.m_Stations) observations += st.m_Obs.size();
    state.counters["observations"] = static_cast<double>(observations);
    state.counters["pages"] = pages;
    state.counters["m0"] = a.doc.m_PlaneM0;
    a.doc.m_ReportTables = nullptr;
}
BENCHMARK(BM_BuildAndPaginate)->Arg(2000)->Unit(benchmark::kMillisecond);

// A levelling network's report, whose height results keep each station with its target on one page:
// every page located in one pass, then every page's display list built from them (what printing does
// before painting).
void BM_HeightReportPages(benchmark::State& state) {
    CAdjusted a(static_cast<int>(state.range(0)), 2);
    CReportTables tables;
    a.doc.m_ReportTables = &tables;
    a.doc.BuildReportTables();
    CReportContent content;
    content.doc = &a.doc;
    content.tables = &tables;
    size_t pages = 0;
    for (auto _ : state) {
        const std::vector<CPageSection> sections = ReportPageSections(content);
        pages = sections.size();
        for (size_t p = 1; p <= pages; ++p) benchmark::DoNotOptimize(BuildReportPage(content, static_cast<int>(p), &sections));
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["height rows"] = static_cast<double>(tables.m_HeightResultRows.size());
    a.doc.m_ReportTables = nullptr;
}
BENCHMARK(BM_HeightReportPages)->Arg(20000)->Unit(benchmark::kMillisecond);

// The closure report of a levelling network after the misclosure command, whose pages keep each
// condition's lines together: every page located in one pass (printing), and the last page located
// alone (the screen showing it). Counters: the closure lines, the pages, and the pages that do not open
// with a condition's serial (0 unless a condition is longer than a page).
void BM_ClosureReportPages(benchmark::State& state) {
    CDocUi* previous = SetDocUi(nullptr);
    {
        gen::Network net = gen::Make(static_cast<int>(state.range(0)), 2);
        CBreskDoc doc;
        doc.m_Stations = net.stations;
        doc.ResetReducedValues();
        QElapsedTimer timer;
        timer.start();
        doc.OnCalcMisclosure();
        state.counters["misclosure command ms"] = static_cast<double>(timer.elapsed());
        CReportTables tables;
        CReportContent content;
        content.doc = &doc;
        content.tables = &tables;
        std::vector<CPageSection> sections;
        for (auto _ : state) {
            sections = ReportPageSections(content);
            const std::vector<int> counts = SectionPageCounts(content);
            benchmark::DoNotOptimize(LocatePage(content, counts, ReportPageCount(counts)));
        }
        int cut = 0;
        for (const CPageSection& s : sections)
            if (s.kind == SECTION_CLOSURE && doc.m_ClosureLines[s.firstRow].rfind("序号:<", 0) != 0) ++cut;
        state.counters["closure lines"] = static_cast<double>(doc.m_ClosureLines.size());
        state.counters["pages"] = static_cast<double>(sections.size());
        state.counters["pages opening mid-block"] = cut;
    }
    SetDocUi(previous);
}
BENCHMARK(BM_ClosureReportPages)->Arg(2000)->Unit(benchmark::kMillisecond);

// One page of 37 direction rows painted as the view paints it, on a 1600 x 1000 window at 150 %: the
// page's display list built, then drawn.
void BM_PaintPage150(benchmark::State& state) {
    CAdjusted a(2000);
    CBreskView view(&a.doc);
    view.resize(1600, 1000);
    view.OnReportChanged();
    view.OnReportZoom150();
    view.ShowReport();
    view.m_CurPage = static_cast<int>(state.range(0));
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(image.rect(), kReportSurround);
        view.DrawReportPage(p, view.ScreenMapper(), kReportOutline);
    }
    state.counters["pages"] = view.m_PageCount;
}
BENCHMARK(BM_PaintPage150)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The uncompressed size of an entry of a ZIP file (0 when it holds no such entry), from the local headers.
qint64 EntrySize(const QString& zip, const char* name) {
    QFile f(zip);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray b = f.readAll();
    const auto u = [&b](qsizetype at, int bytes) {
        quint64 v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<quint8>(b[at + i]);
        return v;
    };
    for (qsizetype at = 0; at + 30 <= b.size() && b.mid(at, 4) == QByteArray("PK\x03\x04", 4);) {
        const qsizetype nameLength = static_cast<qsizetype>(u(at + 26, 2)), extra = static_cast<qsizetype>(u(at + 28, 2));
        if (b.mid(at + 30, nameLength) == name) return static_cast<qint64>(u(at + 22, 4));
        at += 30 + nameLength + extra + static_cast<qsizetype>(u(at + 18, 4));
    }
    return 0;
}

// The report of an adjusted network of n points as an OpenDocument text file: the document typed with
// its tables, then written (compressed, into a temporary file put in place). With `soffice` on the path,
// LibreOffice Writer then converts the file to PDF (headless, a fresh profile), which lays out every page
// of the tables; its time is "writer s". BRESK_ODT_KEEP names a folder to keep the file and the PDF in.
void BM_WordReport(benchmark::State& state) {
    CAdjusted a(static_cast<int>(state.range(0)));
    CReportTables tables;
    a.doc.m_ReportTables = &tables;
    a.doc.BuildReportTables();
    QTemporaryDir folder;
    const QString odt = folder.filePath(QStringLiteral("report.odt"));
    double buildMs = 0, writeMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        bresk::CWordDocument report;
        BuildWordReport(report, a.doc, tables);
        buildMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        if (WriteWordReport(report, odt.toStdString()) != bresk::WordWrite::Written)
            state.SkipWithError("the file was not written");
        writeMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["build ms"] = buildMs / static_cast<double>(state.iterations());
    state.counters["write ms"] = writeMs / static_cast<double>(state.iterations());
    const size_t rows = tables.m_DirectionRows.size() + tables.m_DistanceRows.size() + tables.m_PointErrorRows.size() +
                        tables.m_RelativeErrorRows.size() + tables.m_ControlPointRows.size();
    state.counters["table rows"] = static_cast<double>(rows);
    state.counters["file KB"] = static_cast<double>(QFileInfo(odt).size()) / 1024;
    const qint64 content = EntrySize(odt, "content.xml");
    state.counters["content KB"] = static_cast<double>(content) / 1024;
    state.counters["content B/row"] = static_cast<double>(content) / static_cast<double>(rows);
    a.doc.m_ReportTables = nullptr;

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!soffice.isEmpty()) {
        QProcess writer;
        writer.setWorkingDirectory(folder.path());
        QElapsedTimer clock;
        clock.start();
        writer.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile")),
                               QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), odt});
        const bool done = writer.waitForFinished(-1) && writer.exitCode() == 0 &&
                          QFileInfo::exists(folder.filePath(QStringLiteral("report.pdf")));
        state.counters["writer s"] = done ? static_cast<double>(clock.nsecsElapsed()) / 1e9 : -1;
    }
    const QByteArray keep = qgetenv("BRESK_ODT_KEEP");
    if (!keep.isEmpty())
        for (const char* name : {"report.odt", "report.pdf"})
            QFile::copy(folder.filePath(QLatin1String(name)), QString::fromLocal8Bit(keep) + QLatin1Char('/') +
                                                                  QString::number(state.range(0)) + QLatin1Char('-') +
                                                                  QLatin1String(name));
}
BENCHMARK(BM_WordReport)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The adjusted network's report shown in a view of 1200 x 900 pixels.
void ShowReportOf(CBreskView& view) {
    view.resize(1200, 900);
    view.OnReportChanged();
    view.ShowReport();
}

// The whole report printed to a PDF file at the printer's high resolution, as 打印 writes it without a
// printer installed (through a temporary file, then put in place).
void BM_PrintReportToPdf(benchmark::State& state) {
    CAdjusted a(static_cast<int>(state.range(0)));
    CBreskView view(&a.doc);
    ShowReportOf(view);
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("report.pdf")));
    view.SetPrintPageLayout(printer);
    for (auto _ : state) benchmark::DoNotOptimize(view.PrintJob(printer));
    state.counters["pages"] = view.m_PageCount;
    state.counters["MB"] = QFileInfo(printer.outputFileName()).size() / 1e6;
}
BENCHMARK(BM_PrintReportToPdf)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The text-layer step of that print alone: the report's pages written by Qt's PDF writer as they come,
// then every font's ToUnicode map mended (PdfTextLayer.h).
void BM_MendReportTextLayer(benchmark::State& state) {
    CAdjusted a(static_cast<int>(state.range(0)));
    CBreskView view(&a.doc);
    ShowReportOf(view);
    QByteArray written;
    {
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        QPainter painter(&writer);
        const int pages = view.OnBeginPrinting();
        const QRectF area(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
        for (int n = 1; n <= pages; ++n) {
            if (n > 1) writer.newPage();
            view.OnPrint(painter, area, n);
        }
    }
    const std::string pdf = written.toStdString();
    size_t mended = 0;
    for (auto _ : state) mended = bresk::MendPdfTextLayer(pdf, bresk::CDrawnText()).size();
    state.counters["MB"] = static_cast<double>(pdf.size()) / 1e6;
    state.counters["mended"] = mended != pdf.size();
}
BENCHMARK(BM_MendReportTextLayer)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
