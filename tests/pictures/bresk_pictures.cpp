// bresk_pictures FOLDER: writes PNG pictures of what the user sees, for a person to look at; the tests
// assert what these pictures show and write none. In FOLDER:
//  - panes-<example>.png: the main window with each example open and its station with the most
//    observations selected; view-<example>.png after the adjustment, view-<example>-relative-grid.png
//    with the relative ellipses and the grid, view-<example>-outline.png after the misclosure command
//    with the last condition selected (its outline and its information page), panes-<example>-check.png
//    with the condition's gross-error check page;
//  - drawing-<example>.png and drawing-<example>-outline.png: the network drawing at 1000 x 700;
//  - gridlist*.png: the grid list with Chinese names, the selection and the focus cell, the tip over a
//    cut name, the cell editor and its menu, category mode over the background bitmap, a drop list and
//    its open list, a combo completing what is typed (each also three times enlarged, -x3).
// It runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another, with the settings in a
// temporary folder, so the user's own settings are neither read nor written.
#include "DrawingFixture.h"
#include "DrawingSnapshot.h"
#include "Gfxcategorymanager.h"
#include "Gfxcolumnmanager.h"
#include "Gfxincombo.h"
#include "Gfxincomboedit.h"
#include "Gfxincombolist.h"
#include "Gfxinedit.h"
#include "Gfxlistctrl.h"
#include "Gfxlisttext.h"
#include "Gfxlisttip.h"
#include "Gfxpopupmenu.h"
#include "MainFrm.h"
#include "ModalRunner.h"
#include "NetDrawing.h"
#include "ObserView.h"
#include "ReportSettings.h"
#include "StationView.h"
#include "ViewTransform.h"
#include "bresk.h"
#include "breskDoc.h"
#include "breskView.h"
#include "resource.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kExamples[] = {"triangulation", "traverse", "combined", "levelling"};

QString g_Folder;
int g_Failures = 0;

void Flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void Save(const QImage& image, const QString& name, bool enlarged = false) {
    const QString path = g_Folder + "/" + name + ".png";
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
        ++g_Failures;
    }
    if (enlarged)
        Save(image.scaled(image.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation), name + "-x3");
}

std::string ExamplePath(const char* name) { return std::string(BRESK_SOURCE_DIR) + "/examples/" + name + ".txt"; }

