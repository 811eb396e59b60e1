/*
 * A dense matrix of doubles stored row by row in one vector, with element access 1-based in both
 * indices. Arithmetic returns new matrices or changes the left operand in place; a size mismatch
 * shows a message through DocUi and returns without doing the operation. Invert runs an in-place
 * Gauss-Jordan elimination whose row updates are spread over threads for large matrices, and Det
 * and Rank share one fully pivoted elimination on a copy. Save and Load write and read the same
 * text format: a "Matrix" line, a "rows,cols" line, then one comma-separated line per row.
 */
#include "Matrix.h"

#include "DocUi.h"
#include "Numbers.h"
#include "TextFile.h"

#include <cmath>
#include <cstdlib>
#include <utility>

using bresk::Format;

namespace {

// row_i -= f * row_k over n contiguous elements. Built for AVX2 with FMA and for plain x86-64; the loader
// picks the one the processor runs.
__attribute__((target_clones("arch=x86-64-v3", "default")))
void SubtractScaledRow(double* __restrict rowI, const double* __restrict rowK, double f, int n) {
    // Both pointers are declared non-aliasing, so rowK must not be rowI; Invert never passes row k
    // as row i.
    for (int j = 0; j < n; ++j) rowI[j] -= rowK[j] * f;
}

// Divides rather than multiplying by 1/s, so each element is rounded once.
__attribute__((target_clones("arch=x86-64-v3", "default")))
void ScaleRow(double* row, double s, int n) {
    for (int j = 0; j < n; ++j) row[j] /= s;
}

// Below this size the threads cost more than they save.
constexpr int kParallelInvertSize = 192;

}  // namespace

CMatrix::CMatrix(short n) : CMatrix(n, 1) {}

// A non-positive count in either dimension gives a 0 × 0 matrix. The product of two shorts is
// formed in int, so even 32767 × 32767 does not overflow.
CMatrix::CMatrix(short rows, short cols)
    : m_Data(static_cast<size_t>(rows > 0 && cols > 0 ? rows * cols : 0), 0.0),
      m_Rows(rows > 0 && cols > 0 ? rows : 0),
      m_Cols(rows > 0 && cols > 0 ? cols : 0) {}

CMatrix::CMatrix(const std::string& path) { Load(path); }

void CMatrix::Clear() {
    m_Data.clear();
    // Releases the storage as well as the elements.
    m_Data.shrink_to_fit();
    m_Rows = m_Cols = 0;
}

bool CMatrix::HasNonFinite() const {
    for (double v : m_Data)
        if (!std::isfinite(v)) return true;
    return false;
}

CMatrix& CMatrix::Invert() {
    const int n = m_Rows;
    assert(m_Rows == m_Cols);
    // An empty or non-square matrix is returned unchanged.
    if (n == 0 || m_Rows != m_Cols) return *this;
    double* a = m_Data.data();
    // The diagonal is carried raised by 1 through the whole elimination: the row division and the row
    // updates then write column k of the inverse over column k of the matrix without a special case.
    for (int k = 0; k < n; ++k) a[k * n + k] += 1.0;
    for (int k = 0; k < n; ++k) {
        double* rowK = a + static_cast<size_t>(k) * n;
        // The diagonal holds pivot + 1, so 1 is taken off to get the true pivot. For the 1 × 1
        // matrix [4]: 4 is raised to 5, divided by 4 to give 1.25, and lowered to 0.25 on the last
        // line. Rows are never exchanged, so a zero pivot divides by zero and leaves non-finite
        // values for HasNonFinite to find.
        const double pivot = rowK[k] - 1.0;
        ScaleRow(rowK, pivot, n);
#pragma omp parallel for schedule(static) if (n >= kParallelInvertSize)
        for (int i = 0; i < n; ++i) {
            if (i == k) continue;
            double* rowI = a + static_cast<size_t>(i) * n;
            const double f = rowI[k];
            // A zero multiplier would leave the row unchanged, so it is skipped.
            if (f != 0.0) SubtractScaledRow(rowI, rowK, f, n);
        }
    }
    for (int k = 0; k < n; ++k) a[k * n + k] -= 1.0;
    return *this;
}

CMatrix CMatrix::Inverse() const {
    CMatrix m(*this);
    m.Invert();
    return m;
}

