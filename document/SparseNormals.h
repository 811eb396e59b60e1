// Sparse normal equations of one adjustment pass and their Cholesky factorisation, and the cofactor
// matrix of a solve as its selected inverse: every entry inside the factor's pattern, computed from the
// factor by the Takahashi recurrences, and any other entry on demand by two triangular solves.
//
// The factor is supernodal: consecutive columns of L with the same rows below their diagonal block are
// held together as one dense block, so the factorisation, the solves and the selected inversion run on
// dense blocks (Eigen's dense kernels) rather than column by column.
//
// Sizes and indices are int/size_t: nothing here is bounded by 16 bits. Everything runs on the calling
// thread: no thread of its own, nothing that spins while waiting.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// The shape of a supernodal factor L with L·Lᵀ = P·N·Pᵀ, fixed by the pattern of N and its ordering.
// The columns of L fall into supernodes of consecutive columns. Each supernode holds its rows (its own
// columns first, then the rows below them, ascending) and a dense column-major block of rows × columns in
// the values; the part of the block above the diagonal is not used by L.
struct CFactorShape {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    int n = 0;
    std::vector<int> perm;              // perm[i]: the column of L of unknown i
    std::vector<int> unknownOf;         // the unknown of each column of L
    std::vector<int> first;             // supernodes + 1: the first column of each supernode
    std::vector<int> parent;            // the supernode that holds the first row below each one, or -1
    std::vector<int> superOf;           // the supernode of each column
    std::vector<std::size_t> rowStart;  // supernodes + 1: where each supernode's rows start in `rows`
    std::vector<int> rows;
    std::vector<std::size_t> valStart;  // supernodes + 1: where each supernode's block starts in the values
    int Supernodes() const { return static_cast<int>(first.size()) - 1; }
    // The position of L(a, b), a >= b in the factor's order, in the values; npos outside the pattern.
    std::size_t Find(int a, int b) const;
};

// A factor: its shape and the values of L.
struct CCholeskyFactor {
    std::shared_ptr<const CFactorShape> shape;
    std::vector<double> values;
    int Size() const { return shape ? shape->n : 0; }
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
    std::vector<double> m_Z;  // the inverse's entries in the factor's pattern, laid out as the factor's values
    mutable int m_CachedCol = -1;
    mutable std::vector<double> m_Col;
};

// The normal equations N·x = w of one pass. N is symmetric; its lower triangle is held in the layout of
// its factor, fixed once per adjustment part from which unknowns can share an equation, in a
// fill-reducing order of the blocks (nested dissection by METIS, minimum degree for small networks).
// The factorisation is multifrontal over the supernodes, single-threaded, in place.
class CSparseNormals {
public:
    // The pattern: `blocks` groups of `blockSize` consecutive unknowns (a point's dY and dX, or its dH);
    // links[b] lists the blocks that share an equation with block b (either order, repeats allowed).
    // The factorisation's ordering and its supernodes are computed here as well.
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

    // Cholesky factorisation of N, in place of N. False when N is not positive definite up to rounding:
    // a pivot that is not positive, not finite, or below 1e-12 of its diagonal element (an unknown the
    // observations do not determine).
    bool Factor();
    // x := N⁻¹·w (in the unknowns' order), after Factor.
    std::vector<double> Solve() const;
    // Hands the last factor over (for the cofactors); Zero and Factor must run again before another solve.
    CCholeskyFactor TakeFactor();
    // The diagonal of N at the last Factor.
    const std::vector<double>& Diagonal() const { return m_Diag; }

private:
    int m_N = 0;
    bool m_HasPattern = false;
    bool m_Factored = false;
    std::shared_ptr<const CFactorShape> m_Shape;
    std::vector<double> m_Values;  // N's lower triangle, then its factor, in the factor's layout
    std::vector<double> m_W;
    std::vector<double> m_Diag;
};
