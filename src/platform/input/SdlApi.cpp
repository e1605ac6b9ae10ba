/*
 * Fills one process-wide table of SDL function pointers, either with the addresses of linked
 * functions or by binding names from the shared library at run time; a build switch picks which.
 * loadSdl and sdlIfLoaded both go through that table's once, and sdl() reads the same table, so
 * one of them has to succeed before calls are made through it.
 */
#include "platform/input/SdlApi.h"

#include "platform/core/SharedLibrary.h"

namespace tv {

namespace {

LibraryTable<SdlApi>& table() {
    static LibraryTable<SdlApi> instance;
    return instance;
}

#if !TARVELLO_LINKED_LIBRARIES
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// One missing function fails the whole bind. For PollEvent the macro looks up "SDL_PollEvent" and
// stores it in api.PollEvent.
bool bindAll(const SharedLibrary& library, SdlApi& api, std::string* error) {
#define TV_SDL_BIND(name)                                                                                    \
    if (!library.bind(api.name, "SDL_" #name, error))                                                        \
        return false;
    TV_SDL_FUNCTIONS(TV_SDL_BIND)
#undef TV_SDL_BIND
    return true;
}
#endif

} // namespace

#if TARVELLO_LINKED_LIBRARIES
// SDL is linked into the program: the table holds its own functions.
const SdlApi* loadSdl(std::string*) {
    return table().once([](std::optional<SharedLibrary>&, SdlApi& api) {
#define TV_SDL_LINK(name) api.name = &::SDL_##name;
        TV_SDL_FUNCTIONS(TV_SDL_LINK)
#undef TV_SDL_LINK
        return true;
    });
}

const SdlApi* sdlIfLoaded() {
    return loadSdl();
}
#else
const SdlApi* loadSdl(std::string* error) {
    return table().once([error](std::optional<SharedLibrary>& library, SdlApi& api) {
        // SDL's audio and event threads may outlive the table at exit: it stays mapped.
        library = SharedLibrary::open({kSdlLibrary, "libSDL2.so"}, SharedLibrary::Residency::Resident, error);
        return library && bindAll(*library, api, error);
    });
}

// Passes no error text on: a null result is an ordinary answer here.
const SdlApi* sdlIfLoaded() {
    return table().once([](std::optional<SharedLibrary>& library, SdlApi& api) {
        library = SharedLibrary::ifLoaded(kSdlLibrary);
        return library && bindAll(*library, api, nullptr);
    });
}
#endif

const SdlApi& sdl() {
    return table().api();
}

} // namespace tv
