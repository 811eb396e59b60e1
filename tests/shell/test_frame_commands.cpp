// The main frame's own commands on a running main window: the settings dialogs with what they copy in
// and write back (profile keys in their order, nothing on cancel, the values at the next start), the
// report settings' margin and table heads, zoom, and deleting a point record.
#include "CalcScheme.h"
#include "DocUi.h"
#include "ReportTables.h"
#include "Gfxlistctrl.h"
#include "NetFixture.h"
#include "Numbers.h"
#include "NetDrawingPropDlg.h"
#include "ObserView.h"
#include "Profile.h"
#include "ReportPropDlg.h"
#include "ReportSettings.h"
#include "ShellFixture.h"
#include "StationView.h"
#include "ViewTransform.h"
#include "breskView.h"
#include "dialogScheme.h"
#include "resource.h"

#include <QMessageBox>
#include <QTest>
#include <deque>

namespace {

// Passes every call on to the profile in use and keeps the keys written, in order.
class CWriteLog : public bresk::CProfile {
public:
    CWriteLog() : m_Inner(bresk::SetProfile(this)) {}
    ~CWriteLog() override { bresk::SetProfile(m_Inner); }
    int GetInt(const std::string& s, const std::string& k, int d) override { return m_Inner->GetInt(s, k, d); }
    std::string GetString(const std::string& s, const std::string& k, const std::string& d) override {
        return m_Inner->GetString(s, k, d);
    }
    bool WriteInt(const std::string& s, const std::string& k, int v) override {
        writes.push_back(s + "/" + k + "=" + std::to_string(v));
        return failing ? false : m_Inner->WriteInt(s, k, v);
    }
    bool WriteString(const std::string& s, const std::string& k, const std::string& v) override {
        writes.push_back(s + "/" + k + "=\"" + v + "\"");
        return failing ? false : m_Inner->WriteString(s, k, v);
    }
    std::vector<std::string> writes;
    bool failing = false;

private:
    bresk::CProfile* m_Inner;
};

class FrameCommandTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        frame = Start();
        frame->resize(1280, 800);
        frame->show();
        QCoreApplication::processEvents();
        doc = theApp.Document();
        onDialog = [this](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                boxes.push_back(box->text().toStdString());
                icons.push_back(box->icon());
                if (!(box->standardButtons() & QMessageBox::Yes)) return int(QMessageBox::Ok);
                QMessageBox::StandardButton a = QMessageBox::Yes;
                if (!answers.empty()) a = answers.front(), answers.pop_front();
                return int(a);
            }
            return fill ? fill(d) : int(QDialog::Rejected);
        };
    }
    void TearDown() override {
        log.reset();
        ShellTest::TearDown();
    }
    void Log() { log = std::make_unique<CWriteLog>(); }

    CMainFrame* frame = nullptr;
    CBreskDoc* doc = nullptr;
    std::function<int(QDialog&)> fill;  // answers the settings dialogs
    std::vector<std::string> boxes;
    std::vector<QMessageBox::Icon> icons;
    std::deque<QMessageBox::StandardButton> answers;
    std::unique_ptr<CWriteLog> log;
};

