// The view's exports as the commands run them: the word-processor document with its file dialog, the
// opener and the failures; the bitmap sketch of the drawing fitted to it or of the report page shown, with
// its frame, header and failures.
#include "Desktop.h"
#include "FakeXdgOpen.h"
#include "NetDrawing.h"
#include "Numbers.h"
#include "ReportFixture.h"
#include "ReportPainter.h"
#include "TestUtil.h"
#include "WordReport.h"
#include "breskView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace {

using netfix::Point;

std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::uint32_t U32(const std::string& b, size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

class ExportTest : public ReportTest {
protected:
    ExportTest() : view(&doc) {
        previousOpener = bresk::SetUrlOpener([this](const QUrl& u) {
            urls.push_back(u);
            return openerWorks;
        });
        SetPoints({Point("K1", 10, 500000, 3000000), Point("N1", 0, 500400, 3000300)});
        doc.m_NetProperty.m_Name = "城西控制网";
        doc.SetPathName(dir.File("net.txt"));
        doc.m_PlaneM0 = 1.1;
        view.m_Tables->m_ControlPointRows = {{"K1", "3000000.0000", "500000.0000", "0.0000", "已知点"}};
        view.show();
    }
    ~ExportTest() override { bresk::SetUrlOpener(previousOpener); }

    // The view with a client area of w x h pixels.
    void Size(int w, int h) {
        view.resize(w, h);
        QCoreApplication::processEvents();
        ASSERT_EQ(view.viewport()->size(), QSize(w, h));
    }

    testutil::TempDir dir;
    CBreskView view;
    bresk::UrlOpener previousOpener;
    std::vector<QUrl> urls;
    bool openerWorks = true;
};

}  // namespace

// The file offered is the network name in the project's folder; the document is written under the wait
// cursor and handed to the desktop. Cancel does nothing.
TEST_F(ExportTest, WordReportWrittenAndOpened) {
    view.ExportReportToWord();  // no answer: cancelled
    ASSERT_EQ(ui.fileAsks.size(), 1u);
    EXPECT_FALSE(ui.fileAsks[0].open);
    EXPECT_EQ(ui.fileAsks[0].filter, "OpenDocument文本(*.odt)|*.odt||");
    EXPECT_EQ(ui.fileAsks[0].defaultExt, "*.odt");
    EXPECT_EQ(ui.fileAsks[0].initialPath, dir.File("城西控制网.odt"));
    EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{});
    EXPECT_TRUE(ui.waitCursorChanges.empty());
    EXPECT_TRUE(urls.empty());

    const std::string path = dir.File("报告.odt");
    ui.files = {path};
    view.ExportReportToWord();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ui.waitCursorChanges, (std::vector<bool>{true, false}));
    const std::string bytes = testutil::ReadBytes(path);
    // An OpenDocument package: a zip whose first entry is the uncompressed "mimetype".
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 2), "PK");
    EXPECT_EQ(bytes.substr(30, 8), "mimetype");
    EXPECT_EQ(bytes.substr(38, 39), "application/vnd.oasis.opendocument.text");
    EXPECT_EQ(urls, std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(path))});
    EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"报告.odt"});

    // Saved, but nothing on the desktop opens it: the user is told where the file is.
    openerWorks = false;
    ui.files = {path};
    view.ExportReportToWord();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"文件已保存到“" + path + "”，但系统中没有可以打开它的程序。"});
}

// On a desktop whose xdg-open starts but finds no program for the file, the user is told where the file
// was saved once xdg-open has said so; where it opens the file, nothing is said.
TEST_F(ExportTest, WordReportWhenTheDesktopFindsNoProgram) {
    testutil::CFakeXdgOpen desktop(0);
    const std::string opened = dir.File("报告.odt"), unopened = dir.File("报告二.odt");
    ui.files = {opened};
    view.ExportReportToWord();
    ASSERT_TRUE(testutil::WaitUntil([&] { return desktop.Addresses().size() == 1; }));
    desktop.SetStatus(3);
    ui.files = {unopened};
    view.ExportReportToWord();
    EXPECT_TRUE(ui.boxes.empty());  // xdg-open has not ended yet
    ASSERT_TRUE(testutil::WaitUntil([&] { return !ui.boxes.empty(); }));
    EXPECT_EQ(desktop.Addresses(), (std::vector<std::string>{opened, unopened}));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"文件已保存到“" + unopened + "”，但系统中没有可以打开它的程序。"});
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Information);
    EXPECT_TRUE(urls.empty());
}

