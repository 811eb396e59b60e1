// Every window of the started application shows its texts whole in the faces the machine offers: the
// main window with its panes, views and menus, every dialog a command opens (and the dialogs they open in
// turn), in each of their modes. ctest runs this once with the desktop's fonts and once with each family
// of Chinese faces alone beside Liberation. With BRESK_GRAB_DIR set, every window looked at is saved there.
#include "ColorPicker.h"
#include "CoordDirectInverseDlg.h"
#include "DialogUnits.h"
#include "Gfxlistctrl.h"
#include "Graph.h"
#include "MisclosurePage.h"
#include "MyPropertyPage1.h"
#include "MyPropertySheet.h"
#include "ObserView.h"
#include "PrecisionStatDlg.h"
#include "QtDocUi.h"
#include "ShellFixture.h"
#include "StationView.h"
#include "TextFit.h"
#include "TextLine.h"
#include "TraverseFixture.h"
#include "RecordingUi.h"
#include "resource.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// Looks at a window in one of its states: its misfits are reported under the picture's name.
using Look = std::function<void(QWidget&, const QString& state)>;

// Presses the button of w that reads text (a radio button, a page's own button).
void Press(QWidget& w, const QString& text) {
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->text() == text && b->isVisible() && b->isEnabled()) {
            b->click();
            QCoreApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString() << " in " << w.windowTitle().toStdString();
}

// The texts of the observation pane's page lie inside the page, each in its box, and none on another;
// where the page needs more room than the pane shows, the scroll bars reach the rest.
QStringList PageMisfits(const CMisclosurePage& page) {
    QStringList out;
    std::vector<std::pair<QRect, QString>> texts;
    const QFontMetrics fm(page.font());
    const CPageModel& model = page.Model();
    const QSize shown = page.viewport()->size();
    const QRect room(0, 0, std::max(model.m_Width, shown.width()), std::max(model.m_Height, shown.height()));
    if (page.horizontalScrollBar()->maximum() < room.width() - shown.width() ||
        page.verticalScrollBar()->maximum() < room.height() - shown.height())
        out << QStringLiteral("page of %1x%2 shown in %3x%4 cannot be scrolled to its end")
                   .arg(room.width()).arg(room.height()).arg(shown.width()).arg(shown.height());
    for (const CPageItem& item : model.m_Items) {
        if (item.m_Kind == CPageItem::Kind::Line) continue;
        const QString text = QString::fromStdString(item.m_Text);
        const QSize need(fm.horizontalAdvance(text), textfit::LineHeight(page.font(), text));
        QRect r(QPoint(item.m_X1, item.m_Y1), need);
        if (item.m_Kind != CPageItem::Kind::Text) {
            const QRect box(QPoint(item.m_X1, item.m_Y1), QPoint(item.m_X2 - 1, item.m_Y2 - 1));
            if (box.width() < need.width() || box.height() < need.height())
                out << QStringLiteral("page text \"%1\" needs %2x%3 in its box %4x%5").arg(text).arg(need.width())
                           .arg(need.height()).arg(box.width()).arg(box.height());
            r.moveCenter(box.center());
        }
        if (!room.contains(r)) out << QStringLiteral("page text \"%1\" leaves the page").arg(text);
        // A later text is painted on an opaque ground: one that covers an earlier one wholly replaces it.
        for (const auto& [other, otherText] : texts)
            if (other.intersects(r) && !r.contains(other)) out << QStringLiteral("page text \"%1\" lies on \"%2\"").arg(text, otherText);
        texts.emplace_back(r, text);
    }
    return out;
}

// Each row of a grid list shown holds a line of its texts, Chinese ones included, above the grid line.
QStringList ListMisfits(QWidget& w) {
    QStringList out;
    for (CGfxListCtrl* list : w.findChildren<CGfxListCtrl*>()) {
        if (!list->isVisible()) continue;
        const int room = list->GetRowHeight() - 1;
        QStringList texts{QStringLiteral("国Agy")};
        const int last = std::min(list->GetItemCount(), list->GetTopIndex() + list->GetCountPerPage() + 1);
        for (int row = list->GetTopIndex(); row < last; ++row)
            for (int col = 0; col < list->GetColumnCount(); ++col) texts << list->GetItemText(row, col);
        for (const QString& t : texts)
            if (!t.isEmpty() && textfit::LineHeight(list->GetListFont(), t) > room)
                out << QStringLiteral("%1 row %2 high for \"%3\"").arg(list->objectName()).arg(room).arg(t);
    }
    return out;
}