void CMatrix::Transposed(CMatrix& out) const {
    // The result is built in a temporary and moved in afterwards, so out may be this matrix
    // itself; Transpose relies on that.
    CMatrix t(m_Cols, m_Rows);
    for (short i = 1; i <= m_Rows; ++i)
        for (short j = 1; j <= m_Cols; ++j) t.SetAt(j, i, GetValue(i, j));
    out = std::move(t);
}

CMatrix CMatrix::Transposed() const {
    CMatrix t;
    Transposed(t);
    return t;
}

void CMatrix::Or(CMatrix& out, const CMatrix& other) const {
    assert(other.m_Data.size() >= m_Data.size());
    CMatrix r(m_Rows, m_Cols);
    // Any nonzero value counts as true; the result holds only 1.0 and 0.0, with the left operand's
    // size.
    for (size_t i = 0; i < m_Data.size(); ++i) r.m_Data[i] = (m_Data[i] != 0.0 || other.m_Data[i] != 0.0) ? 1.0 : 0.0;
    out = std::move(r);
}

void CMatrix::And(CMatrix& out, const CMatrix& other) const {
    assert(other.m_Data.size() >= m_Data.size());
    CMatrix r(m_Rows, m_Cols);
    for (size_t i = 0; i < m_Data.size(); ++i) r.m_Data[i] = (m_Data[i] != 0.0 && other.m_Data[i] != 0.0) ? 1.0 : 0.0;
    out = std::move(r);
}

// Fills in place and returns a copy of the filled matrix.
CMatrix CMatrix::Fill(double x) {
    for (double& v : m_Data) v = x;
    return *this;
}

static bool SameSize(const CMatrix& a, const CMatrix& b) {
    return a.GetRows() == b.GetRows() && a.GetCols() == b.GetCols();
}

CMatrix CMatrix::operator+(const CMatrix& m) const {
    if (!SameSize(*this, m)) {
        // The left operand comes back unchanged in value.
        DocUi().Message("");
        return *this;
    }
    CMatrix r(*this);
    for (size_t i = 0; i < r.m_Data.size(); ++i) r.m_Data[i] += m.m_Data[i];
    return r;
}

CMatrix CMatrix::operator+(double x) const {
    CMatrix r(*this);
    for (double& v : r.m_Data) v += x;
    return r;
}

CMatrix& CMatrix::operator+=(const CMatrix& m) {
    if (!SameSize(*this, m)) {
        DocUi().Message("");
        return *this;
    }
    for (size_t i = 0; i < m_Data.size(); ++i) m_Data[i] += m.m_Data[i];
    return *this;
}

CMatrix& CMatrix::operator+=(double x) {
    for (double& v : m_Data) v += x;
    return *this;
}

CMatrix CMatrix::operator-() const {
    CMatrix r(*this);
    r.Negate();
    return r;
}

// The right operand is read with the left's size; a smaller right operand is a size error.
CMatrix CMatrix::operator-(const CMatrix& m) const {
    if (!SameSize(*this, m)) {
        DocUi().Message("");
        return *this;
    }
    CMatrix r(*this);
    for (size_t i = 0; i < r.m_Data.size(); ++i) r.m_Data[i] -= m.m_Data[i];
    return r;
}

CMatrix CMatrix::operator-(double x) const { return *this + (-x); }

// Subtracts each element from x: 5 − [1, 2] gives [4, 3].
CMatrix operator-(double x, const CMatrix& m) {
    CMatrix r(m);
    for (double& v : r.m_Data) v = x - v;
    return r;
}

CMatrix& CMatrix::operator-=(const CMatrix& m) {
    *this = *this - m;
    return *this;
}

CMatrix& CMatrix::operator-=(double x) { return *this += -x; }

void CMatrix::Negate() {
    for (double& v : m_Data) v = -v;
}

CMatrix CMatrix::operator*(const CMatrix& m) const {
    // The result starts as zeros, so on a size mismatch a zero matrix of rows × m's columns is
    // returned.
    CMatrix r(m_Rows, m.m_Cols);
    if (m_Cols != m.m_Rows) {
        DocUi().Message("");
        return r;
    }
    for (short i = 1; i <= m_Rows; ++i)
        for (short k = 1; k <= m_Cols; ++k) {
            const double a = GetValue(i, k);
            // A zero element of the left operand adds nothing to its row of the result, so sparse
            // rows cost little.
            if (a == 0.0) continue;
            for (short j = 1; j <= m.m_Cols; ++j) r.At(i, j) += a * m.GetValue(k, j);
        }
    return r;
}