// The report is typed, then written, in one progress window whose 取消 stops either stage: no file is left
// behind then, not even the temporary one, and a file already at the path stays as it was; nothing is
// opened and nothing said. While the file is written, the path holds the older file.
TEST_F(ExportTest, StoppedWordReportLeavesNoFile) {
    for (int i = 0; i < 1500; ++i)
        view.m_Tables->m_ControlPointRows.push_back({"P", "3000000.0000", "500000.0000", std::to_string(i), ""});
    const std::string path = dir.File("报告.odt");
    // The work's texts, those that may be stopped marked with "+".
    auto texts = [this] {
        std::vector<std::string> t;
        for (const auto& w : ui.works) t.push_back(w.cancellable ? w.text + '+' : w.text);
        return t;
    };
    struct Case {
        const char* stage;
        long long at;  // the step at which 取消 is pressed
        bool older;    // a file is at the path before
    };
    const Case cases[] = {{"正在生成报告文档……", 0, false}, {"正在生成报告文档……", 1000, true},
                          {"正在写入文件……", 0, true},     {"正在写入文件……", 1000, false},
                          {"正在写入文件……", 1499, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + " " + std::to_string(c.at) + (c.older ? " over a file" : ""));
        std::filesystem::remove(path);
        if (c.older) testutil::WriteBytes(path, "older");
        const std::vector<std::string> before = Files(dir.Path());
        ui.works.clear();
        ui.files = {path};
        std::vector<std::string> during;
        bool stopped = false;
        ui.stopWork = [&](const CRecordingUi::Work& w) {
            if (w.text != c.stage || w.last < c.at) return false;
            during = Files(dir.Path());
            if (c.older) {
                EXPECT_EQ(testutil::ReadBytes(path), "older");
            }
            return stopped = true;
        };
        view.ExportReportToWord();
        ASSERT_TRUE(stopped);
        EXPECT_EQ(Files(dir.Path()), before);
        if (c.older) {
            EXPECT_EQ(testutil::ReadBytes(path), "older");
        }
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_TRUE(urls.empty());
        EXPECT_EQ(texts().back(), std::string(c.stage) + "+");
        // Writing works in a temporary file beside the target.
        EXPECT_EQ(during.size(), before.size() + (std::string(c.stage) == "正在写入文件……"));
    }
    EXPECT_EQ(texts(), (std::vector<std::string>{"正在输出报告……+", "正在生成报告文档……+", "正在写入文件……+"}));

    // Not stopped: the file takes the older one's place.
    ui.stopWork = nullptr;
    ui.files = {path};
    view.ExportReportToWord();
    EXPECT_EQ(testutil::ReadBytes(path).substr(0, 2), "PK");
    EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"报告.odt"});
    EXPECT_EQ(urls.size(), 1u);
}

// A large report tells the progress window how far it is all through both stages, so the window keeps
// painting and its 取消 is heard: each stage counts the table rows and reports hundreds of steps up to
// its end.
TEST_F(ExportTest, WordReportProgressMovesThroughLargeReport) {
    auto& rows = view.m_Tables->m_RelativeErrorRows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back({bresk::Format("P%d", i), bresk::Format("P%d", i + 1), "0.0123", "0.0234", "123456", "171.1202",
                        "1234.5678", ""});
    ui.files = {dir.File("报告.odt")};
    view.ExportReportToWord();
    ASSERT_EQ(ui.works.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        const CRecordingUi::Work& w = ui.works[i];
        SCOPED_TRACE(w.text);
        EXPECT_GT(w.total, static_cast<long long>(rows.size()));
        EXPECT_GE(w.steps, 500);
        EXPECT_GE(w.last, w.total - w.total / 500);
        EXPECT_LE(w.last, w.total);
    }
}

// A file that cannot be written is named, nothing is opened and nothing is left behind.
TEST_F(ExportTest, WordReportUnwritablePaths) {
    std::filesystem::create_directory(dir.File("folder"));
    const std::string paths[] = {dir.File("missing/report.odt"), dir.File("folder")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ui.boxes.clear();
        ui.files = {path};
        view.ExportReportToWord();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text.rfind("无法写入文件“" + path + "”。\n", 0), 0u) << ui.boxes[0].text;
        EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
        EXPECT_TRUE(urls.empty());
        EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"folder"});
        EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
    }
}

