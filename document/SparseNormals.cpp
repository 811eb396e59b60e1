#include "SparseNormals.h"

#include "DocUi.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>
#include <metis.h>

namespace {

// An unknown whose pivot falls below this share of its diagonal element is not determined by the
// observations (a singular system up to rounding).
constexpr double kPivotRatio = 1e-12;

using SpMat = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Matrix = Eigen::MatrixXd;
using MatMap = Eigen::Map<Matrix>;
using ConstMatMap = Eigen::Map<const Matrix>;
using VecMap = Eigen::Map<Eigen::VectorXd>;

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

// Supernodes are merged with their parent while the merged block stays small or holds few explicit
// zeros: (columns, share of zeros) limits, in unknowns. A merge that adds no zero is always made.
struct Relax {
    int columns;
    double zeros;
};
constexpr Relax kRelax[] = {{4, 1.0}, {16, 0.8}, {48, 0.1}, {1 << 30, 0.05}};

// The shape of the factor of a block pattern: the blocks' fill-reducing order, their elimination tree
// and its postorder, the column counts, the supernodes (fundamental ones, then merged as above) and the
// rows of each, expanded from blocks to unknowns.
std::shared_ptr<CFactorShape> Analyse(int blockSize, const std::vector<std::vector<int>>& adj) {
    auto shape = std::make_shared<CFactorShape>();
    const int nb = static_cast<int>(adj.size()), bs = blockSize;
    shape->n = nb * bs;
    if (nb == 0) {
        shape->first.assign(1, 0);
        shape->rowStart.assign(1, 0);
        shape->valStart.assign(1, 0);
        return shape;
    }
    const std::vector<int> order = BlockOrder(adj);
    std::vector<int> blockAt(static_cast<size_t>(nb));
    for (int b = 0; b < nb; ++b) blockAt[order[b]] = b;

    // Elimination tree of the blocks in that order (with path compression).
    std::vector<int> parent(static_cast<size_t>(nb), -1), ancestor(static_cast<size_t>(nb), -1);
    for (int k = 0; k < nb; ++k)
        for (int o : adj[blockAt[k]])
            for (int i = order[o]; i != -1 && i < k;) {
                const int next = ancestor[i];
                ancestor[i] = k;
                if (next == -1) parent[i] = k;
                i = next;
            }
    // Column counts (the diagonal included): row k of L reaches every column on the tree paths from its
    // entries up to k.
    std::vector<int> count(static_cast<size_t>(nb), 0), mark(static_cast<size_t>(nb), -1);
    for (int k = 0; k < nb; ++k) {
        mark[k] = k;
        ++count[k];
        for (int o : adj[blockAt[k]])
            for (int j = order[o]; j < k && mark[j] != k; j = parent[j]) {
                mark[j] = k;
                ++count[j];
            }
    }
    // Postorder, the child with the most rows last so that it lies next to its parent and can merge.
    std::vector<int> childStart(static_cast<size_t>(nb) + 1, 0), children(static_cast<size_t>(nb));
    for (int j = 0; j < nb; ++j)
        if (parent[j] >= 0) ++childStart[parent[j] + 1];
    for (int j = 0; j < nb; ++j) childStart[j + 1] += childStart[j];
    {
        std::vector<int> fill(childStart.begin(), childStart.end() - 1);
        for (int j = 0; j < nb; ++j)
            if (parent[j] >= 0) children[fill[parent[j]]++] = j;
    }
    for (int j = 0; j < nb; ++j)
        std::stable_sort(children.begin() + childStart[j], children.begin() + childStart[j + 1],
                         [&](int a, int b) { return count[a] < count[b]; });
    std::vector<int> post(static_cast<size_t>(nb)), newPos(static_cast<size_t>(nb));
    {
        int k = 0;
        std::vector<std::pair<int, int>> stack;  // node, next child
        for (int root = 0; root < nb; ++root) {
            if (parent[root] >= 0) continue;
            stack.push_back({root, childStart[root]});
            while (!stack.empty()) {
                auto& [node, next] = stack.back();
                if (next < childStart[node + 1]) {
                    const int c = children[next++];
                    stack.push_back({c, childStart[c]});
                } else {
                    post[k] = node;
                    newPos[node] = k++;
                    stack.pop_back();
                }
            }
        }
        assert(k == nb);
    }
    // Everything from here on in the postorder.
    std::vector<int> pos(static_cast<size_t>(nb)), par(static_cast<size_t>(nb)), cnt(static_cast<size_t>(nb)),
        kids(static_cast<size_t>(nb), 0);
    for (int b = 0; b < nb; ++b) pos[b] = newPos[order[b]];
    for (int k = 0; k < nb; ++k) {
        const int j = post[k];
        par[k] = parent[j] >= 0 ? newPos[parent[j]] : -1;
        cnt[k] = count[j];
        if (par[k] >= 0) ++kids[par[k]];
    }
    std::vector<int> blockOf(static_cast<size_t>(nb));  // the block at each position
    for (int b = 0; b < nb; ++b) blockOf[pos[b]] = b;

    // Fundamental supernodes: a column joins the one before when it is that column's parent, its only
    // child, and has the same rows below.
    std::vector<int> fundFirst;
    for (int j = 0; j < nb; ++j)
        if (j == 0 || par[j - 1] != j || kids[j] != 1 || cnt[j - 1] != cnt[j] + 1) fundFirst.push_back(j);
    const int nf = static_cast<int>(fundFirst.size());
    fundFirst.push_back(nb);
    std::vector<int> fundOf(static_cast<size_t>(nb));
    for (int s = 0; s < nf; ++s)
        for (int j = fundFirst[s]; j < fundFirst[s + 1]; ++j) fundOf[j] = s;
    // Merging: a supernode into its parent when the parent's group begins right after it.
    std::vector<int> group(static_cast<size_t>(nf)), groupFirst(static_cast<size_t>(nf));
    std::vector<double> cols(static_cast<size_t>(nf)), rowsOf(static_cast<size_t>(nf)), zeros(static_cast<size_t>(nf), 0.0);
    for (int s = 0; s < nf; ++s) {
        group[s] = groupFirst[s] = s;
        cols[s] = static_cast<double>(bs) * (fundFirst[s + 1] - fundFirst[s]);
        rowsOf[s] = static_cast<double>(bs) * cnt[fundFirst[s]];
    }
    auto find = [&](int s) {
        while (group[s] != s) s = group[s] = group[group[s]];
        return s;
    };
    for (int s = nf - 2; s >= 0; --s) {
        const int p = par[fundFirst[s + 1] - 1];
        if (p < 0) continue;
        const int g = find(fundOf[p]);
        if (groupFirst[g] != s + 1) continue;
        const double nc = cols[s] + cols[g], nr = cols[s] + rowsOf[g];
        const double added = cols[s] * (cols[s] + rowsOf[g] - rowsOf[s]);
        const double total = zeros[s] + zeros[g] + added;
        bool merge = added == 0;
        const double share = total / (nc * (nc + 1) / 2 + nc * (nr - nc));
        for (const Relax& r : kRelax)
            if (nc <= r.columns && share < r.zeros) merge = true;
        if (!merge) continue;
        group[s] = g;
        groupFirst[g] = s;
        cols[g] = nc, rowsOf[g] = nr, zeros[g] = total;
    }
    std::vector<int> superFirst;  // in blocks
    for (int s = 0; s < nf; ++s)
        if (s == 0 || find(s) != find(s - 1)) superFirst.push_back(fundFirst[s]);
    const int ns = static_cast<int>(superFirst.size());
    superFirst.push_back(nb);
    std::vector<int> superOfBlock(static_cast<size_t>(nb));
    for (int s = 0; s < ns; ++s)
        for (int j = superFirst[s]; j < superFirst[s + 1]; ++j) superOfBlock[j] = s;

    // The rows below each supernode (in blocks): its own entries below it, and its children's rows
    // below it. Children come before their parent in the postorder.
    std::vector<size_t> belowStart(static_cast<size_t>(ns) + 1, 0);
    std::vector<int> below, sparent(static_cast<size_t>(ns), -1);
    std::vector<int> headChild(static_cast<size_t>(ns), -1), nextChild(static_cast<size_t>(ns), -1);
    std::fill(mark.begin(), mark.end(), -1);
    std::vector<int> list;
    for (int s = 0; s < ns; ++s) {
        const int f = superFirst[s], l = superFirst[s + 1] - 1;
        list.clear();
        for (int j = f; j <= l; ++j)
            for (int o : adj[blockOf[j]]) {
                const int i = pos[o];
                if (i > l && mark[i] != s) mark[i] = s, list.push_back(i);
            }
        for (int c = headChild[s]; c >= 0; c = nextChild[c])
            for (size_t q = belowStart[c]; q < belowStart[c + 1]; ++q) {
                const int i = below[q];
                if (i > l && mark[i] != s) mark[i] = s, list.push_back(i);
            }
        std::sort(list.begin(), list.end());
        below.insert(below.end(), list.begin(), list.end());
        belowStart[s + 1] = below.size();
        if (!list.empty()) {
            sparent[s] = superOfBlock[list.front()];
            nextChild[s] = headChild[sparent[s]];
            headChild[sparent[s]] = s;
        }
    }

    // In unknowns.
    CFactorShape& sh = *shape;
    const int n = sh.n;
    sh.perm.resize(static_cast<size_t>(n));
    sh.unknownOf.resize(static_cast<size_t>(n));
    for (int b = 0; b < nb; ++b)
        for (int k = 0; k < bs; ++k) {
            sh.perm[b * bs + k] = pos[b] * bs + k;
            sh.unknownOf[pos[b] * bs + k] = b * bs + k;
        }
    sh.first.resize(static_cast<size_t>(ns) + 1);
    sh.parent = sparent;
    sh.superOf.resize(static_cast<size_t>(n));
    sh.rowStart.assign(static_cast<size_t>(ns) + 1, 0);
    sh.valStart.assign(static_cast<size_t>(ns) + 1, 0);
    for (int s = 0; s <= ns; ++s) sh.first[s] = superFirst[s] * bs;
    for (int s = 0; s < ns; ++s) {
        const size_t nc = static_cast<size_t>(sh.first[s + 1] - sh.first[s]);
        const size_t nr = nc + (belowStart[s + 1] - belowStart[s]) * bs;
        sh.rowStart[s + 1] = sh.rowStart[s] + nr;
        sh.valStart[s + 1] = sh.valStart[s] + nr * nc;
        for (int c = sh.first[s]; c < sh.first[s + 1]; ++c) sh.superOf[c] = s;
    }
    sh.rows.resize(sh.rowStart[ns]);
    for (int s = 0; s < ns; ++s) {
        size_t q = sh.rowStart[s];
        for (int c = sh.first[s]; c < sh.first[s + 1]; ++c) sh.rows[q++] = c;
        for (size_t p = belowStart[s]; p < belowStart[s + 1]; ++p)
            for (int k = 0; k < bs; ++k) sh.rows[q++] = below[p] * bs + k;
    }
    return shape;
}

// Solves L·Lᵀ·y = y in the factor's order.
void SolvePermuted(const CFactorShape& sh, const double* values, double* y) {
    const int ns = sh.Supernodes();
    Eigen::VectorXd t;
    for (int s = 0; s < ns; ++s) {
        const int f = sh.first[s], nc = sh.first[s + 1] - f;
        const int nr = static_cast<int>(sh.rowStart[s + 1] - sh.rowStart[s]), m = nr - nc;
        const ConstMatMap L(values + sh.valStart[s], nr, nc);
        VecMap x(y + f, nc);
        L.topLeftCorner(nc, nc).triangularView<Eigen::Lower>().solveInPlace(x);
        if (m == 0) continue;
        t.noalias() = L.bottomRows(m) * x;
        const int* r = sh.rows.data() + sh.rowStart[s] + nc;
        for (int k = 0; k < m; ++k) y[r[k]] -= t[k];
    }
    for (int s = ns - 1; s >= 0; --s) {
        const int f = sh.first[s], nc = sh.first[s + 1] - f;
        const int nr = static_cast<int>(sh.rowStart[s + 1] - sh.rowStart[s]), m = nr - nc;
        const ConstMatMap L(values + sh.valStart[s], nr, nc);
        VecMap x(y + f, nc);
        if (m > 0) {
            t.resize(m);
            const int* r = sh.rows.data() + sh.rowStart[s] + nc;
            for (int k = 0; k < m; ++k) t[k] = y[r[k]];
            x.noalias() -= L.bottomRows(m).transpose() * t;
        }
        L.topLeftCorner(nc, nc).triangularView<Eigen::Lower>().transpose().solveInPlace(x);
    }
}

// Solves N·x = b with b and x in the unknowns' own order: b is carried into the factor's order, solved
// there, and the solution carried back.
std::vector<double> SolveInUnknownOrder(const CFactorShape& sh, const double* values, const std::vector<double>& b) {
    const size_t n = static_cast<size_t>(sh.n);
    std::vector<double> y(n);
    for (size_t i = 0; i < n; ++i) y[sh.perm[i]] = b[i];
    SolvePermuted(sh, values, y.data());
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = y[sh.perm[i]];
    return x;
}

}  // namespace

