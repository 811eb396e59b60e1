// Each sample project opened as a surveyor opens it (read, checked, approximated), then adjusted: the
// coordinates, heights, unit-weight errors and cofactors agree with an independent least-squares solve,
// and the adjusted points lie within the observation noise of the truth the sample was made from.
#include "IndependentLs.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace indep;

namespace {

// Runs each sample project through the path a surveyor takes: it is opened (read, checked and
// approximated), then adjusted with OnCalcLsq. The independent plane and height solves must be
// taken before the first OnCalcLsq, because they start from the same approximations the adjustment
// starts from. After one command the results must match those solves and the truth CSV. After a
// second command they must match the solves to the ninth decimal. Finally NoteDataEdited must drop
// every result and raise ResultsStale only once, even when it is called twice.
struct TruePoint {
    double X, Y, H;
};

// Skips the header line and keys each row by point name, so a repeated name keeps only its last
// row. A field that is not a number makes std::stod throw, failing the test. An unreadable file
// gives an empty map, and truth.at then throws for the first point looked up.
std::map<std::string, TruePoint> ReadTruth(const std::string& path) {
    std::map<std::string, TruePoint> truth;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // name,X,Y,H
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string name, x, y, h;
        std::getline(s, name, ',');
        std::getline(s, x, ',');
        std::getline(s, y, ',');
        std::getline(s, h, ',');
        truth[name] = {std::stod(x), std::stod(y), std::stod(h)};
    }
    return truth;
}

// plane and height choose which adjustments are checked; the tolerance of a part that is not
// checked is never read.
struct Case {
    const char* name;
    bool plane, height;
    double planeTruthTol, heightTruthTol;  // metres
};

