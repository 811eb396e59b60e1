// A table of result numbers with a fixed number of columns and as many rows as the network needs (the
// residuals, the side precision), read 1-based like the matrices of the Parts: GetValue(row, column).
#pragma once
#include <cassert>
#include <cmath>
#include <cstddef>
#include <vector>

class CResultTable {
public:
    CResultTable() = default;
    CResultTable(std::size_t rows, int cols) : m_Rows(rows), m_Cols(cols), m_Data(rows * static_cast<std::size_t>(cols), 0.0) {}
    std::size_t GetRows() const { return m_Rows; }
    int GetCols() const { return m_Cols; }
    void Clear() { *this = CResultTable(); }
    // Element (r, c), 1-based.
    double GetValue(std::size_t r, int c) const { return m_Data[Index(r, c)]; }
    void SetAt(std::size_t r, int c, double v) { m_Data[Index(r, c)] = v; }
    // Row r (0-based), its columns in a row.
    double* Row(std::size_t r) { return m_Data.data() + r * static_cast<std::size_t>(m_Cols); }
    bool HasNonFinite() const {
        for (double v : m_Data)
            if (!std::isfinite(v)) return true;
        return false;
    }

private:
    std::size_t Index(std::size_t r, int c) const {
        assert(r >= 1 && r <= m_Rows && c >= 1 && c <= m_Cols);
        return (r - 1) * static_cast<std::size_t>(m_Cols) + static_cast<std::size_t>(c - 1);
    }
    std::size_t m_Rows = 0;
    int m_Cols = 0;
    std::vector<double> m_Data;
};
