// The condition search: the edge-crossing test by hand, the shortest-path trees against an all-pairs
// relaxation, the four searches on small hand-made figures, and the whole search on the example projects
// and on generated networks against a literal dense implementation written here (all-pairs tables,
// restart-walk duplicate removal), which shares no code with the engine's adjacency-list search.
#include "GeneratedNetwork.h"
#include "NetFixture.h"
#include "RecordingUi.h"
#include "ShortestPaths.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

using netfix::Obs;
using netfix::Point;

// ---------------------------------------------------------------------------------------------------
// The reference: the search as written, on dense tables. The decided departures are built in as in the
// engine: a station's targets are taken clockwise by the azimuths of the coordinates from its first
// target (not in the order the lines were listed); a quadrilateral whose second point observes neither
// remaining corner is not recorded, and its path runs around it clockwise from its first point (found
// here as the order whose diagonals cross); the spanning tree is a forest (a breadth-first tree from
// point 1, then from every point not reached). The loop of three plane-known points stays a loop (no
// traverse without a new point). A figure is recorded only where the stations at which its pole
// condition takes angles hold the directions they are formed with: every corner of a quadrilateral toward
// the other three, every ring point of a polygon toward its two ring neighbours and the centre.
class CReferenceSearch {
public:
    explicit CReferenceSearch(const CBreskDoc& d) : doc(d), n(static_cast<int>(d.m_Stations.size())) {
        C.assign(n, std::vector<char>(n, 0));
        for (int i = 0; i < n; ++i)
            for (const CObservation& o : d.m_Stations[i].m_Obs) {
                const int k = Index(o.m_Target);
                if (k >= 0 && k != i) C[i][k] = C[k][i] = 1;
            }
    }

    std::vector<CGeoCondition> Run() {
        out.clear();
        CentralPolygons();
        Quadrilaterals();
        Traverses();
        ConnectingLines();
        return out;
    }

private:
    int Index(const std::string& name) const {
        for (int i = 0; i < n; ++i)
            if (doc.m_Stations[i].m_Name == name) return i;
        return -1;
    }
    int IX(int p) const { return static_cast<int>(doc.m_Stations[p].m_Y); }  // east, truncated
    int IY(int p) const { return static_cast<int>(doc.m_Stations[p].m_X); }  // north, truncated
    bool Cross(int p, int a, int b) const {
        return CBreskDoc::EdgeCrossing(IX(p), IY(p), IX(a), IY(a), IX(b), IY(b));
    }
    // Whether station s reads a direction to t: on its first line (the zero direction) or on a later
    // line with a direction other than 0.
    bool Sees(int s, int t) const {
        const std::vector<CObservation>& obs = doc.m_Stations[s].m_Obs;
        for (size_t j = 0; j < obs.size(); ++j)
            if (Index(obs[j].m_Target) == t && (j == 0 || obs[j].m_RedDirection != 0)) return true;
        return false;
    }
    bool Plane(int p) const { return doc.m_Stations[p].PlaneKnown(); }
    bool Height(int p) const { return doc.m_Stations[p].HeightKnown(); }
    void Add(short type, const std::vector<int>& pts) {
        CGeoCondition c;
        c.m_Type = type;
        for (int p : pts) c.m_Path.push_back(doc.m_Stations[p].m_Name);
        out.push_back(c);
    }
    std::vector<int> Targets(int s) const {
        std::vector<int> t;
        for (const CObservation& o : doc.m_Stations[s].m_Obs) t.push_back(Index(o.m_Target));
        if (t.empty() || std::count(t.begin(), t.end(), -1) > 0) return t;
        // Clockwise from the first target.
        auto turn = [&](int p) {
            double a = std::atan2(doc.m_Stations[p].m_Y - doc.m_Stations[s].m_Y, doc.m_Stations[p].m_X - doc.m_Stations[s].m_X) -
                       std::atan2(doc.m_Stations[t[0]].m_Y - doc.m_Stations[s].m_Y,
                                  doc.m_Stations[t[0]].m_X - doc.m_Stations[s].m_X);
            while (a < 0) a += 2 * kPi;
            while (a >= 2 * kPi) a -= 2 * kPi;
            return a;
        };
        std::vector<std::pair<double, size_t>> keyed;
        for (size_t k = 0; k < t.size(); ++k) keyed.push_back({k == 0 ? 0.0 : turn(t[k]), k});
        std::sort(keyed.begin(), keyed.end());
        std::vector<int> sorted;
        for (const auto& [key, k] : keyed) sorted.push_back(t[k]);
        return sorted;
    }
    // Whether the polygon p runs clockwise as drawn (east to the right, north up), by the trapezoid sum
    // Σ (e2 - e1)(n2 + n1), twice the area and positive clockwise; 0 when it has no area to speak of.
    int Clockwise(const std::vector<int>& p) const {
        double t = 0;
        for (size_t k = 0; k < p.size(); ++k) {
            const CStation &u = doc.m_Stations[p[k]], &v = doc.m_Stations[p[(k + 1) % p.size()]];
            t += (v.m_Y - u.m_Y) * ((v.m_X - doc.m_Stations[p[0]].m_X) + (u.m_X - doc.m_Stations[p[0]].m_X));
        }
        return std::fabs(t) < 1 ? 0 : t > 0 ? 1 : -1;
    }
    // Whether the segments p-q and r-s meet inside both: p + t(q - p) = r + u(s - r), 0 < t, u < 1.
    bool SegmentsCross(int p, int q, int r, int s) const {
        const CStation &P = doc.m_Stations[p], &Q = doc.m_Stations[q], &R = doc.m_Stations[r], &S = doc.m_Stations[s];
        const double a = Q.m_Y - P.m_Y, b = -(S.m_Y - R.m_Y), c = Q.m_X - P.m_X, d = -(S.m_X - R.m_X);
        const double det = a * d - b * c;
        if (det == 0) return false;
        const double ey = R.m_Y - P.m_Y, ex = R.m_X - P.m_X;
        const double t = (ey * d - b * ex) / det, u = (a * ex - c * ey) / det;
        return t > 0 && t < 1 && u > 0 && u < 1;
    }