// Whether the field shows nothing in the picture of its window: the inside of its frame is one colour.
bool BlankInside(const QImage& picture, const QWidget& field, const QWidget& window) {
    const qreal scale = picture.devicePixelRatio();
    const QRect inside = field.contentsRect().adjusted(3, 3, -3, -3).translated(field.mapTo(&window, QPoint(0, 0)));
    const QRect pixels(QPoint(qFloor(inside.left() * scale), qFloor(inside.top() * scale)),
                       QPoint(qCeil(inside.right() * scale), qCeil(inside.bottom() * scale)));
    if (pixels.isEmpty() || !picture.rect().contains(pixels)) return false;
    const QRgb ground = picture.pixel(pixels.topLeft());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (picture.pixel(x, y) != ground) return false;
    return true;
}

// The unrotated texts of the precision chart lie inside the chart's frame and none on another.
QStringList ChartMisfits(QWidget& d) {
    QStringList out;
    const CGraph* graph = static_cast<CPrecisionStatDlg&>(d).Graph();
    const auto* frame = d.findChild<CGraphFrame*>();
    if (!graph || !frame) return {QStringLiteral("no chart")};
    std::vector<std::pair<QRect, QString>> placed;
    for (const CGraph::TextSpot& s : graph->TextSpots()) {
        if (s.angle != 0 || s.text.isEmpty()) continue;
        const QRect r(QPoint(s.x, s.y), s.size);
        if (!frame->rect().contains(r)) out << QStringLiteral("chart text \"%1\" leaves the chart").arg(s.text);
        for (const auto& [other, text] : placed)
            if (other.intersects(r)) out << QStringLiteral("chart text \"%1\" lies on \"%2\"").arg(s.text, text);
        placed.emplace_back(r, s.text);
    }
    return out;
}

// A window to look at: the project opened first, the commands run before (their message boxes answered
// with OK), then the command that opens it (0: the main window itself), and its further states shown
// by states (which looks at each).
struct Case {
    const char* name;
    const char* example;
    std::vector<int> before;
    int command;
    std::function<void(QWidget&, const Look&)> states;
};

void MainWindowStates(QWidget& frame, const Look& look) {
    // Each menu of the menu bar, open.
    auto* bar = static_cast<QMainWindow&>(frame).menuBar();
    for (QAction* a : bar->actions()) {
        QMenu* menu = a->menu();
        if (!menu) continue;
        menu->popup(frame.mapToGlobal(bar->actionGeometry(a).bottomLeft()));
        look(*menu, QStringLiteral("menu-") + QString::number(bar->actions().indexOf(a)));
        menu->hide();
    }
}

// The observation pane's two pages of the first condition.
void MisclosurePages(QWidget& frame, const Look& look) {
    g_StationView->m_MisclosureList->selectRow(0);
    QCoreApplication::processEvents();
    auto* page = g_ObserView->findChild<CMisclosurePage*>();
    ASSERT_NE(page, nullptr);
    for (int mode : {0, 1}) {
        mode == 0 ? g_ObserView->OnObserMisclosureInfo() : g_ObserView->OnObserPlaneErrorCheck();
        look(frame, QStringLiteral("page") + QString::number(mode));
        EXPECT_FALSE(page->Model().m_Items.empty());
        const QStringList misfits = PageMisfits(*page);
        EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();
    }
    // The information page laid out again for a larger desktop font (11 points).
    g_ObserView->OnObserMisclosureInfo();
    QFont large = page->font();
    large.setPointSize(11);
    page->setFont(large);
    look(frame, QStringLiteral("page0-11pt"));
    EXPECT_EQ(QFontInfo(page->font()).pointSize(), 11);
    const QStringList misfits = PageMisfits(*page);
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();
}

