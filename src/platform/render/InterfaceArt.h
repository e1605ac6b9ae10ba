#pragma once
// What the interface draws with that needs no GL: the font with its glyph
// atlas, and the icon atlas. Making them is CPU work of some milliseconds
// (a font lookup, an atlas file read, the icons rasterised), which a window
// start does on another thread while the GL context opens.

#include "platform/render/Font.h"
#include "platform/render/IconAtlas.h"

#include <memory>
#include <string>

namespace tv {

struct InterfaceArt {
    // Null when no usable font was found; fontError then says why.
    std::unique_ptr<Font> font;
    std::string fontError;
    IconAtlas icons;

    // The interface font's atlas is read from fontAtlasFile when that was
    // baked from the same font (the build makes one), else kept in
    // fontCacheDir when one is given (see Font::load).
    static InterfaceArt make(const std::string& fontCacheDir = {}, const std::string& fontAtlasFile = {});
};

} // namespace tv