class ExampleAdjust : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ExampleAdjust, AgreesWithAnIndependentSolveAndWithTheTruth) {
    const Case c = GetParam();
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(testutil::SourcePath(std::string("examples/") + c.name + ".txt")));
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    ASSERT_EQ(doc.m_ApproxReady, 1);

    // The reference solves start from the same approximations the adjustment starts from.
    const PlaneCheck plane = c.plane ? IndependentPlane(doc) : PlaneCheck();
    // A default-constructed check is only a placeholder, read only when its flag is set.
    const HeightCheck height = c.height ? IndependentHeights(doc) : HeightCheck();

    doc.OnCalcLsq();
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    const auto truth = ReadTruth(testutil::SourcePath(std::string("tests/data/truth/") + c.name + ".csv"));

    if (c.plane) {
        ASSERT_GT(plane.u, 0);
        // k walks the reference vectors, which hold only the unknown points in the order of
        // m_Stations, so known points are skipped without advancing it.
        int k = 0;
        for (const CStation& st : doc.m_Stations) {
            if (st.PlaneKnown()) continue;
            EXPECT_NEAR(st.m_Y, plane.Y[k], 1e-5) << st.m_Name;
            EXPECT_NEAR(st.m_X, plane.X[k], 1e-5) << st.m_Name;
            EXPECT_NEAR(st.m_Y, truth.at(st.m_Name).Y, c.planeTruthTol) << st.m_Name;
            EXPECT_NEAR(st.m_X, truth.at(st.m_Name).X, c.planeTruthTol) << st.m_Name;
            ++k;
        }
        EXPECT_NEAR(doc.m_PlaneM0, plane.m0, 1e-4);
        // Two coordinates per unknown point: with u = 3 the cofactor matrix is 6 by 6. The
        // document indexes it from 1, while plane.Q is row-major from 0.
        const int n = 2 * plane.u;
        ASSERT_TRUE(doc.HasPlaneResult());
        ASSERT_EQ(doc.PlaneCofactorSize(), n);
        // The cofactor tolerance is scaled by the largest magnitude in Q, so networks of any size
        // share one relative bound.
        double qMax = 0;
        for (double q : plane.Q) qMax = std::max(qMax, std::fabs(q));
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                EXPECT_NEAR(doc.PlaneCofactor(i, j), plane.Q[(i - 1) * n + (j - 1)], 1e-6 * qMax);
        EXPECT_GT(doc.m_MaxPointError, 0);
        EXPECT_LT(doc.m_MaxPointError, 0.05);
        RecordProperty(std::string(c.name) + "_plane_m0", std::to_string(doc.m_PlaneM0));
    }
    if (c.height) {
        ASSERT_GT(height.u, 0);
        int k = 0;
        for (const CStation& st : doc.m_Stations) {
            if (st.HeightKnown()) continue;
            EXPECT_NEAR(st.m_H, height.H[k], 1e-6) << st.m_Name;
            EXPECT_NEAR(st.m_H, truth.at(st.m_Name).H, c.heightTruthTol) << st.m_Name;
            ++k;
        }
        EXPECT_NEAR(doc.m_HeightM0, height.m0, 1e-7);
        ASSERT_TRUE(doc.HasHeightResult());
        ASSERT_EQ(doc.HeightCofactorSize(), height.u);
        for (int i = 1; i <= height.u; ++i)
            for (int j = 1; j <= height.u; ++j)
                EXPECT_NEAR(doc.HeightCofactor(i, j), height.Q[(i - 1) * height.u + (j - 1)], 1e-9);
        RecordProperty(std::string(c.name) + "_height_m0", std::to_string(doc.m_HeightM0));
    }
    // An m0 of zero or more marks an adjustment that was made, and the sign must agree with the
    // flags of the case.
    EXPECT_EQ(doc.m_PlaneM0 >= 0, c.plane);
    EXPECT_EQ(doc.m_HeightM0 >= 0, c.height);

    // The first command stops once its corrections fall below its threshold; a second one starts where the
    // first settled, and its passes leave every point, m0 and cofactor where the independent solve
    // converged, to the ninth decimal.
    doc.OnCalcLsq();
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    // The tolerance is scaled to the diagonal, with indexes from 0. For example, Q[i][i] = 4e-4
    // and Q[j][j] = 1e-4 give 1e-9 × 2e-2 = 2e-11.
    auto relative = [](const std::vector<double>& Q, int n, int i, int j) {
        return 1e-9 * std::sqrt(Q[static_cast<size_t>(i) * n + i] * Q[static_cast<size_t>(j) * n + j]);
    };
    if (c.plane) {
        int k = 0;
        for (const CStation& st : doc.m_Stations) {
            if (st.PlaneKnown()) continue;
            EXPECT_NEAR(st.m_Y, plane.Y[k], 1e-9) << st.m_Name;
            EXPECT_NEAR(st.m_X, plane.X[k], 1e-9) << st.m_Name;
            ++k;
        }
        EXPECT_NEAR(doc.m_PlaneM0, plane.m0, 1e-9 * plane.m0);
        const int n = 2 * plane.u;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                EXPECT_NEAR(doc.PlaneCofactor(i + 1, j + 1), plane.Q[static_cast<size_t>(i) * n + j],
                            relative(plane.Q, n, i, j));
    }
    if (c.height) {
        int k = 0;
        for (const CStation& st : doc.m_Stations) {
            if (st.HeightKnown()) continue;
            EXPECT_NEAR(st.m_H, height.H[k++], 1e-9) << st.m_Name;
        }
        EXPECT_NEAR(doc.m_HeightM0, height.m0, 1e-9 * height.m0);
        const int n = height.u;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                EXPECT_NEAR(doc.HeightCofactor(i + 1, j + 1), height.Q[static_cast<size_t>(i) * n + j],
                            relative(height.Q, n, i, j));
    }

    // An edit of the data leaves no result behind, and the screen hears of it once.
    ui.events.clear();
    // Clearing results also resets m_ApproxReady, so a later adjustment needs fresh
    // approximations.
    doc.NoteDataEdited();
    EXPECT_FALSE(doc.HasPlaneResult());
    EXPECT_FALSE(doc.HasHeightResult());
    EXPECT_EQ(doc.m_ApproxReady, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), DocEvent::ResultsStale), 1);
    // With no result left to drop, a second edit must not announce staleness again.
    doc.NoteDataEdited();
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), DocEvent::ResultsStale), 1);
}

// Each instance is named after its sample. A tolerance of 0 sits only on a part its case does not
// check.
INSTANTIATE_TEST_SUITE_P(Samples, ExampleAdjust,
                         ::testing::Values(Case{"traverse", true, false, 0.02, 0},
                                           Case{"triangulation", true, false, 0.02, 0},
                                           Case{"levelling", false, true, 0, 0.01},
                                           Case{"combined", true, true, 0.02, 0.02}),
                         [](const auto& info) { return std::string(info.param.name); });
