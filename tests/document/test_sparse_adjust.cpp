// The sparse normal equations and their selected inverse, and the adjustment at sizes the dense matrix
// could not hold: a generated 300-point network against the independent dense solve (coordinates, m0,
// cofactors, the side table and every maximum), and projects of 40,000 levelling and 20,000 plane points
// opened and adjusted.
#include "GeneratedNetwork.h"
#include "IndependentLs.h"
#include "RecordingUi.h"
#include "SparseNormals.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

using namespace indep;

TEST(SparseNormals, SelectedInverseMatchesTheDenseInverse) {
    // Random sparse symmetric positive definite matrices of points with one and with two unknowns, and
    // one of two unconnected parts (a factor whose tree has two roots).
    struct Case {
        int blockSize, parts;
    } cases[] = {{1, 1}, {2, 1}, {2, 2}};
    for (const Case& cs : cases) {
        const int blockSize = cs.blockSize;
        SCOPED_TRACE(testing::Message() << blockSize << " " << cs.parts);
        std::mt19937 gen(11u + blockSize + 7u * cs.parts);
        std::uniform_real_distribution<double> u(-1, 1);
        const int blocks = 240 / blockSize, n = blocks * blockSize, part = blocks / cs.parts;
        std::vector<std::vector<int>> links(blocks);
        std::set<std::pair<int, int>> edges;
        for (int b = 0; b < blocks; ++b)
            for (int k = 0; k < 3; ++k) {
                const int o = b / part * part + static_cast<int>(gen() % part);
                if (o != b) links[b].push_back(o), edges.insert({std::min(b, o), std::max(b, o)});
            }
        CSparseNormals N;
        N.SetPattern(blocks, blockSize, links);
        N.Zero();
        // A sum of random rank-one terms on each linked pair, plus a diagonal that keeps it definite.
        std::vector<double> dense(static_cast<size_t>(n) * n, 0.0);
        auto add = [&](int r, int c, double v) {
            ASSERT_TRUE(N.Add(r, c, v));
            dense[static_cast<size_t>(r) * n + c] += v;
            if (r != c) dense[static_cast<size_t>(c) * n + r] += v;
        };
        for (auto [a, b] : edges) {
            std::vector<std::pair<int, double>> row;
            for (int i = 0; i < blockSize; ++i) row.push_back({a * blockSize + i, u(gen)}), row.push_back({b * blockSize + i, u(gen)});
            for (size_t i = 0; i < row.size(); ++i)
                for (size_t k = 0; k <= i; ++k) add(std::max(row[i].first, row[k].first), std::min(row[i].first, row[k].first), row[i].second * row[k].second);
        }
        for (int i = 0; i < n; ++i) add(i, i, 0.5 + std::fabs(u(gen)));
        ASSERT_TRUE(N.Factor());
        // The solve against the dense one.
        std::vector<double>& w = N.Rhs();
        for (int i = 0; i < n; ++i) w[i] = u(gen);
        const std::vector<double> x = N.Solve(), xd = CholeskySolve(CholeskyFactor(dense, n), n, w);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], xd[i], 1e-10);

        CCofactors Q;
        Q.SetFromFactor(N.TakeFactor());
        const std::vector<double> inv = CholeskyInverse(dense, n);
        int inside = 0, outside = 0;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                (Q.InPattern(r, c) ? inside : outside)++;
                ASSERT_NEAR(Q.At(r, c), inv[static_cast<size_t>(r) * n + c], 1e-10) << r << "," << c;
            }
        // Every point's own block and every linked pair lie in the pattern; the rest of the matrix was
        // had by solves.
        for (auto [a, b] : edges) EXPECT_TRUE(Q.InPattern(a * blockSize, b * blockSize + blockSize - 1));
        EXPECT_GT(inside, n);
        EXPECT_GT(outside, 0);
        EXPECT_FALSE(Q.HasNonFinite());
    }
}