const Case kCases[] = {
    {"main-empty", nullptr, {}, 0, MainWindowStates},
    {"main-traverse", "traverse", {}, 0, nullptr},
    {"main-levelling", "levelling", {}, 0, nullptr},
    {"main-triangulation", "triangulation", {}, 0, nullptr},
    {"main-combined", "combined", {}, 0, nullptr},
    {"report-traverse", "traverse", {ID_CALC_LSQ, ID_WINDOW_REPORT}, 0, nullptr},
    {"report-combined", "combined", {ID_CALC_LSQ, ID_WINDOW_REPORT}, 0, nullptr},
    {"drawing-triangulation", "triangulation", {ID_CALC_LSQ, ID_WINDOW_DRAWING}, 0, nullptr},
    {"misclosure-pages", "traverse", {ID_CALC_MISCLOSURE}, 0, MisclosurePages},
    {"misclosure-pages-combined", "combined", {ID_CALC_MISCLOSURE}, 0, MisclosurePages},
    {"misclosure-pages-triangulation", "triangulation", {ID_CALC_MISCLOSURE}, 0, MisclosurePages},
    {"calc-scheme", "traverse", {}, ID_CALC_SCHEME, nullptr},
    {"report-setting", "traverse", {}, ID_WINDOW_REPORT_SETTING,
     [](QWidget& d, const Look& look) {
         Press(d, QStringLiteral("自定义表格"));
         look(d, QStringLiteral("custom"));
         Press(d, QStringLiteral("定义模板"));
     }},
    {"net-property", "traverse", {}, ID_CALC_NET_PROPERTY, nullptr},
    {"net-shape", "traverse", {ID_CALC_LSQ}, ID_RESULT_NET_SHAPE, nullptr},
    {"find-record", "traverse", {}, ID_EDIT_FIND_RECORD, nullptr},
    {"precision-stat", "traverse", {ID_CALC_LSQ}, ID_RESULT_PRECISION_STAT,
     [](QWidget& d, const Look& look) {
         // The chart it opens with (the bars), then each button's.
         EXPECT_TRUE(ChartMisfits(d).isEmpty()) << ChartMisfits(d).join(QLatin1Char('\n')).toStdString();
         for (const char* chart : {"直方图", "线形图"}) {
             Press(d, QString::fromUtf8(chart));
             look(d, QString::fromUtf8(chart));
             const QStringList misfits = ChartMisfits(d);
             EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();
         }
     }},
    {"drawing-setting", "traverse", {}, ID_WINDOW_DRAWING_SETTING,
     [](QWidget& d, const Look& look) {
         // A colour's palette, and the full colour dialog behind its button.
         CColorPicker* picker = d.findChild<CColorPicker*>();
         ASSERT_NE(picker, nullptr);
         picker->OpenPalette();
         ASSERT_NE(picker->Palette(), nullptr);
         look(*picker->Palette(), QStringLiteral("palette"));
         QAbstractButton* more = picker->Palette()->findChild<QAbstractButton*>();
         ASSERT_NE(more, nullptr);
         more->click();
         QCoreApplication::processEvents();  // the dialog opens once the palette has closed
     }},
    {"prelim-reduction", "traverse", {}, ID_CALC_PRELIM_REDUCTION, nullptr},
    {"wizard", nullptr, {}, ID_FILE_LSQ_WIZARD,
     [](QWidget& d, const Look& look) {
         auto& sheet = static_cast<CMyPropertySheet&>(d);
         for (int page = 2; page <= 5; ++page) {
             if (sheet.currentPage() == sheet.m_Page2) sheet.m_Page2->m_BrowseButton->click();  // the example chosen
             sheet.next();
             QCoreApplication::processEvents();
             look(d, QStringLiteral("page") + QString::number(page));
         }
     }},
    {"about", nullptr, {}, ID_APP_ABOUT, nullptr},
    {"forward-intersection", nullptr, {}, ID_TOOL_FORWARD_INTERSECTION,
     [](QWidget& d, const Look&) { Press(d, QStringLiteral("打印")); }},  // its print preview
    {"distance-resection", nullptr, {}, ID_TOOL_DISTANCE_RESECTION, nullptr},
    {"side-intersection", nullptr, {}, ID_TOOL_SIDE_INTERSECTION, nullptr},
    {"distance-angle-resection", nullptr, {}, ID_TOOL_DISTANCE_ANGLE_RESECTION, nullptr},
    {"single-triangle", nullptr, {}, ID_TOOL_SINGLE_TRIANGLE, nullptr},
    {"resection", nullptr, {}, ID_TOOL_RESECTION, nullptr},
    {"coord-direct-inverse", nullptr, {}, ID_TOOL_COORD_DIRECT_INVERSE,
     [](QWidget& d, const Look& look) {
         // A point computed in 反算坐标, then the other mode: what the fields held for the first stands
         // under none of the second's labels; A's name, X and Y stay.
         auto& dlg = static_cast<CCoordDirectInverseDlg&>(d);
         using Dlg = CCoordDirectInverseDlg;
         const std::pair<int, const char*> typed[] = {{Dlg::kNameA, "K1"},        {Dlg::kTargetName, "N7"},
                                                      {Dlg::kValue1, "3421012.4371"}, {Dlg::kValue2, "467318.2694"},
                                                      {Dlg::kValue3, "45.0000"},      {Dlg::kValue4, "100"}};
         for (const auto& [id, text] : typed) dlg.Edit(id)->setText(QString::fromUtf8(text));
         Press(d, QStringLiteral("计算"));
         look(d, QStringLiteral("computed"));
         Press(d, QStringLiteral("反算方位角"));
         look(d, QStringLiteral("azimuth"));
         const QImage shown = d.grab().toImage();
         for (int id : {Dlg::kResult1, Dlg::kResult2, Dlg::kNameB, Dlg::kTargetName}) {
             EXPECT_EQ(dlg.Text(id), QString()) << id;
             EXPECT_TRUE(BlankInside(shown, *dlg.Edit(id), d)) << id;
         }
         for (int id : {Dlg::kValue3, Dlg::kValue4}) EXPECT_EQ(dlg.Text(id), QStringLiteral("0")) << id;
         EXPECT_EQ(dlg.Text(Dlg::kValue1), QStringLiteral("3421012.4371"));
         EXPECT_EQ(dlg.Text(Dlg::kNameA), QStringLiteral("K1"));
     }},
    {"coord-transform", nullptr, {}, ID_TOOL_COORD_TRANSFORM, nullptr},
    {"gauss", nullptr, {}, ID_TOOL_GAUSS_PROJECTION,
     [](QWidget& d, const Look& look) {
         for (const char* mode : {"反算", "换带计算", "正算"}) {
             Press(d, QString::fromUtf8(mode));
             look(d, QString::fromUtf8(mode));
         }
     }},
    {"message-box", "traverse", {}, ID_RESULT_PRECISION_STAT, nullptr},  // 请先进行平差
    {"progress", nullptr, {}, 0,
     [](QWidget&, const Look& look) {
         // Long work's window, with 取消 while the work may be stopped and without it after.
         CQtDocUi& ui = *theApp.Ui();
         ui.SetProgressDelay(0);
         ui.BeginProgress("正在计算平面网平差结果的精度……", 100, true);
         ASSERT_NE(ui.ProgressWindow(), nullptr);
         ui.StepProgress(40);
         look(*ui.ProgressWindow(), QStringLiteral("stop"));
         ui.BeginProgress("正在写入文件……", 0, false);
         look(*ui.ProgressWindow(), QStringLiteral("busy"));
         ui.EndProgress();
         ui.EndProgress();
     }},
    {"file-open", nullptr, {}, ID_FILE_OPEN_DATA, nullptr},
    {"file-save-as", "traverse", {}, ID_FILE_SAVE_AS_DATA, nullptr},
    {"print-setup", nullptr, {}, ID_FILE_PRINT_SETUP, nullptr},
    {"print-preview", "traverse", {ID_CALC_LSQ, ID_WINDOW_REPORT}, ID_FILE_PRINT_PREVIEW, nullptr},
};

