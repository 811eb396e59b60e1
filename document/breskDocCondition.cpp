// The condition search: central-point polygons, braced quadrilaterals, closed traverses and levelling
// loops, connecting traverses and levelling lines, found on the connection graph, the type codes and, for
// the two figures, the points' whole-metre coordinates and the directions read at their stations.
//
// Every search walks adjacency lists: shortest paths come from breadth-first trees (ShortestPaths.h)
// that take, among equally short paths, the one an all-pairs relaxation over the points in array order
// would take, so the conditions found do not depend on how the graph is stored.
#include "ShortestPaths.h"
#include "breskDoc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>

namespace {

using Graph = CShortestPathTree::Graph;

// The undirected graph the searches walk, and the first point of each name.
struct CSearchNet {
    Graph g;  // sorted neighbour lists
    std::unordered_map<std::string, int> first;

    int Index(const std::string& name) const {
        auto it = first.find(name);
        return it == first.end() ? -1 : it->second;
    }
    bool Joined(int a, int b) const {
        if (a < 0 || b < 0) return false;
        const std::vector<int>& nb = g[a];
        return std::binary_search(nb.begin(), nb.end(), b);
    }
};

CSearchNet MakeSearchNet(CBreskDoc& doc) {
    doc.BuildConnection();
    CConnectionGraph sym = doc.m_Connection;
    sym.Symmetrise();
    CSearchNet net;
    const int n = sym.Size();
    net.g.resize(n);
    for (int i = 0; i < n; ++i) net.g[i] = sym.Neighbours(i);
    for (int i = 0; i < static_cast<int>(doc.m_Stations.size()); ++i) net.first.emplace(doc.m_Stations[i].m_Name, i);
    return net;
}

// Coordinate truncated toward zero to whole metres. Far beyond any survey (1e9 m) the value is held, so
// that the products of the crossing test stay within 64 bits.
long long WholeMetres(double v) {
    if (!(v == v)) return 0;
    return static_cast<long long>(std::trunc(std::clamp(v, -1e9, 1e9)));
}

// The lines of every station as the figure searches read them: the point each line targets (the first
// point of its name, -1 for a name without a point) and whether the line reads a direction (the
// station's first line, its zero direction, or a later one with a direction; a line that carries only a
// distance or a height difference gives no angle). A station's lines are looked up once, when a search
// first asks for them: a network without figures asks for few.
class CStationLines {
public:
    CStationLines(const CBreskDoc& doc, const CSearchNet& net) : m_Doc(doc), m_Net(net) {
        const int n = static_cast<int>(doc.m_Stations.size());
        m_Start.reserve(n + 1);
        m_Start.push_back(0);
        for (const CStation& st : doc.m_Stations) m_Start.push_back(m_Start.back() + static_cast<int>(st.m_Obs.size()));
        m_Target.assign(m_Start.back(), -1);
        m_Direction.assign(m_Start.back(), 0);
        m_Read.assign(n, 0);
    }
    // The targets of station s's lines, in their listed order.
    std::vector<int> Targets(int s) {
        Read(s);
        return std::vector<int>(m_Target.begin() + m_Start[s], m_Target.begin() + m_Start[s + 1]);
    }
    // Whether station s reads a direction to point t, from which the angles at s toward t are taken.
    bool Sights(int s, int t) {
        Read(s);
        for (int i = m_Start[s]; i < m_Start[s + 1]; ++i)
            if (m_Target[i] == t && m_Direction[i]) return true;
        return false;
    }

private:
    void Read(int s) {
        if (m_Read[s]) return;
        m_Read[s] = 1;
        const CStation& st = m_Doc.m_Stations[s];
        for (size_t j = 0; j < st.m_Obs.size(); ++j) {
            m_Target[m_Start[s] + j] = m_Net.Index(st.m_Obs[j].m_Target);
            m_Direction[m_Start[s] + j] = CBreskDoc::HasDirectionRow(st, j) ? 1 : 0;
        }
    }
    const CBreskDoc& m_Doc;
    const CSearchNet& m_Net;
    std::vector<int> m_Start;  // the lines of station s are entries m_Start[s] to m_Start[s + 1] - 1
    std::vector<int> m_Target;
    std::vector<char> m_Direction;
    std::vector<char> m_Read;
};

// The points station s observes (the first point of each target name, -1 for a name without a point), in
// the clockwise order of their azimuths from s, counted on from its first observation (the zero
// direction). A round of directions lists them in this order already; taken so, the figures found do not
// depend on the order in which the lines were listed. Points at the same azimuth (coordinates that
// coincide, or none computed yet) keep their listed order.
std::vector<int> ClockwiseTargets(const CBreskDoc& doc, CStationLines& lines, int s) {
    const CStation& st = doc.m_Stations[s];
    std::vector<int> listed = lines.Targets(s);
    if (listed.empty() || std::find(listed.begin(), listed.end(), -1) != listed.end()) return listed;
    auto azimuth = [&](int p) {
        const CStation& t = doc.m_Stations[p];
        return CBreskDoc::Azimuth(t.m_Y - st.m_Y, t.m_X - st.m_X);
    };
    const double zero = azimuth(listed[0]);
    std::vector<std::pair<double, int>> turn(listed.size());
    for (size_t k = 0; k < listed.size(); ++k) {
        double a = azimuth(listed[k]) - zero;
        if (a < 0) a += 2 * kPi;
        turn[k] = {std::isfinite(a) ? a : 0.0, listed[k]};
    }
    std::stable_sort(turn.begin(), turn.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t k = 0; k < turn.size(); ++k) listed[k] = turn[k].second;
    return listed;
}

CGeoCondition MakeCondition(const CBreskDoc& doc, short type, const std::vector<int>& points) {
    CGeoCondition c;
    c.m_Type = type;
    c.m_Path.reserve(points.size());
    for (int p : points) c.m_Path.push_back(doc.m_Stations[p].m_Name);
    return c;
}

// Components of the graph left when the terminal points are taken out, and for every terminal point the
// components it touches. A path between two terminals whose inner points are no terminals runs through
// one component that both touch.
struct CInnerComponents {
    std::vector<int> comp;                      // component of each inner point, -1 for terminals
    std::vector<std::vector<int>> touching;     // per point: components a terminal touches (sorted)

