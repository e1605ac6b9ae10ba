#pragma once
// A shared library opened at run time (dlopen), closed when the object goes.
// The window, GL, audio and desktop libraries are opened this way the first
// time something needs them, so a run that draws nothing never maps them.

#include <initializer_list>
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

} // namespace tv
