// A catalogue's text, read against the shipped levels: refused with a
// reason, or a catalogue whose sequence names only its levels.

#include "levels/GameData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tv::CatalogueRead read = tv::parseCatalogue(std::string(reinterpret_cast<const char*>(data), size),
                                                      "catalogue.json", TARVELLO_FUZZ_DATA_DIR);
    if (read.catalogue.has_value() == !read.error.empty())
        std::abort();
    if (read.catalogue) {
        const int32_t levels = static_cast<int32_t>(read.catalogue->levels.size());
        if (levels < static_cast<int32_t>(tv::GameData::kMinLevels))
            std::abort();
        for (const int32_t entry : read.catalogue->levelsSequence)
            if (entry < 0 || entry >= levels)
                std::abort();
    }
    return 0;
}
