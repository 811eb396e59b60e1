/*
 * Tests for CMatrix covering inversion, arithmetic, determinant and rank, element search and
 * swaps, index checks, file save and load, text display, and debug index assertions. The helpers
 * build matrices with 1-based row-major indices and compare them element by element. CRecordingUi
 * captures every message box, so tests can check that a good operation shows nothing and that a
 * size mismatch or a bad file shows exactly the expected text.
 */
#include "Matrix.h"
#include "RecordingUi.h"
#include "TestUtil.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// Fills row by row through 1-based indices; the list must hold at least r·c values, since the
// iterator is never checked against its end.
CMatrix Make(short r, short c, std::initializer_list<double> v) {
    CMatrix m(r, c);
    auto it = v.begin();
    for (short i = 1; i <= r; ++i)
        for (short j = 1; j <= c; ++j) m.SetAt(i, j, *it++);
    return m;
}

// A failed ASSERT returns only from this helper, so element checks are skipped when the shapes
// differ; each element failure is tagged with its row and column.
void ExpectNear(const CMatrix& a, const CMatrix& b, double tol) {
    ASSERT_EQ(a.GetRows(), b.GetRows());
    ASSERT_EQ(a.GetCols(), b.GetCols());
    for (short i = 1; i <= a.GetRows(); ++i)
        for (short j = 1; j <= a.GetCols(); ++j) EXPECT_NEAR(a.GetAt(i, j), b.GetAt(i, j), tol) << i << "," << j;
}

// A well-conditioned symmetric positive definite matrix: B·Bᵀ + n·I.
CMatrix RandomSpd(short n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    CMatrix b(n, n);
    for (short i = 1; i <= n; ++i)
        for (short j = 1; j <= n; ++j) b.SetAt(i, j, u(gen));
    // B·Bᵀ is positive semidefinite; adding n to the diagonal lifts every eigenvalue to at least
    // n, e.g. at least 3 for n = 3.
    CMatrix a = b * b.Transposed();
    for (short i = 1; i <= n; ++i) a.At(i, i) += n;
    return a;
}

}  // namespace

TEST(Matrix, InvertSmallCases) {
    // det = 4·3 − 2·2 = 8, so the inverse is [3, −2; −2, 4] / 8.
    ExpectNear(Make(2, 2, {4, 2, 2, 3}).Invert(), Make(2, 2, {0.375, -0.25, -0.25, 0.5}), 1e-15);
    ExpectNear(Make(1, 1, {2}).Invert(), Make(1, 1, {0.5}), 0);
    // A zero first pivot: no pivot search, so the result is not finite, and nothing is shown.
    CRecordingUi ui;
    CMatrix z = Make(2, 2, {0, 1, 1, 0});
    z.Invert();
    EXPECT_TRUE(z.HasNonFinite());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(Make(2, 2, {4, 2, 2, 3}).Invert().HasNonFinite());
}

TEST(Matrix, InverseOfRandomSpdTimesMatrixIsIdentity) {
    for (short n : {3, 40, 250}) {  // 250 runs the threaded elimination
        CMatrix a = RandomSpd(n, 7u + n);
        CMatrix q = a.Inverse();
        CMatrix id = q * a;
        double worst = 0;
        // The largest deviation of q·a from the identity over all n² entries.
        for (short i = 1; i <= n; ++i)
            for (short j = 1; j <= n; ++j) worst = std::max(worst, std::fabs(id.GetAt(i, j) - (i == j ? 1.0 : 0.0)));
        EXPECT_LT(worst, 1e-9) << "n = " << n;
    }
}

TEST(Matrix, TransposeOrAndClear) {
    CMatrix m = Make(2, 3, {1, 2, 3, 4, 5, 6});
    CMatrix t = m.Transposed();
    ASSERT_EQ(t.GetRows(), 3);
    ASSERT_EQ(t.GetCols(), 2);
    for (short i = 1; i <= 2; ++i)
        for (short j = 1; j <= 3; ++j) EXPECT_EQ(t.GetAt(j, i), m.GetAt(i, j));

    CMatrix c = Make(2, 2, {0, 1, 0, 0}), sym;
    // Or of the pattern and its transpose makes it symmetric; And is all zero because the entries
    // at (1,2) and (2,1) never overlap.
    c.Or(sym, c.Transposed());
    EXPECT_EQ(sym, Make(2, 2, {0, 1, 1, 0}));
    CMatrix both;
    c.And(both, c.Transposed());
    EXPECT_EQ(both, Make(2, 2, {0, 0, 0, 0}));

    m.Clear();
    EXPECT_EQ(m.GetRows(), 0);
    EXPECT_EQ(m.GetCols(), 0);
    EXPECT_TRUE(m.IsEmpty());
}