// Names the case in gtest's messages.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TextFit : public ShellTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TextFit, EveryTextShowsWhole) {
    const Case& c = GetParam();
    const std::string example = c.example ? testutil::SourcePath(std::string("examples/") + c.example + ".txt") : "";
    CMainFrame* frame = Start(c.example ? QStringList{QString::fromStdString(example)} : QStringList{});
    ASSERT_NE(frame, nullptr);
    frame->showNormal();
    frame->resize(1024, 768);
    QCoreApplication::processEvents();

    int looked = 0;
    const Look look = [&](QWidget& w, const QString& state) {
        ++looked;
        QString file = QString::fromUtf8(c.name);
        if (!state.isEmpty()) file += QLatin1Char('-') + state;
        const QStringList misfits = textfit::ShowAndCheck(w, file + QStringLiteral(".png")) + ListMisfits(w);
        EXPECT_TRUE(misfits.isEmpty()) << file.toStdString() << " (" << w.windowTitle().toStdString() << "):\n"
                                       << misfits.join(QLatin1Char('\n')).toStdString();
        // Every other window fits a screen of 1024x768 with a window manager's frame round it (as much as
        // Qt's dialogs allow for one); the main window takes the screen it has, the print preview stands
        // maximized.
        if (w.isWindow() && &w != frame && !(w.windowState() & Qt::WindowMaximized))
            EXPECT_TRUE(QRect(0, 0, 1004, 718).contains(QRect(QPoint(0, 0), w.size())))
                << file.toStdString() << " (" << w.windowTitle().toStdString() << ") is " << w.width() << "x"
                << w.height();
    };

    onDialog = [&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d); box && c.command == 0) return int(QMessageBox::Ok);
        if (auto* fd = qobject_cast<QFileDialog*>(&d); fd && looked > 0) {
            // A file asked for from within the window looked at (the wizard's 浏览…): the example.
            fd->selectFile(QString::fromStdString(testutil::SourcePath("examples/traverse.txt")));
            return int(QDialog::Accepted);
        }
        if (auto* fd = qobject_cast<QFileDialog*>(&d)) fd->setDirectory(QString::fromStdString(dir.Path()));
        look(d, looked == 0 ? QString() : QString::number(looked));
        if (c.states && looked == 1) c.states(d, look);
        d.hide();
        return int(QDialog::Rejected);
    };
    for (int id : c.before) {
        auto answer = onDialog;
        onDialog = [](QDialog& d) { return qobject_cast<QMessageBox*>(&d) ? int(QMessageBox::Ok) : int(QDialog::Rejected); };
        EXPECT_TRUE(Run(id)) << id;
        onDialog = answer;
    }
    if (c.command) {
        EXPECT_TRUE(Run(c.command));
        EXPECT_GT(looked, 0) << "no window opened";
    } else {
        look(*frame, QString());
        if (c.states) c.states(*frame, look);
    }
}