CMatrix CMatrix::operator*(double x) const {
    CMatrix r(*this);
    for (double& v : r.m_Data) v *= x;
    return r;
}

CMatrix& CMatrix::operator*=(const CMatrix& m) {
    *this = *this * m;
    return *this;
}

CMatrix& CMatrix::operator*=(double x) {
    for (double& v : m_Data) v *= x;
    return *this;
}

CMatrix CMatrix::operator/(double x) const { return *this * (1.0 / x); }

// Multiplies on the right by the inverse: A / M is A · M⁻¹.
CMatrix CMatrix::operator/(const CMatrix& m) const { return *this * m.Inverse(); }

CMatrix operator/(double x, const CMatrix& m) { return m.Inverse() * x; }

CMatrix& CMatrix::operator/=(double x) { return *this *= (1.0 / x); }

CMatrix& CMatrix::operator/=(const CMatrix& m) {
    *this = *this / m;
    return *this;
}

// Compares the elements exactly, without tolerance.
bool CMatrix::operator==(const CMatrix& m) const { return SameSize(*this, m) && m_Data == m.m_Data; }

void CMatrix::Transpose() { Transposed(*this); }

CMatrix CMatrix::GetRow(short i) const {
    CMatrix r(1, m_Cols);
    for (short j = 1; j <= m_Cols; ++j) r.SetAt(1, j, GetValue(i, j));
    return r;
}

CMatrix CMatrix::GetCol(short j) const {
    CMatrix c(m_Rows, 1);
    for (short i = 1; i <= m_Rows; ++i) c.SetAt(i, 1, GetValue(i, j));
    return c;
}

// Only columns firstCol to the last are exchanged.
void CMatrix::SwapRows(short a, short b, short firstCol) {
    if (a == b) return;
    for (short j = firstCol; j <= m_Cols; ++j) std::swap(At(a, j), At(b, j));
}

void CMatrix::SwapCols(short a, short b, short firstRow) {
    if (a == b) return;
    for (short i = firstRow; i <= m_Rows; ++i) std::swap(At(i, a), At(i, b));
}

void CMatrix::SwapElements(short r1, short c1, short r2, short c2) { std::swap(At(r1, c1), At(r2, c2)); }

// Searches the trailing block from row and column start to the end. For an empty block it returns
// 0 with row and col set to start.
double CMatrix::MaxAbs(short& row, short& col, short start) const {
    double best = -1.0;
    row = col = start;
    for (short i = start; i <= m_Rows; ++i)
        for (short j = start; j <= m_Cols; ++j) {
            double v = std::fabs(GetValue(i, j));
            if (v > best) {
                best = v;
                row = i;
                col = j;
            }
        }
    return best < 0 ? 0.0 : best;
}

// Full pivoting: the largest remaining element is moved to position (q, q). Every row or column
// exchange flips the sign of det, and det collects the pivots. For [[1,2],[3,4]]: 4 moves to (1,1)
// by two exchanges (det 1), det becomes 4, row 2 becomes [0, −0.5], and the last pivot gives det
// −2 and rank 2.
void CMatrix::Eliminate(double eps, double& det, int& rank) const {
    CMatrix a(*this);
    const short n = m_Rows < m_Cols ? m_Rows : m_Cols;
    det = 1.0;
    rank = 0;
    if (n == 0) {
        det = 0.0;
        return;
    }
    for (short q = 1; q < n; ++q) {
        short r = q, c = q;
        double pivot = a.MaxAbs(r, c, q);
        // A pivot at or below eps ends the elimination with det 0, and rank counts only the pivots
        // already taken.
        if (pivot <= eps) {
            det = 0.0;
            rank = q - 1;
            return;
        }
        if (r != q) {
            a.SwapRows(q, r);
            det = -det;
        }
        if (c != q) {
            a.SwapCols(q, c);
            det = -det;
        }
        const double p = a.GetValue(q, q);
        det *= p;
        ++rank;
        for (short i = q + 1; i <= a.m_Rows; ++i) {
            const double f = a.GetValue(i, q) / p;
            if (f == 0.0) continue;
            for (short j = q; j <= a.m_Cols; ++j) a.At(i, j) -= f * a.GetValue(q, j);
        }
    }
    // The last pivot is not compared with eps: any nonzero value counts toward the rank.
    const double last = a.GetValue(n, n);
    det *= last;
    if (last != 0.0) ++rank;
}

