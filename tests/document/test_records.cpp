/*
 * Tests of the document's start-up scheme, its reset, and how observation and station records
 * carry their reduced values. The scheme test swaps the process-wide profile for in-memory ones,
 * first empty so the constructor falls back to its built-in defaults, then holding stored keys,
 * and puts the old profile back at the end. The record tests contrast plain copies, which take
 * every field, with AssignRaw, which takes the raw fields but leaves the destination's reduced
 * values. ResetReducedValues is checked to copy each raw value into its reduced field.
 */
#include "Profile.h"
#include "RecordingUi.h"
#include "breskDoc.h"

#include <gtest/gtest.h>

namespace {

// Both reduced direction and reduced distance get the one value `reduced`, so a test can tell a
// reduced value from the raw one it came from.
CObservation Obs(const char* target, double dir, double dist, double reduced) {
    CObservation o;
    o.m_Target = target;
    o.m_Direction = dir;
    o.m_Distance = dist;
    o.m_RedDirection = o.m_RedDistance = reduced;
    return o;
}

}  // namespace

TEST(Document, SchemeDefaultsAndProfileValues) {
    bresk::CMemoryProfile empty;
    // SetProfile hands back the profile it replaces; restoring it at the end keeps later tests
    // from reading this test's store.
    bresk::CProfile* old = bresk::SetProfile(&empty);
    {
        CBreskDoc doc;
        EXPECT_EQ(g_BreskDoc, &doc);
        EXPECT_EQ(doc.m_MO, 2.5);
        EXPECT_EQ(doc.m_MS, 5.0);
        EXPECT_EQ(doc.m_MR, 5.0);
        EXPECT_EQ(doc.m_Level, 2);
        EXPECT_EQ(doc.m_Level1, 2);
        EXPECT_EQ(doc.m_Mothed, 1);
        EXPECT_EQ(doc.m_Degree, 1);
        EXPECT_EQ(doc.m_Limit, 2);
        // The five settings are checked together through their sum.
        EXPECT_EQ(doc.m_LevelorAngle + doc.m_MothedLevel + doc.m_DisMethod + doc.m_LevelMethod + doc.m_PetLimitErr, 0);
        EXPECT_EQ(doc.m_DisError, 0.0);
        EXPECT_EQ(doc.m_PlaneM0, -1);
        EXPECT_EQ(doc.m_HeightM0, -1);
        EXPECT_EQ(doc.m_HeightLimitCoef[0], 4);
        EXPECT_EQ(doc.m_HeightLimitCoef[3], 35);
        EXPECT_EQ(doc.m_ApproxReady, 0);
    }
    bresk::CMemoryProfile stored;
    stored.WriteString("obser", "MO", "3.25");
    stored.WriteString("obser", "DisError", "abc");  // not a number: atof gives 0
    stored.WriteInt("obser", "DisMethod", 2);
    stored.WriteInt("obser", "Mothed", 0);
    // A second document built after the switch reads these keys; keys not written keep the
    // defaults seen above.
    bresk::SetProfile(&stored);
    {
        CBreskDoc doc;
        EXPECT_EQ(doc.m_MO, 3.25);
        EXPECT_EQ(doc.m_DisError, 0.0);
        EXPECT_EQ(doc.m_DisMethod, 2);
        EXPECT_EQ(doc.m_Mothed, 0);
    }
    bresk::SetProfile(old);
}

TEST(Document, DeleteContentsResetsResultsAndKeepsHeaderAndScheme) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.m_Stations.resize(3);
    doc.m_Conditions.resize(2);
    doc.m_UnknownOrder = {"A"};
    doc.m_PointCount = doc.m_StationCount = doc.m_KnownPlane = 3;
    doc.m_PlaneM0 = 1.2;
    doc.m_HeightM0 = 3.4;
    doc.m_ApproxReady = 1;
    doc.m_NonOriented = 1;
    doc.m_Weight = 7;
    doc.m_WeakestSide = "A-B";
    doc.m_WeakestSideError = 0.05;
    doc.m_QPlane.SetDense(2, {1, 0, 0, 1});
    doc.m_NetProperty.m_Software = "X";
    doc.m_NetProperty.m_Name = "网";
    doc.m_MO = 1.0;
    // Marked modified here so the reset can be seen to clear the flag.
    doc.SetModifiedFlag();
    g_SelectedLoop = 5;

    doc.DeleteContents();
    EXPECT_TRUE(doc.m_Stations.empty());
    EXPECT_TRUE(doc.m_Conditions.empty());
    EXPECT_TRUE(doc.m_UnknownOrder.empty());
    EXPECT_EQ(doc.m_PointCount + doc.m_StationCount + doc.m_KnownPlane, 0);
    EXPECT_EQ(doc.m_PlaneM0, -1);
    EXPECT_EQ(doc.m_HeightM0, -1);
    EXPECT_EQ(doc.m_ApproxReady, 0);
    EXPECT_EQ(doc.m_NonOriented, 0);
    EXPECT_EQ(doc.m_Weight, 1.0);
    EXPECT_TRUE(doc.m_WeakestSide.empty());
    EXPECT_EQ(doc.m_WeakestSideError, 0);
    EXPECT_TRUE(doc.m_QPlane.Empty());
    // Unlike the name, the software field is overwritten with a fixed value rather than kept.
    EXPECT_EQ(doc.m_NetProperty.m_Software, "VeyracTolvane2002");
    EXPECT_EQ(doc.m_NetProperty.m_Name, "网");
    EXPECT_EQ(doc.m_MO, 1.0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(g_SelectedLoop, 0);
    // The recording seam sees exactly one event for the whole reset.
    EXPECT_EQ(ui.events, std::vector<DocEvent>{DocEvent::ContentsDeleted});
}

