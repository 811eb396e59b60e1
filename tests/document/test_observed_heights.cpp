// Trigonometric heighting computes its height differences beside the observations: opening, computing,
// the wizard and saving leave the observed height differences as they were read or typed, however often
// they run, while the approximations and the adjustment use the computed ones.
//
// The fixture tests/data/trig_reciprocal.txt: A (known height, no instrument height) and D (known height)
// with the new points B and C between them, observed both ways; A-B carries a recorded 5.8300 m that A
// cannot recompute, C-D a recorded 2.1000 m that C can, the other fields are empty; D-A is seen one way.
#include "IndependentLs.h"
#include "Numbers.h"
#include "Profile.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The height difference of one sight (m), written out here from the heighting's formula: vertical angle
// (ddd.mmss), horizontal distance, instrument height and target height.
double Sight(double vert, double D, double inst, double target) {
    return std::tan(CBreskDoc::DmsToRad(vert)) * D + 0.42 * D * D / 6370000 + inst - target;
}
// A reciprocal pair's mean, to 0.1 mm.
double Mean(double forward, double backward) { return std::round((forward - backward) / 2 * 1e4) / 1e4; }

// The fixture's sights in file order.
const double kAB = 5.83, kCD = 2.1;  // the recorded height differences
const double hBA = Sight(-0.251964, 800, 1.5, 1.5), hBC = Sight(0.1, 1000, 1.5, 1.8),
             hCB = Sight(-0.090552, 1000, 1.5, 1.6), hCD = Sight(0.05, 900, 1.5, 1.5),
             hDC = Sight(-0.054671, 900, 1.6, 1.5), hDA = Sight(-0.173676, 2000, 1.6, 1.5);
const std::vector<double> kObserved = {kAB, 0, 0, 0, kCD, 0, 0};

struct Scheme {
    const char* what;
    int trigonObser;
    std::vector<double> working;  // the height differences the computations use, in file order
};
const Scheme kSchemes[] = {
    // Two ways: A cannot compute A-B, so its recorded value is meaned with B's sight (5.8409), and B-A
    // keeps the mean when B's visit meets the pair again. Recorded C-D gives way to the mean of C's and
    // D's sights.
    {"two-way", 1, {Mean(kAB, hBA), -Mean(kAB, hBA), Mean(hBC, hCB), -Mean(hBC, hCB), Mean(hCD, hDC), -Mean(hCD, hDC), hDA}},
    // One way: each sight alone; A-B stays as recorded.
    {"one-way", 0, {kAB, hBA, hBC, hCB, hCD, hDC, hDA}},
};

std::vector<double> Working(const CBreskDoc& doc) {
    std::vector<double> v;
    for (const CStation& st : doc.m_Stations)
        for (const CObservation& o : st.m_Obs) v.push_back(o.WorkingHeightDiff());
    return v;
}
std::vector<double> Observed(const CBreskDoc& doc) {
    std::vector<double> v;
    for (const CStation& st : doc.m_Stations)
        for (const CObservation& o : st.m_Obs) v.push_back(o.m_HeightDiff);
    return v;
}
void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, double tol) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol) << "sight " << i + 1;
}

class ObservedHeights : public ::testing::Test {
protected:
    void SetUp() override { saved_ = bresk::SetProfile(&profile_); }
    void TearDown() override { bresk::SetProfile(saved_); }

    // The fixture with the given TrigonObser value, written to a file of its own; its bytes.
    std::string Fixture(int trigonObser) {
        std::string bytes = testutil::ReadBytes(testutil::SourcePath("tests/data/trig_reciprocal.txt"));
        const std::string key = "TrigonObser:1";
        bytes.replace(bytes.find(key), key.size(), "TrigonObser:" + std::to_string(trigonObser));
        testutil::WriteBytes(path, bytes);
        return bytes;
    }

    testutil::TempDir dir;
    const std::string path = dir.File("trig.txt");

private:
    bresk::CMemoryProfile profile_;
    bresk::CProfile* saved_ = nullptr;
};

}  // namespace

