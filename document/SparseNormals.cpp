#include "SparseNormals.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <metis.h>

namespace {

// An unknown whose pivot falls below this share of its diagonal element is not determined by the
// observations (a singular system up to rounding).
constexpr double kPivotRatio = 1e-12;

using SpMat = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

// A fill-reducing order of the blocks of a symmetric pattern (adjacency lists without the block itself):
// nested dissection (METIS) for a network of some size, minimum degree below that or when METIS fails.
// order[b] is the new position of block b.
std::vector<int> BlockOrder(const std::vector<std::vector<int>>& adj) {
    const int n = static_cast<int>(adj.size());
    std::vector<int> order(static_cast<size_t>(n));
    for (int b = 0; b < n; ++b) order[b] = b;
    if (n < 3) return order;
    std::vector<idx_t> xadj(static_cast<size_t>(n) + 1, 0), adjncy;
    for (int b = 0; b < n; ++b) {
        for (int o : adj[b]) adjncy.push_back(o);
        xadj[b + 1] = static_cast<idx_t>(adjncy.size());
    }
    if (n >= 200 && !adjncy.empty()) {
        idx_t nv = n;
        idx_t options[METIS_NOPTIONS];
        METIS_SetDefaultOptions(options);
        options[METIS_OPTION_NUMBERING] = 0;
        std::vector<idx_t> perm(static_cast<size_t>(n)), iperm(static_cast<size_t>(n));
        if (METIS_NodeND(&nv, xadj.data(), adjncy.data(), nullptr, options, perm.data(), iperm.data()) == METIS_OK) {
            for (int b = 0; b < n; ++b) order[b] = static_cast<int>(iperm[b]);
            return order;
        }
    }
    // Minimum degree on the block graph.
    SpMat g(n, n);
    std::vector<Eigen::Triplet<double, int>> t;
    t.reserve(adjncy.size() + static_cast<size_t>(n));
    for (int b = 0; b < n; ++b) {
        t.emplace_back(b, b, 1.0);
        for (int o : adj[b]) t.emplace_back(o, b, 1.0);
    }
    g.setFromTriplets(t.begin(), t.end());
    Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> p;
    Eigen::AMDOrdering<int>()(g, p);  // p maps a new position to its block
    for (int k = 0; k < n; ++k) order[p.indices()[k]] = k;
    return order;
}

}  // namespace

// ---- the factor ----

void CCholeskyFactor::Solve(std::vector<double>& b) const {
    // P·N·Pᵀ = L·Lᵀ: y = P·b, L·z = y, Lᵀ·v = z, x = Pᵀ·v.
    std::vector<double> y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) y[perm[i]] = b[i];
    for (int j = 0; j < n; ++j) {
        const size_t p0 = colPtr[j], p1 = colPtr[j + 1];
        const double yj = y[j] /= values[p0];
        for (size_t p = p0 + 1; p < p1; ++p) y[rowIdx[p]] -= values[p] * yj;
    }
    for (int j = n - 1; j >= 0; --j) {
        const size_t p0 = colPtr[j], p1 = colPtr[j + 1];
        double s = y[j];
        for (size_t p = p0 + 1; p < p1; ++p) s -= values[p] * y[rowIdx[p]];
        y[j] = s / values[p0];
    }
    for (int i = 0; i < n; ++i) b[i] = y[perm[i]];
}

// ---- the cofactors ----

void CCofactors::Clear() {
    m_N = 0;
    m_Dense.clear();
    m_F = CCholeskyFactor();
    m_Z.clear();
    m_CachedCol = -1;
    m_Col.clear();
}

void CCofactors::SetDense(int n, std::vector<double> rowMajor) {
    Clear();
    assert(rowMajor.size() == static_cast<size_t>(n) * static_cast<size_t>(n));
    m_N = n;
    m_Dense = std::move(rowMajor);
}