    void CentralPolygons() {
        for (int s = 0; s < n; ++s) {
            std::vector<int> t = Targets(s);
            const int c = static_cast<int>(t.size());
            if (c <= 2) continue;
            bool ok = true;
            for (int k = 0; k + 1 < c; ++k) ok = ok && C[t[k]][t[k + 1]];
            ok = ok && C[t[c - 1]][t[0]];
            if (!ok) continue;
            bool parity = false;
            for (int k = 0; k + 1 < c; ++k)
                if (Cross(s, t[k], t[k + 1])) parity = !parity;
            if (Cross(s, t[c - 1], t[0])) parity = !parity;
            if (!parity) continue;
            for (int k = 0; k < c && ok; ++k)
                ok = Sees(t[k], s) && Sees(t[k], t[(k + 1) % c]) && Sees(t[k], t[(k + c - 1) % c]);
            if (!ok) continue;
            t.push_back(s);
            Add(3, t);
        }
    }

    void Quadrilaterals() {
        auto complete = [&](int g, int a, int b, int c) {
            for (int x : {g, a, b, c})
                for (int y : {g, a, b, c})
                    if (x != y && !Sees(x, y)) return;
            const std::vector<int> tb = Targets(b);
            int s = 1;
            for (size_t j = 0; j < tb.size(); ++j)
                if (tb[j] == a) {
                    s = static_cast<int>(j) + 1;
                    break;
                }
            std::vector<int> path = {a, b};
            auto scanned = [&](int from, int to) {
                for (int j = from; j <= to; ++j) {
                    if (tb[j - 1] == g) {
                        path.push_back(g);
                        path.push_back(c);
                        return true;
                    }
                    if (tb[j - 1] == c) {
                        path.push_back(c);
                        path.push_back(g);
                        return true;
                    }
                }
                return false;
            };
            if (!scanned(s, static_cast<int>(tb.size()))) scanned(1, s - 1);
            if (path.size() != 4) return;
            // Around the figure: the order of the four corners whose diagonals cross, clockwise from a.
            for (const std::vector<int>& ring : {std::vector<int>{a, b, g, c}, {a, b, c, g}, {a, g, b, c}}) {
                if (!SegmentsCross(ring[0], ring[2], ring[1], ring[3])) continue;
                const int sense = Clockwise(ring);
                if (sense != 0) path = sense > 0 ? ring : std::vector<int>{ring[0], ring[3], ring[2], ring[1]};
                break;
            }
            Add(2, path);
        };
        for (int g = 0; g < n; ++g) {
            const std::vector<int> t = Targets(g);
            const int e = static_cast<int>(t.size());
            if (e < 3) continue;
            for (int u = 2; u <= e; ++u) {
                const int a = t[u - 2], b = t[u - 1];
                if (!C[a][b]) continue;
                for (int k = 1; k <= e; ++k) {
                    if (k == u - 1 || k == u) continue;
                    const int c = t[k - 1];
                    if (!(C[a][c] && C[b][c])) continue;
                    const int cnt = Cross(g, a, b) + Cross(g, a, c) + Cross(g, b, c) + Cross(a, g, b) +
                                    Cross(a, g, c) + Cross(a, b, c) + Cross(b, g, a) + Cross(b, g, c) +
                                    Cross(b, a, c) + Cross(c, g, b) + Cross(c, g, a) + Cross(c, b, a);
                    if (cnt % 2 == 0) complete(g, a, b, c);
                }
            }
            const int a = t[e - 1], b = t[0];
            if (C[a][b])
                for (int k = 2; k <= e - 1; ++k) {
                    const int c = t[k - 1];
                    if (!(C[b][c] && C[a][c])) continue;
                    const int cnt = Cross(g, b, a) + Cross(g, b, c) + Cross(g, c, a) + Cross(c, b, a) +
                                    Cross(c, b, g) + Cross(c, g, a) + Cross(a, b, c) + Cross(a, b, g) +
                                    Cross(a, c, g) + Cross(b, g, a) + Cross(b, g, c) + Cross(b, c, a);
                    if (cnt % 2 == 0) complete(g, a, b, c);
                }
        }
        // Duplicate removal, restarting the walk after every removal.
        for (bool again = true; again;) {
            again = false;
            for (size_t o = 1; o < out.size() && !again; ++o) {
                if (out[o].m_Type != 2) continue;
                for (size_t e = o; e-- > 0 && !again;) {
                    int count = 0;
                    for (int q = 0; q < 4; ++q)
                        for (size_t r = 0; r < std::min<size_t>(4, out[e].m_Path.size()); ++r)
                            if (out[o].m_Path[q] == out[e].m_Path[r]) {
                                ++count;
                                break;
                            }
                    if (count == 4) {
                        out.erase(out.begin() + static_cast<long>(o));
                        again = true;
                    }
                }
            }
        }
    }

