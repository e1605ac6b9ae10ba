/*
 * Asks fontconfig for the font file that best fits a family name; the web build instead returns a
 * path fixed at build time. The desktop path has two stages: loadFontconfig binds the needed
 * functions into a static table, then findFontFile calls them through that table to load a
 * configuration, build a pattern, complete it and match it. A failure at either stage ends in an
 * empty string, with the reason in error if the caller gave one.
 */
#include "platform/render/FontLookup.h"

#ifndef __EMSCRIPTEN__
#include "platform/core/SharedLibrary.h"

#include <fontconfig/fontconfig.h>
#endif

#include <memory>

namespace tv {

#ifdef __EMSCRIPTEN__
// A page has no fontconfig: the web build packages the interface's font.
std::string findFontFile(const std::string&, std::string*) {
    // Both parameters go unused here, so every family gives the same file and error is left
    // untouched.
    return TARVELLO_WEB_FONT;
}
#else
namespace {

// The fontconfig functions the lookup calls, taken from the library the
// first time a font is looked for, so a run that draws no text never maps
// fontconfig and the font libraries it pulls in.
#define TV_FONTCONFIG_FUNCTIONS(X)                                                                           \
    X(FcConfigDestroy)                                                                                       \
    X(FcConfigSubstitute)                                                                                    \
    X(FcDefaultSubstitute)                                                                                   \
    X(FcFontMatch)                                                                                           \
    X(FcInitLoadConfigAndFonts)                                                                              \
    X(FcNameParse)                                                                                           \
    X(FcPatternAddBool)                                                                                      \
    X(FcPatternDestroy)                                                                                      \
    X(FcPatternGetString)

// One function pointer per listed name. decltype takes each type from fontconfig's header without
// calling or linking the function, so a new entry in the list gets its member and its binding
// together.
struct FontconfigApi {
#define TV_FONTCONFIG_MEMBER(name) decltype(&::name) name = nullptr;
    TV_FONTCONFIG_FUNCTIONS(TV_FONTCONFIG_MEMBER)
#undef TV_FONTCONFIG_MEMBER
};

const FontconfigApi* loadFontconfig(std::string* error) {
    static LibraryTable<FontconfigApi> table;
    // The table is a function-local static, so later calls share what was bound. One missing
    // symbol fails the whole load: no caller sees a half-filled table.
    return table.once([error](std::optional<SharedLibrary>& library, FontconfigApi& api) {
        // Its caches stay with the process: it is never unmapped.
        library = SharedLibrary::open({"libfontconfig.so.1", "libfontconfig.so"},
                                      SharedLibrary::Residency::Resident, error);
        if (!library)
            return false;
#define TV_FONTCONFIG_BIND(name)                                                                             \
    if (!library->bind(api.name, #name, error))                                                              \
        return false;
        TV_FONTCONFIG_FUNCTIONS(TV_FONTCONFIG_BIND)
#undef TV_FONTCONFIG_BIND
        return true;
    });
}

} // namespace

std::string findFontFile(const std::string& family, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return std::string();
    };
    // The loader's message goes into a local string first, so that it can be joined to the text
    // below and a null error needs no care.
    std::string loadError;
    const FontconfigApi* fc = loadFontconfig(&loadError);
    if (!fc)
        return fail("fontconfig cannot be opened: " + loadError);
    // The deleters are pointers from the table. Locals are destroyed in reverse order, so match
    // and pattern go before the configuration they were made with.
    std::unique_ptr<FcConfig, decltype(fc->FcConfigDestroy)> config(fc->FcInitLoadConfigAndFonts(),
                                                                    fc->FcConfigDestroy);
    if (!config)
        return fail("fontconfig could not load its configuration");
    std::unique_ptr<FcPattern, decltype(fc->FcPatternDestroy)> pattern(
        fc->FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())), fc->FcPatternDestroy);
    if (!pattern)
        return fail("fontconfig cannot read the font name \"" + family + "\"");
    // The order matters: the wish for a scalable font and both substitutions must be in the
    // pattern before FcFontMatch compares it with the installed fonts.
    fc->FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    fc->FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    fc->FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(fc->FcPatternDestroy)> match(
        fc->FcFontMatch(config.get(), pattern.get(), &result), fc->FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!match || fc->FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return fail("fontconfig found no font for \"" + family + "\" (is fonts-dejavu-core installed?)");
    // The string belongs to match, so it is copied into the result before match is destroyed.
    return reinterpret_cast<const char*>(file);
}
#endif

} // namespace tv
