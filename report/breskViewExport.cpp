// The view's exports: the report as a word-processor document, and the drawing (fitted to the picture)
// or the report page shown as a bitmap.
#include "Bitmap.h"
#include "Desktop.h"
#include "DocUi.h"
#include "DrawingSnapshot.h"
#include "NetDrawing.h"
#include "ReportSettings.h"
#include "ViewTransform.h"
#include "WordReport.h"
#include "breskDoc.h"
#include "breskView.h"

#include <QPainter>
#include <QUrl>
#include <algorithm>

namespace {

const char* const kWordReportFilter = "OpenDocument文本(*.odt)|*.odt||";
const char* const kWordReportExt = "*.odt";
const char* const kSketchFilter = "图象文件(*.bmp)|*.bmp||";
const char* const kSketchExt = "*.bmp";
// Every viewer opens a 24-bit file, whatever the depth of the screen the picture came from.
constexpr int kSketchDepth = 24;
// The frame: a black line of 3 pixels, 10 pixels in from each edge.
constexpr int kFrameInset = 10;
constexpr int kFrameWidth = 3;
// The first pixel inside the frame, from each edge.
constexpr int kInsideFrame = kFrameInset + kFrameWidth / 2 + 1;

}  // namespace

void CBreskView::ExportReportToWord() {
    if (!m_Doc) return;
    std::string path;
    if (!DocUi().FileDialog(false, kWordReportFilter, kWordReportExt, DefaultWordReportPath(*m_Doc), path)) return;
    std::string why;
    bresk::WordWrite written;
    {
        CWaitCursor wait;
        // One progress window over the typing and the writing, either of which the user may stop: no
        // file is left behind then, and a file already at the path stays as it was.
        CProgress work("正在输出报告……", 0, true);
        bresk::CWordDocument report;
        if (!BuildWordReport(report, *m_Doc, *m_Tables)) return;
        written = WriteWordReport(report, path, &why);
    }
    if (written == bresk::WordWrite::Stopped) return;
    if (written == bresk::WordWrite::Failed) {
        DocUi().MessageBox("无法写入文件“" + path + "”。" + (why.empty() ? std::string() : "\n" + why), std::string(),
                           MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    // Where the desktop has no program for it, the user learns where the file is.
    const auto noProgram = [path] {
        DocUi().MessageBox("文件已保存到“" + path + "”，但系统中没有可以打开它的程序。", std::string(), MsgButtons::Ok,
                           MsgIcon::Information);
    };
    if (!bresk::OpenUrl(QUrl::fromLocalFile(QString::fromStdString(path)), noProgram)) noProgram();
}

QImage CBreskView::NetworkSketch() {
    QWidget* client = viewport();
    QImage image(client->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (m_DrawingMode && m_Doc) {
        // The whole network fitted to the part inside the frame as the printed page is fitted: every
        // point's symbol and name, the grid's labels and the scale bar stand whole and clear of the frame.
        // The pane keeps its own view.
        const CKeptViewTransform pane;
        QImage inside(std::max(1, image.width() - 2 * kInsideFrame), std::max(1, image.height() - 2 * kInsideFrame),
                      QImage::Format_RGB32);
        const CDrawSurface sketch = CDrawSurface::Sketch(inside.width(), inside.height());
        FitDrawingToPage(*m_Doc, sketch, kDrawingPageMargin);
        CDrawingOverlay o;
        if (m_HighlightSource) m_HighlightSource(o);
        {
            QPainter p(&inside);
            CPainterDrawCanvas canvas(p, DrawingFont());
            DrawNetwork(canvas, *m_Doc, sketch);
            DrawHighlight(canvas, *m_Doc, o.curStation, o.lastLoop, o.misclosureMode);
        }
        image.fill(bresk::ToQColor(g_BackColor));
        QPainter(&image).drawImage(kInsideFrame, kInsideFrame, inside);
    } else {
        client->render(&image);
    }
    const int w = image.width(), h = image.height();
    QPainter p(&image);
    p.setPen(QPen(Qt::black, kFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const int a = kFrameInset;
    p.drawLine(a, a, w - a, a);
    p.drawLine(a, a, a, h - a);
    p.drawLine(a, h - a, w - a, h - a);
    p.drawLine(w - a, a, w - a, h - a);
    return image;
}

void CBreskView::SaveNetworkBitmap() {
    // The picture is taken before the file dialog can cover the view.
    const QImage image = NetworkSketch();
    std::string path;
    if (DocUi().FileDialog(false, kSketchFilter, kSketchExt, std::string(), path)) {
        bresk::CPixelRows rows;
        rows.width = image.width();
        rows.height = image.height();
        rows.pixels = reinterpret_cast<const std::uint32_t*>(image.constBits());
        rows.stride = image.bytesPerLine() / 4;
        std::string why;
        if (!bresk::WriteBitmapFile(path, rows, &why, kSketchDepth))
            DocUi().MessageBox("无法写入文件“" + path + "”，略图没有输出。" + (why.empty() ? std::string() : "\n" + why),
                               std::string(), MsgButtons::Ok, MsgIcon::Stop);
    }
    viewport()->update();
}
