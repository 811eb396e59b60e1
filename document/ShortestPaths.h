// Shortest paths in the unweighted connection graph of a network, as the condition search walks them.
//
// Where several shortest paths join two points, the search takes one particular path: the one an
// all-pairs relaxation over the points in array order (first point first, a path replaced only by a
// strictly shorter one) ends with. That path is the shortest path whose intermediate points, listed
// from the highest array position down, come first in lexicographic order: it avoids the highest
// position it can, then the next highest, and so on. Its prefixes are again such paths, so from one
// start point they form a tree. CShortestPathTree builds that tree by breadth-first layers, choosing for
// each point the parent whose path from the start is smallest in that order, without any n × n table.
//
// Graphs are adjacency lists over point positions 0 .. n - 1, symmetric, without self-links.
#pragma once
#include <vector>

class CShortestPathTree {
public:
    using Graph = std::vector<std::vector<int>>;

    // Grows the tree from source over g, layer by layer, up to maxDepth links from the source, and stops
    // early once every point of stopWhenReached (when given and not empty) has been reached.
    void Build(const Graph& g, int source, int maxDepth, const std::vector<int>* stopWhenReached = nullptr);

    int Source() const { return m_Source; }
    bool Reached(int v) const { return v >= 0 && v < static_cast<int>(m_Seen.size()) && m_Seen[v] == m_Stamp; }
    // Links from the source to v; -1 when v was not reached.
    int Depth(int v) const { return Reached(v) ? m_Depth[v] : -1; }
    // The point before v on the path from the source to v: the source itself for its neighbours and for
    // the source; for a point not reached also the source (as an all-pairs table leaves it).
    int Pred(int v) const { return Reached(v) && v != m_Source ? m_Up[0][v] : m_Source; }

private:
    // Whether the path from the source to p comes before the path to q (p and q distinct, same depth).
    bool Before(int p, int q) const;
    void Reserve(int n);

    int m_Source = -1;
    unsigned m_Stamp = 0;
    std::vector<unsigned> m_Seen;
    std::vector<int> m_Depth;
    // m_Up[k][v]: the ancestor 2^k links above v; m_Max[k][v]: the highest position among v and the
    // 2^k - 1 ancestors above it.
    std::vector<std::vector<int>> m_Up, m_Max;
    std::vector<int> m_Layer, m_Next;
};

// Links between a and b in g when there are at most cap of them, else -1 (searched from both ends).
class CBoundedDistance {
public:
    int Distance(const CShortestPathTree::Graph& g, int a, int b, int cap);

private:
    unsigned m_Stamp = 0;
    std::vector<unsigned> m_SeenA, m_SeenB;
    std::vector<int> m_DistA, m_DistB;
    std::vector<int> m_FrontA, m_FrontB, m_Next;
};
