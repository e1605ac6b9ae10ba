#pragma once
// A shared library opened at run time (dlopen), closed when the object goes.
// The window, GL, audio and desktop libraries are opened this way the first
// time something needs them, so a run that draws nothing never maps them.

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>

namespace tv {

class SharedLibrary {
public:
    enum class Residency {
        // dlclose unmaps the library once nothing else holds it.
        Unloadable,
        // The library stays mapped after dlclose: for libraries that leave
        // threads or exit handlers behind (audio, D-Bus, the GL driver).
        Resident,
    };

    // Opens the first of names that loads; null, with every name tried and
    // the loader's reason in error, when none does.
    static std::optional<SharedLibrary> open(std::initializer_list<const char*> names,
                                             Residency residency = Residency::Unloadable,
                                             std::string* error = nullptr);
    // The library when the process has already loaded it, without loading it.
    static std::optional<SharedLibrary> ifLoaded(const char* name);

    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    const std::string& name() const { return name_; }

    // The address of symbol in this library or the ones it depends on; null,
    // with the reason in error, when there is none.
    void* symbol(const char* symbol, std::string* error = nullptr) const;

    // Sets fn to symbol's address, cast to fn's type; false (and fn null)
    // when it is missing.
    template <class Fn> bool bind(Fn*& fn, const char* symbolName, std::string* error = nullptr) const {
        fn = reinterpret_cast<Fn*>(symbol(symbolName, error));
        return fn != nullptr;
    }

private:
    SharedLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}

    void* handle_ = nullptr;
    std::string name_;
};

// A table of functions taken from one library, filled once, by whichever
// thread first needs it, and read without a lock from then on.
template <class Api> class LibraryTable {
public:
    // The table; first, under the lock, fill(library, api) opens the library
    // and binds the functions, and the table is published when it returns
    // true. Null while it has not succeeded.
    template <class Fill> const Api* once(Fill&& fill) {
        if (ready_.load(std::memory_order_acquire))
            return &api_;
        std::lock_guard lock(mutex_);
        if (ready_.load(std::memory_order_relaxed))
            return &api_;
        Api api{};
        std::optional<SharedLibrary> library;
        if (!fill(library, api))
            return nullptr;
        api_ = api;
        library_ = std::move(library);
        ready_.store(true, std::memory_order_release);
        return &api_;
    }
    // Api's defaults until the table is published.
    const Api& api() const { return api_; }

private:
    std::mutex mutex_;
    std::optional<SharedLibrary> library_;
    Api api_{};
    std::atomic<bool> ready_{false};
};

} // namespace tv
