// The adjustment wizard's pre-reader of a project file's header and scheme.
#include "FuzzSupport.h"
#include "WizardPreRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return -1;
    static const std::string path = fuzz::ScratchPath("preread.txt");
    fuzz::WriteFile(path, data, size);
    fuzz::CFuzzUi ui;
    CWizardPreRead values;
    PreReadProjectFile(path, values);
    return 0;
}