    // All-pairs shortest paths with predecessors, points relaxed in array order.
    static void AllPairs(const std::vector<std::vector<char>>& adj, int inf, std::vector<std::vector<int>>& dist,
                         std::vector<std::vector<int>>& pred) {
        const int m = static_cast<int>(adj.size());
        dist.assign(m, std::vector<int>(m, inf));
        pred.assign(m, std::vector<int>(m, 0));
        for (int a = 0; a < m; ++a)
            for (int b = 0; b < m; ++b) {
                dist[a][b] = a == b ? 0 : adj[a][b] ? 1 : inf;
                pred[a][b] = a;
            }
        for (int k = 0; k < m; ++k)
            for (int a = 0; a < m; ++a)
                for (int b = 0; b < m; ++b)
                    if (a != b && dist[a][k] + dist[k][b] < dist[a][b]) {
                        dist[a][b] = dist[a][k] + dist[k][b];
                        pred[a][b] = pred[k][b];
                    }
    }

    void Traverses() {
        std::vector<std::vector<char>> tree(n, std::vector<char>(n, 0));
        std::vector<char> seen(n, 0);
        for (int root = 0; root < n; ++root) {
            if (seen[root]) continue;
            std::vector<int> q = {root};
            seen[root] = 1;
            for (size_t h = 0; h < q.size(); ++h)
                for (int l = 0; l < n; ++l)
                    if (C[q[h]][l] && !seen[l]) {
                        seen[l] = 1;
                        q.push_back(l);
                        tree[q[h]][l] = tree[l][q[h]] = 1;
                    }
        }
        std::vector<std::pair<int, int>> chords;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (C[i][j] && !tree[i][j]) chords.push_back({i, j});
        std::vector<std::vector<char>> G = tree;
        std::vector<std::vector<int>> dist, pred;
        AllPairs(G, 99999, dist, pred);
        while (!chords.empty()) {
            std::vector<std::vector<int>> cand;
            size_t best = 1000000000;
            for (auto [i, j] : chords) {
                std::vector<int> loop = {i, j};
                int t = pred[i][j], walked = 0;
                while (t != i && walked < 252) {
                    loop.push_back(t);
                    t = pred[i][t];
                    ++walked;
                }
                best = std::min(best, loop.size());
                cand.push_back(loop);
            }
            std::vector<std::pair<int, int>> rest;
            for (size_t c = 0; c < cand.size(); ++c) {
                if (cand[c].size() != best) {
                    rest.push_back(chords[c]);
                    continue;
                }
                std::vector<int> loop = cand[c];
                const int size = static_cast<int>(loop.size());
                std::vector<int> pos;
                for (int p = 0; p < size; ++p)
                    if (Plane(loop[p])) pos.push_back(p);
                int mid = -1;
                if (pos.size() == 3 && size > 3) {
                    if (pos[1] == pos[0] + 1 && pos[2] == pos[0] + 2) mid = pos[1];
                    else if (pos[0] == 0 && pos[1] == 1 && pos[2] == size - 1) mid = 0;
                    else if (pos[0] == 0 && pos[1] == size - 2 && pos[2] == size - 1) mid = size - 1;
                }
                if (mid < 0) {
                    Add(4, loop);
                } else {
                    std::rotate(loop.begin(), loop.begin() + mid, loop.end());
                    loop.push_back(loop[0]);
                    Add(5, loop);
                }
                G[chords[c].first][chords[c].second] = G[chords[c].second][chords[c].first] = 1;
            }
            chords = rest;
            AllPairs(G, 99999, dist, pred);
        }
    }

    void ConnectingLines() {
        std::vector<std::vector<int>> dist, pred;
        AllPairs(C, 9999, dist, pred);
        std::vector<int> K, H;
        for (int i = 0; i < n; ++i) {
            if (Plane(i)) K.push_back(i);
            if (Height(i)) H.push_back(i);
        }
        std::vector<std::pair<int, int>> pairs;
        for (size_t k = 0; k < K.size(); ++k) {
            bool any = false;
            for (size_t l = k + 1; l < K.size(); ++l)
                if (C[K[k]][K[l]]) {
                    pairs.push_back({K[k], K[l]});
                    any = true;
                }
            bool earlier = false;
            for (size_t l = 0; l < k; ++l) earlier = earlier || C[K[k]][K[l]];
            if (!any && !earlier) pairs.push_back({K[k], K[k]});
        }
        for (size_t p = 0; p < pairs.size(); ++p) {
            const auto [s0, s1] = pairs[p];
            if (s0 == s1) continue;
            for (size_t q = p + 1; q < pairs.size(); ++q) {
                const auto [e0, e1] = pairs[q];
                std::vector<int> path = {e0, e1};
                bool dropped = false;
                for (int h = pred[s1][e1]; h != s1; h = pred[s1][h]) {
                    if (Plane(h) && h != s0 && h != s1 && h != e0 && h != e1) {
                        dropped = true;
                        break;
                    }
                    path.push_back(h);
                }
                if (dropped) continue;
                path.push_back(s1);
                path.push_back(s0);
                if (path.size() <= 4) continue;
                if (path[0] == path[2]) path.erase(path.begin());
                if (path[path.size() - 1] == path[path.size() - 3]) path.pop_back();
                if (path.size() > 4) Add(5, path);
            }
        }
        for (size_t m = 0; m < H.size(); ++m)
            for (size_t v = m + 1; v < H.size(); ++v) {
                std::vector<int> path = {H[v]};
                bool dropped = false;
                for (int h = pred[H[m]][H[v]]; h != H[m]; h = pred[H[m]][h]) {
                    if (Height(h)) {
                        dropped = true;
                        break;
                    }
                    path.push_back(h);
                }
                if (dropped) continue;
                path.push_back(H[m]);
                if (path.size() > 2) Add(6, path);
            }
    }