TEST(WordReportPath, NetworkNameInTheProjectFolder) {
    struct Case {
        const char* name;
        const char* project;
        const char* path;
    };
    const Case cases[] = {
        {"城西控制网", "/data/网/net.txt", "/data/网/城西控制网.odt"},
        {"", "/data/网/net.old.txt", "/data/网/net.old.odt"},
        {"  ", "net.txt", "net.odt"},
        {"", "", "平差报告.odt"},
        {"a/b\\c", "/p/q.txt", "/p/a_b_c.odt"},
        {"..", "", "平差报告.odt"},
    };
    for (const Case& c : cases) {
        CBreskDoc doc;
        doc.m_NetProperty.m_Name = c.name;
        doc.SetPathName(c.project);
        EXPECT_EQ(DefaultWordReportPath(doc), c.path) << c.name << " " << c.project;
    }
}

// Whether a pixel lies on the frame's lines (3 pixels wide at 10 pixels in), or at least 3 pixels away
// from them, in a client area of w x h.
bool OnFrame(int x, int y, int w, int h) {
    const bool across = x >= 9 && x <= w - 9, down = y >= 9 && y <= h - 9;
    return (across && (std::abs(y - 10) <= 1 || std::abs(y - (h - 10)) <= 1)) ||
           (down && (std::abs(x - 10) <= 1 || std::abs(x - (w - 10)) <= 1));
}
bool OffFrame(int x, int y, int w, int h) {
    const bool across = x >= 7 && x <= w - 7, down = y >= 7 && y <= h - 7;
    return !((across && (std::abs(y - 10) <= 2 || std::abs(y - (h - 10)) <= 2)) ||
             (down && (std::abs(x - 10) <= 2 || std::abs(x - (w - 10)) <= 2)));
}

// The drawing's client area of 101 x 50 pixels: a 24-bit file of 54 + 304 x 50 bytes with the header's
// fields; the picture is the network drawn fitted inside the black frame; the view itself never shows
// the frame.
TEST_F(ExportTest, SketchOfTheDrawing) {
    Size(101, 50);
    ASSERT_EQ(view.m_DrawingMode, 1);
    const QImage before = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The network fitted to the 77 x 26 pixels inside the frame, the background round it.
    QImage fitted(101, 50, QImage::Format_RGB32);
    fitted.fill(bresk::ToQColor(g_BackColor));
    {
        const CKeptViewTransform pane;
        ASSERT_TRUE(FitDrawingToPage(doc, CDrawSurface::Sketch(77, 26), kDrawingPageMargin));
        QImage inside(77, 26, QImage::Format_RGB32);
        {
            QPainter p(&inside);
            CPainterDrawCanvas canvas(p, DrawingFont());
            DrawNetwork(canvas, doc, CDrawSurface::Sketch(77, 26));
        }
        QPainter(&fitted).drawImage(12, 12, inside);
    }
    const std::string path = dir.File("略图.bmp");
    ui.files = {path};
    view.SaveNetworkBitmap();
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(ui.fileAsks.size(), 1u);
    EXPECT_FALSE(ui.fileAsks[0].open);
    EXPECT_EQ(ui.fileAsks[0].filter, "图象文件(*.bmp)|*.bmp||");
    EXPECT_EQ(ui.fileAsks[0].defaultExt, "*.bmp");

    const std::string b = testutil::ReadBytes(path);
    ASSERT_EQ(b.size(), 15254u);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(U32(b, 2), 15254u);
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 101u);
    EXPECT_EQ(U32(b, 22), 50u);
    EXPECT_EQ(U16(b, 26), 1u);
    EXPECT_EQ(U16(b, 28), 24u);
    for (size_t at : {30, 34, 38, 42, 46, 50}) EXPECT_EQ(U32(b, at), 0u) << at;

    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path)));
    ASSERT_EQ(image.size(), QSize(101, 50));
    int onFrame = 0, offFrame = 0, drawn = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 101; ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            if (OnFrame(x, y, 101, 50)) {
                EXPECT_EQ(p, 0u) << x << "," << y;
                ++onFrame;
            } else if (OffFrame(x, y, 101, 50)) {
                EXPECT_EQ(p, fitted.pixel(x, y) & 0xFFFFFF) << x << "," << y;
                ++offFrame;
                drawn += p != (fitted.pixel(0, 0) & 0xFFFFFF);
            }
        }
    EXPECT_GT(onFrame, 600);
    EXPECT_GT(offFrame, 2000);
    EXPECT_GT(drawn, 0);  // the network's drawing is in the picture

    // The view is as it was: no frame on the screen.
    const QImage after = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after, before);
}

