// The document's result and window commands: the network properties, the precision statistics, the
// misclosure display switch, the control-import placeholder, and the enable rules of the result and
// window commands.
#include "NetFixture.h"
#include "RecordingUi.h"
#include "breskDoc.h"

#include <gtest/gtest.h>

namespace {

using netfix::Point;
constexpr double kNA = CBreskDoc::kM0NotAvailable;

CNetProperty Header() {
    CNetProperty h;
    h.m_Name = "城西控制网";
    h.m_Date = 1700000000;
    h.m_Obser = "王工";
    h.m_Recorder = "李工";
    h.m_Computer = "张工";
    h.m_Software = kSoftwareName;
    h.m_Organ = "测绘院";
    h.m_Remark = "四等";
    return h;
}

bool SameHeader(const CNetProperty& a, const CNetProperty& b) {
    return a.m_Name == b.m_Name && a.m_Date == b.m_Date && a.m_Obser == b.m_Obser && a.m_Recorder == b.m_Recorder &&
           a.m_Computer == b.m_Computer && a.m_Software == b.m_Software && a.m_Organ == b.m_Organ &&
           a.m_Remark == b.m_Remark;
}

}  // namespace

// The dialog gets the header; OK takes every field back, and a changed field marks the project modified
// (the header is filed with the project); OK without a change and Cancel leave it unmodified.
TEST(NetPropertyCommand, FieldsInAndOutAndTheModifiedFlag) {
    using Edit = void (*)(CNetProperty&);
    const std::pair<const char*, Edit> edits[] = {
        {"name", [](CNetProperty& h) { h.m_Name = "城东控制网"; }},
        {"date", [](CNetProperty& h) { h.m_Date += 86400; }},
        {"observer", [](CNetProperty& h) { h.m_Obser = "赵工"; }},
        {"recorder", [](CNetProperty& h) { h.m_Recorder.clear(); }},
        {"computer", [](CNetProperty& h) { h.m_Computer = "钱工"; }},
        {"organisation", [](CNetProperty& h) { h.m_Organ = "勘察院"; }},
        {"remark", [](CNetProperty& h) { h.m_Remark = "三等"; }},
        {"nothing", [](CNetProperty&) {}},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        CRecordingUi ui;
        CBreskDoc doc;
        doc.m_NetProperty = Header();
        CNetProperty answer = Header();
        edit(answer);
        ui.netProperty.answers = {answer};
        doc.OnCalcNetProperty();
        ASSERT_EQ(ui.netProperty.shown.size(), 1u);
        EXPECT_TRUE(SameHeader(ui.netProperty.shown[0], Header()));
        EXPECT_TRUE(SameHeader(doc.m_NetProperty, answer));
        EXPECT_EQ(doc.IsModified(), std::string(what) != "nothing");
    }

    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_NetProperty = Header();
    ui.netProperty.answers = {std::nullopt};
    doc.OnCalcNetProperty();
    EXPECT_EQ(ui.netProperty.shown.size(), 1u);
    EXPECT_TRUE(SameHeader(doc.m_NetProperty, Header()));
    EXPECT_FALSE(doc.IsModified());
}

// The statistics need points and a plane result with a unit-weight error: before any adjustment and
// after a height-only one the user is asked to adjust; a plane result without redundancy is named as
// such; otherwise the dialog opens on the document.
TEST(PrecisionStatCommand, RefusedWithoutAPlaneUnitWeightError) {
    struct Case {
        const char* what;
        bool points;
        double planeM0, heightM0;
        const char* message;  // nullptr: the dialog opens
    };
    const Case cases[] = {
        {"no adjustment", true, -1, -1, "请先进行平差，再使用此功能！"},
        {"height result only", true, -1, 0.004, "精度统计只统计平面点位误差，本网没有平面平差成果！"},
        {"height result without redundancy", true, -1, kNA, "精度统计只统计平面点位误差，本网没有平面平差成果！"},
        {"no points", false, 1.2, -1, "请先进行平差，再使用此功能！"},
        {"no redundancy", true, kNA, -1, "平差无多余观测，不能统计精度！"},
        {"plane result", true, 1.2, -1, nullptr},
        {"plane result of m0 0", true, 0, kNA, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        CBreskDoc doc;
        if (c.points) doc.m_Stations = {Point("K1", 10), Point("N1", 0)};
        doc.CountPoints();
        doc.m_PlaneM0 = c.planeM0;
        doc.m_HeightM0 = c.heightM0;
        doc.OnResultPrecisionStat();
        if (c.message) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message});
            EXPECT_TRUE(ui.precisionStat.empty());
        } else {
            EXPECT_TRUE(ui.boxes.empty());
            EXPECT_EQ(ui.precisionStat, std::vector<const CBreskDoc*>{&doc});
        }
    }
}

