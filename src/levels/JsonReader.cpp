/*
 * Each Value pairs a borrowed JSON node with the pointer text that leads to it, and stepping into
 * a field or an item makes a new Value with a longer pointer. The typed readers check the kind
 * first and the range second, and a mismatch ends in fail(), which throws, so a returned result
 * has passed its checks. Since just the node's address is held, the parsed document must outlive
 * the Values made from it.
 */
#include "levels/JsonReader.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace tv::json_read {

namespace {

// At most six significant digits, so the bound 0.05f, widened to double, reads 0.05 in a message
// and not 0.0500000007.
std::string describe(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

const char* typeName(const nlohmann::json& json) {
    if (json.is_boolean())
        return "a boolean";
    if (json.is_number())
        return "a number";
    if (json.is_string())
        return "a text";
    if (json.is_array())
        return "an array";
    if (json.is_object())
        return "an object";
    return "null";
}

void Value::expectObject(std::initializer_list<const char*> known) const {
    expectObject(std::vector<const char*>(known));
}

void Value::expectObject(const std::vector<const char*>& known) const {
    if (!json_->is_object())
        fail(std::string("expected an object, got ") + typeName(*json_));
    for (const auto& [key, value] : json_->items()) {
        if (key == "comment")
            continue;
        bool found = false;
        for (const char* k : known)
            found = found || key == k;
        // The child gets a Value of its own so that the error points at the stray field, as in
        // "/lot/sise", and not at the object around it.
        if (!found)
            Value(value, pointer_ + "/" + key).fail("unknown field \"" + key + "\"");
    }
}

bool Value::has(const char* key) const {
    return json_->is_object() && json_->contains(key);
}

Value Value::at(const char* key) const {
    std::optional<Value> value = find(key);
    // A missing field has no pointer, so the object that lacks it is blamed. A value that is not
    // an object ends here too, because find() returns nothing for it.
    if (!value)
        fail(std::string("missing field \"") + key + "\"");
    return std::move(*value);
}

std::optional<Value> Value::find(const char* key) const {
    if (!json_->is_object())
        return std::nullopt;
    // Measured once, not at every comparison of the object's keys.
    const std::string_view name(key);
    const auto it = json_->find(name);
    // A field that is present but null is still found; the typed reader called on it then fails
    // with "got null".
    if (it == json_->end())
        return std::nullopt;
    std::string pointer;
    pointer.reserve(pointer_.size() + 1 + name.size());
    pointer.append(pointer_).append(1, '/').append(name);
    return Value(*it, std::move(pointer));
}

void Value::expectArray(size_t exactSize) const {
    if (!json_->is_array())
        fail(std::string("expected an array, got ") + typeName(*json_));
    if (json_->size() != exactSize)
        fail("expected " + std::to_string(exactSize) + " values, got " + std::to_string(json_->size()));
}

std::vector<Value> Value::items() const {
    if (!json_->is_array())
        fail(std::string("expected an array, got ") + typeName(*json_));
    std::vector<Value> out;
    out.reserve(json_->size());
    for (size_t i = 0; i < json_->size(); ++i)
        out.emplace_back((*json_)[i], pointer_ + "/" + std::to_string(i));
    return out;
}

std::vector<Value> Value::items(size_t exactSize) const {
    expectArray(exactSize);
    return items();
}

namespace {

// The bounds hold for the float the game keeps: 0.001 is 0.001f, not below it.
bool floatInRange(double v, float min, float max) {
    // Tested on the double, before the cast: converting a value beyond float's range, such as
    // 1e300, is undefined behaviour.
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
        return false;
    const float f = static_cast<float>(v);
    return f >= min && f <= max;
}

} // namespace

// Callers run expectArray first, because indexing a const array does not check the bounds.
float Value::numberAt(size_t index, float min, float max) const {
    // A number in range needs no pointer; anything else is told by the item itself.
    const nlohmann::json& item = (*json_)[index];
    if (item.is_number()) {
        const double v = item.get<double>();
        if (floatInRange(v, min, max))
            return static_cast<float>(v);
    }
    // The item has failed one of the tests that number() repeats, so this call ends in its
    // exception. The pointer text is built only on this path.
    return Value(item, pointer_ + "/" + std::to_string(index)).number(min, max);
}

float Value::number(float min, float max) const {
    if (!json_->is_number())
        fail(std::string("expected a number, got ") + typeName(*json_));
    const double v = json_->get<double>();
    if (!std::isfinite(v))
        fail("expected a finite number");
    if (!floatInRange(v, min, max))
        fail("expected a number in [" + describe(min) + ", " + describe(max) + "], got " + describe(v));
    return static_cast<float>(v);
}

int Value::integer(int min, int max) const {
    // Goes by how the number was written: 3 is taken, while 3.0 is stored as floating point and
    // refused as a fraction.
    if (!json_->is_number_integer())
        fail(std::string("expected a whole number, got ") +
             (json_->is_number() ? "a fraction" : typeName(*json_)));
    // Unsigned values are capped at 2^62 before the cast to a signed type. Without the cap
    // 18446744073709551615 would turn into -1 and could pass a range that includes it; the capped
    // value is above every int and still fails.
    const auto v = json_->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                     json_->get<unsigned long long>(), 1ULL << 62))
                                               : json_->get<long long>();
    if (v < min || v > max)
        fail("expected a whole number in [" + std::to_string(min) + ", " + std::to_string(max) + "], got " +
             std::to_string(v));
    return static_cast<int>(v);
}

bool Value::boolean() const {
    if (!json_->is_boolean())
        fail(std::string("expected true or false, got ") + typeName(*json_));
    return json_->get<bool>();
}

std::string Value::text() const {
    if (!json_->is_string())
        fail(std::string("expected a text, got ") + typeName(*json_));
    return json_->get<std::string>();
}

glm::vec3 Value::vec3() const {
    expectArray(3);
    constexpr float kMax = 1000.0f;
    return {numberAt(0, -kMax, kMax), numberAt(1, -kMax, kMax), numberAt(2, -kMax, kMax)};
}

glm::vec2 Value::vec2(float min, float max) const {
    expectArray(2);
    return {numberAt(0, min, max), numberAt(1, min, max)};
}

} // namespace tv::json_read
