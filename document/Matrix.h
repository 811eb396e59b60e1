// CMatrix: the system's dense matrix of doubles, indexed from 1, stored row by row, with value semantics.
//
// Row and column counts are 16-bit (at most 32767 each). Element access asserts its indices in builds
// with assertions enabled; release builds do not check them, and callers derive every index from the
// sizes they built.
#pragma once
#include <cassert>
#include <string>
#include <vector>

class CMatrix {
public:
    CMatrix() = default;
    explicit CMatrix(short n);            // n x 1, all 0
    CMatrix(short rows, short cols);      // rows x cols, all 0
    explicit CMatrix(const std::string& path);  // reads a file written by Save (messages on bad format)
    CMatrix(const CMatrix&) = default;
    CMatrix(CMatrix&&) noexcept = default;
    CMatrix& operator=(const CMatrix&) = default;
    CMatrix& operator=(CMatrix&&) noexcept = default;
    virtual ~CMatrix() = default;

    // Element (r, c), 1-based. GetAt is the virtual read the report and dialogs use; GetValue the same
    // read without the virtual call.
    virtual double GetAt(short r, short c) const { return GetValue(r, c); }
    double GetValue(short r, short c) const { return m_Data[Index(r, c)]; }
    void SetAt(short r, short c, double v) { m_Data[Index(r, c)] = v; }
    double& At(short r, short c) { return m_Data[Index(r, c)]; }

    short GetRows() const { return m_Rows; }
    short GetCols() const { return m_Cols; }
    bool IsEmpty() const { return m_Rows == 0 || m_Cols == 0; }
    // Row-major element storage (rows x cols), for loops that must not pay a call per element.
    double* Data() { return m_Data.data(); }
    const double* Data() const { return m_Data.data(); }

    // Empties the matrix: 0 rows, 0 columns.
    void Clear();
    // Whether any element is NaN or infinite; a solve that produced such elements must not be used.
    bool HasNonFinite() const;

    // In-place inversion by Gauss-Jordan elimination in diagonal order, without pivot search. The result
    // is the inverse whenever the pivots met are non-zero (true for positive definite normal matrices);
    // a zero pivot gives non-finite elements and no message (see HasNonFinite).
    CMatrix& Invert();
    CMatrix Inverse() const;
    void Transposed(CMatrix& out) const;
    CMatrix Transposed() const;
    // Element-wise: 1 where either (Or) / both (And) elements are not 0, else 0; the size of this matrix.
    // other must have at least as many elements.
    void Or(CMatrix& out, const CMatrix& other) const;
    void And(CMatrix& out, const CMatrix& other) const;

    // Operations kept for completeness of the type; no window of the application uses them.
    CMatrix Fill(double x);
    CMatrix operator+(const CMatrix& m) const;
    CMatrix operator+(double x) const;
    friend CMatrix operator+(double x, const CMatrix& m) { return m + x; }
    CMatrix& operator+=(const CMatrix& m);
    CMatrix& operator+=(double x);
    CMatrix operator-() const;
    CMatrix operator-(const CMatrix& m) const;
    CMatrix operator-(double x) const;
    friend CMatrix operator-(double x, const CMatrix& m);
    CMatrix& operator-=(const CMatrix& m);
    CMatrix& operator-=(double x);
    void Negate();
    CMatrix operator*(const CMatrix& m) const;
    CMatrix operator*(double x) const;
    friend CMatrix operator*(double x, const CMatrix& m) { return m * x; }
    CMatrix& operator*=(const CMatrix& m);
    CMatrix& operator*=(double x);
    CMatrix operator/(double x) const;
    CMatrix operator/(const CMatrix& m) const;
    friend CMatrix operator/(double x, const CMatrix& m);
    CMatrix& operator/=(double x);
    CMatrix& operator/=(const CMatrix& m);
    bool operator==(const CMatrix& m) const;
    bool operator!=(const CMatrix& m) const { return !(*this == m); }
    void Transpose();
    CMatrix GetRow(short i) const;
    CMatrix GetCol(short j) const;
    void SwapRows(short a, short b, short firstCol = 1);
    void SwapCols(short a, short b, short firstRow = 1);
    void SwapElements(short r1, short c1, short r2, short c2);
    // Largest absolute element of the block from (start, start) to the end, the first in row order on
    // ties; its position goes to row and col.
    double MaxAbs(short& row, short& col, short start = 1) const;
    // Determinant and rank by elimination with complete pivoting on a copy; a pivot not larger than eps
    // ends the elimination.
    double Det(double eps = 1e-12) const;
    int Rank(double eps = 1e-12) const;
    int IsValid() const { return 1; }
    // -1 when r or c is below 1, 1 when r exceeds the rows or c the columns, else 0.
    int CheckIndex(short r, short c) const;
    int SizeDifference() const { return m_Rows - m_Cols; }
    // Shows the matrix in a message box.
    void Show() const;
    // The matrix as Show presents it.
    std::string ShowText() const;
    // Writes the text file "Matrix", "rows,cols", then a line per row. False when it cannot be written.
    bool Save(const std::string& path) const;

private:
    int Index(short r, short c) const {
        assert(r >= 1 && r <= m_Rows && c >= 1 && c <= m_Cols);
        return (r - 1) * m_Cols + (c - 1);
    }
    // Elimination with complete pivoting: the determinant and the rank.
    void Eliminate(double eps, double& det, int& rank) const;
    void Load(const std::string& path);

    std::vector<double> m_Data;
    short m_Rows = 0;
    short m_Cols = 0;
};
