/*
 * Makes the GL functions available to the renderer. With linked libraries loadGl has nothing to
 * do; otherwise it opens the GLES library and binds each listed function into one table, which
 * gl() hands out.
 */
#include "platform/render/GlApi.h"

#include "platform/core/SharedLibrary.h"

namespace tv {

#if TARVELLO_LINKED_LIBRARIES
bool loadGl(std::string*) {
    return true;
}
#else
namespace {

// Both loadGl and gl go through this one instance, so what the first binds the second returns.
LibraryTable<GlApi>& table() {
    static LibraryTable<GlApi> instance;
    return instance;
}

} // namespace

bool loadGl(std::string* error) {
    return table().once([error](std::optional<SharedLibrary>& library, GlApi& api) {
        // The driver keeps threads and exit handlers of its own: it stays mapped.
        library = SharedLibrary::open({"libGLESv2.so.2", "libGLESv2.so"}, SharedLibrary::Residency::Resident,
                                      error);
        if (!library)
            return false;
// Table names lack the prefix: an entry Clear would be looked up as glClear.
#define TV_GL_BIND(name, type)                                                                               \
    if (!library->bind(api.name, "gl" #name, error))                                                         \
        return false;
        TV_GL_FUNCTIONS(TV_GL_BIND)
#undef TV_GL_BIND
        return true;
    }) != nullptr;
}

const GlApi& gl() {
    return table().api();
}
#endif

} // namespace tv