TEST_F(FrameCommandTest, SchemeIsCopiedInAndWrittenBackInKeyOrder) {
    doc->m_MO = 1.5;
    doc->m_Level1 = 3;
    doc->m_HeightLimitCoef[3] = 35;
    doc->m_HeightLimitCoef[1] = 12;
    CCalcScheme shown;
    fill = [&](QDialog& d) {
        auto& dlg = static_cast<CCalcSchemeDlg&>(d);
        shown = dlg.Scheme();
        CCalcScheme s = shown;
        s.m_MR = 3.5;
        s.m_MS = 2;
        s.m_Level1 = 1;
        s.m_HeightLimitCoef = 13;
        s.m_DisError = 0.25;
        s.m_Limit = 3;
        s.m_PetLimitErr = 1;
        dlg.SetScheme(s);
        return int(QDialog::Accepted);
    };
    Log();
    EXPECT_TRUE(Run(ID_CALC_SCHEME));
    EXPECT_EQ(dialogs.back(), "计算方案");
    // In: the document's scheme with the coefficient of its levelling grade.
    EXPECT_EQ(shown.m_MO, 1.5);
    EXPECT_EQ(shown.m_Level1, 3);
    EXPECT_EQ(shown.m_HeightLimitCoef, 35);
    // Out: every value, the coefficient to the new grade, the other grades' coefficients kept.
    EXPECT_EQ(doc->m_MR, 3.5);
    EXPECT_EQ(doc->m_Level1, 1);
    EXPECT_EQ(doc->m_HeightLimitCoef[1], 13);
    EXPECT_EQ(doc->m_HeightLimitCoef[3], 35);
    EXPECT_EQ(log->writes, (std::vector<std::string>{
                               "obser/MR=\"3.500000\"", "obser/MS=\"2.000000\"", "obser/MO=\"1.500000\"",
                               "obser/Mothed=1", "obser/Level=2", "obser/Level1=1", "obser/Degree=1", "obser/Limit=3",
                               "obser/LevelorAngle=0", "obser/MothedLevel=0", "obser/DisError=\"0.250000\"",
                               "obser/DisMethod=0", "obser/LevelMethod=0", "obser/PetLimitErr=1"}));
    // The next start reads them.
    doc->m_MR = doc->m_DisError = 0;
    doc->m_Limit = doc->m_Level1 = 2;
    doc->ReadScheme();
    EXPECT_EQ(doc->m_MR, 3.5);
    EXPECT_EQ(doc->m_Limit, 3);
    EXPECT_EQ(doc->m_Level1, 1);
    EXPECT_EQ(doc->m_DisError, 0.25);

    // Cancel: nothing changes, nothing is written.
    log->writes.clear();
    fill = [](QDialog& d) {
        static_cast<CCalcSchemeDlg&>(d).m_MR = 9;
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(Run(ID_CALC_SCHEME));
    EXPECT_EQ(doc->m_MR, 3.5);
    EXPECT_TRUE(log->writes.empty());
}

TEST_F(FrameCommandTest, DrawingSettingsAreWrittenBackInKeyOrder) {
    CNetDrawingProps shown;
    fill = [&](QDialog& d) {
        auto& dlg = static_cast<CNetDrawingPropDlg&>(d);
        shown = dlg.Props();
        CNetDrawingProps p = shown;
        p.m_ShowGrid = 1;
        p.m_ShowWC = 2;
        p.m_BackColor = 0x00102030;
        p.m_StationColor = 0x000000FF;
        p.m_BkScale = 750;
        dlg.SetProps(p);
        dlg.OnInitDialog();
        return int(QDialog::Accepted);
    };
    Log();
    EXPECT_TRUE(Run(ID_WINDOW_DRAWING_SETTING));
    EXPECT_EQ(shown.m_ShowWC, 1);  // the defaults of an empty profile
    EXPECT_EQ(shown.m_BackColor, 0x00FFFFFFu);
    EXPECT_EQ(g_ShowWC, 2);
    EXPECT_EQ(g_BackColor, 0x00102030u);
    EXPECT_EQ(log->writes, (std::vector<std::string>{
                               "GridAttribute/m_ShowGrid=1", "GridAttribute/m_ShowRato=1", "GridAttribute/m_ShowWC=2",
                               "GridAttribute/m_ElipseColor=0", "GridAttribute/m_BackColor=1056816",
                               "GridAttribute/m_AbserveColor=0", "GridAttribute/m_StationColor=255",
                               "GridAttribute/BkScale=750"}));
    g_BackColor = 0;
    g_BkScale = 1;
    LoadGridAttribute();
    EXPECT_EQ(g_BackColor, 0x00102030u);
    EXPECT_EQ(g_BkScale, 750);
    // An ellipse scale the dialog would refuse, found in the profile, gives the default; the ends stand.
    for (const auto& [stored, loaded] : {std::pair{0, 2000}, {-5, 2000}, {100001, 2000}, {1, 1}, {100000, 100000}}) {
        ASSERT_TRUE(bresk::WriteProfileInt("GridAttribute", "BkScale", stored));
        LoadGridAttribute();
        EXPECT_EQ(g_BkScale, loaded) << stored;
    }

    log->writes.clear();
    fill = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_TRUE(Run(ID_WINDOW_DRAWING_SETTING));
    EXPECT_TRUE(log->writes.empty());
    EXPECT_EQ(g_ShowWC, 2);

    // A profile that cannot be written: the settings hold for this run, and the user is told.
    fill = [](QDialog& d) {
        auto& dlg = static_cast<CNetDrawingPropDlg&>(d);
        CNetDrawingProps p = dlg.Props();
        p.m_ShowRato = 0;
        dlg.SetProps(p);
        dlg.OnInitDialog();
        return int(QDialog::Accepted);
    };
    log->failing = true;
    EXPECT_TRUE(Run(ID_WINDOW_DRAWING_SETTING));
    EXPECT_EQ(g_ShowRato, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("未能保存"), std::string::npos);
}

TEST_F(FrameCommandTest, ReportSettingsMarginAndTables) {
    CReportTables& tables = *g_BreskView->m_Tables;
    g_BreskView->m_TableMargin = 505;
    tables.m_ShowCustomTables = true;
    tables.m_CustomTables.clear();
    tables.m_CustomTables.push_back(MakeCustomReportTable({"坐标表", 0, {"坐标X", "坐标Y"}}));
    tables.m_CustomTables.push_back(MakeCustomReportTable({"边长表", 1, {"边长观测值m"}}));
    g_Errorchk = 1;
    g_AngleFormat = 6;
    CReportPropOptions shown;
    CReportPropOptions answer;
    fill = [&](QDialog& d) {
        auto& dlg = static_cast<CReportPropDlg&>(d);
        shown = dlg.Options();
        dlg.SetOptions(answer);
        // The list of templates as the user leaves it.
        dlg.m_TemplateColumns.clear();
        dlg.m_TemplateTypes.clear();
        for (const CReportTemplate& t : answer.m_Templates) {
            dlg.m_TemplateColumns.push_back({t.m_Name});
            dlg.m_TemplateColumns.back().insert(dlg.m_TemplateColumns.back().end(), t.m_Items.begin(), t.m_Items.end());
            dlg.m_TemplateTypes.push_back(t.m_Type);
        }
        return int(QDialog::Accepted);
    };
    answer.m_LeftMargin = 30;
    answer.m_RightMargin = 99;
    answer.m_Errorchk = 0;
    answer.m_CustomTable = 1;
    answer.m_Templates = {{"水准", 2, {"测段高差m", "测段距离m"}}, {"点", 0, {}}, {"边", 1, {"方位角"}}};
    EXPECT_TRUE(Run(ID_WINDOW_REPORT_SETTING));
    // In: the inset / 10 (whole) in both fields, the tables without their point columns.
    EXPECT_EQ(shown.m_LeftMargin, 50);
    EXPECT_EQ(shown.m_RightMargin, 50);
    EXPECT_EQ(shown.m_CustomTable, 1);
    EXPECT_EQ(shown.m_AngleFormat, 6);
    ASSERT_EQ(shown.m_Templates.size(), 2u);
    EXPECT_EQ(shown.m_Templates[0].m_Items, (std::vector<std::string>{"坐标X", "坐标Y"}));
    EXPECT_EQ(shown.m_Templates[1].m_Items, std::vector<std::string>{"边长观测值m"});
    EXPECT_EQ(shown.m_Templates[1].m_Type, 1);
    // Out: the left margin × 10; the tables made anew with their point columns by kind.
    EXPECT_EQ(g_BreskView->m_TableMargin, 300);
    EXPECT_EQ(g_Errorchk, 0);
    ASSERT_EQ(tables.m_CustomTables.size(), 3u);
    EXPECT_EQ(tables.m_CustomTables[0]->m_Title, "水准");
    EXPECT_EQ(tables.m_CustomTables[0]->m_Columns, (std::vector<std::string>{"点名", "测段高差m", "测段距离m"}));
    EXPECT_EQ(tables.m_CustomTables[0]->m_Type, 2);
    EXPECT_EQ(tables.m_CustomTables[1]->m_ColumnCount, 1);
    EXPECT_EQ(tables.m_CustomTables[2]->m_Columns, (std::vector<std::string>{"起点", "止点", "方位角"}));
    EXPECT_EQ(tables.m_CustomTables[2]->m_ColumnCount, 3);

    // Custom tables switched off: the list stays as it was.
    answer.m_CustomTable = 0;
    answer.m_Templates.clear();
    EXPECT_TRUE(Run(ID_WINDOW_REPORT_SETTING));
    EXPECT_FALSE(tables.m_ShowCustomTables);
    EXPECT_EQ(tables.m_CustomTables.size(), 3u);
}

TEST_F(FrameCommandTest, ReportSettingsAreWrittenBackAndKeptToTheNextStart) {
    fill = [&](QDialog& d) {
        auto& dlg = static_cast<CReportPropDlg&>(d);
        CReportPropOptions o = dlg.Options();
        o.m_Errorchk = 0;
        o.m_DisFormat = 2;
        dlg.SetOptions(o);
        return int(QDialog::Accepted);
    };
    Log();
    EXPECT_TRUE(Run(ID_WINDOW_REPORT_SETTING));
    EXPECT_EQ(dialogs.back(), "平差报告属性");
    EXPECT_EQ(log->writes,
              (std::vector<std::string>{"ReportSetting/Cllectchk=1", "ReportSetting/Coorchk=1", "ReportSetting/Obserchk=1",
                                        "ReportSetting/Precisionchk=1", "ReportSetting/Errorchk=0",
                                        "ReportSetting/CoordFormat=4", "ReportSetting/DisFormat=2",
                                        "ReportSetting/AngleFormat=6", "ReportSetting/HeightFormat=4"}));
    // The next start: the closure section stays off.
    g_Errorchk = 1;
    CMainFrame::LoadSettings();
    EXPECT_EQ(g_Errorchk, 0);
    EXPECT_EQ(g_DisFormat, 2);

    log->writes.clear();
    fill = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_TRUE(Run(ID_WINDOW_REPORT_SETTING));
    EXPECT_TRUE(log->writes.empty());
}

TEST_F(FrameCommandTest, ZoomCommandsKeepTheCentre) {
    const int cx = g_BreskView->m_ClientCx, cy = g_BreskView->m_ClientCy;
    ASSERT_GT(cx, 100);
    g_ViewScale = 2.0f;
    g_ViewLeft = 1000;
    g_ViewTop = 5000;
    const double e = 1000 + (cx / 2) * 2.0, n = 5000 - (cy / 2) * 2.0;
    EXPECT_TRUE(Run(ID_DRAWING_ZOOM_OUT));
    EXPECT_EQ(g_ViewScale, 3.0f);
    EXPECT_TRUE(Run(ID_DRAWING_ZOOM_IN));
    EXPECT_TRUE(Run(ID_DRAWING_ZOOM_IN));
    EXPECT_FLOAT_EQ(g_ViewScale, 2.0f / 1.5f);
    int x = 0, y = 0;
    WorldToPixel(e, n, &x, &y);
    EXPECT_NEAR(x, cx / 2, 1);
    EXPECT_NEAR(y, cy / 2, 1);

    // Zoom to all: a network 1000 m wide fitted, 50 pixels free on each side.
    doc->m_Stations = {netfix::Point("A", 10, 3000, 5000), netfix::Point("B", 0, 4000, 5100)};
    EXPECT_TRUE(Run(ID_DRAWING_ZOOM_ALL));
    EXPECT_FLOAT_EQ(g_ViewScale, 1000.0f / (cx - 100));
    // Only while the drawing shows.
    g_BreskView->m_DrawingMode = 0;
    frame->Commands().UpdateAll();
    EXPECT_FALSE(Run(ID_DRAWING_ZOOM_IN));
    g_BreskView->m_DrawingMode = 1;
}

TEST_F(FrameCommandTest, DeleteRecord) {
    auto fiveStations = [&] {
        doc->m_Stations.clear();
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            CStation st;
            st.m_Name = name;
            st.m_Obs.resize(1);
            st.m_Obs[0].m_Target = "A";
            doc->m_Stations.push_back(st);
        }
        g_StationView->FillStationList();
        doc->SetModifiedFlag(false);
        doc->m_ApproxReady = 1;
        doc->m_PlaneM0 = 1.2;
    };
    CGfxListCtrl* list = g_StationView->m_StationList;

    // Without a proper selection: no row, the entry row, or a list holding only the entry row.
    fiveStations();
    EXPECT_TRUE(Run(ID_EDIT_DELETE_RECORD));
    list->SetItemState(5, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    EXPECT_TRUE(Run(ID_EDIT_DELETE_RECORD));
    doc->m_Stations.clear();
    g_StationView->FillStationList();
    list->SetItemState(0, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    EXPECT_TRUE(Run(ID_EDIT_DELETE_RECORD));
    EXPECT_EQ(boxes, std::vector<std::string>(3, "请选定需要删除的记录！"));
    EXPECT_EQ(icons, std::vector<QMessageBox::Icon>(3, QMessageBox::Critical));

    // Row 3 asked for; No changes nothing.
    fiveStations();
    list->SetItemState(2, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    ASSERT_EQ(g_StationView->m_CurStation, 2);
    boxes.clear();
    answers = {QMessageBox::No};
    EXPECT_TRUE(Run(ID_EDIT_DELETE_RECORD));
    EXPECT_EQ(boxes, std::vector<std::string>{"确实要删除第：3行数据吗？"});
    EXPECT_EQ(icons.back(), QMessageBox::Question);
    EXPECT_EQ(doc->m_Stations.size(), 5u);
    EXPECT_FALSE(doc->IsModified());

    // Yes: the current point goes; the rows below show their new numbers, the entry row 005.
    answers = {QMessageBox::Yes};
    EXPECT_TRUE(Run(ID_EDIT_DELETE_RECORD));
    std::vector<std::string> names;
    for (const CStation& st : doc->m_Stations) names.push_back(st.m_Name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "D", "E"}));
    ASSERT_EQ(list->GetItemCount(), 5);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(list->GetItemText(r, 0).toStdString(), bresk::Format("%3.3d", r + 1));
    EXPECT_EQ(list->GetItemText(2, 1), "D");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_ApproxReady, 0);
    EXPECT_FALSE(doc->HasPlaneResult());
    // No point is current any more: the observation pane shows none, and nothing reaches past the points.
    EXPECT_EQ(g_StationView->m_CurStation, -1);
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), "");

    // The last point deleted while current.
    list->SetItemState(3, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    ASSERT_EQ(g_StationView->m_CurStation, 3);
    answers = {QMessageBox::Yes};
    EXPECT_TRUE(Run(ID_EDIT_DELETE_RECORD));
    EXPECT_EQ(doc->m_Stations.size(), 3u);
    EXPECT_EQ(g_StationView->m_CurStation, -1);
    frame->grab();  // every pane and the drawing painted after the deletion
    list->SetItemState(1, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    EXPECT_EQ(g_StationView->m_CurStation, 1);
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), "B");
}