// Four rounds of open and save give the file back byte for byte each time, and every opening computes
// the same height differences (the recorded A-B once went 5.8300, 5.8409, 5.8464, 5.8491, 5.8505).
TEST_F(ObservedHeights, OpenAndSaveKeepTheFile) {
    for (const Scheme& s : kSchemes) {
        SCOPED_TRACE(s.what);
        CRecordingUi ui;
        const std::string bytes = Fixture(s.trigonObser);
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE(round);
            CBreskDoc doc;
            doc.DeleteContents();
            ASSERT_TRUE(doc.OpenDataFile(path));
            ASSERT_EQ(doc.m_ApproxReady, 1);
            ExpectNear(Working(doc), s.working, 1e-9);
            EXPECT_EQ(Observed(doc), kObserved);
            ASSERT_TRUE(doc.OnFileSaveData());
            EXPECT_EQ(testutil::FirstDifference(bytes, testutil::ReadBytes(path)), "");
        }
        EXPECT_TRUE(ui.Texts().empty()) << ui.Texts()[0];
    }
    // The value the drift started from, as the surveyor reads it.
    EXPECT_NEAR(kSchemes[0].working[0], 5.8409, 1e-12);
}

// Misclosures, the adjustment and two wizard runs: the misclosure and the adjustment use the computed
// height differences, every run gives the same heights, and the file written by the wizard is the file read.
TEST_F(ObservedHeights, ComputingAndTheWizardKeepTheFile) {
    for (const Scheme& s : kSchemes) {
        SCOPED_TRACE(s.what);
        CWizardFileUi ui;
        ui.path = path;
        const std::string bytes = Fixture(s.trigonObser);
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(path));
        doc.OnCalcMisclosure();
        // One closed levelling loop, A-B-C-D and back to A along the known heights; its misclosure (mm)
        // sums the computed height differences C-D, A-B and B-C (in either direction round the loop).
        ASSERT_EQ(doc.m_MisclosureRows.size(), 1u);
        const double loop = 1000 * (s.working[4] + (100 - 109.889) + s.working[0] + s.working[2]);
        EXPECT_NEAR(std::fabs(bresk::AtoF(doc.m_MisclosureRows[0].m_Text[1])), std::fabs(loop), 0.05);
        const indep::HeightCheck ref = indep::IndependentHeights(doc);
        doc.OnCalcLsq();
        ASSERT_TRUE(doc.HasHeightResult());
        const double HB = doc.m_Stations[1].m_H, HC = doc.m_Stations[2].m_H;
        EXPECT_NEAR(HB, ref.H[0], 1e-6);
        EXPECT_NEAR(HC, ref.H[1], 1e-6);
        ASSERT_TRUE(doc.OnFileSaveData());
        EXPECT_EQ(testutil::FirstDifference(bytes, testutil::ReadBytes(path)), "");

        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            doc.OnFileLsqWizard();
            ASSERT_TRUE(doc.HasHeightResult());
            EXPECT_NEAR(doc.m_Stations[1].m_H, HB, 1e-9);
            EXPECT_NEAR(doc.m_Stations[2].m_H, HC, 1e-9);
            ExpectNear(Working(doc), s.working, 1e-9);
            EXPECT_EQ(testutil::FirstDifference(bytes, testutil::ReadBytes(path)), "");
        }
        EXPECT_TRUE(ui.Texts().empty()) << ui.Texts()[0];
    }
}