    const CBreskDoc& doc;
    int n;
    std::vector<std::vector<char>> C;
    std::vector<CGeoCondition> out;
};

// ---------------------------------------------------------------------------------------------------

std::string Describe(const std::vector<CGeoCondition>& list) {
    std::string s;
    for (const CGeoCondition& c : list) {
        s += std::to_string(c.m_Type) + ":";
        for (size_t i = 0; i < c.m_Path.size(); ++i) s += (i ? "-" : "") + c.m_Path[i];
        s += "\n";
    }
    return s;
}

// "kind:count" for each kind found, in increasing kind, separated by blanks.
std::string CountByKind(const std::vector<CGeoCondition>& list) {
    std::map<int, int> count;
    for (const CGeoCondition& c : list) ++count[c.m_Type];
    std::string s;
    for (const auto& [kind, n] : count) s += (s.empty() ? "" : " ") + std::to_string(kind) + ":" + std::to_string(n);
    return s;
}

std::string Search(CBreskDoc& doc) {
    doc.m_Conditions.clear();
    doc.FindCentralPolygons();
    doc.FindQuadrilaterals();
    doc.FindTraverses();
    doc.FindConnectingLines();
    return Describe(doc.m_Conditions);
}

// Observes every listed target, directions from the stored coordinates (the angles close exactly).
void Observe(CBreskDoc& doc, const std::string& station, std::initializer_list<const char*> targets) {
    CStation* s = nullptr;
    for (CStation& st : doc.m_Stations)
        if (st.m_Name == station) s = &st;
    ASSERT_NE(s, nullptr);
    for (const char* t : targets) {
        const CStation* p = doc.FindPoint(t);
        ASSERT_NE(p, nullptr) << t;
        const double az = CBreskDoc::Azimuth(p->m_Y - s->m_Y, p->m_X - s->m_X);
        s->m_Obs.push_back(Obs(t, CBreskDoc::RadToDms(az), std::hypot(p->m_Y - s->m_Y, p->m_X - s->m_X)));
    }
}

// A generated network: points scattered over a square, each observing some of its nearest neighbours in
// a shuffled order; some plane- or height-known.
void RandomNetwork(CBreskDoc& doc, unsigned seed, int n, int nearest, double keep, double planeKnown,
                   double heightKnown) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0, 1);
    doc.m_Stations.clear();
    for (int i = 0; i < n; ++i) {
        const short type = static_cast<short>((u(gen) < planeKnown ? 10 : 0) + (u(gen) < heightKnown ? 1 : 0));
        std::string name = "P";
        name += std::to_string(i + 1);
        doc.m_Stations.push_back(Point(name, type, u(gen) * 3000, u(gen) * 3000, u(gen) * 100));
    }
    for (int i = 0; i < n; ++i) {
        std::vector<std::pair<double, int>> by;
        for (int k = 0; k < n; ++k)
            if (k != i)
                by.push_back({std::hypot(doc.m_Stations[k].m_Y - doc.m_Stations[i].m_Y,
                                         doc.m_Stations[k].m_X - doc.m_Stations[i].m_X),
                              k});
        std::sort(by.begin(), by.end());
        std::vector<int> chosen;
        for (int k = 0; k < nearest && k < static_cast<int>(by.size()); ++k)
            if (u(gen) < keep) chosen.push_back(by[k].second);
        std::shuffle(chosen.begin(), chosen.end(), gen);
        for (int k : chosen) doc.m_Stations[i].m_Obs.push_back(Obs(doc.m_Stations[k].m_Name.c_str(), 10.0 * k, 100));
    }
}

}  // namespace