// The information page of a traverse under long names, in the main window, with the desktop's font and
// a larger one: no text lies on another, and the pane scrolls down to the last row.
class LongTraversePage : public ShellTest {
protected:
    // Opens a project of the one traverse, runs the misclosures and looks at the page of the traverse.
    // Returns the texts the page shows at the desktop's font.
    std::vector<std::string> OpenAndLook(bool closed) {
        std::vector<std::string> texts;
        const std::string project = dir.Path() + (closed ? "/长闭合导线.txt" : "/长附合导线.txt");
        {
            CRecordingUi ui;
            CBreskDoc doc;
            travfix::AddTraverse(doc, closed ? travfix::LongClosed(60) : travfix::LongConnecting(94), closed);
            if (closed) {
                doc.m_Stations[0].m_Type = 11;
                doc.m_Stations[0].m_H = 50;
                for (size_t k = 0; k < 60; ++k) doc.m_Stations[k].m_Obs[1].m_HeightDiff = k % 2 ? 0.251 : -0.25;
            }
            EXPECT_TRUE(doc.WriteDataFile(project));
        }
        CMainFrame* frame = Start({QString::fromStdString(project)});
        EXPECT_NE(frame, nullptr);
        if (!frame) return texts;
        frame->showNormal();
        frame->resize(1024, 768);
        onDialog = [](QDialog&) { return int(QMessageBox::Ok); };
        EXPECT_TRUE(Run(ID_CALC_MISCLOSURE));
        EXPECT_EQ(dialogs, std::vector<std::string>{});
        g_StationView->m_MisclosureList->selectRow(0);
        QCoreApplication::processEvents();
        auto* page = g_ObserView->findChild<CMisclosurePage*>();
        EXPECT_TRUE(page && page->SelectedLoop() == 1);
        if (!page) return texts;
        for (const CPageItem& item : page->Model().m_Items) texts.push_back(item.m_Text);
        const QString name = QString::fromUtf8(closed ? "misclosure-long-closed" : "misclosure-long-connecting");
        for (const int points : {0, 11}) {
            if (points) {
                QFont large = page->font();
                large.setPointSize(points);
                page->setFont(large);
                QCoreApplication::processEvents();
            }
            const QString state = points ? QStringLiteral("-11pt") : QString();
            EXPECT_TRUE(page->verticalScrollBar()->isVisible());
            QStringList misfits = PageMisfits(*page);
            misfits += textfit::ShowAndCheck(*frame, name + state + QStringLiteral(".png"));
            page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
            misfits += textfit::ShowAndCheck(*frame, name + state + QStringLiteral("-end.png"));
            EXPECT_TRUE(misfits.isEmpty()) << name.toStdString() << state.toStdString() << ":\n"
                                           << misfits.join(QLatin1Char('\n')).toStdString();
        }
        return texts;
    }
};

// A connecting traverse of 90 new points: the path runs far below the pane.
TEST_F(LongTraversePage, Connecting) {
    const std::vector<std::string> texts = OpenAndLook(false);
    ASSERT_GT(texts.size(), 30u);
    EXPECT_EQ(texts[2], "几何条件：附合导线");
    EXPECT_EQ(texts.back().rfind("平均边长=", 0), 0u);
}

