#include "levels/JsonReader.h"

#include <cmath>
#include <cstdio>

namespace tv::json_read {

namespace {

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
    if (!json_->is_object())
        fail(std::string("expected an object, got ") + typeName(*json_));
    for (const auto& [key, value] : json_->items()) {
        if (key == "comment")
            continue;
        bool found = false;
        for (const char* k : known)
            found = found || key == k;
        if (!found)
            Value(value, pointer_ + "/" + key).fail("unknown field \"" + key + "\"");
    }
}

bool Value::has(const char* key) const {
    return json_->is_object() && json_->contains(key);
}

Value Value::at(const char* key) const {
    if (!has(key))
        fail(std::string("missing field \"") + key + "\"");
    return Value((*json_)[key], pointer_ + "/" + key);
}

std::optional<Value> Value::find(const char* key) const {
    if (!has(key))
        return std::nullopt;
    return Value((*json_)[key], pointer_ + "/" + key);
}

std::vector<Value> Value::items() const {
    if (!json_->is_array())
        fail(std::string("expected an array, got ") + typeName(*json_));
    std::vector<Value> out;
    for (size_t i = 0; i < json_->size(); ++i)
        out.emplace_back((*json_)[i], pointer_ + "/" + std::to_string(i));
    return out;
}

std::vector<Value> Value::items(size_t exactSize) const {
    std::vector<Value> out = items();
    if (out.size() != exactSize)
        fail("expected " + std::to_string(exactSize) + " values, got " + std::to_string(out.size()));
    return out;
}

float Value::number(float min, float max) const {
    if (!json_->is_number())
        fail(std::string("expected a number, got ") + typeName(*json_));
    const double v = json_->get<double>();
    if (!std::isfinite(v))
        fail("expected a finite number");
    if (v < min || v > max)
        fail("expected a number in [" + describe(min) + ", " + describe(max) + "], got " + describe(v));
    return static_cast<float>(v);
}

int Value::integer(int min, int max) const {
    if (!json_->is_number_integer())
        fail(std::string("expected a whole number, got ") +
             (json_->is_number() ? "a fraction" : typeName(*json_)));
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
    const std::vector<Value> v = items(3);
    constexpr float kMax = 1000.0f;
    return {v[0].number(-kMax, kMax), v[1].number(-kMax, kMax), v[2].number(-kMax, kMax)};
}

glm::vec2 Value::vec2(float min, float max) const {
    const std::vector<Value> v = items(2);
    return {v[0].number(min, max), v[1].number(min, max)};
}

} // namespace tv::json_read