TEST(EdgeCrossing, HandCases) {
    struct Case {
        long long px, py, x1, y1, x2, y2;
        bool crosses;
    } cases[] = {
        {0, 0, -1, 1, 1, 1, true},     // edge straight above
        {0, 0, 0, 1, 1, 1, false},     // ray through the left end: counted for the edge to the left only
        {0, 0, -1, 1, 0, 1, true},     // ray through the right end
        {0, 0, -1, -1, 1, -1, false},  // edge below
        {0, 0, 2, 1, 3, 1, false},     // east of the edge's span
        {0, 0, -1, -1, 1, 1, false},   // rising edge meeting the ray at the point itself (yi = 0)
        {0, 0, -1, 1, 1, -1, false},   // falling edge through the point
        {0, 0, -2, -1, 2, 3, true},    // yi = 1 above the point
        // An edge along the ray: both ends count as east of it, so the ray does not cross it, either way
        // round (the ring's edge that leads to it from the west is crossed, the one that leaves it east not).
        {0, 0, 0, 1, 0, 2, false},
        {0, 0, 0, 2, 0, 1, false},
        {0, 0, 0, -1, 0, -2, false},   // along the ray's line, behind the point
        // Truncated division: the same edge in both orders rounds differently.
        {1, 0, 0, -1, 2, 2, false},    // yi = -1 + 3 / 2 = 0
        {1, 0, 2, 2, 0, -1, true},     // yi = 2 + 3 / -2 = 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBreskDoc::EdgeCrossing(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.crosses)
            << c.px << "," << c.py << " / " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
}

TEST(EdgeCrossing, LargeCoordinatesDoNotOverflow) {
    // Products of about 1e17, far beyond 32 bits: the ray from (0, 0) meets the edge from
    // (-4e8, -4e8) to (4e8, 4e8 + 2) at yi = 1.
    EXPECT_TRUE(CBreskDoc::EdgeCrossing(0, 0, -400000000, -400000000, 400000000, 400000002));
    EXPECT_FALSE(CBreskDoc::EdgeCrossing(0, 2, -400000000, -400000000, 400000000, 400000002));
    // A centre inside a ring spanning 3 000 km (false eastings and zone numbers included) is found.
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 10, 38000000, 1000000), Point("B", 10, 41000000, 1000000),
                      Point("C", 10, 39500000, 4000000), Point("Z", 0, 39500000, 2000000)};
    Observe(doc, "Z", {"A", "B", "C"});
    Observe(doc, "A", {"B", "C", "Z"});
    Observe(doc, "B", {"C", "A", "Z"});
    Observe(doc, "C", {"A", "B", "Z"});
    doc.m_Conditions.clear();
    doc.FindCentralPolygons();
    // The ring runs clockwise from Z's first target: A (south-west), C (north), B (south-east).
    EXPECT_EQ(Describe(doc.m_Conditions), "3:A-C-B-Z\n");
}

// A ring with a notch whose side C-B runs north from the centre Z in whole metres (C and B lie 0.2 m and
// 0.3 m either side of Z's meridian): the ray north from Z crosses the side A-C alone, and the centre is
// found inside.
TEST(EdgeCrossing, CentreWithASideAlongItsRay) {
    CBreskDoc doc;
    doc.m_Stations = {Point("Z", 10, 0.1, 0),       Point("A", 10, -2000, 1000),  Point("C", 10, -0.2, 2000),
                      Point("B", 10, 0.3, 1000),    Point("D", 10, 2000, 2000),   Point("E", 10, 2000, -2000),
                      Point("F", 10, -2000, -2000)};
    Observe(doc, "Z", {"B", "D", "E", "F", "A", "C"});
    // Each ring point reads its two ring neighbours and the centre.
    Observe(doc, "A", {"C", "F", "Z"});
    Observe(doc, "C", {"B", "A", "Z"});
    Observe(doc, "B", {"D", "C", "Z"});
    Observe(doc, "D", {"E", "B", "Z"});
    Observe(doc, "E", {"F", "D", "Z"});
    Observe(doc, "F", {"A", "E", "Z"});
    doc.m_Conditions.clear();
    doc.FindCentralPolygons();
    EXPECT_EQ(Describe(doc.m_Conditions), "3:B-D-E-F-A-C-Z\n");
}

TEST(ShortestPathTree, MatchesAllPairsRelaxationOnRandomGraphs) {
    std::mt19937 gen(7);
    for (int round = 0; round < 60; ++round) {
        const int n = 5 + round % 20;
        const double p = 0.1 + 0.05 * (round % 7);
        std::uniform_real_distribution<double> u(0, 1);
        CShortestPathTree::Graph g(n);
        std::vector<std::vector<char>> adj(n, std::vector<char>(n, 0));
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                if (u(gen) < p) {
                    g[a].push_back(b);
                    g[b].push_back(a);
                    adj[a][b] = adj[b][a] = 1;
                }
        std::vector<std::vector<int>> dist(n, std::vector<int>(n)), pred(n, std::vector<int>(n));
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                dist[a][b] = a == b ? 0 : adj[a][b] ? 1 : 99999;
                pred[a][b] = a;
            }
        for (int k = 0; k < n; ++k)
            for (int a = 0; a < n; ++a)
                for (int b = 0; b < n; ++b)
                    if (a != b && dist[a][k] + dist[k][b] < dist[a][b]) {
                        dist[a][b] = dist[a][k] + dist[k][b];
                        pred[a][b] = pred[k][b];
                    }
        CShortestPathTree tree;
        CBoundedDistance bounded;
        for (int a = 0; a < n; ++a) {
            tree.Build(g, a, n);
            for (int b = 0; b < n; ++b) {
                ASSERT_EQ(tree.Pred(b), pred[a][b]) << "round " << round << " from " << a << " to " << b;
                ASSERT_EQ(tree.Depth(b), dist[a][b] < 99999 ? dist[a][b] : -1);
                const int cap = static_cast<int>(gen() % 5);
                ASSERT_EQ(bounded.Distance(g, a, b, cap), dist[a][b] <= cap ? dist[a][b] : -1);
            }
            // A tree grown only as deep as needed gives the same path to the point it stops at.
            for (int b = 0; b < n; ++b) {
                if (dist[a][b] >= 99999) continue;
                const std::vector<int> stop = {b};
                tree.Build(g, a, dist[a][b], &stop);
                for (int v = b; v != a; v = tree.Pred(v)) ASSERT_EQ(tree.Pred(v), pred[a][v]);
            }
        }
    }
}

