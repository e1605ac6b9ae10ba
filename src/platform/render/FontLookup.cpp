#include "platform/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace tv {

std::string findFontFile(const std::string& family, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return std::string();
    };
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                 &FcConfigDestroy);
    if (!config)
        return fail("fontconfig could not load its configuration");
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())), &FcPatternDestroy);
    if (!pattern)
        return fail("fontconfig cannot read the font name \"" + family + "\"");
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(config.get(), pattern.get(), &result), &FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return fail("fontconfig found no font for \"" + family + "\" (is fonts-dejavu-core installed?)");
    return reinterpret_cast<const char*>(file);
}

} // namespace tv