// Twice switched is back where it was; the panes are told each time, and the misclosure rows and report
// lines of the last misclosure command are kept as they are, not computed again.
TEST(ShowMisclosureCommand, ToggledTwiceRecomputesNothing) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 100, 0), Point("C", 0)};
    doc.m_Conditions.push_back({5, {"A", "C", "B"}});
    CMisclosureRow row;
    row.m_Text[0] = "1";
    row.m_Text[1] = " 12.3";  // nothing in the data could give this again
    doc.m_MisclosureRows = {row};
    doc.m_ClosureLines = {"序号:<1>", "几何条件:附合导线"};
    g_MisclosureMode = 0;

    doc.OnCalcShowMisclosure();
    EXPECT_EQ(g_MisclosureMode, 1);
    doc.OnCalcShowMisclosure();
    EXPECT_EQ(g_MisclosureMode, 0);
    EXPECT_EQ(ui.events, (std::vector<DocEvent>{DocEvent::MisclosureMode, DocEvent::DataEntryMode}));
    ASSERT_EQ(doc.m_MisclosureRows.size(), 1u);
    EXPECT_EQ(doc.m_MisclosureRows[0].m_Text[1], " 12.3");
    EXPECT_EQ(doc.m_ClosureLines, (std::vector<std::string>{"序号:<1>", "几何条件:附合导线"}));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.cells.empty());
}

TEST(ImportControlCommand, OnlyTheMessage) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.OnFileImportControl();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "控制精灵将在近期推出，详细情况请联系Veyrac总部！");
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(ui.events.empty());
    EXPECT_FALSE(doc.IsModified());
}

// The enable rules by the points known and the results. A result without redundancy (kM0NotAvailable)
// is a result. The report waits for each part the network can adjust: the plane part when some plane
// coordinates are known and some are not, the height part when some heights are known and some are
// not; a part whose points are all known has nothing to wait for.
TEST(ResultCommandRules, TruthTable) {
    struct Case {
        const char* what;
        std::vector<short> types;
        double planeM0, heightM0;
        bool report, word, precision;
    };
    const Case cases[] = {
        {"nothing known, no result", {0, 0}, -1, -1, false, false, false},
        {"nothing known, a stray result", {0, 0}, 1.0, -1, false, true, false},
        {"known plane, no result", {10, 0, 0}, -1, -1, false, false, true},
        {"known plane, plane result", {10, 0, 0}, 1.0, -1, true, true, true},
        {"known plane, plane result without redundancy", {10, 0, 0}, kNA, -1, true, true, true},
        {"known plane and heights all known, plane result", {11, 1, 1}, 1.0, -1, true, true, true},
        {"some of both known, plane result only", {11, 0, 0}, 1.0, -1, false, true, true},
        {"some of both known, height result only", {11, 0, 0}, -1, 0.003, false, true, true},
        {"some of both known, both results", {11, 0, 0}, 1.0, 0.003, true, true, true},
        {"some of both known, both without redundancy", {11, 0, 0}, kNA, kNA, true, true, true},
        {"known heights only, height result", {1, 0, 0}, -1, 0.003, true, true, true},
        {"known heights only, height result without redundancy", {1, 0, 0}, -1, kNA, true, true, true},
        {"known heights only, no result", {1, 0, 0}, -1, -1, false, false, true},
        // Plane coordinates all known: there is no plane part, the height part alone decides.
        {"plane all known, height result", {11, 10, 10}, -1, 0.003, true, true, true},
        {"plane all known, no result", {11, 10, 10}, -1, -1, false, false, true},
        {"plane all known, no heights known, no result", {10, 10, 10}, -1, -1, false, false, true},
        {"heights all known, no plane known, no result", {1, 1, 1}, -1, -1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBreskDoc doc;
        for (size_t i = 0; i < c.types.size(); ++i)
            doc.m_Stations.push_back(Point((std::string("P") += std::to_string(i)).c_str(), c.types[i]));
        doc.CountPoints();
        doc.m_PlaneM0 = c.planeM0;
        doc.m_HeightM0 = c.heightM0;
        EXPECT_EQ(doc.OnUpdateWindowReport(), c.report);
        EXPECT_EQ(doc.OnUpdateResultExportWord(), c.word);
        EXPECT_EQ(doc.OnUpdateResultExportCoordFile(), c.word);
        EXPECT_EQ(doc.OnUpdateResultPrecisionStat(), c.precision);
    }
    // The misclosure display: enabled once conditions were found.
    CBreskDoc doc;
    EXPECT_FALSE(doc.OnUpdateCalcShowMisclosure());
    doc.m_Conditions.push_back({4, {"A", "B", "C"}});
    EXPECT_TRUE(doc.OnUpdateCalcShowMisclosure());
    doc.DeleteContents();
    EXPECT_FALSE(doc.OnUpdateCalcShowMisclosure());
}