double CMatrix::Det(double eps) const {
    double det = 0;
    int rank = 0;
    Eliminate(eps, det, rank);
    return det;
}

int CMatrix::Rank(double eps) const {
    double det = 0;
    int rank = 0;
    Eliminate(eps, det, rank);
    return rank;
}

// Returns −1 when an index is below 1 (checked first), 1 when one is beyond the size, and 0 when
// both are in range.
int CMatrix::CheckIndex(short r, short c) const {
    if (r < 1 || c < 1) return -1;
    if (r > m_Rows || c > m_Cols) return 1;
    return 0;
}

std::string CMatrix::ShowText() const {
    std::string s = Format("MATRIX:  %d X %d\n", m_Rows, m_Cols);
    for (short i = 1; i <= m_Rows; ++i) {
        if (i > 1) s += "\n";
        for (short j = 1; j <= m_Cols; ++j) s += Format("  %.4f  ", GetValue(i, j));
    }
    return s;
}

void CMatrix::Show() const { DocUi().Message(ShowText(), MsgIcon::Information); }

bool CMatrix::Save(const std::string& path) const {
    bresk::CTextWriter w;
    if (!w.Open(path)) return false;
    w.WriteString("Matrix\n");
    w.WriteString(Format("%d,%d\n", m_Rows, m_Cols));
    for (short i = 1; i <= m_Rows; ++i) {
        std::string line;
        // Values are written with six decimals, so a Load after a Save gets them back rounded to
        // that.
        for (short j = 1; j <= m_Cols; ++j) line += Format(j < m_Cols ? "%f," : "%f\n", GetValue(i, j));
        w.WriteString(line);
    }
    return w.Commit();
}

void CMatrix::Load(const std::string& path) {
    bresk::CTextReader r(path);
    // A file that will not open, or has no non-empty line, leaves the matrix as it was.
    if (!r.IsOpen()) return;
    std::string line;
    auto nextNonEmpty = [&](std::string& out) {
        while (r.ReadLine(out))
            if (!bresk::Trim(out).empty()) return true;
        return false;
    };
    if (!nextNonEmpty(line)) return;
    // The comparison ignores case, so the "Matrix" line that Save writes is accepted.
    if (bresk::UpperAscii(bresk::Trim(line)) != "MATRIX") {
        DocUi().Message("文件格式不正确，第一行为\"MATRIX\"");
        return;
    }
    if (!nextNonEmpty(line)) return;
    std::string t = bresk::Trim(line);
    size_t comma = t.find(',');
    int rows = 0, cols = 0;
    if (comma == std::string::npos || comma == 0 || comma + 1 == t.size() ||
        !bresk::ParseInt(t.substr(0, comma), rows) || !bresk::ParseInt(t.substr(comma + 1), cols) || rows < 0 ||
        cols < 0 || rows > 32767 || cols > 32767) {
        DocUi().Message("文件格式不正确，第二行为\"行数,列数\"");
        return;
    }
    CMatrix m(static_cast<short>(rows), static_cast<short>(cols));
    for (short i = 1; i <= m.m_Rows; ++i) {
        // Rows not read stay zero.
        if (!nextNonEmpty(line)) break;  // an early end of the file ends the reading
        std::string rest = line;
        for (short j = 1; j <= m.m_Cols; ++j) {
            size_t c = rest.find(',');
            // The last field runs to the next comma or the end of the line, so extra fields on a
            // line are ignored.
            std::string field = c == std::string::npos ? rest : rest.substr(0, c);
            double v = 0;
            if (!bresk::ParseDouble(field, v) || (j < m.m_Cols && c == std::string::npos)) {
                DocUi().Message("文件格式不正确,数据不正确");
                *this = std::move(m);
                return;
            }
            m.SetAt(i, j, v);
            rest = c == std::string::npos ? std::string() : rest.substr(c + 1);
        }
    }
    *this = std::move(m);
}
