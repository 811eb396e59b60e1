// The unit-weight error against its expectation: many adjustments of one small network, each with
// observations drawn around the truth with the errors the program's own weights stand for (a direction
// MO seconds, a distance MO / sqrt(p) metres with the weight p its equation gets, halved for a side
// measured from both ends). Whatever mix of one-way and both-way sides, levelled sections and averaged
// trigonometric pairs the network holds, the mean of m0² must come out as MO² (σ0² for the heights).
#include "NetFixture.h"
#include "RecordingUi.h"
#include "breskDoc.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

using netfix::Obs;
using netfix::Point;

namespace {

// Standard normal deviates by Box–Muller over the fully specified mt19937_64, so the trials are the same
// on every standard library.
class Normal {
public:
    explicit Normal(std::uint64_t seed) : engine_(seed) {}
    double operator()() {
        if (spare_) {
            spare_ = false;
            return next_;
        }
        const double u1 = (static_cast<double>(engine_() >> 11) + 0.5) / 9007199254740992.0;
        const double u2 = static_cast<double>(engine_() >> 11) / 9007199254740992.0;
        const double r = std::sqrt(-2 * std::log(u1));
        next_ = r * std::sin(2 * kPi * u2);
        spare_ = true;
        return r * std::cos(2 * kPi * u2);
    }

private:
    std::mt19937_64 engine_;
    double next_ = 0;
    bool spare_ = false;
};

constexpr std::uint64_t kSeed = 20240611;

int IndexOf(const CBreskDoc& doc, const std::string& name) {
    for (size_t i = 0; i < doc.m_Stations.size(); ++i)
        if (doc.m_Stations[i].m_Name == name) return static_cast<int>(i);
    return -1;
}

// ---- plane ----

// Known K1, K2, K3 and new P1..P5 (Y east, X north); every station sights its neighbours by direction.
// 30 directions at 8 stations and 14 sides with a new end, 10 unknowns: a redundancy of 26.
struct Side {
    const char *a, *b;
};
const Side kSides[] = {{"K1", "P1"}, {"K1", "P4"}, {"K2", "P2"}, {"K2", "P5"}, {"K3", "P4"},
                       {"K3", "P5"}, {"K3", "P3"}, {"P1", "P2"}, {"P1", "P3"}, {"P2", "P3"},
                       {"P3", "P4"}, {"P3", "P5"}, {"P1", "P4"}, {"P2", "P5"}, {"K1", "K2"}};

enum class Measured { OneWay, BothWays, Mixed };

CBreskDoc* PlaneNet(Measured measured) {
    auto* doc = new CBreskDoc;
    doc->DeleteContents();
    doc->m_Stations = {Point("K1", 10, 0, 0),       Point("K2", 10, 2000, 0),     Point("K3", 10, 1000, 2200),
                       Point("P1", 0, 600, 700),    Point("P2", 0, 1400, 650),   Point("P3", 0, 1000, 1300),
                       Point("P4", 0, 400, 1500),   Point("P5", 0, 1700, 1500)};
    doc->m_MO = 2.5, doc->m_MS = 2, doc->m_MR = 2, doc->m_DisMethod = 0;
    int k = 0;
    for (const Side& s : kSides) {
        const bool known = s.a[0] == 'K' && s.b[0] == 'K';
        const bool both = !known && (measured == Measured::BothWays || (measured == Measured::Mixed && k++ % 2 == 0));
        // The distances are filled in by each trial; 1 marks the sides measured.
        doc->m_Stations[IndexOf(*doc, s.a)].m_Obs.push_back(Obs(s.b, 1, known ? 0 : 1));
        doc->m_Stations[IndexOf(*doc, s.b)].m_Obs.push_back(Obs(s.a, 1, both ? 1 : 0));
    }
    doc->ResetReducedValues();
    doc->CountPoints();
    doc->BuildUnknownOrder(1);
    return doc;
}

// Mean of m0² / MO² over the trials.
double PlaneTrials(Measured measured, int trials) {
    CRecordingUi ui;
    std::unique_ptr<CBreskDoc> doc(PlaneNet(measured));
    std::vector<CStation> truth = doc->m_Stations;
    // The weight of every distance as its equation has it, from the true distances.
    std::vector<std::vector<double>> sigma(truth.size());
    for (size_t s = 0; s < truth.size(); ++s) {
        for (CObservation& o : doc->m_Stations[s].m_Obs) {
            const CStation& t = truth[IndexOf(*doc, o.m_Target)];
            if (o.m_Distance > 0) o.m_Distance = o.m_RedDistance = std::hypot(t.m_Y - truth[s].m_Y, t.m_X - truth[s].m_X);
        }
    }
    for (size_t s = 0; s < truth.size(); ++s)
        for (const CObservation& o : doc->m_Stations[s].m_Obs) {
            double sd = 0;
            if (o.m_Distance > 0) {
                doc->BuildDistanceEquation(static_cast<int>(s), IndexOf(*doc, o.m_Target), o.m_Distance);
                sd = doc->m_MO / std::sqrt(doc->m_Weight);
            }
            sigma[s].push_back(sd);
        }
    Normal normal(kSeed);
    const double sec = kPi / 648000;
    double sum = 0;
    for (int trial = 0; trial < trials; ++trial) {
        for (size_t s = 0; s < truth.size(); ++s) {
            CStation& st = doc->m_Stations[s];
            st.m_Y = truth[s].m_Y, st.m_X = truth[s].m_X;
            // The round's zero reads 0: the orientation is the first azimuth plus the first reading's error.
            double orientation = 0;
            for (size_t j = 0; j < st.m_Obs.size(); ++j) {
                CObservation& o = st.m_Obs[j];
                const CStation& t = truth[IndexOf(*doc, o.m_Target)];
                const double az = CBreskDoc::Azimuth(t.m_Y - truth[s].m_Y, t.m_X - truth[s].m_X);
                const double e = normal() * doc->m_MO * sec;
                if (j == 0) orientation = az + e;
                double r = j == 0 ? 0 : std::fmod(az + e - orientation + 4 * kPi, 2 * kPi);
                o.m_Direction = o.m_RedDirection = CBreskDoc::RadToDms(r);
                if (sigma[s][j] > 0)
                    o.m_Distance = o.m_RedDistance =
                        std::hypot(t.m_Y - truth[s].m_Y, t.m_X - truth[s].m_X) + normal() * sigma[s][j];
            }
        }
        EXPECT_TRUE(doc->RunPlanePass());
        const double m0 = doc->m_PlaneM0 / doc->m_MO;
        sum += m0 * m0;
    }
    EXPECT_TRUE(ui.boxes.empty());
    return sum / trials;
}

// ---- heights ----

// Known A and B, new P1..P6, 14 sections (6 unknowns, a redundancy of 8 with each section one
// observation). Each section is levelled one way, levelled both ways (two observations of weight 1 / L
// each), or sighted from both ends by trigonometric heighting, each leg with the error of a levelled
// one, and averaged by the heighting into ±(its mean) (one observation of weight 2 / L).
enum class Sections { OneWay, LevelledBothWays, TrigPairs, Mixed };

struct Section {
    const char *a, *b;
    double L;  // m
};
const Section kSections[] = {{"A", "P1", 900},  {"P1", "P2", 1100}, {"P2", "P3", 700},  {"P3", "B", 1300},
                             {"B", "P4", 800},  {"P4", "P5", 1000}, {"P5", "P6", 600},  {"P6", "A", 1200},
                             {"P1", "P6", 950}, {"P2", "P5", 1050}, {"P3", "P4", 850},  {"A", "P5", 1400},
                             {"P2", "P6", 750}, {"P1", "P3", 1150}};

double HeightTrials(Sections kind, int trials) {
    CRecordingUi ui;
    CBreskDoc doc;
    doc.DeleteContents();
    const double H[] = {100, 112.3, 104.1, 98.7, 107.9, 101.2, 95.4, 103.3};
    const char* names[] = {"A", "B", "P1", "P2", "P3", "P4", "P5", "P6"};
    for (int i = 0; i < 8; ++i) {
        doc.m_Stations.push_back(Point(names[i], i < 2 ? 1 : 0, 0, 0, H[i]));
        doc.m_Stations.back().m_InstHeight = 1.5;
    }
    doc.m_MothedLevel = kind != Sections::OneWay;
    doc.m_LevelorAngle = kind == Sections::TrigPairs || kind == Sections::Mixed;
    // A leg sighted with a target height of 1.6 from an instrument height of 1.5.
    auto sighted = [](const char* target, double L, double dh) { return netfix::TrigSight(target, L, dh, 1.5, 1.6); };
    const double sigma0 = 0.005;  // m per √km
    Normal normal(kSeed);
    double sum = 0;
    for (int trial = 0; trial < trials; ++trial) {
        for (int i = 0; i < 8; ++i) doc.m_Stations[i].m_Obs.clear(), doc.m_Stations[i].m_H = H[i];
        int k = 0;
        for (const Section& s : kSections) {
            const int a = IndexOf(doc, s.a), b = IndexOf(doc, s.b);
            const double dh = H[b] - H[a], km = s.L / 1000;
            // The mixed network, under two-way trigonometric heighting, has averaged pairs and legs
            // sighted one way in turn.
            const int form = kind == Sections::Mixed ? k++ % 2 : -1;
            if (kind == Sections::TrigPairs || form == 0) {
                doc.m_Stations[a].m_Obs.push_back(sighted(s.b, s.L, dh + normal() * sigma0 * std::sqrt(km)));
                doc.m_Stations[b].m_Obs.push_back(sighted(s.a, s.L, -dh + normal() * sigma0 * std::sqrt(km)));
            } else if (kind == Sections::Mixed) {
                doc.m_Stations[a].m_Obs.push_back(sighted(s.b, s.L, dh + normal() * sigma0 * std::sqrt(km)));
            } else {
                doc.m_Stations[a].m_Obs.push_back(Obs(s.b, 0, s.L, dh + normal() * sigma0 * std::sqrt(km)));
                if (kind == Sections::LevelledBothWays)
                    doc.m_Stations[b].m_Obs.push_back(Obs(s.a, 0, s.L, -dh + normal() * sigma0 * std::sqrt(km)));
            }
        }
        if (trial == 0) {
            doc.CountPoints();
            doc.BuildUnknownOrder(2);
        }
        if (doc.m_LevelorAngle) {
            EXPECT_TRUE(doc.ComputeTrigHeightDiffs());
        }
        EXPECT_TRUE(doc.RunHeightPass());
        const double m0 = doc.m_HeightM0 / sigma0;
        sum += m0 * m0;
    }
    EXPECT_TRUE(ui.boxes.empty());
    return sum / trials;
}

}  // namespace