TEST(SparseNormals, MatrixThatIsNotPositiveDefiniteIsRefused) {
    struct Case {
        const char* what;
        double a, b, c;  // [[a, b], [b, c]]
    } cases[] = {{"singular", 1, 1, 1}, {"singular up to rounding", 1, 1, 1 + 1e-15}, {"indefinite", 1, 2, 1},
                 {"not finite", 1, 0, std::nan("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSparseNormals N;
        N.SetPattern(2, 1, {{1}, {}});
        N.Zero();
        N.Add(0, 0, c.a), N.Add(1, 0, c.b), N.Add(1, 1, c.c);
        EXPECT_FALSE(N.Factor());
    }
    CSparseNormals N;
    N.SetPattern(2, 1, {{}, {}});
    EXPECT_FALSE(N.Add(1, 0, 1.0));  // outside the pattern: nothing added
}

namespace {

// The side table and maxima recomputed from given dense cofactors (Y, X of each new point in array
// order), for comparison with the document's.
struct SideRow {
    double M, mS, ratio, phi;
};

std::vector<SideRow> SideTable(const CBreskDoc& doc, const std::vector<double>& Q, int u) {
    const int n2 = 2 * u;
    std::vector<int> rank(doc.m_Stations.size(), -1);
    int k = 0;
    for (size_t i = 0; i < doc.m_Stations.size(); ++i)
        if (!doc.m_Stations[i].PlaneKnown()) rank[i] = k++;
    auto q = [&](int r, int c) { return Q[static_cast<size_t>(r) * n2 + c]; };
    std::vector<SideRow> rows;
    const double m0 = doc.m_PlaneM0;
    for (size_t b = 0; b < doc.m_Stations.size(); ++b)
        for (const CObservation& o : doc.m_Stations[b].m_Obs) {
            const int t = Find(doc, o.m_Target);
            const int rb = rank[b], rt = rank[t];
            if (rb < 0 && rt < 0) continue;
            const CStation &s = doc.m_Stations[b], &e = doc.m_Stations[t];
            const double dY = e.m_Y - s.m_Y, dX = e.m_X - s.m_X, S = std::hypot(dY, dX);
            // Side length error from the unit vector along the side on the new ends.
            std::vector<std::pair<int, double>> a;
            if (rt >= 0) a.push_back({2 * rt, dY / S}), a.push_back({2 * rt + 1, dX / S});
            if (rb >= 0) a.push_back({2 * rb, -dY / S}), a.push_back({2 * rb + 1, -dX / S});
            double aqa = 0;
            for (auto [i, ai] : a)
                for (auto [j, aj] : a) aqa += ai * q(i, j) * aj;
            double qxx, qyy, qxy;
            if (rb >= 0 && rt >= 0) {
                const int y1 = 2 * rb, x1 = y1 + 1, y2 = 2 * rt, x2 = y2 + 1;
                qxx = q(x1, x1) + q(x2, x2) - 2 * q(x1, x2);
                qyy = q(y1, y1) + q(y2, y2) - 2 * q(y1, y2);
                qxy = q(y1, x1) - q(y1, x2) - q(y2, x1) + q(y2, x2);
            } else {
                const int y = 2 * (rb >= 0 ? rb : rt), x = y + 1;
                qxx = q(x, x), qyy = q(y, y), qxy = q(y, x);
            }
            const double mS = m0 * std::sqrt(aqa);
            rows.push_back({m0 * std::sqrt(qxx + qyy), mS, S / mS, 0.5 * std::atan2(2 * qxy, qxx - qyy)});
            if (rows.back().phi < 0) rows.back().phi += kPi;
        }
    return rows;
}

}  // namespace

TEST(SparseAdjust, GeneratedNetworkAgreesWithTheDenseSolve) {
    CRecordingUi ui;
    gen::Network net = gen::Make(300, 1);
    gen::Perturb(net, 1, 0.05);
    CBreskDoc doc;
    doc.DeleteContents();
    doc.m_Stations = net.stations;
    doc.ResetReducedValues();
    const PlaneCheck ref = IndependentPlane(doc);
    // A second command starts where the first settled, so its passes leave the coordinates where the
    // independent solve converged.
    doc.OnCalcLsq();
    doc.OnCalcLsq();
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    const int u = ref.u, n2 = 2 * u;
    ASSERT_EQ(u, 292);
    int k = 0;
    for (const CStation& st : doc.m_Stations) {
        if (st.PlaneKnown()) continue;
        ASSERT_NEAR(st.m_Y, ref.Y[k], 1e-9) << st.m_Name;
        ASSERT_NEAR(st.m_X, ref.X[k], 1e-9) << st.m_Name;
        ++k;
    }
    EXPECT_NEAR(doc.m_PlaneM0, ref.m0, 1e-9 * ref.m0);
    // Every cofactor the precision measures read: each point's own block and the blocks of the two ends
    // of each observation, relative to the scale of their diagonal.
    ASSERT_EQ(doc.PlaneCofactorSize(), n2);
    auto check = [&](int r, int c) {
        const double want = ref.Q[static_cast<size_t>(r) * n2 + c];
        const double scale = std::sqrt(ref.Q[static_cast<size_t>(r) * n2 + r] * ref.Q[static_cast<size_t>(c) * n2 + c]);
        EXPECT_NEAR(doc.PlaneCofactor(r + 1, c + 1), want, 1e-9 * scale) << r << "," << c;
    };
    std::vector<int> rank(doc.m_Stations.size(), -1);
    k = 0;
    for (size_t i = 0; i < doc.m_Stations.size(); ++i)
        if (!doc.m_Stations[i].PlaneKnown()) rank[i] = k++;
    for (size_t b = 0; b < doc.m_Stations.size(); ++b)
        for (const CObservation& o : doc.m_Stations[b].m_Obs) {
            const int rb = rank[b], rt = rank[Find(doc, o.m_Target)];
            for (int p : {rb, rt})
                for (int q : {rb, rt})
                    if (p >= 0 && q >= 0)
                        for (int i = 0; i < 2; ++i)
                            for (int j = 0; j < 2; ++j) check(2 * p + i, 2 * q + j);
        }
    // A few entries between points far apart come by solves.
    check(0, n2 - 1);
    check(n2 / 2, 3);

    // The side table, the weakest side and the three maxima.
    const std::vector<SideRow> sides = SideTable(doc, ref.Q, u);
    ASSERT_EQ(doc.m_SidePrecision.GetRows(), [&] {
        size_t obs = 0;
        for (const CStation& st : doc.m_Stations) obs += st.m_Obs.size();
        return obs;
    }());
    double weakest = 0, maxM = 0, minRatio = 1e20;
    for (size_t r = 0; r < sides.size(); ++r) {
        const SideRow& w = sides[r];
        EXPECT_NEAR(doc.m_SidePrecision.GetValue(r + 1, 1), w.M, 1e-9 * w.M);
        EXPECT_NEAR(doc.m_SidePrecision.GetValue(r + 1, 2), w.mS, 1e-9 * w.mS);
        EXPECT_NEAR(doc.m_SidePrecision.GetValue(r + 1, 3), w.ratio, 1e-9 * w.ratio);
        EXPECT_NEAR(CBreskDoc::DmsToRad(doc.m_SidePrecision.GetValue(r + 1, 4)), w.phi == 0 ? 2 * kPi : w.phi, 1e-7);
        weakest = std::max(weakest, std::hypot(w.M, w.mS));
        maxM = std::max(maxM, w.M);
        minRatio = std::min(minRatio, w.ratio);
    }
    EXPECT_NEAR(doc.m_WeakestSideError, weakest, 1e-9 * weakest);
    EXPECT_NEAR(doc.m_MaxInterPointError, maxM, 1e-9 * maxM);
    EXPECT_NEAR(doc.m_MaxSideRatioError, minRatio, 1e-9 * minRatio);
    double maxPoint = 0;
    for (int p = 0; p < u; ++p)
        maxPoint = std::max(maxPoint, ref.m0 * std::sqrt(ref.Q[static_cast<size_t>(2 * p) * n2 + 2 * p] +
                                                          ref.Q[static_cast<size_t>(2 * p + 1) * n2 + 2 * p + 1]));
    EXPECT_NEAR(doc.m_MaxPointError, maxPoint, 1e-9 * maxPoint);

    // One more point that nothing observes makes the system singular: refused, and nothing changes.
    const std::vector<CStation> before = doc.m_Stations;
    const double m0 = doc.m_PlaneM0;
    CStation free;
    free.m_Name = "FREE";
    free.m_Y = 500100, free.m_X = 3400100;
    doc.m_Stations.push_back(free);
    doc.OnCalcLsq();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"数据输入有误或数据不完整！"});
    for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(doc.m_Stations[i].m_Y, before[i].m_Y);
    EXPECT_EQ(doc.m_PlaneM0, m0);
    EXPECT_EQ(doc.PlaneCofactorSize(), n2);
}

