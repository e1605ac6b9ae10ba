#pragma once
// Files of data the game is given (levels, the catalogue, tuning, remote
// values, scripts): read whole only when they are regular files of a size the
// game expects, and parsed as JSON that names every key of an object once.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tv {

// Reads the whole file into `text`. A pipe, a device or a folder is refused
// before anything is read from it, and so is a file of more than maxBytes.
// On refusal `error` is the reason without the path: "cannot be read", "is
// not a regular file" or "is larger than the N-byte limit".
bool readDataFile(const std::filesystem::path& path, size_t maxBytes, std::string& text, std::string& error);

struct StrictJson {
    nlohmann::json value;
    bool ok = false;
    // When refused, why: "line 2, column 7: not valid JSON: unexpected '}';
    // expected string literal", "a number too large to
    // hold" or "/moves/0: the key \"path\" appears twice".
    std::string error;
    // For a key given twice: the object holding it (a JSON pointer, "" for
    // the top) and the key.
    bool repeatedKey = false;
    std::string pointer;
    std::string repeated;
};

// Parses like nlohmann::json::parse, but refuses a key given twice in one
// object (where the plain parser would keep the last one silently).
StrictJson parseStrictJson(std::string_view text);

} // namespace tv