// The sketch of the drawing is the whole network fitted inside its frame as the printed page is: every
// point's symbol and name stand whole inside the frame at whichever edge the point stands, where the pane
// fitted by 全图 (50 pixels free round the points alone) let the easternmost name run past the frame and
// off the picture; a name longer than half the picture is narrowed to end 50 pixels inside the frame; the
// scale bar stands clear of the frame. Whatever the pane shows (zoomed in on one point): the sketch is
// the same, and the pane keeps its view. Outside the frame the background alone.
TEST_F(ExportTest, SketchShowsEveryNameWhole) {
    const int w = 560, h = 360;
    Size(w, h);
    struct Colours {
        COLORREF back = g_BackColor, station = g_StationColor;
        int grid = g_ShowGrid;
        ~Colours() { g_BackColor = back, g_StationColor = station, g_ShowGrid = grid; }
    } kept;
    g_BackColor = bresk::MakeColorRef(255, 255, 255);
    g_StationColor = bresk::MakeColorRef(200, 0, 0);
    g_ShowGrid = 0;
    const std::string east = "望江楼东端三角点", middle = "江城市北区城市二级平面及四等高程加密控制网暨地铁三号线沿线首级控制点中心点甲";
    // The sides run from the middle point to the points north, east and south, clear of the names.
    SetPoints({Point("凤凰山GPS点", 10, 0, 100), Point(east, 10, 2000, 800), Point("北岭三角点N-7", 0, 1000, 1000),
               Point("南湖水准点S-045", 0, 1100, 0), Point(middle, 0, 1000, 500)});
    for (int i = 1; i < 4; ++i) doc.m_Stations[4].m_Obs.push_back(netfix::Obs(doc.m_Stations[i].m_Name, 0));
    const QFontMetrics metrics(DrawingFont());
    const auto nameEnd = [&](const CStation& st) {
        int x = 0, y = 0;
        WorldToPixel(st.m_Y, st.m_X, &x, &y);
        return x + 10 + metrics.horizontalAdvance(QString::fromStdString(st.m_Name));
    };
    // The pane as 全图 fits it: the easternmost name reaches past the frame.
    ASSERT_TRUE(ZoomToAllPoints(doc, w, h));
    EXPECT_GT(nameEnd(doc.m_Stations[1]), w - 10);
    const QImage sketch = view.NetworkSketch();
    const std::string path = dir.File("略图.bmp");
    ui.files = {path};
    view.SaveNetworkBitmap();
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString(path)));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), sketch);
    const QByteArray keep = qgetenv("BRESK_GRAB_DIR");
    if (!keep.isEmpty()) sketch.save(QString::fromLocal8Bit(keep) + QStringLiteral("/sketch-names.png"));

    // Where the sketch's fit puts each name, inside the frame from 12 pixels in; each stands whole there, as
    // it is drawn on its own; the long one narrowed.
    const int in = 12;
    const CKeptViewTransform pane;
    ASSERT_TRUE(FitDrawingToPage(doc, CDrawSurface::Sketch(w - 2 * in, h - 2 * in), kDrawingPageMargin));
    for (const CStation& st : doc.m_Stations) {
        SCOPED_TRACE(st.m_Name);
        int x = 0, y = 0;
        WorldToPixel(st.m_Y, st.m_X, &x, &y);
        const QRect box(QPoint(in + x + 10, in + y - 4),
                        metrics.boundingRect(QString::fromStdString(st.m_Name)).size() + QSize(2, 2));
        if (st.m_Name == middle) {
            EXPECT_GT(box.right(), w - in - 50);
            continue;
        }
        EXPECT_TRUE(QRect(QPoint(13, 13), QPoint(w - 14, h - 14)).contains(box));
        QImage alone = sketch.copy();
        {
            QPainter p(&alone);
            p.fillRect(box, Qt::white);
            CPainterDrawCanvas canvas(p, DrawingFont());
            canvas.Text(box.left(), box.top(), st.m_Name, g_StationColor, false, 0);
        }
        EXPECT_EQ(alone.copy(box), sketch.copy(box));
    }
    // The long name ends where the free room begins: no name's red in the room on the right (the scale
    // bar there is black). Outside the frame, white; the scale bar (black, in the corner) with white rows
    // between it and the frame.
    int bar = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QColor c = sketch.pixelColor(x, y);
            if (x >= w - in - 50) {
                ASSERT_FALSE(c.red() > c.green() + 40 && c.red() > c.blue() + 40) << x << "," << y;
            }
            if (x < 8 || y < 8 || x > w - 9 || y > h - 9) {
                ASSERT_EQ(c, QColor(Qt::white)) << x << "," << y;
            }
            if (x > w - 200 && x < w - 20 && y > h - 50) {
                if (y >= h - 18 && y <= h - 12) {
                    ASSERT_EQ(c, QColor(Qt::white)) << x << "," << y;
                }
                bar += c == QColor(Qt::black) && y < h - 18;
            }
        }
    EXPECT_GT(bar, 300);  // the bar, 100 pixels long and 4 high

    // Zoomed in on the middle point, the pane shows part of the network; the sketch is the whole again.
    g_ViewScale = 0.5f;
    g_ViewLeft = 1000 - w / 4.0;
    g_ViewTop = 500 + h / 4.0;
    view.viewport()->update();
    EXPECT_EQ(view.NetworkSketch(), sketch);
    EXPECT_EQ(g_ViewScale, 0.5f);
}