// The misclosure list stands where the station list was: a station record that is deleted or found
// must be on screen, not a hidden row under a misclosure row of the same number.
TEST_F(FrameCommandTest, RecordCommandsShowTheStationListOverTheMisclosures) {
    doc->m_Stations = {netfix::Point("A", 10, 3000, 5000), netfix::Point("B", 10, 3100, 5000),
                       netfix::Point("C", 0, 0, 0)};
    g_StationView->FillStationList();
    CGfxListCtrl* list = g_StationView->m_StationList;
    list->SetItemState(1, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    auto showMisclosures = [&] {
        g_MisclosureMode = 1;
        DocUi().Notify(DocEvent::MisclosureMode);
        ASSERT_FALSE(list->isVisibleTo(frame));
    };

    // Delete: the station list is back before the question, the display switch unchecked.
    showMisclosures();
    bool listShownWhenAsked = false;
    fill = nullptr;
    onDialog = [&](QDialog& d) {
        listShownWhenAsked = list->isVisibleTo(frame);
        boxes.push_back(qobject_cast<QMessageBox*>(&d)->text().toStdString());
        return int(QMessageBox::No);
    };
    EXPECT_TRUE(Run(ID_EDIT_DELETE_RECORD));
    EXPECT_EQ(boxes, std::vector<std::string>{"确实要删除第：2行数据吗？"});
    EXPECT_TRUE(listShownWhenAsked);
    EXPECT_EQ(g_MisclosureMode, 0);
    frame->Commands().UpdateAll();
    EXPECT_FALSE(Action(ID_CALC_SHOW_MISCLOSURE)->isChecked());
    EXPECT_EQ(doc->m_Stations.size(), 3u);

    // Find (and any row the document selects): the found row is shown and selected.
    showMisclosures();
    DocUi().SelectStationRow(2);
    EXPECT_EQ(g_MisclosureMode, 0);
    EXPECT_TRUE(list->isVisibleTo(frame));
    EXPECT_TRUE(g_ObserView->m_ObserList->isVisibleTo(frame));
    EXPECT_EQ(g_StationView->m_CurStation, 2);
}

}  // namespace