// A typed vertical angle, distance, instrument or target height leaves the computed height differences
// stale: the adjustment waits for the approximations, which compute them again from the new value,
// while the observed height differences stay as they were.
TEST_F(ObservedHeights, EditedInputsAreComputedAgainByTheApproximations) {
    struct Edit {
        const char* what;
        std::function<void(CBreskDoc&)> apply;  // as the panes commit it
        double hBA;                             // B's sight to A as computed from the edited value
    } edits[] = {
        {"vertical angle",
         [](CBreskDoc& d) { d.m_Stations[1].m_Obs[0].m_VertAngle = d.m_Stations[1].m_Obs[0].m_RedVertAngle = -0.252; },
         Sight(-0.252, 800, 1.5, 1.5)},
        {"distance",
         [](CBreskDoc& d) { d.m_Stations[1].m_Obs[0].m_Distance = d.m_Stations[1].m_Obs[0].m_RedDistance = 801; },
         Sight(-0.251964, 801, 1.5, 1.5)},
        {"instrument height", [](CBreskDoc& d) { d.m_Stations[1].m_InstHeight = 1.51; },
         Sight(-0.251964, 800, 1.51, 1.5)},
        {"target height", [](CBreskDoc& d) { d.m_Stations[1].m_Obs[0].m_TargetHeight = 1.49; },
         Sight(-0.251964, 800, 1.5, 1.49)},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        CRecordingUi ui;
        Fixture(1);
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(path));
        e.apply(doc);
        doc.NoteDataEdited();
        EXPECT_EQ(doc.m_ApproxReady, 0);  // the adjustment command is disabled until the approximations ran
        doc.OnCalcApproxCoord();
        ASSERT_EQ(doc.m_ApproxReady, 1);
        EXPECT_NEAR(doc.m_Stations[1].m_Obs[0].WorkingHeightDiff(), -Mean(kAB, e.hBA), 1e-9);
        EXPECT_NEAR(doc.m_Stations[0].m_Obs[0].WorkingHeightDiff(), Mean(kAB, e.hBA), 1e-9);
        // B's approximate height from A, as the mean of both ways.
        EXPECT_NEAR(doc.m_Stations[1].m_H, 100 + Mean(kAB, e.hBA), 1e-9);
        EXPECT_EQ(Observed(doc), kObserved);
        EXPECT_TRUE(ui.Texts().empty()) << ui.Texts()[0];
    }
}

// A distance or instrument height taken away leaves the sight without a computed height difference: the
// value computed from the old distance is gone with the edit, so the data check does not take it for a
// height difference without a distance, and the pair's other leg stands for it.
TEST_F(ObservedHeights, InputsTakenAwayTakeTheComputedValueWithThem) {
    struct Edit {
        const char* what;
        std::function<void(CBreskDoc&)> apply;  // as the panes commit it
    } edits[] = {
        {"distance", [](CBreskDoc& d) { d.m_Stations[1].m_Obs[0].m_Distance = d.m_Stations[1].m_Obs[0].m_RedDistance = 0; }},
        {"instrument height", [](CBreskDoc& d) { d.m_Stations[1].m_InstHeight = 0; }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        CRecordingUi ui;
        Fixture(1);
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(path));
        ASSERT_NEAR(doc.m_Stations[1].m_Obs[0].WorkingHeightDiff(), -Mean(kAB, hBA), 1e-9);
        e.apply(doc);
        doc.NoteDataEdited();
        EXPECT_FALSE(doc.m_Stations[1].m_Obs[0].m_TrigHeightDiff.has_value());
        doc.OnCalcApproxCoord();
        EXPECT_TRUE(ui.Texts().empty()) << ui.Texts()[0];
        ASSERT_EQ(doc.m_ApproxReady, 1);
        // B-A cannot be computed any more: A-B, recorded, stands for the pair.
        EXPECT_FALSE(doc.m_Stations[1].m_Obs[0].m_TrigHeightDiff.has_value());
        EXPECT_NEAR(doc.m_Stations[1].m_H, 100 + kAB, 1e-9);
        EXPECT_EQ(Observed(doc), kObserved);
    }
}

