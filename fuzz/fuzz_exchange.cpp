// The exchange files of the Gauss projection and the coordinate transformation calculators: the same
// bytes read as either kind, and what was read written out again.
#include "ExchangeFiles.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return -1;
    static const std::string path = fuzz::ScratchPath("exchange.txt");
    static const std::string saved = fuzz::ScratchPath("saved.txt");
    fuzz::WriteFile(path, data, size);
    for (const exchange::Format* format : {&exchange::kGaussFile, &exchange::kTransformFile}) {
        exchange::Tables tables;
        if (exchange::ReadExchangeFile(path, *format, &tables) != exchange::ReadStatus::Ok) continue;
        bool lossy = false;
        exchange::WriteExchangeFile(saved, *format, tables, &lossy);
    }
    return 0;
}
