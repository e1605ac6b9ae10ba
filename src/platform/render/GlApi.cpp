#include "platform/render/GlApi.h"

#include "platform/core/SharedLibrary.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace tv {

namespace {

struct GlLoader {
    std::mutex mutex;
    std::optional<SharedLibrary> library;
    GlApi api;
    std::atomic<bool> ready{false};
};

GlLoader& loader() {
    static GlLoader instance;
    return instance;
}

} // namespace

bool loadGl(std::string* error) {
    GlLoader& l = loader();
    if (l.ready.load(std::memory_order_acquire))
        return true;
    std::lock_guard lock(l.mutex);
    if (l.ready.load(std::memory_order_relaxed))
        return true;
    // The driver keeps threads and exit handlers of its own: it stays mapped.
    std::optional<SharedLibrary> library =
        SharedLibrary::open({"libGLESv2.so.2", "libGLESv2.so"}, SharedLibrary::Residency::Resident, error);
    if (!library)
        return false;
    GlApi api;
#define TV_GL_BIND(name, type)                                                                               \
    if (!library->bind(api.name, "gl" #name, error))                                                         \
        return false;
    TV_GL_FUNCTIONS(TV_GL_BIND)
#undef TV_GL_BIND
    l.api = api;
    l.library = std::move(library);
    l.ready.store(true, std::memory_order_release);
    return true;
}

const GlApi& gl() {
    return loader().api;
}

} // namespace tv