// ---- the shape and the factor ----

size_t CFactorShape::Find(int a, int b) const {
    assert(a >= b && b >= 0 && a < n);
    const int s = superOf[b], f = first[s], nc = first[s + 1] - f;
    const size_t r0 = rowStart[s], r1 = rowStart[s + 1];
    size_t row;
    if (a < f + nc) {
        row = static_cast<size_t>(a - f);
    } else {
        const auto begin = rows.begin() + static_cast<std::ptrdiff_t>(r0 + nc);
        const auto end = rows.begin() + static_cast<std::ptrdiff_t>(r1);
        const auto it = std::lower_bound(begin, end, a);
        if (it == end || *it != a) return npos;
        row = static_cast<size_t>(it - rows.begin()) - r0;
    }
    return valStart[s] + static_cast<size_t>(b - f) * (r1 - r0) + row;
}

void CCholeskyFactor::Solve(std::vector<double>& b) const {
    if (Size() == 0) return;
    b = SolveInUnknownOrder(*shape, values.data(), b);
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
    if (!f.shape) return;
    m_N = f.Size();
    m_F = std::move(f);
    const CFactorShape& sh = *m_F.shape;
    const std::vector<double>& values = m_F.values;
    m_Z.assign(values.size(), 0.0);
    // Takahashi's recurrences for Z = (L·Lᵀ)⁻¹ by supernodes, from the last to the first. With J a
    // supernode's columns, R the rows below them, L11 its diagonal block and L21 the block below:
    //   Y = L21·L11⁻¹,  Z(R, J) = −Z(R, R)·Y,  Z(J, J) = L11⁻ᵀ·L11⁻¹ − Yᵀ·Z(R, J).
    // The rows below a supernode lie within the rows of the supernode that holds each of them (the
    // rows of a column reappear in the column of each of its rows), so Z(R, R) is read from supernodes
    // done before, and the recurrences never leave the pattern.
    Matrix Y, Zrr, Zrj, Linv;
    std::vector<size_t> at;  // position of each row of R within the rows of the supernode that holds it
    for (int s = sh.Supernodes() - 1; s >= 0; --s) {
        CProgress::Alive();
        const int f = sh.first[s], nc = sh.first[s + 1] - f;
        const int nr = static_cast<int>(sh.rowStart[s + 1] - sh.rowStart[s]), m = nr - nc;
        const ConstMatMap L(values.data() + sh.valStart[s], nr, nc);
        MatMap Z(m_Z.data() + sh.valStart[s], nr, nc);
        const auto L11 = L.topLeftCorner(nc, nc).triangularView<Eigen::Lower>();
        Linv.setIdentity(nc, nc);
        L11.solveInPlace(Linv);
        Z.topRows(nc).noalias() = Linv.transpose() * Linv;
        if (m == 0) continue;
        Y = L.bottomRows(m);
        L11.solveInPlace<Eigen::OnTheRight>(Y);
        // Z(R, R), its lower triangle, gathered from the supernodes of R's rows.
        const int* R = sh.rows.data() + sh.rowStart[s] + nc;
        Zrr.resize(m, m);
        at.resize(static_cast<size_t>(m));
        for (int k = 0; k < m;) {
            const int t = sh.superOf[R[k]], ft = sh.first[t], nct = sh.first[t + 1] - ft;
            const size_t t0 = sh.rowStart[t], t1 = sh.rowStart[t + 1];
            int e = k;
            while (e < m && R[e] < ft + nct) at[e] = static_cast<size_t>(R[e] - ft), ++e;
            size_t q = t0 + nct;
            for (int l = e; l < m; ++l) {
                while (sh.rows[q] < R[l]) ++q;
                assert(q < t1 && sh.rows[q] == R[l]);
                at[l] = q - t0;
            }
            const double* zt = m_Z.data() + sh.valStart[t];
            for (int c = k; c < e; ++c) {
                const double* col = zt + static_cast<size_t>(R[c] - ft) * (t1 - t0);
                for (int l = c; l < m; ++l) Zrr(l, c) = col[at[l]];
            }
            k = e;
        }
        Zrj.noalias() = Zrr.selfadjointView<Eigen::Lower>() * Y;
        Z.bottomRows(m) = -Zrj;
        Z.topRows(nc).noalias() += Y.transpose() * Zrj;
    }
}