void CCofactors::SetFromFactor(CCholeskyFactor f) {
    Clear();
    m_N = f.n;
    m_F = std::move(f);
    const int n = m_N;
    const std::vector<size_t>& cp = m_F.colPtr;
    const std::vector<int>& ri = m_F.rowIdx;
    const std::vector<double>& L = m_F.values;
    m_Z.assign(L.size(), 0.0);
    // Takahashi's recurrences for Z = (L·Lᵀ)⁻¹, from the last column to the first. With R the rows below
    // the diagonal of column j:  Z(R, j) = −Z(R, R)·L(R, j) / L(j, j), and
    // Z(j, j) = 1 / L(j, j)² − L(R, j)ᵀ·Z(R, j) / L(j, j). Every Z(i, k) with i, k in R lies in the
    // pattern of L (the rows of a column reappear in the column of each of them), so the recurrences never
    // leave the pattern.
    std::vector<double> acc;
    for (int j = n - 1; j >= 0; --j) {
        const size_t p0 = cp[j], p1 = cp[j + 1];
        const size_t m = p1 - p0 - 1;
        const double ljj = L[p0];
        acc.assign(m, 0.0);
        // acc = Z(R, R)·L(R, j), walking the lower triangle of Z(R, R) column by column.
        for (size_t t = 0; t < m; ++t) {
            const int k = ri[p0 + 1 + t];
            const double lk = L[p0 + 1 + t];
            // Column k of Z: its diagonal first, then rows ascending; R's rows after k are among them.
            size_t q = cp[k];
            [[maybe_unused]] const size_t qEnd = cp[k + 1];
            acc[t] += m_Z[q] * lk;  // Z(k, k)
            ++q;
            // R's rows after k are a subset of column k's rows, in the same order: one forward walk finds
            // them all.
            double at = 0;
            for (size_t u = t + 1; u < m; ++u) {
                const int i = ri[p0 + 1 + u];
                while (ri[q] < i) ++q;
                assert(q < qEnd && ri[q] == i);
                const double z = m_Z[q];  // Z(i, k)
                acc[u] += z * lk;
                at += z * L[p0 + 1 + u];
            }
            acc[t] += at;
        }
        double s = 0;
        for (size_t t = 0; t < m; ++t) {
            const double z = -acc[t] / ljj;
            m_Z[p0 + 1 + t] = z;
            s += L[p0 + 1 + t] * z;
        }
        m_Z[p0] = 1 / (ljj * ljj) - s / ljj;
    }
}

bool CCofactors::InPattern(int r, int c) const {
    if (!m_Dense.empty()) return true;
    int a = m_F.perm[r], b = m_F.perm[c];
    if (a < b) std::swap(a, b);
    const auto first = m_F.rowIdx.begin() + static_cast<std::ptrdiff_t>(m_F.colPtr[b]);
    const auto last = m_F.rowIdx.begin() + static_cast<std::ptrdiff_t>(m_F.colPtr[b + 1]);
    const auto it = std::lower_bound(first, last, a);
    return it != last && *it == a;
}

double CCofactors::At(int r, int c) const {
    assert(r >= 0 && c >= 0 && r < m_N && c < m_N);
    if (!m_Dense.empty()) return m_Dense[static_cast<size_t>(r) * m_N + c];
    int a = m_F.perm[r], b = m_F.perm[c];
    if (a < b) std::swap(a, b);
    const auto first = m_F.rowIdx.begin() + static_cast<std::ptrdiff_t>(m_F.colPtr[b]);
    const auto last = m_F.rowIdx.begin() + static_cast<std::ptrdiff_t>(m_F.colPtr[b + 1]);
    const auto it = std::lower_bound(first, last, a);
    if (it != last && *it == a) return m_Z[static_cast<size_t>(it - m_F.rowIdx.begin())];
    // Outside the pattern: column c of N⁻¹ by two triangular solves.
    if (m_CachedCol != c) {
        m_Col.assign(static_cast<size_t>(m_N), 0.0);
        m_Col[c] = 1;
        m_F.Solve(m_Col);
        m_CachedCol = c;
    }
    return m_Col[r];
}

bool CCofactors::HasNonFinite() const {
    for (double v : m_Dense)
        if (!std::isfinite(v)) return true;
    for (double v : m_Z)
        if (!std::isfinite(v)) return true;
    return false;
}

// ---- the normal equations ----

struct CSparseNormals::Impl {
    SpMat matrix;  // N in the fill-reducing order: its lower triangle
    Eigen::SimplicialLLT<SpMat, Eigen::Lower, Eigen::NaturalOrdering<int>> llt;
    bool analysed = false;
    bool factored = false;
};

CSparseNormals::CSparseNormals() : m_Impl(std::make_unique<Impl>()) {}
CSparseNormals::~CSparseNormals() = default;

void CSparseNormals::ClearPattern() {
    m_N = 0;
    m_HasPattern = false;
    m_ColPtr.clear();
    m_RowIdx.clear();
    m_Values.clear();
    m_W.clear();
    m_Diag.clear();
    m_Pos.clear();
    m_Impl = std::make_unique<Impl>();
}