namespace {

// Writes a generated network as a project file, opens it as a surveyor would (read, validate, count,
// approximate), adjusts it, and returns the document.
void OpenAndAdjust(CBreskDoc& doc, const gen::Network& net, const std::string& path) {
    {
        CBreskDoc writer;
        writer.DeleteContents();
        writer.m_Stations = net.stations;
        ASSERT_TRUE(writer.WriteDataFile(path));
    }
    doc.DeleteContents();
    ASSERT_TRUE(doc.OpenDataFile(path));
    ASSERT_EQ(doc.m_PointCount, static_cast<int>(net.stations.size()));
    ASSERT_EQ(doc.m_ApproxReady, 1);
    doc.OnCalcLsq();
}

}  // namespace

TEST(SparseAdjust, LevellingNetworkOf40000PointsOpensAndAdjusts) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const gen::Network net = gen::Make(40000, 2);
    CBreskDoc doc;
    OpenAndAdjust(doc, net, dir.File("levelling.txt"));
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    EXPECT_EQ(doc.HeightCofactorSize(), 40000 - 8);
    // A point in the middle, 100 km from the nearest known height, within the levelling noise.
    const int mid = 100 * net.cols + 100;
    EXPECT_NEAR(doc.m_Stations[mid].m_H, net.h[mid], 0.05);
    EXPECT_GT(doc.m_HeightM0, 0.0005);
    EXPECT_LT(doc.m_HeightM0, 0.002);  // 1 mm per sqrt(km) was put in
    EXPECT_GT(doc.HeightCofactor(mid + 1, mid + 1), doc.HeightCofactor(2, 2));
}

TEST(SparseAdjust, PlaneNetworkOf20000PointsOpensAndAdjusts) {
    CRecordingUi ui;
    testutil::TempDir dir;
    const gen::Network net = gen::Make(20000, 1);
    CBreskDoc doc;
    OpenAndAdjust(doc, net, dir.File("plane.txt"));
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    EXPECT_EQ(doc.PlaneCofactorSize(), 2 * (20000 - 8));
    const int mid = 70 * net.cols + 70;
    EXPECT_NEAR(doc.m_Stations[mid].m_Y, net.y[mid], 0.5);
    EXPECT_NEAR(doc.m_Stations[mid].m_X, net.x[mid], 0.5);
    EXPECT_GT(doc.m_PlaneM0, 0.5);
    EXPECT_LT(doc.m_PlaneM0, 2);  // 1" and 3 mm were put in
    EXPECT_GT(doc.m_MaxPointError, 0);
    EXPECT_EQ(doc.m_SidePrecision.GetRows(), [&] {
        size_t obs = 0;
        for (const CStation& st : doc.m_Stations) obs += st.m_Obs.size();
        return obs;
    }());
    EXPECT_FALSE(doc.m_SidePrecision.HasNonFinite());
}