// A closed traverse of 60 points levelled too: the kind line for both, and the two lines of the last row.
TEST_F(LongTraversePage, ClosedAndLevelled) {
    const std::vector<std::string> texts = OpenAndLook(true);
    ASSERT_GT(texts.size(), 30u);
    EXPECT_EQ(texts[texts.size() - 2], "几何条件：闭合导线、闭合水准");
    EXPECT_EQ(texts.back().rfind("高差闭合差：", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (*p != '-') name += *p;
                             return name;
                         });

}  // namespace

// The windows' font has a face that writes Chinese first, whatever the desktop's font: Qt sizes and places
// the text of its own controls by that face. A desktop font whose face writes Chinese stays as it is.
TEST(ChineseUiFont, AChineseFaceComesFirstAndADesktopFontWithOneStays) {
    auto writesChinese = [](const QFont& f) {
        return QFontDatabase::writingSystems(QFontInfo(f).family()).contains(QFontDatabase::SimplifiedChinese);
    };
    const QFont latin(QStringLiteral("Liberation Sans"), 9);
    ASSERT_FALSE(writesChinese(latin));
    const QFont ui = bresk::ChineseUiFont(latin);
    EXPECT_TRUE(writesChinese(ui)) << ui.families().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(ui.families().mid(1), QStringList{QStringLiteral("Liberation Sans")});
    EXPECT_EQ(ui.pointSize(), 9);
    const QFont chinese(ui.families().front(), 11);
    EXPECT_EQ(bresk::ChineseUiFont(chinese), chinese);
}

// The windows draw the simplified forms whatever the language and whatever the desktop's font: the face
// fontconfig offers for Chinese outside a Chinese locale is often Noto Sans CJK JP, whose 骨, 令 and 户
// are the Japanese forms. Every glyph run of the windows' font must come from a face that is no other
// region's.
TEST(ChineseUiFont, TheWindowsDrawTheSimplifiedFormsWhateverTheDesktopFont) {
    static const QRegularExpression region(QStringLiteral("\\b(JP|J|KR|K|TC|HK)$"));
    QStringList desktops = {QStringLiteral("Liberation Sans")};
    for (const QString& other : {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK KR"),
                                 QStringLiteral("Noto Sans CJK TC")})
        if (QFontDatabase::hasFamily(other)) desktops << other;
    for (const QString& family : desktops) {
        const QFont ui = bresk::ChineseUiFont(QFont(family, 9));
        QTextLayout layout(QStringLiteral("骨令户网"), ui);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty()) << family.toStdString();
        for (const QGlyphRun& run : runs) {
            const QString face = run.rawFont().familyName();
            EXPECT_FALSE(region.match(face).hasMatch())
                << family.toStdString() << " -> " << face.toStdString() << " (" << ui.families().join(QLatin1Char(',')).toStdString() << ")";
        }
    }
}

// The dialogs' rectangles were drawn for a face whose Chinese character is a line high and two average
// characters wide: in dialog units of any font, whatever face draws its ideographs, a control 8 units high
// holds a line of Chinese text with Latin descenders and one 8 units wide an ideograph.
TEST(DialogUnits, EightUnitsHoldAChineseCharacterInAnyFont) {
    QFont latin(QStringLiteral("Liberation Sans"));
    QFont big = latin;
    big.setPixelSize(24);
    latin.setPointSize(9);
    const QFont chinese = bresk::ChineseUiFont(latin);
    for (const QFont& f : {latin, big, chinese}) {
        const QString name = f.families().join(QLatin1Char(',')) + QStringLiteral(" %1px").arg(QFontInfo(f).pixelSize());
        const QSize eight = bresk::DluToPixels(f, 8, 8);
        EXPECT_GE(eight.height(), textfit::LineHeight(f, QStringLiteral("凤凰山Agy"))) << name.toStdString();
        EXPECT_GE(eight.width(), QFontMetrics(f).horizontalAdvance(QStringLiteral("国"))) << name.toStdString();
    }
    EXPECT_GT(bresk::DluToPixels(big, 8, 8).height(), bresk::DluToPixels(latin, 8, 8).height());
}

TEST_F(ShellTest, TheApplicationsWindowsWriteWithAChineseFace) {
    Start();
    EXPECT_TRUE(QFontDatabase::writingSystems(QFontInfo(QApplication::font()).family())
                    .contains(QFontDatabase::SimplifiedChinese))
        << QFontInfo(QApplication::font()).family().toStdString();
}