TEST(ConditionSearch, SmallFigures) {
    struct Case {
        const char* what;
        std::function<void(CBreskDoc&)> build;
        const char* found;
    } cases[] = {
        {"centre inside a triangle",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 0, 0, 0), Point("B", 0, 1000, 0), Point("C", 0, 500, 900), Point("Z", 0, 500, 300)};
             Observe(d, "Z", {"A", "B", "C"});
             Observe(d, "A", {"B", "C", "Z"});
             Observe(d, "B", {"C", "A", "Z"});
             Observe(d, "C", {"A", "B", "Z"});
         },
         // The polygon, its ring clockwise from Z's first target (A south-west, C north, B south-east),
         // and the three independent triangles as loops (no point known).
         "3:A-C-B-Z\n4:B-C-A\n4:B-Z-A\n4:C-Z-A\n"},
        {"centre inside, measured from the centre by distances alone",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 0, 0, 0), Point("B", 0, 1000, 0), Point("C", 0, 500, 900), Point("Z", 0, 500, 300)};
             d.m_Stations[3].m_Obs = {Obs("A", 0, 583.1), Obs("B", 0, 583.1), Obs("C", 0, 600)};
             Observe(d, "A", {"B", "C", "Z"});
             Observe(d, "B", {"C", "A", "Z"});
             Observe(d, "C", {"A", "B", "Z"});
         },
         // No angle of the pole condition stands at the centre: the polygon is found all the same.
         "3:A-C-B-Z\n4:B-C-A\n4:B-Z-A\n4:C-Z-A\n"},
        {"centre inside, a ring point without its direction to the centre",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 0, 0, 0), Point("B", 0, 1000, 0), Point("C", 0, 500, 900), Point("Z", 0, 500, 300)};
             Observe(d, "Z", {"A", "B", "C"});
             Observe(d, "A", {"B", "C", "Z"});
             Observe(d, "B", {"C", "A", "Z"});
             Observe(d, "C", {"A", "B"});
         },
         "4:B-C-A\n4:B-Z-A\n4:C-Z-A\n"},
        {"centre outside the triangle",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 0, 0, 0), Point("B", 0, 1000, 0), Point("C", 0, 500, 900), Point("Z", 0, 500, -300)};
             Observe(d, "Z", {"A", "B", "C"});
             Observe(d, "A", {"B", "C", "Z"});
             Observe(d, "B", {"C", "A", "Z"});
             Observe(d, "C", {"A", "B", "Z"});
         },
         // Outside: no polygon, but the four points form a convex figure, its path clockwise around it
         // from B.
         "2:B-Z-A-C\n4:B-C-A\n4:B-Z-A\n4:C-Z-A\n"},
        {"convex figure, one corner without its direction to another",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 0, 0, 0), Point("B", 0, 1000, 0), Point("C", 0, 500, 900), Point("Z", 0, 500, -300)};
             Observe(d, "Z", {"A", "B", "C"});
             Observe(d, "A", {"B", "C", "Z"});
             Observe(d, "B", {"C", "A", "Z"});
             Observe(d, "C", {"A", "B"});
         },
         "4:B-C-A\n4:B-Z-A\n4:C-Z-A\n"},
        {"ring side never observed",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 0, 0, 0), Point("B", 0, 1000, 0), Point("C", 0, 500, 900), Point("Z", 0, 500, 300)};
             Observe(d, "Z", {"A", "B", "C"});
             Observe(d, "A", {"B"});
             Observe(d, "B", {"C"});
         },
         "4:B-Z-A\n4:C-Z-B\n"},
        {"fully observed quadrilateral, found once",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 0, 0, 0), Point("B", 0, 1000, 0), Point("C", 0, 1000, 1000), Point("D", 0, 0, 1000)};
             Observe(d, "A", {"B", "C", "D"});
             Observe(d, "B", {"C", "D", "A"});
             Observe(d, "C", {"D", "A", "B"});
             Observe(d, "D", {"A", "B", "C"});
         },
         // Clockwise around the square (A south-west, B south-east, C north-east, D north-west).
         "2:B-A-D-C\n4:B-C-A\n4:B-D-A\n4:C-D-A\n"},
        {"quadrilateral of levelled lines",
         [](CBreskDoc& d) {
             // Every pair levelled once, no direction read: the angles at the plane-known corners would
             // come from their coordinates and close by construction.
             d.m_Stations = {Point("A", 11, 0, 0, 10), Point("B", 10, 1000, 0), Point("C", 10, 1000, 1000),
                             Point("D", 10, 0, 1000)};
             d.m_Stations[0].m_Obs = {Obs("B", 0, 1000, 1), Obs("C", 0, 1414, 2), Obs("D", 0, 1000, 3)};
             d.m_Stations[1].m_Obs = {Obs("C", 0, 1000, 1), Obs("D", 0, 1414, 2)};
             d.m_Stations[2].m_Obs = {Obs("D", 0, 1000, 1)};
         },
         "4:B-C-A\n4:B-D-A\n4:C-D-A\n"},
        {"one point inside the triangle of the others",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 0, 0, 0), Point("B", 0, 1000, 0), Point("C", 0, 500, 900), Point("D", 0, 500, 300)};
             Observe(d, "A", {"B", "D", "C"});
             Observe(d, "B", {"C", "D"});
             Observe(d, "C", {"D"});
         },
         "4:B-C-A\n4:B-D-A\n4:C-D-A\n"},
        {"loop with three consecutive known points",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("K1", 10, 0, 0), Point("K2", 10, 1000, 0), Point("K3", 10, 2000, 500),
                             Point("N1", 0, 1500, 1500), Point("N2", 0, 0, 1200)};
             Observe(d, "K1", {"K2"});
             Observe(d, "K2", {"K3"});
             Observe(d, "K3", {"N1"});
             Observe(d, "N1", {"N2"});
             Observe(d, "N2", {"K1"});
         },
         "5:K2-K3-N1-N2-K1-K2\n"},
        {"loop with two neighbouring known points",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("K1", 10, 0, 0), Point("K2", 10, 1000, 0), Point("N3", 0, 2000, 500),
                             Point("N1", 0, 1500, 1500), Point("N2", 0, 0, 1200)};
             Observe(d, "K1", {"K2"});
             Observe(d, "K2", {"N3"});
             Observe(d, "N3", {"N1"});
             Observe(d, "N1", {"N2"});
             Observe(d, "N2", {"K1"});
         },
         "4:N3-N1-N2-K1-K2\n"},
        {"two known sides through one new point",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 1000, 0), Point("N", 0, 2000, 0),
                             Point("C", 10, 3000, 0), Point("D", 10, 4000, 0)};
             Observe(d, "A", {"B"});
             Observe(d, "B", {"N"});
             Observe(d, "N", {"C"});
             Observe(d, "C", {"D"});
         },
         "5:D-C-N-B-A\n"},
        {"two known sides joined directly",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 1000, 0), Point("C", 10, 3000, 0),
                             Point("D", 10, 4000, 0)};
             Observe(d, "A", {"B"});
             Observe(d, "B", {"C"});
             Observe(d, "C", {"D"});
         },
         ""},
        {"a known point in the middle of the chain",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("A", 10, 0, 0), Point("B", 10, 1000, 0), Point("N", 0, 2000, 0),
                             Point("M", 10, 2500, 0), Point("O", 0, 2700, 0), Point("C", 10, 3000, 0),
                             Point("D", 10, 4000, 0)};
             Observe(d, "A", {"B"});
             Observe(d, "B", {"N"});
             Observe(d, "N", {"M"});
             Observe(d, "M", {"O"});
             Observe(d, "O", {"C"});
             Observe(d, "C", {"D"});
         },
         // The sides A-B and C-D are not joined past M; M, a lone known point, starts a traverse to A-B.
         "5:M-M-N-B-A\n"},
        {"levelling line through one point",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("H1", 1), Point("N", 0), Point("H2", 1)};
             d.m_Stations[0].m_Obs = {Obs("N", 0, 100, 1)};
             d.m_Stations[1].m_Obs = {Obs("H2", 0, 100, 1)};
         },
         "6:H2-N-H1\n"},
        {"levelling line joined directly",
         [](CBreskDoc& d) {
             d.m_Stations = {Point("H1", 1), Point("H2", 1)};
             d.m_Stations[0].m_Obs = {Obs("H2", 0, 100, 1)};
         },
         ""},
    };
    for (const Case& c : cases) {
        CBreskDoc doc;
        c.build(doc);
        EXPECT_EQ(Search(doc), c.found) << c.what;
        EXPECT_EQ(Describe(CReferenceSearch(doc).Run()), c.found) << c.what << " (reference)";
    }
}