// The sketch shows the highlight the pane shows: in data entry the current point's flag, the same red
// pixels round the point as in the pane; in misclosure display the red outline along every side of the
// selected loop and nowhere else. Without a highlight neither has red.
TEST_F(ExportTest, HighlightInTheSketchIsThePanes) {
    const int w = 400, h = 300;
    Size(w, h);
    struct Colours {
        COLORREF back = g_BackColor, station = g_StationColor, observe = g_AbserveColor;
        ~Colours() { g_BackColor = back, g_StationColor = station, g_AbserveColor = observe; }
    } kept;
    g_BackColor = bresk::MakeColorRef(255, 255, 255);
    g_StationColor = g_AbserveColor = 0;
    SetPoints({Point("K1", 10, 500000, 3000000), Point("K2", 10, 500600, 3000000), Point("N1", 0, 500300, 3000400)});
    doc.m_Stations[0].m_Obs = {netfix::Obs("K2", 0), netfix::Obs("N1", 40)};
    doc.m_Stations[2].m_Obs = {netfix::Obs("K1", 0), netfix::Obs("K2", 100)};
    CGeoCondition loop;
    loop.m_Type = 4;
    loop.m_Path = {"K1", "N1", "K2"};
    doc.m_Conditions = {loop};
    CDrawingOverlay overlay;
    view.m_HighlightSource = [&](CDrawingOverlay& o) { o = overlay; };
    ASSERT_TRUE(ZoomToAllPoints(doc, w, h));

    const QRgb red = qRgb(255, 0, 0);
    auto reds = [&](const QImage& image) {
        std::vector<QPoint> at;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == red) at.push_back({x, y});
        return at;
    };
    // The pane and the saved sketch, with each point's pixel in them.
    struct Picture {
        QImage image;
        std::vector<QPoint> points;
    };
    auto pane = [&] {
        Picture p{view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32), {}};
        for (const CStation& st : doc.m_Stations) {
            int x = 0, y = 0;
            WorldToPixel(st.m_Y, st.m_X, &x, &y);
            p.points.push_back({x, y});
        }
        return p;
    };
    auto sketch = [&] {
        const std::string path = dir.File("略图.bmp");
        ui.files = {path};
        view.SaveNetworkBitmap();
        Picture p;
        EXPECT_TRUE(p.image.load(QString::fromStdString(path)));
        p.image = p.image.convertToFormat(QImage::Format_RGB32);
        const CKeptViewTransform paneView;  // the sketch's fit, inside the frame from 12 pixels in
        EXPECT_TRUE(FitDrawingToPage(doc, CDrawSurface::Sketch(w - 24, h - 24), kDrawingPageMargin));
        for (const CStation& st : doc.m_Stations) {
            int x = 0, y = 0;
            WorldToPixel(st.m_Y, st.m_X, &x, &y);
            p.points.push_back({12 + x, 12 + y});
        }
        return p;
    };

    // No highlight: no red.
    EXPECT_TRUE(reds(pane().image).empty());
    EXPECT_TRUE(reds(sketch().image).empty());

    // N1 current: the flag's red pixels, taken from the point, are the pane's.
    overlay.curStation = 2;
    auto flag = [&](const Picture& p) {
        std::vector<QPoint> at;
        for (const QPoint& r : reds(p.image)) at.push_back(r - p.points[2]);
        return at;
    };
    const std::vector<QPoint> shown = flag(pane());
    EXPECT_GT(shown.size(), 40u);
    EXPECT_EQ(flag(sketch()), shown);

    // The loop K1-N1-K2 selected in misclosure display: red at the middle of each of its three sides, and
    // within the outline's width of one of them wherever there is red.
    overlay = {};
    overlay.misclosureMode = 1;
    overlay.lastLoop = 1;
    const std::pair<int, int> sides[] = {{0, 2}, {2, 1}, {1, 0}};
    const Picture pictures[] = {pane(), sketch()};
    for (const Picture& p : pictures) {
        SCOPED_TRACE(&p == &pictures[0] ? "pane" : "sketch");
        const std::vector<QPoint> outline = reds(p.image);
        auto offSide = [&](QPointF r, int side) {
            const QPointF a = p.points[sides[side].first], b = p.points[sides[side].second], ab = b - a;
            const double t = std::clamp(QPointF::dotProduct(r - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
            const QPointF off = r - (a + t * ab);
            return std::hypot(off.x(), off.y());
        };
        for (int side = 0; side < 3; ++side) {
            const QPointF middle = (QPointF(p.points[sides[side].first]) + QPointF(p.points[sides[side].second])) / 2;
            EXPECT_TRUE(std::any_of(outline.begin(), outline.end(),
                                    [&](const QPoint& r) { return std::hypot(r.x() - middle.x(), r.y() - middle.y()) <= 2; }))
                << "side " << side;
        }
        for (const QPoint& r : outline)
            ASSERT_LE(std::min({offSide(r, 0), offSide(r, 1), offSide(r, 2)}), 2.5) << r.x() << "," << r.y();
    }
}

// With the report shown the page is saved as shown (grey surround, white paper), framed.
TEST_F(ExportTest, SketchOfTheReport) {
    Size(300, 200);
    view.ShowReport();
    QCoreApplication::processEvents();
    const std::string path = dir.File("report.bmp");
    ui.files = {path};
    view.SaveNetworkBitmap();
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path)));
    ASSERT_EQ(image.size(), view.viewport()->size());
    EXPECT_EQ(QColor(image.pixel(3, 3)), kReportSurround);
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() - 10) & 0xFFFFFF, 0u);
    // Paper inside the frame, as on the screen.
    const QImage shown = view.viewport()->grab().toImage();
    EXPECT_EQ(image.pixel(image.width() / 2, 60), shown.pixel(shown.width() / 2, 60));
    EXPECT_NE(shown.pixel(10, 10) & 0xFFFFFF, 0u);
    const QByteArray keep = qgetenv("BRESK_GRAB_DIR");
    if (!keep.isEmpty()) image.save(QString::fromLocal8Bit(keep) + QStringLiteral("/sketch-report.png"));
}

// A file that cannot be written is named and nothing is left; Cancel writes nothing and says nothing.
TEST_F(ExportTest, SketchUnwritablePathsAndCancel) {
    Size(120, 80);
    std::filesystem::create_directory(dir.File("folder"));
    const std::string paths[] = {dir.File("missing/a.bmp"), dir.File("folder")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ui.boxes.clear();
        ui.files = {path};
        view.SaveNetworkBitmap();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text.rfind("无法写入文件“" + path + "”，略图没有输出。\n", 0), 0u) << ui.boxes[0].text;
        EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"folder"});
        EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
    }
    ui.boxes.clear();
    view.SaveNetworkBitmap();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"folder"});
}