    CInnerComponents(const Graph& g, const std::vector<char>& terminal) {
        const int n = static_cast<int>(g.size());
        comp.assign(n, -1);
        touching.assign(n, {});
        int count = 0;
        std::vector<int> stack;
        for (int s = 0; s < n; ++s) {
            if (terminal[s] || comp[s] >= 0) continue;
            comp[s] = count;
            stack.assign(1, s);
            while (!stack.empty()) {
                const int u = stack.back();
                stack.pop_back();
                for (int v : g[u])
                    if (!terminal[v] && comp[v] < 0) {
                        comp[v] = count;
                        stack.push_back(v);
                    }
            }
            ++count;
        }
        for (int s = 0; s < n; ++s) {
            if (!terminal[s]) continue;
            std::vector<int>& t = touching[s];
            for (int v : g[s])
                if (comp[v] >= 0) t.push_back(comp[v]);
            std::sort(t.begin(), t.end());
            t.erase(std::unique(t.begin(), t.end()), t.end());
        }
    }
};

}  // namespace

bool CBreskDoc::EdgeCrossing(long long px, long long py, long long x1, long long y1, long long x2, long long y2) {
    bool r = false;
    if ((x1 - px) * (px - x2) < 0) return false;
    if (y1 <= py && y2 <= py) return false;
    if (y1 > py && y2 > py) {
        r = true;
    } else if (x2 != x1) {
        const long long yi = y1 + (px - x1) * (y2 - y1) / (x2 - x1);
        if (yi > py) r = true;
    }
    if (x1 == px || x2 == px) {
        if (x1 + x2 >= 2 * px) r = !r;
    }
    return r;
}

