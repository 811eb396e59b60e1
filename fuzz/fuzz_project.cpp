// The project file through everything opening and the computing commands do with it: reading, the data
// check, the counts and the approximations (all inside OpenDataFile), then on networks of at most a few
// hundred points the misclosure command with the gross-error check of every traverse, the triangulation
// chain, the non-oriented traverse and the adjustment.
#include "FuzzSupport.h"
#include "breskDoc.h"

#include <algorithm>

namespace {

constexpr size_t kMaxInput = 64 * 1024;
constexpr size_t kMaxPoints = 300;
constexpr size_t kMaxObservations = 3000;
constexpr int kMaxCheckedConditions = 40;

size_t ObservationCount(const CBreskDoc& doc) {
    size_t n = 0;
    for (const CStation& st : doc.m_Stations) n += st.m_Obs.size();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return -1;
    static const std::string path = fuzz::ScratchPath("project.txt");
    fuzz::WriteFile(path, data, size);

    fuzz::CFuzzUi ui;
    CBreskDoc doc;
    if (!doc.OpenDataFile(path)) return 0;
    if (doc.m_Stations.size() > kMaxPoints || ObservationCount(doc) > kMaxObservations) return 0;

    doc.OnCalcMisclosure();
    const int conditions = std::min(static_cast<int>(doc.m_Conditions.size()), kMaxCheckedConditions);
    for (int c = 0; c < conditions; ++c) {
        CPlaneErrorCheck check;
        doc.PlaneErrorCheck(c, &check);
    }
    doc.ComputeSideAngleStatistics();
    doc.OnCalcLsq();

    // The two other ways to approximations, each followed by an adjustment of what they placed.
    doc.OnCalcTriangleChain();
    if (doc.m_ApproxReady) doc.OnCalcLsq();
    doc.OnCalcNonorientedTraverse();
    if (doc.m_ApproxReady) doc.OnCalcLsq();
    return 0;
}