TEST(ConditionSearch, QuadrilateralWithoutItsFourNamesIsNotRecorded) {
    // A observes the other three corners, clockwise B, D, C; each of them observes only the one before it
    // in A's round (D observes B, C observes D, B observes C). Every figure found from A has a second
    // point that observes neither remaining corner, so nothing is recorded: the figure has no angles at
    // that corner.
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 0, 0, 0), Point("B", 0, 1000, 0), Point("C", 0, 1000, 1000), Point("D", 0, 0, 1000)};
    Observe(doc, "A", {"B", "C", "D"});
    Observe(doc, "B", {"C"});
    Observe(doc, "C", {"D"});
    Observe(doc, "D", {"B"});
    doc.m_Conditions.clear();
    doc.FindQuadrilaterals();
    EXPECT_EQ(Describe(doc.m_Conditions), "");
    // The misclosure command on the same network lists only its loops, each computable.
    CRecordingUi ui;
    doc.OnCalcMisclosure();
    for (const CGeoCondition& c : doc.m_Conditions) EXPECT_NE(c.m_Type, 2);
}

TEST(ConditionSearch, PartNotJoinedToPointOneHasItsOwnLoops) {
    // Point 1 stands alone; the triangle and the square beyond it are still searched, and no loop of two
    // names appears.
    CBreskDoc doc;
    doc.m_Stations = {Point("X", 0, 0, 0),       Point("A", 0, 100, 0),  Point("B", 0, 200, 0),
                      Point("C", 0, 150, 100),  Point("D", 0, 300, 0),  Point("E", 0, 300, 100)};
    Observe(doc, "A", {"B", "C"});
    Observe(doc, "B", {"C", "D"});
    Observe(doc, "D", {"E"});
    Observe(doc, "E", {"C"});
    doc.m_Conditions.clear();
    doc.FindTraverses();
    EXPECT_EQ(Describe(doc.m_Conditions), "4:B-C-A\n4:D-E-C-B\n");
}