void CBreskDoc::FindCentralPolygons() {
    const CSearchNet net = MakeSearchNet(*this);
    CStationLines lines(*this, net);
    const int n = static_cast<int>(m_Stations.size());
    std::vector<int> ring;
    for (int s = 0; s < n; ++s) {
        const int c = static_cast<int>(m_Stations[s].m_Obs.size());
        if (c <= 2) continue;
        ring = ClockwiseTargets(*this, lines, s);
        if (std::find(ring.begin(), ring.end(), -1) != ring.end()) continue;

        bool closed = true;
        for (int k = 0; k < c && closed; ++k) closed = net.Joined(ring[k], ring[(k + 1) % c]);
        if (!closed) continue;

        // The centre lies inside the ring when the ray north from it crosses an odd number of sides.
        const long long px = WholeMetres(m_Stations[s].m_Y), py = WholeMetres(m_Stations[s].m_X);
        bool inside = false;
        for (int k = 0; k < c; ++k) {
            const CStation &a = m_Stations[ring[k]], &b = m_Stations[ring[(k + 1) % c]];
            if (EdgeCrossing(px, py, WholeMetres(a.m_Y), WholeMetres(a.m_X), WholeMetres(b.m_Y), WholeMetres(b.m_X)))
                inside = !inside;
        }
        if (!inside) continue;
        // The pole condition takes at every ring point the angles between its two ring neighbours and the
        // centre: a ring point without those three directions leaves the figure nothing to check there
        // (a levelling net whose lines happen to surround a point). The centre's own directions do not
        // enter.
        bool observed = true;
        for (int k = 0; k < c && observed; ++k)
            observed = lines.Sights(ring[k], s) && lines.Sights(ring[k], ring[(k + 1) % c]) &&
                       lines.Sights(ring[k], ring[(k + c - 1) % c]);
        if (!observed) continue;
        ring.push_back(s);
        m_Conditions.push_back(MakeCondition(*this, 3, ring));
    }
}