// The main window with each example.
void MainWindowPictures() {
    if (!theApp.InitInstance({QStringLiteral("bresk")})) {
        std::fprintf(stderr, "the application did not start\n");
        ++g_Failures;
        return;
    }
    CMainFrame* frame = theApp.MainFrame();
    CBreskDoc* doc = theApp.Document();
    frame->showNormal();
    frame->resize(1280, 800);
    Flush();
    CGfxListCtrl* stations = g_StationView->m_StationList;
    for (const char* name : kExamples) {
        const QString stem = QString::fromUtf8(name);
        if (!doc->OpenDataFile(ExamplePath(name))) {
            std::fprintf(stderr, "cannot open the example %s\n", name);
            ++g_Failures;
            continue;
        }
        int row = 0;
        for (size_t i = 0; i < doc->m_Stations.size(); ++i)
            if (doc->m_Stations[i].m_Obs.size() > doc->m_Stations[row].m_Obs.size()) row = static_cast<int>(i);
        stations->SetItemState(row, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
        Flush();
        Save(frame->grab().toImage(), "panes-" + stem);

        doc->OnCalcLsq();
        g_ShowRato = 1;
        g_ElipseColor = 0x000000FF;
        g_BreskView->InvalidateDrawing();
        Flush();
        Save(frame->grab().toImage(), "view-" + stem);
        g_ShowWC = 2;
        g_ShowGrid = 1;
        UpdateSideTableForDrawing(*doc);
        g_BreskView->InvalidateDrawing();
        Flush();
        Save(frame->grab().toImage(), "view-" + stem + "-relative-grid");
        g_ShowWC = 1;
        g_ShowGrid = 0;
        frame->Commands().Execute(ID_CALC_MISCLOSURE);
        Flush();
        QTableWidget* conditions = g_StationView->m_MisclosureList;
        if (conditions->rowCount() > 0) {
            conditions->selectRow(conditions->rowCount() - 1);
            Flush();
            Save(frame->grab().toImage(), "view-" + stem + "-outline");
            g_ObserView->OnObserPlaneErrorCheck();
            Flush();
            Save(frame->grab().toImage(), "panes-" + stem + "-check");
            g_ObserView->OnObserMisclosureInfo();
        }
    }
    theApp.ExitInstance();
    Flush();
}

// Each example's drawing as the view paints it, at 1000 x 700.
void DrawingPictures() {
    const QSize size(1000, 700);
    for (const char* name : kExamples) {
        CBreskDoc doc;
        doc.DeleteContents();
        if (!doc.OpenDataFile(ExamplePath(name))) continue;
        doc.OnCalcLsq();
        ZoomToAllPoints(doc, size.width(), size.height());
        g_ShowGrid = 0;
        g_ShowRato = 1;
        g_ShowWC = 1;
        g_BkScale = 2000;
        g_ElipseColor = 0x000000FF;
        g_AbserveColor = 0x00804000;
        g_StationColor = 0;
        g_BackColor = 0x00FFFFFF;
        auto paint = [&](const CDrawingOverlay& overlay) {
            CDrawingSnapshot snap;
            QImage screen(size, QImage::Format_RGB32);
            QPainter p(&screen);
            PaintDrawingView(p, snap.Image(doc, size), doc, size, overlay);
            return screen;
        };
        CDrawingOverlay flag;
        flag.curStation = static_cast<int>(doc.m_Stations.size()) / 2;
        Save(paint(flag), "drawing-" + QString::fromUtf8(name));
        doc.OnCalcMisclosure();
        if (doc.m_Conditions.empty()) continue;
        CDrawingOverlay outline;
        outline.misclosureMode = 1;
        outline.lastLoop = LongestCondition(doc);
        Save(paint(outline), "drawing-" + QString::fromUtf8(name) + "-outline");
        g_MisclosureMode = 0;
    }
}

// The grid list on a window of its own: three columns (row number, name, a value), twelve rows.
void GridListPictures() {
    QWidget host;
    host.resize(360, 240);
    CGfxListTextData data;
    auto* list = new CGfxListCtrl(&host, 4711);
    list->setGeometry(0, 0, 360, 240);
    CGfxColumnManager* columns = list->CreateColumnManager();
    columns->AddColumn(0, QStringLiteral("序号"), QString(), GfxAlignLeft, 40, GFXCOL_ROWNUMBER);
    columns->AddColumn(1, QStringLiteral("点名"), QString(), GfxAlignLeft, 80, GFXCOL_DATA);
    columns->AddColumn(2, QStringLiteral("高程(m)"), QString(), GfxAlignLeft, 80, GFXCOL_DATA);
    columns->SetCurrentColumns({0, 1, 2});
    list->SubclassHeader();
    list->ModifyGfxStyle(0, GFXS_OWNERBITS);
    list->ApplyColumnManager();
    list->SetListData(&data);
    const char* names[] = {"城西一号控制点", "北山", "K3", "南湖", "Q5", "城东", "N7", "西岭", "N9", "K10", "东塔", "N12"};
    for (int row = 0; row < 12; ++row) {
        list->InsertItem(row, QString::asprintf("%3.3d", row + 1));
        list->SetItemText(row, 1, QString::fromUtf8(names[row]));
        list->SetItemText(row, 2, QString::number(100 + 7.25 * row, 'f', 2));
        list->SetItemData(row, row % 3);
    }
    list->SetRowHeight(17);
    host.show();
    host.activateWindow();
    if (!QTest::qWaitForWindowActive(&host)) std::fprintf(stderr, "the list's window is not active: no tip\n");
    list->setFocus();
    list->SetItemState(2, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    list->m_CurColumn = 2;
    Flush();
    Save(list->grab().toImage(), "gridlist", true);

    // The tip over the cut name of row 0, drawn onto the list's picture where it lies.
    QRect cell;
    list->GetCellRect(0, 1, cell);
    QTest::mouseMove(list->viewport(), cell.center());
    Flush();
    if (list->GetTip()->isVisible()) {
        QImage picture = list->grab().toImage();
        QPainter painter(&picture);
        painter.drawPixmap(list->mapFromGlobal(list->GetTip()->geometry().topLeft()), list->GetTip()->grab());
        painter.end();
        Save(picture, "gridlist-tip", true);
    }
    QTest::mouseMove(list->viewport(), QPoint(5, 230));

    // The cell editor with a number typed, and its menu.
    if (CGfxInEdit* edit = list->EditCell(4, 2, false)) {
        QTest::keyClicks(edit, QStringLiteral("1234.5"));
        Flush();
        Save(list->grab().toImage(), "gridlist-editor", true);
        auto previous = CGfxPopupMenu::SetTrackHook([&](CGfxPopupMenu& menu, const QPoint& pos) -> QAction* {
            menu.popup(pos);
            Flush();
            Save(menu.grab().toImage(), "gridlist-menu", true);
            menu.close();
            return nullptr;
        });
        edit->OnRButtonDown(edit->mapToGlobal(QPoint(5, 5)));
        CGfxPopupMenu::SetTrackHook(previous);
        QTest::keyClick(edit, Qt::Key_Escape);
        Flush();
    }

    // Category mode over the background bitmap, two categories closed.
    list->SetBkImage(IDB_GFX_LISTBK);
    list->EnableCategoryView(true);
    list->GetCategoryManager()->SetItemCallback([](CGfxCategoryManager* m, int item, quintptr data) {
        const QString name = data == 0 ? QStringLiteral("一等") : data == 1 ? QStringLiteral("二等") : QStringLiteral("三等");
        int k = m->FindTextCategory(name);
        if (k < 0) k = m->AddTextCategory(name, name);
        m->AddItemToCategory(k, item);
    });
    list->EnableCategoryView(true);
    list->ToggleCategory(0);
    list->ToggleCategory(5);
    Flush();
    Save(list->grab().toImage(), "gridlist-category", true);
    list->EnableCategoryView(false);
    list->SetBkImage(-1);

    // A drop list open under its cell, then a combo completing "br".
    list->m_DropListMask = 1u << 2;
    list->m_EditMask &= ~(1u << 2);
    list->SetItemInfoCallback([](CGfxItemInfo* info) {
        if (info->m_Request != GFXREQ_COMBOSTRINGS) return GfxDefaultItemInfo(info);
        *info->m_Strings = {QStringLiteral("一等"), QStringLiteral("二等"), QStringLiteral("三等"), QStringLiteral("四等"),
                            QStringLiteral("等外"), QStringLiteral("Bravo"), QStringLiteral("Alpha")};
        return 1;
    });
    list->SetItemText(1, 2, QStringLiteral("二等"));
    list->setFocus();
    if (CGfxInCombo* combo = list->ComboCell(1, 2, false, false)) {
        Flush();
        Save(list->grab().toImage(), "gridlist-combo", true);
        combo->showPopup();
        Flush();
        QImage picture = host.grab().toImage();
        QWidget* popup = combo->GetListPart()->window();
        QPainter painter(&picture);
        painter.drawPixmap(host.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        painter.end();
        Save(picture, "gridlist-combo-open", true);
        combo->hidePopup();
        QTest::keyClick(combo, Qt::Key_Escape);
        Flush();
    }
    list->m_ComboMask = 1u << 1;
    list->m_EditMask &= ~(1u << 1);
    if (CGfxInCombo* combo = list->ComboCell(3, 1, true, false)) {
        Flush();
        QTest::keyClicks(combo->GetEditPart(), QStringLiteral("br"));
        Flush();
        Save(list->grab().toImage(), "gridlist-combo-typing", true);
        QTest::keyClick(combo->GetEditPart(), Qt::Key_Escape);
        Flush();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    g_Folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(g_Folder)) {
        std::fprintf(stderr, "cannot make the folder %s\n", argv[1]);
        return 1;
    }
    // Every box and dialog is answered at once: nothing waits for a person.
    bresk::SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    MainWindowPictures();
    DrawingPictures();
    GridListPictures();
    std::printf("pictures written to %s\n", argv[1]);
    return g_Failures == 0 ? 0 : 1;
}
