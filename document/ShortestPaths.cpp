/*
 * Builds the tie-broken shortest-path tree from one start point by breadth-first layers, and finds
 * bounded hop distances by a two-sided breadth-first search. Build keeps each reached point's
 * parent plus binary-lifting tables of ancestors and of the highest position on each jump. With
 * these, Before can compare two paths in logarithmic time when a point is met again within a
 * layer. Both classes mark points with a stamp instead of clearing arrays, so buffers are reused
 * across calls on graphs of the same size.
 */
#include "ShortestPaths.h"

#include <algorithm>
#include <bit>

void CShortestPathTree::Reserve(int n) {
    if (static_cast<int>(m_Seen.size()) != n) {
        m_Seen.assign(n, 0);
        m_Depth.assign(n, 0);
        // There is one level per bit of n: n = 5 gives 3 levels (jumps of 1, 2 and 4), enough for
        // any depth below n. n = 0 still gets one level.
        const int levels = std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(n))));
        m_Up.assign(levels, std::vector<int>(n, 0));
        m_Max.assign(levels, std::vector<int>(n, -1));
        m_Stamp = 0;
    }
    if (++m_Stamp == 0) {  // the stamp wrapped: forget every mark
        std::fill(m_Seen.begin(), m_Seen.end(), 0u);
        m_Stamp = 1;
    }
}

bool CShortestPathTree::Before(int p, int q) const {
    // The two paths share everything up to the last common ancestor; the one whose own part holds the
    // higher position comes later.
    int mp = -1, mq = -1;
    const int levels = std::min(static_cast<int>(m_Up.size()),
                                static_cast<int>(std::bit_width(static_cast<unsigned>(m_Depth[p]))));
    for (int k = levels - 1; k >= 0; --k) {
        if (m_Up[k][p] != m_Up[k][q]) {
            mp = std::max(mp, m_Max[k][p]);
            mq = std::max(mq, m_Max[k][q]);
            p = m_Up[k][p];
            q = m_Up[k][q];
        }
    }
    mp = std::max(mp, p);
    mq = std::max(mq, q);
    return mp < mq;
}

void CShortestPathTree::Build(const Graph& g, int source, int maxDepth, const std::vector<int>* stopWhenReached) {
    const int n = static_cast<int>(g.size());
    Reserve(n);
    m_Source = source;
    // An out-of-range source still advances the stamp, so no point counts as reached afterwards.
    if (source < 0 || source >= n) return;
    const int levels = static_cast<int>(m_Up.size());
    m_Seen[source] = m_Stamp;
    m_Depth[source] = 0;
    for (int k = 0; k < levels; ++k) {
        m_Up[k][source] = source;
        m_Max[k][source] = -1;  // the start point is no intermediate point of any path
    }
    m_Layer.assign(1, source);
    size_t targetsMet = 0;
    for (int depth = 0; depth < maxDepth && !m_Layer.empty(); ++depth) {
        m_Next.clear();
        for (int p : m_Layer)
            for (int x : g[p]) {
                if (m_Seen[x] != m_Stamp) {
                    m_Seen[x] = m_Stamp;
                    m_Depth[x] = depth + 1;
                    m_Up[0][x] = p;
                    m_Next.push_back(x);
                } else if (m_Depth[x] == depth + 1 && m_Up[0][x] != p && Before(p, m_Up[0][x])) {
                    m_Up[0][x] = p;
                }
            }
        // The new layer's tables are filled only after all its parents are settled. Jumps past the
        // source land on the source itself, whose Max entries are -1, so they add nothing to the
        // maxima.
        for (int x : m_Next) {
            m_Max[0][x] = x;
            for (int k = 1; k < levels; ++k) {
                const int mid = m_Up[k - 1][x];
                m_Up[k][x] = m_Up[k - 1][mid];
                m_Max[k][x] = std::max(m_Max[k - 1][x], m_Max[k - 1][mid]);
            }
        }
        m_Layer.swap(m_Next);
        if (stopWhenReached && !stopWhenReached->empty()) {
            while (targetsMet < stopWhenReached->size() && Reached((*stopWhenReached)[targetsMet])) ++targetsMet;
            if (targetsMet == stopWhenReached->size()) break;
        }
    }
}

int CBoundedDistance::Distance(const CShortestPathTree::Graph& g, int a, int b, int cap) {
    const int n = static_cast<int>(g.size());
    if (a < 0 || b < 0 || a >= n || b >= n || cap < 0) return -1;
    if (a == b) return 0;
    if (static_cast<int>(m_SeenA.size()) != n) {
        m_SeenA.assign(n, 0);
        m_SeenB.assign(n, 0);
        m_DistA.assign(n, 0);
        m_DistB.assign(n, 0);
        m_Stamp = 0;
    }
    if (++m_Stamp == 0) {
        std::fill(m_SeenA.begin(), m_SeenA.end(), 0u);
        std::fill(m_SeenB.begin(), m_SeenB.end(), 0u);
        m_Stamp = 1;
    }
    m_SeenA[a] = m_Stamp;
    m_DistA[a] = 0;
    m_SeenB[b] = m_Stamp;
    m_DistB[b] = 0;
    m_FrontA.assign(1, a);
    m_FrontB.assign(1, b);
    int da = 0, db = 0;
    // The search ends with -1 when a front empties (no path) or when the two depths together reach
    // cap.
    while (da + db < cap && !m_FrontA.empty() && !m_FrontB.empty()) {
        // Grow the smaller side by one whole layer and take the shortest meeting in it.
        const bool growA = m_FrontA.size() <= m_FrontB.size();
        std::vector<int>& front = growA ? m_FrontA : m_FrontB;
        std::vector<unsigned>& seen = growA ? m_SeenA : m_SeenB;
        std::vector<int>& dist = growA ? m_DistA : m_DistB;
        const std::vector<unsigned>& other = growA ? m_SeenB : m_SeenA;
        const std::vector<int>& otherDist = growA ? m_DistB : m_DistA;
        const int d = (growA ? da : db) + 1;
        int best = -1;
        m_Next.clear();
        for (int u : front)
            for (int v : g[u]) {
                if (seen[v] == m_Stamp) continue;
                seen[v] = m_Stamp;
                dist[v] = d;
                m_Next.push_back(v);
                // A meeting counts only at a point this side sees for the first time, and the
                // whole layer is scanned to keep the shortest meeting. Example: with da = 1, db =
                // 1 and cap = 3, growing A to 2 and meeting a point at DistB 1 gives 3, which is
                // returned.
                if (other[v] == m_Stamp && (best < 0 || d + otherDist[v] < best)) best = d + otherDist[v];
            }
        front.swap(m_Next);
        (growA ? da : db) = d;
        if (best >= 0) return best <= cap ? best : -1;
    }
    return -1;
}