void CBreskDoc::FindQuadrilaterals() {
    const CSearchNet net = MakeSearchNet(*this);
    CStationLines lines(*this, net);
    const int n = static_cast<int>(m_Stations.size());

    // Crossing of point p's ray with the edge e1-e2, in whole metres.
    auto cross = [&](int p, int e1, int e2) {
        const CStation &P = m_Stations[p], &A = m_Stations[e1], &B = m_Stations[e2];
        return EdgeCrossing(WholeMetres(P.m_Y), WholeMetres(P.m_X), WholeMetres(A.m_Y), WholeMetres(A.m_X),
                            WholeMetres(B.m_Y), WholeMetres(B.m_X));
    };
    // The four points form a convex figure when no point lies inside the triangle of the other three:
    // an even number of crossings over the twelve point-edge tests, made in the order the finding gives.
    auto convex = [&](int g, int a, int b, int c, bool closingPair) {
        const int order[2][12][3] = {
            {{g, a, b}, {g, a, c}, {g, b, c}, {a, g, b}, {a, g, c}, {a, b, c},
             {b, g, a}, {b, g, c}, {b, a, c}, {c, g, b}, {c, g, a}, {c, b, a}},
            {{g, b, a}, {g, b, c}, {g, c, a}, {c, b, a}, {c, b, g}, {c, g, a},
             {a, b, c}, {a, b, g}, {a, c, g}, {b, g, a}, {b, g, c}, {b, c, a}},
        };
        int crossings = 0;
        for (const auto& t : order[closingPair ? 1 : 0]) crossings += cross(t[0], t[1], t[2]) ? 1 : 0;
        return crossings % 2 == 0;
    };
    // Whether the segments p-q and r-s cross, by the sides of each on which the other's ends lie.
    auto crossing = [&](int p, int q, int r, int s) {
        auto side = [&](int from, int to, int at) {
            const CStation &F = m_Stations[from], &T = m_Stations[to], &A = m_Stations[at];
            const double v = (T.m_Y - F.m_Y) * (A.m_X - F.m_X) - (T.m_X - F.m_X) * (A.m_Y - F.m_Y);
            return (v > 0) - (v < 0);
        };
        return side(p, q, r) * side(p, q, s) < 0 && side(r, s, p) * side(r, s, q) < 0;
    };
    // The pole condition takes at every corner the angles between the other three corners, so every
    // corner must hold its directions to them; four points joined by levelled lines or distances alone
    // leave nothing to check.
    auto observed = [&](int g, int a, int b, int c) {
        const int corner[4] = {g, a, b, c};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (i != j && !lines.Sights(corner[i], corner[j])) return false;
        return true;
    };
    // The path runs around the figure clockwise from a. b must observe g or c: without that the figure has
    // no angles to check at b and is not recorded. The coordinates give the order around the figure, the
    // one whose diagonals cross; where they do not tell (points that coincide or lie on one line,
    // approximations not yet computed), the path is a, b, then g and c in the order b observes them
    // clockwise, counting on from its direction to a.
    auto append = [&](int g, int a, int b, int c) {
        if (!observed(g, a, b, c)) return;
        const std::vector<int> seen = ClockwiseTargets(*this, lines, b);
        const int count = static_cast<int>(seen.size());
        const int start = static_cast<int>(std::find(seen.begin(), seen.end(), a) - seen.begin()) % std::max(count, 1);
        std::vector<int> path = {a, b};
        for (int j = 0; j < count && path.size() < 4; ++j) {
            const int t = seen[(start + j) % count];
            if (t == g || t == c) {
                path.push_back(t);
                path.push_back(t == g ? c : g);
            }
        }
        if (path.size() < 4) return;
        for (const std::array<int, 4>& ring : {std::array<int, 4>{a, b, g, c}, {a, b, c, g}, {a, g, b, c}}) {
            if (!crossing(ring[0], ring[2], ring[1], ring[3])) continue;
            double area = 0;  // twice the signed area, east as abscissa: below 0 when the ring runs clockwise
            for (int k = 0; k < 4; ++k) {
                const CStation &u = m_Stations[ring[k]], &v = m_Stations[ring[(k + 1) % 4]];
                area += (u.m_Y - m_Stations[a].m_Y) * (v.m_X - m_Stations[a].m_X) -
                        (v.m_Y - m_Stations[a].m_Y) * (u.m_X - m_Stations[a].m_X);
            }
            if (!(std::fabs(area) >= 1)) break;
            path.assign(ring.begin(), ring.end());
            if (area > 0) std::reverse(path.begin() + 1, path.end());
            break;
        }
        m_Conditions.push_back(MakeCondition(*this, 2, path));
    };

    std::vector<int> t;
    for (int g = 0; g < n; ++g) {
        const int e = static_cast<int>(m_Stations[g].m_Obs.size());
        if (e < 3) continue;
        t = ClockwiseTargets(*this, lines, g);
        // Consecutive pairs of g's directions.
        for (int u = 1; u < e; ++u) {
            const int a = t[u - 1], b = t[u];
            if (!net.Joined(a, b)) continue;
            for (int k = 0; k < e; ++k) {
                if (k == u - 1 || k == u) continue;
                const int c = t[k];
                if (net.Joined(a, c) && net.Joined(b, c) && convex(g, a, b, c, false)) append(g, a, b, c);
            }
        }
        // The closing pair: the last direction and the first.
        const int a = t[e - 1], b = t[0];
        if (net.Joined(a, b)) {
            for (int k = 1; k < e - 1; ++k) {
                const int c = t[k];
                if (net.Joined(b, c) && net.Joined(a, c) && convex(g, a, b, c, true)) append(g, a, b, c);
            }
        }
    }

    // A quadrilateral whose four names are the first four names of an earlier condition is dropped, so
    // a figure found from several of its corners stays once, at its first finding.
    std::set<std::array<std::string, 4>> seen;
    std::vector<CGeoCondition> kept;
    kept.reserve(m_Conditions.size());
    for (CGeoCondition& c : m_Conditions) {
        std::array<std::string, 4> key;
        bool four = c.m_Path.size() >= 4;
        if (four) {
            for (int i = 0; i < 4; ++i) key[i] = c.m_Path[i];
            std::sort(key.begin(), key.end());
            four = std::adjacent_find(key.begin(), key.end()) == key.end();
        }
        if (c.m_Type == 2 && four && seen.count(key)) continue;
        if (four) seen.insert(key);
        kept.push_back(std::move(c));
    }
    m_Conditions.swap(kept);
}

