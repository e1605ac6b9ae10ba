/*
 * Looks up the interface font's file and, only when one is found, loads it; both steps report
 * failure through the same fontError.
 */
#include "platform/render/InterfaceArt.h"

#include "platform/render/FontLookup.h"

namespace tv {

InterfaceArt InterfaceArt::make(const std::string& fontCacheDir, const std::string& fontAtlasFile) {
    InterfaceArt art;
    const std::string fontFile = findFontFile(kInterfaceFontFamily, &art.fontError);
    if (!fontFile.empty())
        art.font = Font::load(fontFile, &art.fontError, fontCacheDir, fontAtlasFile);
    return art;
}

} // namespace tv
