/*
 * Wraps a dlopen handle in a movable owner that closes it once, and turns loader failures into
 * readable messages. The loader keeps its last error as state that reading clears, so the order of
 * dlerror calls matters.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace tv {

namespace {

std::string loaderError() {
    const char* reason = dlerror();
    return reason ? reason : "unknown reason";
}

} // namespace

std::optional<SharedLibrary> SharedLibrary::open(std::initializer_list<const char*> names,
                                                 Residency residency, std::string* error) {
    const int flags = RTLD_NOW | RTLD_LOCAL | (residency == Residency::Resident ? RTLD_NODELETE : 0);
    std::string reasons;
    for (const char* name : names) {
        if (void* handle = dlopen(name, flags))
            return SharedLibrary(handle, name);
        if (!reasons.empty())
            reasons += "; ";
        // Read straight after the failed dlopen, before the next attempt can replace the message.
        reasons += loaderError();
    }
    if (error) {
        std::string tried;
        for (const char* name : names)
            tried += std::string(tried.empty() ? "" : ", ") + name;
        *error = "cannot load " + tried + " (" + (reasons.empty() ? "no library named" : reasons) + ")";
    }
    return std::nullopt;
}

std::optional<SharedLibrary> SharedLibrary::ifLoaded(const char* name) {
    // RTLD_NOLOAD still takes a reference on success, which the destructor gives back.
    if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD))
        return SharedLibrary(handle, name);
    // Drops the message of this expected miss so a later reader does not pick it up.
    dlerror();
    return std::nullopt;
}

SharedLibrary::~SharedLibrary() {
    if (handle_)
        dlclose(handle_);
}

// The source is left with a null handle, so its destructor closes nothing.
SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), name_(std::move(other.name_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_)
            dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        name_ = std::move(other.name_);
    }
    return *this;
}

void* SharedLibrary::symbol(const char* symbolName, std::string* error) const {
    // Clears any older error, so the reason reported below belongs to this lookup.
    dlerror();
    void* address = handle_ ? dlsym(handle_, symbolName) : nullptr;
    if (!address && error)
        *error = "no " + std::string(symbolName) + " in " + name_ + " (" + loaderError() + ")";
    return address;
}

} // namespace tv