TEST(Matrix, ArithmeticAndSizeMismatch) {
    CRecordingUi ui;
    CMatrix a = Make(2, 2, {1, 2, 3, 4}), b = Make(2, 2, {5, 6, 7, 8});
    EXPECT_EQ(a + b, Make(2, 2, {6, 8, 10, 12}));
    EXPECT_EQ(b - a, Make(2, 2, {4, 4, 4, 4}));
    // For example, the (1,1) entry is 1·5 + 2·7 = 19.
    EXPECT_EQ(a * b, Make(2, 2, {19, 22, 43, 50}));
    EXPECT_EQ(2.0 * a, Make(2, 2, {2, 4, 6, 8}));
    // A scalar minus a matrix subtracts each element from the scalar.
    EXPECT_EQ(10.0 - a, Make(2, 2, {9, 8, 7, 6}));
    EXPECT_EQ(-a, Make(2, 2, {-1, -2, -3, -4}));
    ExpectNear(a / a, Make(2, 2, {1, 0, 0, 1}), 1e-12);
    EXPECT_TRUE(ui.boxes.empty());

    CMatrix wide(2, 3);
    EXPECT_EQ(a + wide, a);                // mismatch: an empty message and the left operand
    EXPECT_EQ(wide * a, CMatrix(2, 2));    // 2x3 times 2x2: a zero matrix of left rows x right columns
    CMatrix c = a;
    c += wide;
    EXPECT_EQ(c, a);
    // One box each for +, * and +=, each with empty text.
    ASSERT_EQ(ui.boxes.size(), 3u);
    for (const auto& box : ui.boxes) EXPECT_EQ(box.text, "");
}

TEST(Matrix, DetRankSwapsAndMaxAbs) {
    EXPECT_NEAR(Make(2, 2, {4, 2, 2, 3}).Det(), 8, 1e-12);
    // A permutation exchanging rows 1 and 2, so det = −1.
    EXPECT_NEAR(Make(3, 3, {0, 1, 0, 1, 0, 0, 0, 0, 1}).Det(), -1, 1e-12);
    // Expanding along row 1: 2·(3·2 − 2·1) + 1·(1·1 − 3·1) = 8 − 2 = 6.
    EXPECT_NEAR(Make(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2}).Det(), 6, 1e-12);
    // Row 2 is twice row 1, so the rank is 2 and the determinant comes out exactly 0.
    EXPECT_EQ(Make(3, 3, {1, 2, 3, 2, 4, 6, 1, 1, 1}).Rank(), 2);
    EXPECT_EQ(Make(3, 3, {1, 2, 3, 2, 4, 6, 1, 1, 1}).Det(), 0);
    EXPECT_EQ(Make(2, 2, {0, 0, 0, 0}).Rank(), 0);
    EXPECT_EQ(Make(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2}).Rank(), 3);

    CMatrix m = Make(2, 3, {1, -9, 3, 9, 5, 6});
    short r = 0, c = 0;
    EXPECT_EQ(m.MaxAbs(r, c), 9);
    EXPECT_EQ(r, 1);  // the first of the ties in row order
    EXPECT_EQ(c, 2);
    m.SwapRows(1, 2);
    EXPECT_EQ(m, Make(2, 3, {9, 5, 6, 1, -9, 3}));
    // Here row 1 is unchanged and only row 2 has columns 1 and 3 exchanged.
    m.SwapCols(1, 3, 2);
    EXPECT_EQ(m, Make(2, 3, {9, 5, 6, 3, -9, 1}));
    // Below the range gives −1, above it gives 1, and inside the 2×3 bounds gives 0.
    EXPECT_EQ(m.CheckIndex(0, 1), -1);
    EXPECT_EQ(m.CheckIndex(3, 1), 1);
    EXPECT_EQ(m.CheckIndex(2, 3), 0);
}

TEST(Matrix, SaveLoadAndShow) {
    testutil::TempDir dir;
    CMatrix m = Make(2, 2, {1.5, -2, 0, 3.25});
    ASSERT_TRUE(m.Save(dir.File("m.txt")));
    // The file holds a header, then "rows,cols", then each row at six decimals, with every line
    // ending in CRLF.
    EXPECT_EQ(testutil::ReadBytes(dir.File("m.txt")),
              "Matrix\r\n2,2\r\n1.500000,-2.000000\r\n0.000000,3.250000\r\n");
    EXPECT_EQ(CMatrix(dir.File("m.txt")), m);
    EXPECT_EQ(m.ShowText(), "MATRIX:  2 X 2\n  1.5000    -2.0000  \n  0.0000    3.2500  ");

    CRecordingUi ui;
    struct Case {
        const char* content;
        const char* message;
    } cases[] = {
        {"Mat\n2,2\n", "文件格式不正确，第一行为\"MATRIX\""},
        {"matrix\n,2\n", "文件格式不正确，第二行为\"行数,列数\""},
        {"MATRIX\n2,\n", "文件格式不正确，第二行为\"行数,列数\""},
        {"MATRIX\n1,2\n1.0,abc\n", "文件格式不正确,数据不正确"},
        {"MATRIX\n1,2\nnan,1\n", "文件格式不正确,数据不正确"},
    };
    // The second case passes the header check with "matrix" in lower case and fails only at the
    // size line. Every bad file gives one message and leaves no non-finite value.
    for (const Case& c : cases) {
        ui.boxes.clear();
        testutil::WriteGbkText(dir.File("bad.txt"), c.content);
        CMatrix bad(dir.File("bad.txt"));
        ASSERT_EQ(ui.boxes.size(), 1u) << c.content;
        EXPECT_EQ(ui.boxes[0].text, c.message);
        EXPECT_FALSE(bad.HasNonFinite());
    }
    ui.boxes.clear();
    m.Show();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, m.ShowText());
}

#ifndef NDEBUG
// Only in debug builds: out-of-range indices end the process through an assertion.
TEST(MatrixDeathTest, ElementAccessAssertsItsIndices) {
    CMatrix m(2, 2);
    EXPECT_DEATH(m.GetValue(3, 1), "");
    EXPECT_DEATH(m.SetAt(1, 0, 1.0), "");
}
#endif