void CBreskDoc::FindTraverses() {
    const CSearchNet net = MakeSearchNet(*this);
    const int n = static_cast<int>(net.g.size());

    // Spanning forest by breadth-first search, from point 1 and then from each point not yet reached,
    // so that a part of the network not joined to point 1 still yields its own loops.
    std::vector<int> parent(n, -1);
    std::vector<char> visited(n, 0);
    Graph G(n);
    std::vector<int> queue;
    for (int root = 0; root < n; ++root) {
        if (visited[root]) continue;
        visited[root] = 1;
        queue.assign(1, root);
        for (size_t q = 0; q < queue.size(); ++q) {
            const int p = queue[q];
            for (int l : net.g[p])
                if (!visited[l]) {
                    visited[l] = 1;
                    parent[l] = p;
                    G[p].push_back(l);
                    G[l].push_back(p);
                    queue.push_back(l);
                }
        }
    }
    // Chords: joined pairs that are no tree edge, in order of the first point, then the second.
    std::vector<std::array<int, 2>> chords;
    for (int i = 0; i < n; ++i)
        for (int j : net.g[i])
            if (j > i && parent[j] != i && parent[i] != j) chords.push_back({i, j});

    // A loop list holds the chord's two points and at most this many points walked back from the second.
    constexpr int kMaxWalk = 252;
    constexpr int kMaxListDistance = kMaxWalk;  // links beyond which every loop list has the same size
    CBoundedDistance bounded;
    CShortestPathTree tree;
    std::vector<int> dist;
    std::vector<std::vector<int>> loops;
    std::vector<size_t> used;

    while (!chords.empty()) {
        // Each pass takes the shortest loops that the remaining chords close over the working graph: the
        // smallest distance between a chord's ends, searched with a growing bound.
        const size_t m = chords.size();
        dist.assign(m, -1);
        int best = -1;
        for (int cap = 2;; cap = std::min(2 * cap, kMaxListDistance)) {
            for (size_t c = 0; c < m; ++c) {
                const int limit = best >= 0 ? std::min(best, cap) : cap;
                dist[c] = bounded.Distance(G, chords[c][0], chords[c][1], limit);
                if (dist[c] >= 0 && (best < 0 || dist[c] < best)) best = dist[c];
            }
            if (best >= 0 || cap == kMaxListDistance) break;
        }
        used.clear();
        for (size_t c = 0; c < m; ++c)
            if (best >= 0 ? dist[c] == best : true) used.push_back(c);

        // The loops of this pass, all found on the graph as it stood when the pass began.
        loops.clear();
        for (size_t c : used) {
            const int i = chords[c][0], j = chords[c][1];
            const std::vector<int> target = {j};
            tree.Build(G, i, best >= 0 ? best : n, &target);
            std::vector<int> loop = {i, j};
            for (int t = tree.Pred(j), walked = 0; t != i && walked < kMaxWalk; t = tree.Pred(t), ++walked)
                loop.push_back(t);
            loops.push_back(std::move(loop));
        }
        for (size_t u = 0; u < used.size(); ++u) {
            const std::vector<int>& loop = loops[u];
            const int size = static_cast<int>(loop.size());
            // Three consecutive plane-known points around a loop that also holds a new point make it a
            // traverse from the middle one around the loop back to it, oriented on its two neighbours.
            std::vector<int> known;
            for (int p = 0; p < size; ++p)
                if (m_Stations[loop[p]].PlaneKnown()) known.push_back(p);
            int middle = -1;
            if (known.size() == 3 && size > 3) {
                const int p0 = known[0], p1 = known[1], p2 = known[2];
                if (p1 == p0 + 1 && p2 == p0 + 2) middle = p1;
                else if (p0 == 0 && p1 == 1 && p2 == size - 1) middle = 0;
                else if (p0 == 0 && p1 == size - 2 && p2 == size - 1) middle = size - 1;
            }
            if (middle < 0) {
                m_Conditions.push_back(MakeCondition(*this, 4, loop));
            } else {
                std::vector<int> path(loop.begin() + middle, loop.end());
                path.insert(path.end(), loop.begin(), loop.begin() + middle);
                path.push_back(loop[middle]);
                m_Conditions.push_back(MakeCondition(*this, 5, path));
            }
            const int i = chords[used[u]][0], j = chords[used[u]][1];
            G[i].push_back(j);
            G[j].push_back(i);
        }
        std::vector<std::array<int, 2>> rest;
        rest.reserve(m - used.size());
        for (size_t c = 0, u = 0; c < m; ++c) {
            if (u < used.size() && used[u] == c) ++u;
            else rest.push_back(chords[c]);
        }
        chords.swap(rest);
    }
}

