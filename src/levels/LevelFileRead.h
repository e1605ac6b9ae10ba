#pragma once
// The pieces of a level file that every part of it reads and writes the same
// way: poses, car looks, routes and lists. The hazard kinds read their
// entries with them (docs/levels.md gives the forms and ranges).

#include "levels/JsonReader.h"
#include "levels/LevelFile.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace tv::level_read {

using json_read::Value;

// Largest coordinate or size accepted, metres.
inline constexpr float kMax = kMaxLevelExtent;

// "position" and the optional "yaw" (degrees, default 0) of an object.
Pose pose(const Value& v);
// "model" and the optional "color" (default 0).
CarLook look(const Value& v);
// A guide or traffic route: "position", "yaw" and an open poly-Bezier's "points" (3k + 1).
PathDesc route(const Value& v);

// The optional list under `key`, each entry read by `read`.
template <class T, class F> std::vector<T> list(const Value& root, const char* key, F read) {
    std::vector<T> out;
    if (auto items = root.find(key))
        for (const Value& item : items->items())
            out.push_back(read(item));
    return out;
}

// Writing them back: a float as the shortest decimal that reads back as the
// same float, so that written files stay readable and round-trip exactly.
double number(float value);
nlohmann::ordered_json vec3(const glm::vec3& v);
// An object of "position" and "yaw", for the entry's other fields to follow.
nlohmann::ordered_json writePose(const Pose& pose);
// Adds "model" and "color" to `out`.
void writeLook(const CarLook& look, nlohmann::ordered_json& out);
nlohmann::ordered_json writeRoute(const PathDesc& path);

// The list under `key`, each entry written by `write`; nothing when it is empty.
template <class T, class F>
void writeList(nlohmann::ordered_json& root, const char* key, const std::vector<T>& items, F write) {
    if (items.empty())
        return;
    nlohmann::ordered_json& out = root[key] = nlohmann::ordered_json::array();
    for (const T& item : items)
        out.push_back(write(item));
}

} // namespace tv::level_read