// The computed height differences belong to the trigonometric heighting: a scheme changed to levelling
// drops them, so the levelling takes the observed ones (B's height from the recorded A-B, C's from the
// recorded C-D), the data check naming the sections that hold none, and changed back the approximations
// compute them again.
TEST_F(ObservedHeights, SchemeChangedToLevellingTakesTheObservedValues) {
    CRecordingUi ui;
    Fixture(0);
    CBreskDoc doc;
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(path));
    ExpectNear(Working(doc), kSchemes[1].working, 1e-9);

    CCalcScheme scheme = doc.GetCalcScheme();
    scheme.m_LevelorAngle = 0;
    doc.SetCalcScheme(scheme);
    EXPECT_EQ(Working(doc), kObserved);
    doc.OnCalcApproxCoord();
    ASSERT_EQ(doc.m_ApproxReady, 1);
    EXPECT_NEAR(doc.m_Stations[1].m_H, 100 + kAB, 1e-9);
    EXPECT_NEAR(doc.m_Stations[2].m_H, 109.889 - kCD, 1e-9);

    scheme.m_LevelorAngle = 1;
    doc.SetCalcScheme(scheme);
    doc.OnCalcApproxCoord();
    ASSERT_EQ(doc.m_ApproxReady, 1);
    ExpectNear(Working(doc), kSchemes[1].working, 1e-9);
    EXPECT_NEAR(doc.m_Stations[1].m_H, 100 - hBA, 1e-9);
    EXPECT_EQ(Observed(doc), kObserved);
    std::string idle;
    for (const char* line : {"2个测站点：\"B\"的第1个观测值（照准点\"A\"）", "2个测站点：\"B\"的第2个观测值（照准点\"C\"）",
                             "3个测站点：\"C\"的第1个观测值（照准点\"B\"）", "4个测站点：\"D\"的第1个观测值（照准点\"C\"）",
                             "4个测站点：\"D\"的第2个观测值（照准点\"A\"）"})
        idle += std::string("第") + line + "有距离(或测站数)但高差为空或为0，不参加平差！\n";
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{idle});
}

