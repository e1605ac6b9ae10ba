#include "platform/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <vector>

namespace tv {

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

// Where the parser is: one entry per open object or array.
struct Place {
    bool isArray = false;
    size_t index = 0;
    std::string key;
    std::set<std::string> keys;
};

struct RepeatedKey {
    std::string pointer;
    std::string key;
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
    const std::string tooLarge = "is larger than the " + std::to_string(maxBytes) + "-byte limit";
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = tooLarge;
        return false;
    }
    // The file may still grow while it is read: never more than the limit.
    std::string read;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer.data(), buffer.size());
        if (n < 0) {
            error = "cannot be read";
            return false;
        }
        if (n == 0)
            break;
        read.append(buffer.data(), static_cast<size_t>(n));
        if (read.size() > maxBytes) {
            error = tooLarge;
            return false;
        }
    }
    text = std::move(read);
    return true;
}

StrictJson parseStrictJson(std::string_view text) {
    using json = nlohmann::json;
    StrictJson out;
    std::vector<Place> places;
    // A finished value moves its array on to the next index.
    const auto valueDone = [&places] {
        if (!places.empty() && places.back().isArray)
            ++places.back().index;
    };
    const json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            places.push_back({event == json::parse_event_t::array_start, 0, {}, {}});
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            if (!places.empty())
                places.pop_back();
            valueDone();
            break;
        case json::parse_event_t::key: {
            Place& object = places.back();
            object.key = parsed.get<std::string>();
            if (!object.keys.insert(object.key).second) {
                std::string pointer;
                for (size_t i = 0; i + 1 < places.size(); ++i)
                    pointer.append("/").append(places[i].isArray ? std::to_string(places[i].index)
                                                                 : pointerToken(places[i].key));
                throw RepeatedKey{pointer, object.key};
            }
            break;
        }
        case json::parse_event_t::value:
            valueDone();
            break;
        }
        return true;
    };
    try {
        out.value = json::parse(text.begin(), text.end(), watch);
        out.ok = true;
    } catch (const RepeatedKey& repeated) {
        out.repeatedKey = true;
        out.pointer = repeated.pointer;
        out.repeated = repeated.key;
        out.error =
            (out.pointer.empty() ? "/" : out.pointer) + ": the key \"" + out.repeated + "\" appears twice";
    } catch (const json::parse_error& e) {
        out.error = "byte " + std::to_string(e.byte) + ": not valid JSON";
    } catch (const json::out_of_range&) {
        // The plain parser throws this, not a parse error, for 1e400.
        out.error = "a number too large to hold";
    }
    return out;
}

} // namespace tv