TEST(ConditionSearch, LoopOfThreeKnownPointsStaysALoop) {
    // Three plane-known points observed in a triangle have no new point to carry a traverse: the loop is
    // kept as a loop (a levelling loop when heights are observed), not turned into a connecting traverse.
    CBreskDoc doc;
    doc.m_Stations = {Point("A", 11, 0, 0), Point("B", 11, 1000, 0), Point("C", 10, 500, 900)};
    Observe(doc, "A", {"B", "C"});
    Observe(doc, "B", {"C"});
    EXPECT_EQ(Search(doc), "4:B-C-A\n");
}

TEST(ConditionSearch, ExampleProjectsMatchTheReference) {
    // The conditions of each sample by kind: kind:count.
    const std::map<std::string, std::string> kinds = {{"combined.txt", "4:7 5:1 6:3"},
                                                      {"levelling.txt", "4:3 6:3"},
                                                      {"traverse.txt", "5:1"},
                                                      {"triangulation.txt", "2:1 3:2 4:13 5:2"}};
    int projects = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testutil::SourcePath("examples"))) {
        if (entry.path().extension() != ".txt") continue;
        ++projects;
        CRecordingUi ui;
        CBreskDoc doc;
        ASSERT_TRUE(doc.OpenDataFile(entry.path().string()));
        const std::string found = Search(doc);
        EXPECT_EQ(found, Describe(CReferenceSearch(doc).Run())) << entry.path();
        EXPECT_EQ(CountByKind(doc.m_Conditions), kinds.at(entry.path().filename().string())) << entry.path();
    }
    EXPECT_EQ(projects, 4);
}

TEST(ConditionSearch, FiguresOnlyWhereTheirDirectionsWereObserved) {
    // A levelling grid with diagonals: its lines brace quadrilaterals, but no direction was read. As
    // typed (no plane coordinates known) the angles would be missing; with every point's coordinates known
    // they would come from the coordinates and close by construction. Either way the grid has loops and
    // lines and no figure. The plane grid of the same points, every direction read, has its figures.
    for (const short plane : {0, 10}) {
        CBreskDoc doc;
        doc.m_Stations = gen::Make(100, 2).stations;
        for (CStation& st : doc.m_Stations) st.m_Type = static_cast<short>(st.m_Type + plane);
        doc.ResetReducedValues();
        Search(doc);
        const std::string kinds = CountByKind(doc.m_Conditions);
        EXPECT_EQ(kinds.find("2:"), std::string::npos) << plane << " " << kinds;
        EXPECT_EQ(kinds.find("3:"), std::string::npos) << plane << " " << kinds;
        EXPECT_NE(kinds.find("4:"), std::string::npos) << plane << " " << kinds;
    }
    CBreskDoc doc;
    doc.m_Stations = gen::Make(100, 1).stations;
    doc.ResetReducedValues();
    Search(doc);
    const std::string kinds = CountByKind(doc.m_Conditions);
    EXPECT_NE(kinds.find("2:"), std::string::npos) << kinds;
    EXPECT_NE(kinds.find("3:"), std::string::npos) << kinds;
}

TEST(ConditionSearch, GeneratedNetworksMatchTheReference) {
    struct Kind {
        int n, nearest;
        double keep, plane, height;
    } kinds[] = {
        {12, 4, 0.9, 0.3, 0.3},   // small and dense: polygons, quadrilaterals
        {25, 5, 0.8, 0.15, 0.2},  // medium: traverses between known sides
        {30, 3, 0.7, 0.1, 0.4},   // sparse: long loops, levelling lines
        {20, 6, 1.0, 0.0, 0.0},   // nothing known: loops only
        {20, 4, 0.9, 1.0, 1.0},   // everything known
    };
    int total = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const Kind& k = kinds[seed % 5];
        CBreskDoc doc;
        RandomNetwork(doc, seed, k.n, k.nearest, k.keep, k.plane, k.height);
        const std::string found = Search(doc);
        ASSERT_EQ(found, Describe(CReferenceSearch(doc).Run())) << "seed " << seed;
        total += static_cast<int>(doc.m_Conditions.size());
    }
    EXPECT_GT(total, 200);  // the networks are not empty of conditions
}