TEST(Records, CopySemantics) {
    CObservation src = Obs("B", 30.1520, 100, 9);
    CObservation copied(src);
    EXPECT_EQ(copied.m_RedDirection, 9);  // a copy carries the reduced values

    CObservation dst = Obs("C", 1, 2, 5);
    dst.AssignRaw(src);  // the record's own assignment keeps the destination's reduced values
    EXPECT_EQ(dst.m_Target, "B");
    EXPECT_EQ(dst.m_Direction, 30.1520);
    EXPECT_EQ(dst.m_RedDirection, 5);

    CStation a, b;
    a.m_Name = "A";
    a.m_Type = 11;
    a.m_Obs = {Obs("B", 0, 10, 1), Obs("C", 45, 20, 2)};
    b.m_Obs = {Obs("Z", 1, 1, 7)};
    // Observations are matched by position: b had one, a has two, so b's first keeps its reduced
    // value 7 while the second is created with reduced values 0 and a's raw ones.
    b.AssignRaw(a);
    ASSERT_EQ(b.m_Obs.size(), 2u);
    EXPECT_EQ(b.m_Obs[0].m_RedDistance, 7);  // kept from the destination's first observation
    EXPECT_EQ(b.m_Obs[1].m_RedDistance, 0);  // a fresh element: reduced values 0
    EXPECT_EQ(b.m_Obs[1].m_Distance, 20);
}

// Reduced values must travel with their records when the station vector shifts: P1's first
// distance, raw 101, stays 101 at index 0 after the erase; P2's 555 stays through the erase and a
// later insert at the front, ending at index 2.
TEST(Records, DeletingAPointKeepsTheOtherPointsReducedValues) {
    CBreskDoc doc;
    for (int i = 0; i < 3; ++i) {
        CStation st;
        st.m_Name = "P" + std::to_string(i);
        st.m_Obs = {Obs("X", 0, 100 + i, 0), Obs("Y", 10 + i, 200 + i, 0)};
        doc.m_Stations.push_back(st);
    }
    doc.ResetReducedValues();
    // Set after the reset so it can only survive if the vector moves keep it.
    doc.m_Stations[2].m_Obs[1].m_RedDistance = 555;  // a reduced value that differs from its raw one
    doc.m_Stations.erase(doc.m_Stations.begin());
    EXPECT_EQ(doc.m_Stations[0].m_Obs[0].m_RedDistance, 101);
    EXPECT_EQ(doc.m_Stations[1].m_Obs[1].m_RedDistance, 555);
    doc.m_Stations.insert(doc.m_Stations.begin(), CStation());
    EXPECT_EQ(doc.m_Stations[2].m_Obs[1].m_RedDistance, 555);
}

TEST(Records, ResetReducedValuesCopiesExactlyTheFiveReducedValues) {
    CBreskDoc doc;
    CStation st;
    CObservation o;
    o.m_Direction = 1;
    o.m_VertAngle = 2;
    o.m_Distance = 3;
    o.m_SlopeDist = 4;
    o.m_HeightDiff = 5;
    o.m_TargetHeight = 6;
    o.m_TargetEccDistance = 7;
    o.m_TargetEccAngle = 8;
    o.m_ZeroDirAngle = 9;
    // Every reduced field starts at -1, so each one that ResetReducedValues fills is seen to
    // change.
    o.m_RedDirection = o.m_RedVertAngle = o.m_RedDistance = o.m_RedSlopeDist = o.m_RedHeightDiff = -1;
    st.m_Obs.push_back(o);
    doc.m_Stations.push_back(st);
    doc.ResetReducedValues();
    const CObservation& r = doc.m_Stations[0].m_Obs[0];
    EXPECT_EQ(r.m_RedDirection, 1);
    EXPECT_EQ(r.m_RedVertAngle, 2);
    EXPECT_EQ(r.m_RedDistance, 3);
    EXPECT_EQ(r.m_RedSlopeDist, 4);
    EXPECT_EQ(r.m_RedHeightDiff, 5);
    // The target height is not a reduced field and keeps its own value.
    EXPECT_EQ(r.m_TargetHeight, 6);
}
