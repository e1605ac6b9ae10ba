#include "platform/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace tv {

namespace {

// The parser's own words, less its exception name: "line 3, column 5: not
// valid JSON: unexpected '}'; expected string literal".
std::string describeSyntaxError(const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    const std::string at = "parse error at ";
    const size_t place = what.find(at);
    if (place == std::string::npos)
        return "byte " + std::to_string(e.byte) + ": not valid JSON";
    what.erase(0, place + at.size());
    const size_t colon = what.find(": ");
    if (colon == std::string::npos)
        return what + ": not valid JSON";
    std::string reason = what.substr(colon + 2);
    if (const size_t dash = reason.find(" - ");
        reason.rfind("syntax error", 0) == 0 && dash != std::string::npos)
        reason.erase(0, dash + 3);
    return what.substr(0, colon) + ": not valid JSON: " + reason;
}

} // namespace

namespace {

// Closes the descriptor however the read ends.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::string pointerToken(const std::string& key) {
    std::string token;
    for (const char c : key) {
        if (c == '~')
            token += "~0";
        else if (c == '/')
            token += "~1";
        else
            token += c;
    }
    return token;
}

// Builds the value as nlohmann's own parser does, and stops at the first key
// an object already holds: the object being built is the record of its keys.
class StrictBuilder {
public:
    using json = nlohmann::json;

    explicit StrictBuilder(StrictJson& out) : out_(out) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
    bool string(json::string_t& v) { return put(v); }
    bool binary(json::binary_t& v) { return put(std::move(v)); }

    bool start_object(std::size_t) {
        open_.push_back({&place(json(json::value_t::object)), nullptr, nullptr});
        return true;
    }
    bool start_array(std::size_t) {
        open_.push_back({&place(json(json::value_t::array)), nullptr, nullptr});
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }

    bool key(json::string_t& key) {
        Open& object = open_.back();
        const auto [entry, added] = object.value->get_ref<json::object_t&>().try_emplace(key);
        if (!added) {
            refuseRepeated(key);
            return false;
        }
        object.key = &entry->first;
        object.element = &entry->second;
        return true;
    }

    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& e) {
        if constexpr (std::is_same_v<Exception, json::parse_error>) {
            out_.error = describeSyntaxError(e);
        } else {
            // The text parser reports only 1e400 and the like this way.
            static_assert(std::is_same_v<Exception, json::out_of_range>);
            out_.error = "a number too large to hold";
        }
        return false;
    }

private:
    // An open object or array; an object's current key and the value it names.
    struct Open {
        json* value;
        const std::string* key;
        json* element;
    };

    // Where the next value goes: the top, the end of an array, or an object's current key.
    json& place(json value) {
        if (open_.empty())
            return out_.value = std::move(value);
        Open& parent = open_.back();
        if (parent.value->is_array())
            return parent.value->get_ref<json::array_t&>().emplace_back(std::move(value));
        return *parent.element = std::move(value);
    }

    template <class T> bool put(T&& v) {
        place(json(std::forward<T>(v)));
        return true;
    }

    // Every open value but the object holding the key: an array by the index
    // of the value being read (its last so far), an object by its current key.
    void refuseRepeated(const std::string& key) {
        std::string pointer;
        for (size_t i = 0; i + 1 < open_.size(); ++i) {
            const Open& place = open_[i];
            pointer += '/';
            pointer +=
                place.value->is_array() ? std::to_string(place.value->size() - 1) : pointerToken(*place.key);
        }
        out_.repeatedKey = true;
        out_.pointer = std::move(pointer);
        out_.repeated = key;
        out_.error =
            (out_.pointer.empty() ? "/" : out_.pointer) + ": the key \"" + out_.repeated + "\" appears twice";
    }

    StrictJson& out_;
    std::vector<Open> open_;
};

} // namespace

bool readDataFile(const std::filesystem::path& path, size_t maxBytes, std::string& text, std::string& error) {
    // Non-blocking, so that opening a pipe returns at once and is then refused.
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0) {
        error = "cannot be read";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    const auto tooLarge = [&] {
        error = "is larger than the " + std::to_string(maxBytes) + "-byte limit";
        return false;
    };
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return tooLarge();
    // Read straight into the text, sized for the file and one byte more: the
    // file may still grow while it is read, but never past the limit.
    std::string read(static_cast<size_t>(info.st_size) + 1, '\0');
    size_t used = 0;
    for (;;) {
        if (used == read.size())
            read.resize(std::min(2 * read.size(), maxBytes) + 1);
        const ssize_t n = ::read(file.fd(), read.data() + used, read.size() - used);
        if (n < 0) {
            error = "cannot be read";
            return false;
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
        if (used > maxBytes)
            return tooLarge();
    }
    read.resize(used);
    text = std::move(read);
    return true;
}

namespace {

std::optional<FileStamp> stampAt(int folder, const char* path) {
    struct stat st {};
    if (::fstatat(folder, path, &st, 0) != 0)
        return std::nullopt;
    const auto ns = [](const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                     static_cast<uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

} // namespace

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    return stampAt(AT_FDCWD, path.c_str());
}

FolderStamps::FolderStamps(const std::filesystem::path& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderStamps::~FolderStamps() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<FileStamp> FolderStamps::of(const std::string& relative) const {
    return fd_ >= 0 ? stampAt(fd_, relative.c_str()) : std::nullopt;
}

std::optional<FileStamp> programStamp() {
    return stampOf("/proc/self/exe");
}

StrictJson parseStrictJson(std::string_view text) {
    StrictJson out;
    StrictBuilder builder(out);
    out.ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (!out.ok)
        out.value = nullptr;
    return out;
}

} // namespace tv