void CBreskDoc::FindConnectingLines() {
    const CSearchNet net = MakeSearchNet(*this);
    const int n = static_cast<int>(net.g.size());
    // Paths of 9999 links or more count as no path, as the distance table of the search holds them.
    constexpr int kMaxDepth = 9998;
    CShortestPathTree tree;

    // ---- connecting traverses between orientation pairs of plane-known points ----
    std::vector<char> plane(n, 0);
    for (int i = 0; i < n; ++i) plane[i] = m_Stations[i].PlaneKnown() ? 1 : 0;
    std::vector<std::array<int, 2>> pairs;
    for (int k = 0; k < n; ++k) {
        if (!plane[k]) continue;
        bool later = false, earlier = false;
        for (int l : net.g[k]) {
            if (!plane[l]) continue;
            if (l > k) {
                pairs.push_back({k, l});
                later = true;
            } else {
                earlier = true;
            }
        }
        if (!later && !earlier) pairs.push_back({k, k});
    }
    // A traverse keeps only new points between its two sides, so both sides touch one component of the
    // new points; pairs without a common component cannot give a traverse and are not walked.
    const CInnerComponents planeParts(net.g, plane);
    auto partsOf = [&](const std::array<int, 2>& pr) {
        std::vector<int> parts = planeParts.touching[pr[0]];
        parts.insert(parts.end(), planeParts.touching[pr[1]].begin(), planeParts.touching[pr[1]].end());
        std::sort(parts.begin(), parts.end());
        parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
        return parts;
    };
    std::unordered_map<int, std::vector<int>> pairsByPart;
    std::vector<std::vector<int>> pairParts(pairs.size());
    for (size_t p = 0; p < pairs.size(); ++p) {
        pairParts[p] = partsOf(pairs[p]);
        for (int part : pairParts[p]) pairsByPart[part].push_back(static_cast<int>(p));
    }
    std::vector<int> later, ends;
    for (size_t ps = 0; ps < pairs.size(); ++ps) {
        const int s0 = pairs[ps][0], s1 = pairs[ps][1];
        if (s0 == s1) continue;
        later.clear();
        for (int part : pairParts[ps])
            for (int pe : pairsByPart[part])
                if (pe > static_cast<int>(ps)) later.push_back(pe);
        if (later.empty()) continue;
        std::sort(later.begin(), later.end());
        later.erase(std::unique(later.begin(), later.end()), later.end());
        ends.clear();
        for (int pe : later) ends.push_back(pairs[pe][1]);
        tree.Build(net.g, s1, kMaxDepth, &ends);
        for (int pe : later) {
            const int e0 = pairs[pe][0], e1 = pairs[pe][1];
            // From the later side along the shortest path to the earlier side.
            std::vector<int> path = {e0, e1};
            bool dropped = false;
            for (int h = tree.Pred(e1); h != s1; h = tree.Pred(h)) {
                if (plane[h] && h != s0 && h != e0 && h != e1) {
                    dropped = true;
                    break;
                }
                path.push_back(h);
            }
            if (dropped) continue;
            path.push_back(s1);
            path.push_back(s0);
            if (path.size() <= 4) continue;
            // A path that turned back over e0, or ends over s0 again, loses the doubled end.
            if (path[0] == path[2]) path.erase(path.begin());
            if (path.size() >= 3 && path[path.size() - 1] == path[path.size() - 3]) path.pop_back();
            if (path.size() > 4) m_Conditions.push_back(MakeCondition(*this, 5, path));
        }
    }

    // ---- levelling lines between points of known height ----
    std::vector<char> height(n, 0);
    std::vector<int> heightKnown;
    for (int i = 0; i < n; ++i)
        if (m_Stations[i].HeightKnown()) {
            height[i] = 1;
            heightKnown.push_back(i);
        }
    const CInnerComponents heightParts(net.g, height);
    std::unordered_map<int, std::vector<int>> byPart;
    for (int h : heightKnown)
        for (int part : heightParts.touching[h]) byPart[part].push_back(h);
    for (int hm : heightKnown) {
        later.clear();
        for (int part : heightParts.touching[hm])
            for (int hv : byPart[part])
                if (hv > hm) later.push_back(hv);
        if (later.empty()) continue;
        std::sort(later.begin(), later.end());
        later.erase(std::unique(later.begin(), later.end()), later.end());
        tree.Build(net.g, hm, kMaxDepth, &later);
        for (int hv : later) {
            std::vector<int> path = {hv};
            bool dropped = false;
            for (int h = tree.Pred(hv); h != hm; h = tree.Pred(h)) {
                if (height[h]) {
                    dropped = true;
                    break;
                }
                path.push_back(h);
            }
            if (dropped) continue;
            path.push_back(hm);
            if (path.size() > 2) m_Conditions.push_back(MakeCondition(*this, 6, path));
        }
    }
}