void CSparseNormals::SetPattern(int blocks, int blockSize, const std::vector<std::vector<int>>& links) {
    ClearPattern();
    const int n = blocks * blockSize;
    m_N = n;
    // The block graph, symmetric and without repeats.
    std::vector<std::vector<int>> adj(static_cast<size_t>(blocks));
    for (int b = 0; b < blocks; ++b)
        for (int o : links[b]) {
            if (o == b || o < 0 || o >= blocks) continue;
            adj[b].push_back(o);
            adj[o].push_back(b);
        }
    for (std::vector<int>& a : adj) {
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
    }
    // The blocks in a fill-reducing order; a block's unknowns stay together, so the factor's columns come
    // in pairs of the same structure.
    const std::vector<int> order = BlockOrder(adj);
    m_Pos.resize(static_cast<size_t>(n));
    for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < blockSize; ++i) m_Pos[b * blockSize + i] = order[b] * blockSize + i;
    // Per block (in the new order) the later blocks it is linked with: the lower triangle.
    std::vector<std::vector<int>> lower(static_cast<size_t>(blocks));
    for (int b = 0; b < blocks; ++b)
        for (int o : adj[b])
            if (order[o] > order[b]) lower[order[b]].push_back(order[o]);
    for (std::vector<int>& l : lower) std::sort(l.begin(), l.end());
    m_ColPtr.assign(static_cast<size_t>(n) + 1, 0);
    for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < blockSize; ++i) {
            const int col = b * blockSize + i;
            // Within its own block the rows from itself down, then every unknown of the later blocks.
            m_ColPtr[col + 1] = m_ColPtr[col] + static_cast<size_t>(blockSize - i) + lower[b].size() * blockSize;
        }
    m_RowIdx.resize(m_ColPtr[n]);
    for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < blockSize; ++i) {
            size_t p = m_ColPtr[b * blockSize + i];
            for (int k = i; k < blockSize; ++k) m_RowIdx[p++] = b * blockSize + k;
            for (int o : lower[b])
                for (int k = 0; k < blockSize; ++k) m_RowIdx[p++] = o * blockSize + k;
        }
    m_Values.assign(m_RowIdx.size(), 0.0);
    m_W.assign(static_cast<size_t>(n), 0.0);
    m_HasPattern = true;

    // The symbolic factorisation depends on the pattern alone.
    Impl& im = *m_Impl;
    im.matrix.resize(n, n);
    im.matrix.resizeNonZeros(static_cast<Eigen::Index>(m_RowIdx.size()));
    for (int j = 0; j <= n; ++j) im.matrix.outerIndexPtr()[j] = static_cast<int>(m_ColPtr[j]);
    std::copy(m_RowIdx.begin(), m_RowIdx.end(), im.matrix.innerIndexPtr());
    std::fill(im.matrix.valuePtr(), im.matrix.valuePtr() + m_RowIdx.size(), 0.0);
    if (n > 0) {
        im.llt.analyzePattern(im.matrix);
        im.analysed = true;
    }
}

void CSparseNormals::Zero() {
    std::fill(m_Values.begin(), m_Values.end(), 0.0);
    std::fill(m_W.begin(), m_W.end(), 0.0);
}

bool CSparseNormals::Add(int r, int c, double v) {
    if (r < 0 || c < 0 || r >= m_N || c >= m_N) return false;
    r = m_Pos[r], c = m_Pos[c];
    if (r < c) std::swap(r, c);
    const auto first = m_RowIdx.begin() + static_cast<std::ptrdiff_t>(m_ColPtr[c]);
    const auto last = m_RowIdx.begin() + static_cast<std::ptrdiff_t>(m_ColPtr[c + 1]);
    const auto it = std::lower_bound(first, last, r);
    if (it == last || *it != r) return false;
    m_Values[static_cast<size_t>(it - m_RowIdx.begin())] += v;
    return true;
}

bool CSparseNormals::Factor() {
    Impl& im = *m_Impl;
    im.factored = false;
    const int n = m_N;
    m_Diag.assign(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) m_Diag[i] = m_Values[m_ColPtr[m_Pos[i]]];
    if (n == 0) return true;
    for (double v : m_Values)
        if (!std::isfinite(v)) return false;
    if (!im.analysed) {
        im.llt.analyzePattern(im.matrix);
        im.analysed = true;
    }
    std::copy(m_Values.begin(), m_Values.end(), im.matrix.valuePtr());
    im.llt.factorize(im.matrix);
    if (im.llt.info() != Eigen::Success) return false;
    const SpMat& L = im.llt.matrixL().nestedExpression();
    for (int i = 0; i < n; ++i) {
        const double l = L.valuePtr()[L.outerIndexPtr()[m_Pos[i]]];
        if (!std::isfinite(l) || !(l * l > kPivotRatio * m_Diag[i])) return false;
    }
    im.factored = true;
    return true;
}

std::vector<double> CSparseNormals::Solve() const {
    assert(m_Impl->factored || m_N == 0);
    if (m_N == 0) return {};
    Eigen::VectorXd w(m_N);
    for (int i = 0; i < m_N; ++i) w[m_Pos[i]] = m_W[i];
    const Eigen::VectorXd y = m_Impl->llt.solve(w);
    std::vector<double> x(static_cast<size_t>(m_N));
    for (int i = 0; i < m_N; ++i) x[i] = y[m_Pos[i]];
    return x;
}

CCholeskyFactor CSparseNormals::TakeFactor() {
    CCholeskyFactor f;
    Impl& im = *m_Impl;
    if (!im.factored || m_N == 0) return f;
    const SpMat& L = im.llt.matrixL().nestedExpression();
    const int n = m_N;
    f.n = n;
    f.colPtr.resize(static_cast<size_t>(n) + 1);
    for (int j = 0; j <= n; ++j) f.colPtr[j] = static_cast<size_t>(L.outerIndexPtr()[j]);
    f.rowIdx.assign(L.innerIndexPtr(), L.innerIndexPtr() + f.colPtr[n]);
    f.values.assign(L.valuePtr(), L.valuePtr() + f.colPtr[n]);
    f.perm = m_Pos;
    return f;
}