// Flat ground: A (100 m) and B sight each other over 1 km under the same −13.60", so the pair's mean is
// the half difference of their target heights. A mean of exactly 0, or of ±0.02 mm, rounds to 0.0000: a
// computed height difference of 0, which is a value like any other. B's height comes from it, the loop
// A-B-C closes through it, and the adjustment takes it as an observation (six rows, redundancy 1), as the
// control pair 0.1 mm apart does; the file keeps what was read, and opens again to the same heights.
TEST_F(ObservedHeights, AComputedZeroIsAHeightDifference) {
    // C sights: B–C over 900 m, A–C over 800 m, with their means to 0.1 mm by the formula.
    const double mBC = Mean(Sight(0.102, 900, 1.5, 1.5), Sight(-0.104379, 900, 1.5, 1.5));
    const double mAC = Mean(Sight(0.114142, 800, 1.5, 1.5), Sight(-0.12037, 800, 1.5, 1.5));
    ASSERT_NEAR(mBC, 2.7572, 1e-12);
    ASSERT_NEAR(mAC, 2.7637, 1e-12);
    const struct {
        const char* what;
        const char *vAB, *vBA;  // target heights of A→B and B→A
        double mAB;             // the rounded mean, to the last bit
        double exact;           // the mean before rounding
    } cases[] = {
        {"a mean of exactly 0", "1.500000", "1.500000", 0.0, 0.0},
        {"B 0.02 mm above A", "1.500000", "1.500040", 0.0, 0.00002},
        {"B 0.02 mm below A", "1.500040", "1.500000", -0.0, -0.00002},
        {"B 0.1 mm above A", "1.500000", "1.500200", 0.0001, 0.0001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingUi ui;
        const std::string bytes = bresk::Format(
            "\r\n[NET]\r\nName:\r\nOrgan:\r\nObser:\r\nComputer:\r\nRecorder:\r\nRemark:\r\nSoftware:VeyracTolvane2002\r\n\r\n"
            "[PARA]\r\nMO:2.5\r\nMS:5.0\r\nMR:5.0\r\nDistanceError:0.0000\r\nDistanceMethod:0\r\nLevelMethod:0\r\n"
            "Mothed:1\r\nLevelTrigon:1\r\nTrigonObser:1\r\nTimes:1\r\nLevel:2\r\nLevel1:2\r\nLimit:2\r\nFormat:5\r\n\r\n"
            "[STATION]\r\nA,11,1000.000000,1000.000000,100.000000,1.500000,,\r\n"
            "B,10,1000.000000,2000.000000,,1.500000,,\r\nC,10,1700.000000,1600.000000,,1.500000,,\r\n\r\n"
            "[OBSER]\r\nA,B,,1000.000000,,,-0.001360,%s,,,\r\nA,C,,800.000000,,,0.114142,1.500000,,,\r\n"
            "B,A,,1000.000000,,,-0.001360,%s,,,\r\nB,C,,900.000000,,,0.102000,1.500000,,,\r\n"
            "C,B,,900.000000,,,-0.104379,1.500000,,,\r\nC,A,,800.000000,,,-0.120370,1.500000,,,\r\n",
            c.vAB, c.vBA);
        EXPECT_NEAR((Sight(-0.00136, 1000, 1.5, bresk::AtoF(c.vAB)) - Sight(-0.00136, 1000, 1.5, bresk::AtoF(c.vBA))) / 2,
                    c.exact, 1e-9);
        testutil::WriteBytes(path, bytes);
        CBreskDoc doc;
        doc.DeleteContents();
        ASSERT_TRUE(doc.OpenDataFile(path));
        EXPECT_TRUE(ui.Texts().empty()) << ui.Texts()[0];
        ASSERT_EQ(doc.m_ApproxReady, 1);
        const CObservation &ab = doc.m_Stations[0].m_Obs[0], &ba = doc.m_Stations[1].m_Obs[0];
        EXPECT_EQ(ab.WorkingHeightDiff(), c.mAB);
        EXPECT_EQ(ba.WorkingHeightDiff(), -c.mAB);
        EXPECT_TRUE(ab.IsAveragedLeg() && ba.IsAveragedLeg());
        EXPECT_NEAR(doc.m_Stations[1].m_H, 100 + c.mAB, 1e-12);  // B's approximate height

        // One loop, A-B-C: its misclosure (mm) sums the three means round it.
        doc.OnCalcMisclosure();
        ASSERT_EQ(doc.m_MisclosureRows.size(), 1u);
        EXPECT_EQ(doc.m_MisclosureRows[0].m_Image, 0) << doc.m_MisclosureRows[0].m_Text[0];
        EXPECT_NEAR(std::fabs(bresk::AtoF(doc.m_MisclosureRows[0].m_Text[1])), std::fabs(1000 * (c.mAB + mBC - mAC)), 0.05);

        const indep::HeightCheck ref = indep::IndependentHeights(doc);
        doc.OnCalcLsq();
        EXPECT_TRUE(ui.Texts().empty()) << ui.Texts()[0];
        ASSERT_TRUE(doc.HasHeightResult());
        EXPECT_EQ(doc.m_DisCount, 6);  // a residual for every leg, A-B's two included
        // Independent: unknowns H_B, H_C; one row per pair of weight 2 / L: a redundancy of 1.
        const struct {
            int from, to;
            double L, h;
        } pairs[] = {{0, 1, 1.0, c.mAB}, {1, 2, 0.9, mBC}, {0, 2, 0.8, mAC}};
        std::vector<double> x = {100, 102};
        const indep::LsResult ls = indep::SolveLs(x, [&](const std::vector<double>& h) {
            std::vector<indep::Row> eq;
            for (const auto& p : pairs) {
                indep::Row r;
                if (p.to > 0) r.a.push_back({p.to - 1, 1.0});
                if (p.from > 0) r.a.push_back({p.from - 1, -1.0});
                r.l = (p.to > 0 ? h[p.to - 1] : 100.0) - (p.from > 0 ? h[p.from - 1] : 100.0) - p.h;
                r.p = 2 / p.L;
                eq.push_back(r);
            }
            return eq;
        });
        EXPECT_NEAR(doc.m_Stations[1].m_H, x[0], 1e-9);
        EXPECT_NEAR(doc.m_Stations[2].m_H, x[1], 1e-9);
        EXPECT_NEAR(doc.m_HeightM0, std::sqrt(ls.vpv / (3 - 2)), 1e-9);
        EXPECT_NEAR(doc.m_HeightM0, ref.m0, 1e-9);

        // The file keeps the observed fields (none here): saved, it is the file read, and opened again it
        // gives the same heights.
        ASSERT_TRUE(doc.OnFileSaveData());
        EXPECT_EQ(testutil::FirstDifference(bytes, testutil::ReadBytes(path)), "");
        CBreskDoc again;
        again.DeleteContents();
        ASSERT_TRUE(again.OpenDataFile(path));
        again.OnCalcLsq();
        EXPECT_NEAR(again.m_Stations[1].m_H, doc.m_Stations[1].m_H, 1e-12);
        EXPECT_NEAR(again.m_Stations[2].m_H, doc.m_Stations[2].m_H, 1e-12);
        EXPECT_TRUE(ui.Texts().empty()) << ui.Texts()[0];
    }
}
