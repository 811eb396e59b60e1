// The connection graph of a network: which point observes which, as adjacency lists over the points'
// positions in the document's array. Sized by the network, with no limit on the number of points.
#pragma once
#include <algorithm>
#include <vector>

class CConnectionGraph {
public:
    // An empty graph of n points.
    void Reset(int n) {
        m_Adj.assign(n > 0 ? static_cast<size_t>(n) : 0, {});
    }
    void Clear() { m_Adj.clear(); }
    int Size() const { return static_cast<int>(m_Adj.size()); }
    // Records that point i observes point k (0-based); i == k and repeats are ignored.
    void Link(int i, int k) {
        if (i == k || !Valid(i) || !Valid(k)) return;
        std::vector<int>& a = m_Adj[i];
        auto it = std::lower_bound(a.begin(), a.end(), k);
        if (it == a.end() || *it != k) a.insert(it, k);
    }
    // Whether point i observes point k (0-based); false for positions outside the graph.
    bool Linked(int i, int k) const {
        if (!Valid(i) || !Valid(k)) return false;
        const std::vector<int>& a = m_Adj[i];
        return std::binary_search(a.begin(), a.end(), k);
    }
    // The points that point i observes, in ascending order (empty outside the graph).
    const std::vector<int>& Neighbours(int i) const {
        static const std::vector<int> none;
        return Valid(i) ? m_Adj[i] : none;
    }
    // Adds the reverse of every link, so an observation in either direction links two points.
    void Symmetrise() {
        const int n = Size();
        std::vector<std::vector<int>> rev(n);
        for (int i = 0; i < n; ++i)
            for (int k : m_Adj[i]) rev[k].push_back(i);
        for (int k = 0; k < n; ++k)
            for (int i : rev[k]) Link(k, i);
    }

private:
    bool Valid(int i) const { return i >= 0 && i < Size(); }
    std::vector<std::vector<int>> m_Adj;
};
