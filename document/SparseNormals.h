// Sparse normal equations of one adjustment pass and their Cholesky factorisation, and the cofactor
// matrix of a solve as its selected inverse: every entry inside the factor's pattern, computed from the
// factor by the Takahashi recurrences, and any other entry on demand by two triangular solves.
//
// Sizes and indices are int/size_t: nothing here is bounded by 16 bits. Everything runs on the calling
// thread: no thread of its own, nothing that spins while waiting.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// A lower-triangular factor L with L·Lᵀ = P·N·Pᵀ, stored by columns (the diagonal first in each column,
// then the rows below it in ascending order), and the ordering: Perm[i] is the row of L of unknown i.
struct CCholeskyFactor {
    int n = 0;
    std::vector<std::size_t> colPtr;  // n + 1 column starts
    std::vector<int> rowIdx;
    std::vector<double> values;
    std::vector<int> perm;
    // Solves N·x = b in place (b holds x afterwards), in the unknowns' own order.
    void Solve(std::vector<double>& b) const;
};

// Cofactors Q = N⁻¹ of a solve, 0-based. Entries within the factor's pattern (each unknown with itself
// and with every unknown that shares an equation with it, and the fill) are held; any other entry is
// computed when asked for, by solving for its column (the last column so solved is kept).
class CCofactors {
public:
    void Clear();
    bool Empty() const { return m_N == 0; }
    int Size() const { return m_N; }
    // Q(r, c), 0-based, 0 <= r, c < Size().
    double At(int r, int c) const;
    // A given symmetric matrix (row-major n x n), for a small network or hand-set cofactors.
    void SetDense(int n, std::vector<double> rowMajor);
    // The selected inverse of a factor (which it keeps, for the entries outside the pattern).
    void SetFromFactor(CCholeskyFactor factor);
    // Whether the entry is held without a solve.
    bool InPattern(int r, int c) const;
    bool HasNonFinite() const;

private:
    int m_N = 0;
    std::vector<double> m_Dense;  // row-major, when set densely
    CCholeskyFactor m_F;
    std::vector<double> m_Z;  // the inverse's entries in the factor's pattern (lower, permuted)
    mutable int m_CachedCol = -1;
    mutable std::vector<double> m_Col;
};

// The normal equations N·x = w of one pass. N is symmetric; its lower triangle is held in a pattern
// built once per adjustment part from which unknowns can share an equation, in a fill-reducing order of
// the blocks (nested dissection by METIS, minimum degree for small networks). The factorisation is
// Eigen's simplicial LLᵀ: single-threaded, so a busy machine never makes it wait on other threads.
class CSparseNormals {
public:
    CSparseNormals();
    ~CSparseNormals();
    CSparseNormals(const CSparseNormals&) = delete;
    CSparseNormals& operator=(const CSparseNormals&) = delete;

    // The pattern: `blocks` groups of `blockSize` consecutive unknowns (a point's dY and dX, or its dH);
    // links[b] lists the blocks that share an equation with block b (either order, repeats allowed).
    // The factorisation's ordering is computed here as well.
    void SetPattern(int blocks, int blockSize, const std::vector<std::vector<int>>& links);
    bool HasPattern() const { return m_HasPattern; }
    void ClearPattern();
    int Size() const { return m_N; }

    // N := 0, w := 0.
    void Zero();
    // N(r, c) += v and N(c, r) += v for r != c (the symmetric pair is one entry), N(r, r) += v. False,
    // and nothing added, when the entry lies outside the pattern.
    bool Add(int r, int c, double v);
    std::vector<double>& Rhs() { return m_W; }

    // Cholesky factorisation of N. False when N is not positive definite up to rounding: a pivot that is
    // not positive, not finite, or below 1e-12 of its diagonal element (an unknown the observations do
    // not determine).
    bool Factor();
    // x := N⁻¹·w (in the unknowns' order), after Factor.
    std::vector<double> Solve() const;
    // Hands the last factor over (for the cofactors); Factor must run again before another solve.
    CCholeskyFactor TakeFactor();
    // The diagonal of N at the last Factor.
    const std::vector<double>& Diagonal() const { return m_Diag; }

private:
    int m_N = 0;
    bool m_HasPattern = false;
    std::vector<std::size_t> m_ColPtr;  // lower triangle of N by columns, rows ascending, diagonal first
    std::vector<int> m_RowIdx;
    std::vector<double> m_Values;
    std::vector<double> m_W;
    std::vector<double> m_Diag;
    std::vector<int> m_Pos;  // position of each unknown in the fill-reducing order
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};