// 3000 plane trials of redundancy 26 give the mean of m0²/MO² to about 0.5 % (one standard error). A side
// whose two legs both entered [pvv] while it counted once in the redundancy gives about 1.5 with every
// side measured both ways, 1.25 with half of them.
TEST(UnitWeightErrorSimulation, PlaneMeanOfM0SquaredIsMO2) {
    const struct {
        const char* what;
        Measured measured;
    } cases[] = {{"one-way sides", Measured::OneWay}, {"both-way sides", Measured::BothWays}, {"mixed", Measured::Mixed}};
    for (const auto& c : cases) {
        const double mean = PlaneTrials(c.measured, 3000);
        RecordProperty(std::string("plane ") + c.what, std::to_string(mean));
        EXPECT_NEAR(mean, 1.0, 0.03) << c.what;
    }
}

// 5000 height trials of redundancy 8 (22 with sections levelled both ways) give the mean to about 0.7 %.
TEST(UnitWeightErrorSimulation, HeightMeanOfM0SquaredIsSigma0Squared) {
    const struct {
        const char* what;
        Sections kind;
    } cases[] = {{"one-way sections", Sections::OneWay},
                 {"sections levelled both ways", Sections::LevelledBothWays},
                 {"averaged trigonometric pairs", Sections::TrigPairs},
                 {"pairs and one-way legs", Sections::Mixed}};
    for (const auto& c : cases) {
        const double mean = HeightTrials(c.kind, 5000);
        RecordProperty(std::string("height ") + c.what, std::to_string(mean));
        EXPECT_NEAR(mean, 1.0, 0.03) << c.what;
    }
}
