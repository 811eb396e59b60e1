// The adjustment wizard's pre-reader of a project file's header and scheme, which must find what opening
// the file reads.
#include "FuzzSupport.h"
#include "WizardPreRead.h"
#include "breskDoc.h"

#include <cstring>

namespace {

// Only a value the pre-reader found is checked; an empty optional agrees with anything. Doubles
// are compared by their bytes, so a NaN agrees with a NaN of the same bits, and 0.0 does not agree
// with -0.0.
template <class T>
bool Agrees(const std::optional<T>& preread, const T& opened) {
    if (!preread) return true;
    if constexpr (std::is_same_v<T, double>) return std::memcmp(&*preread, &opened, sizeof opened) == 0;
    else return *preread == opened;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return -1;
    static const std::string path = fuzz::ScratchPath("preread.txt");
    fuzz::WriteFile(path, data, size);
    // Installed before either read, so every question is answered and the last message is at hand
    // for the report of a failed check.
    fuzz::CFuzzUi ui;
    CWizardPreRead v;
    // An input the pre-reader refuses ends the run without a check.
    if (!PreReadProjectFile(path, v)) return 0;

    CBreskDoc doc;
    // The pre-read values are compared with what ReadDataFile alone gives. A file that does not
    // read is not checked.
    if (!doc.ReadDataFile(path)) return 0;
    const CNetProperty& p = doc.m_NetProperty;
    FUZZ_CHECK(Agrees(v.m_NetName, p.m_Name) && Agrees(v.m_Organ, p.m_Organ) && Agrees(v.m_Observer, p.m_Obser) &&
                   Agrees(v.m_Computer, p.m_Computer) && Agrees(v.m_Recorder, p.m_Recorder) &&
                   Agrees(v.m_Remark, p.m_Remark),
               "the pre-reader found another header than opening reads", &ui);
    FUZZ_CHECK(Agrees(v.m_MO, doc.m_MO) && Agrees(v.m_MS, doc.m_MS) && Agrees(v.m_MR, doc.m_MR) &&
                   Agrees(v.m_DisError, doc.m_DisError) && Agrees(v.m_Mothed, doc.m_Mothed) &&
                   Agrees(v.m_MothedLevel, doc.m_MothedLevel) && Agrees(v.m_LevelorAngle, doc.m_LevelorAngle) &&
                   Agrees(v.m_Degree, doc.m_Degree) && Agrees(v.m_Limit, doc.m_Limit),
               "the pre-reader found other scheme values than opening reads", &ui);
    return 0;
}
