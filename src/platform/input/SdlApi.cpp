#include "platform/input/SdlApi.h"

#include "platform/core/SharedLibrary.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace tv {

namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

struct SdlLoader {
    std::mutex mutex;
    std::optional<SharedLibrary> library;
    SdlApi api;
    std::atomic<bool> ready{false};
};

SdlLoader& loader() {
    static SdlLoader instance;
    return instance;
}

// Binds every function from library and publishes the table; the caller holds the mutex.
const SdlApi* publish(SdlLoader& l, SharedLibrary library, std::string* error) {
    SdlApi api;
#define TV_SDL_BIND(name)                                                                                    \
    if (!library.bind(api.name, "SDL_" #name, error))                                                        \
        return nullptr;
    TV_SDL_FUNCTIONS(TV_SDL_BIND)
#undef TV_SDL_BIND
    l.api = api;
    l.library = std::move(library);
    l.ready.store(true, std::memory_order_release);
    return &l.api;
}

} // namespace

const SdlApi* loadSdl(std::string* error) {
    SdlLoader& l = loader();
    if (l.ready.load(std::memory_order_acquire))
        return &l.api;
    std::lock_guard lock(l.mutex);
    if (l.ready.load(std::memory_order_relaxed))
        return &l.api;
    // SDL's audio and event threads may outlive the table at exit: it stays mapped.
    std::optional<SharedLibrary> library =
        SharedLibrary::open({kSdlLibrary, "libSDL2.so"}, SharedLibrary::Residency::Resident, error);
    return library ? publish(l, std::move(*library), error) : nullptr;
}

const SdlApi* sdlIfLoaded() {
    SdlLoader& l = loader();
    if (l.ready.load(std::memory_order_acquire))
        return &l.api;
    std::lock_guard lock(l.mutex);
    if (l.ready.load(std::memory_order_relaxed))
        return &l.api;
    std::optional<SharedLibrary> library = SharedLibrary::ifLoaded(kSdlLibrary);
    return library ? publish(l, std::move(*library), nullptr) : nullptr;
}

const SdlApi& sdl() {
    return loader().api;
}

} // namespace tv
