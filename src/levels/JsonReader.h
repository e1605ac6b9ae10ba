#pragma once
// Strict reading of hand-written JSON data: every value is checked for type
// and range, unknown fields are refused (they are usually typos), and the
// first problem is reported with the JSON pointer of the value.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tv::json_read {

// Thrown while reading and caught at the loader's boundary.
struct FormatError : std::runtime_error {
    FormatError(std::string pointer, const std::string& reason)
        : std::runtime_error(reason), pointer(std::move(pointer)) {}
    std::string pointer;
};

// A value with the pointer that leads to it.
class Value {
public:
    Value(const nlohmann::json& json, std::string pointer) : json_(&json), pointer_(std::move(pointer)) {}

    const nlohmann::json& json() const { return *json_; }
    const std::string& pointer() const { return pointer_; }
    [[noreturn]] void fail(const std::string& reason) const {
        throw FormatError(pointer_.empty() ? "/" : pointer_, reason);
    }

    // An object whose keys must all be among `known` ("comment" is always allowed).
    void expectObject(std::initializer_list<const char*> known) const;
    void expectObject(const std::vector<const char*>& known) const;
    bool has(const char* key) const;
    Value at(const char* key) const;
    std::optional<Value> find(const char* key) const;

    // An array, optionally of an exact size.
    std::vector<Value> items() const;
    std::vector<Value> items(size_t exactSize) const;

    float number(float min, float max) const;
    int integer(int min, int max) const;
    bool boolean() const;
    std::string text() const;
    bool isNull() const { return json_->is_null(); }
    glm::vec3 vec3() const;
    glm::vec2 vec2(float min, float max) const;

    // One of the names, returning its index.
    template <class E> E choice(std::initializer_list<std::pair<const char*, E>> names) const {
        const std::string name = text();
        for (const auto& [n, e] : names)
            if (name == n)
                return e;
        std::string allowed;
        for (const auto& [n, e] : names)
            allowed += (allowed.empty() ? "" : ", ") + std::string("\"") + n + "\"";
        fail("unknown value \"" + name + "\", expected one of " + allowed);
    }

private:
    // An array of exactly that many values.
    void expectArray(size_t exactSize) const;
    // The index'th item of an array, a number in [min, max].
    float numberAt(size_t index, float min, float max) const;

    const nlohmann::json* json_;
    std::string pointer_;
};

const char* typeName(const nlohmann::json& json);

} // namespace tv::json_read