bool CCofactors::InPattern(int r, int c) const {
    if (!m_Dense.empty()) return true;
    const CFactorShape& sh = *m_F.shape;
    int a = sh.perm[r], b = sh.perm[c];
    if (a < b) std::swap(a, b);
    return sh.Find(a, b) != CFactorShape::npos;
}

double CCofactors::At(int r, int c) const {
    assert(r >= 0 && c >= 0 && r < m_N && c < m_N);
    if (!m_Dense.empty()) return m_Dense[static_cast<size_t>(r) * m_N + c];
    const CFactorShape& sh = *m_F.shape;
    int a = sh.perm[r], b = sh.perm[c];
    if (a < b) std::swap(a, b);
    const size_t p = sh.Find(a, b);
    if (p != CFactorShape::npos) return m_Z[p];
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

void CSparseNormals::ClearPattern() {
    m_N = 0;
    m_HasPattern = false;
    m_Factored = false;
    m_Shape.reset();
    m_Values.clear();
    m_W.clear();
    m_Diag.clear();
}

void CSparseNormals::SetPattern(int blocks, int blockSize, const std::vector<std::vector<int>>& links) {
    ClearPattern();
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
    // The blocks in a fill-reducing order; a block's unknowns stay together, so they share a supernode.
    m_Shape = Analyse(blockSize, adj);
    m_N = m_Shape->n;
    m_HasPattern = true;
    Zero();
}

void CSparseNormals::Zero() {
    m_Factored = false;
    if (!m_Shape) return;
    m_Values.assign(m_Shape->valStart.back(), 0.0);
    m_W.assign(static_cast<size_t>(m_N), 0.0);
}

bool CSparseNormals::Add(int r, int c, double v) {
    if (r < 0 || c < 0 || r >= m_N || c >= m_N || m_Values.empty()) return false;
    r = m_Shape->perm[r], c = m_Shape->perm[c];
    if (r < c) std::swap(r, c);
    const size_t p = m_Shape->Find(r, c);
    if (p == CFactorShape::npos) return false;
    m_Values[p] += v;
    return true;
}

bool CSparseNormals::Factor() {
    m_Factored = false;
    const int n = m_N;
    m_Diag.assign(static_cast<size_t>(n), 0.0);
    if (n == 0) return true;
    if (m_Values.empty()) return false;  // the factor was handed over and nothing assembled since
    const CFactorShape& sh = *m_Shape;
    for (int i = 0; i < n; ++i) {
        const int c = sh.perm[i];
        m_Diag[i] = m_Values[sh.Find(c, c)];
    }
    for (double v : m_Values)
        if (!std::isfinite(v)) return false;
    // Multifrontal: each supernode's block takes the updates its children pass up, is factored, and
    // passes up the update of the rows below it (the Schur complement, lower triangle). Children come
    // before their parent in the postorder, so the pending updates form a stack.
    struct Update {
        int from;
        std::vector<double> u;  // m × m, column-major, lower triangle
    };
    std::vector<Update> stack;
    std::vector<int> local;
    double* values = m_Values.data();
    for (int s = 0; s < sh.Supernodes(); ++s) {
        CProgress::Alive();
        const int f = sh.first[s], nc = sh.first[s + 1] - f;
        const int nr = static_cast<int>(sh.rowStart[s + 1] - sh.rowStart[s]), m = nr - nc;
        const int* rows = sh.rows.data() + sh.rowStart[s];
        double* block = values + sh.valStart[s];
        std::vector<double> u(static_cast<size_t>(m) * m, 0.0);
        while (!stack.empty() && sh.parent[stack.back().from] == s) {
            const Update& child = stack.back();
            const int c = child.from, ncc = sh.first[c + 1] - sh.first[c];
            const int mc = static_cast<int>(sh.rowStart[c + 1] - sh.rowStart[c]) - ncc;
            const int* crows = sh.rows.data() + sh.rowStart[c] + ncc;
            // Where the child's rows lie among this supernode's rows (both ascending, the first a subset).
            local.resize(static_cast<size_t>(mc));
            for (int k = 0, q = 0; k < mc; ++k) {
                while (rows[q] < crows[k]) ++q;
                assert(q < nr && rows[q] == crows[k]);
                local[k] = q;
            }
            const double* cu = child.u.data();
            for (int k = 0; k < mc; ++k) {
                const double* src = cu + static_cast<size_t>(k) * mc;
                const int lk = local[k];
                if (lk < nc) {
                    double* dst = block + static_cast<size_t>(lk) * nr;
                    for (int l = k; l < mc; ++l) dst[local[l]] += src[l];
                } else {
                    double* dst = u.data() + static_cast<size_t>(lk - nc) * m;
                    for (int l = k; l < mc; ++l) dst[local[l] - nc] += src[l];
                }
            }
            stack.pop_back();
        }
        MatMap F(block, nr, nc);
        Eigen::Ref<Matrix> a11 = F.topLeftCorner(nc, nc);
        Eigen::LLT<Eigen::Ref<Matrix>> llt(a11);
        if (llt.info() != Eigen::Success) return false;
        for (int k = 0; k < nc; ++k) {
            const double l = F(k, k);
            if (!std::isfinite(l) || !(l * l > kPivotRatio * m_Diag[sh.unknownOf[f + k]])) return false;
        }
        if (m == 0) continue;
        auto a21 = F.bottomRows(m);
        a11.triangularView<Eigen::Lower>().transpose().solveInPlace<Eigen::OnTheRight>(a21);
        MatMap U(u.data(), m, m);
        U.selfadjointView<Eigen::Lower>().rankUpdate(a21, -1.0);
        stack.push_back({s, std::move(u)});
    }
    m_Factored = true;
    return true;
}

std::vector<double> CSparseNormals::Solve() const {
    assert(m_Factored || m_N == 0);
    if (m_N == 0) return {};
    return SolveInUnknownOrder(*m_Shape, m_Values.data(), m_W);
}

CCholeskyFactor CSparseNormals::TakeFactor() {
    CCholeskyFactor f;
    if (!m_Factored || m_N == 0) return f;
    f.shape = m_Shape;
    f.values = std::move(m_Values);
    m_Values.clear();
    m_Factored = false;
    return f;
}
