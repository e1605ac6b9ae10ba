#pragma once
// One level file (data/levels/*.json) read into plain values. Every field is
// checked on load; a refused file is reported as "<file>: <JSON pointer>:
// <reason>". docs/levels.md describes the format.

#include "levels/LevelController.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// A placement on the lot: position in metres, yaw in degrees (0 faces +z, 90 faces +x).
struct Pose {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
};

// A Bezier route: the node's pose and the points in its local space.
struct PathDesc {
    Pose pose;
    std::vector<glm::vec3> points;
};

enum class GroundSurface { Asphalt, Concrete };
enum class MarkingKind { Bay, Line, Arrow };
enum class ObstacleKind { Wall, Pillar, Planter, Kerb, Booth };
enum class ObstacleShape { Box, Cylinder };

struct MarkingDesc {
    MarkingKind kind = MarkingKind::Line;
    Pose pose;
    // Width across and length along the marking's local z.
    glm::vec2 size{0.0f};
};

struct ObstacleDesc {
    ObstacleKind kind = ObstacleKind::Wall;
    ObstacleShape shape = ObstacleShape::Box;
    // The bottom centre stands at the pose.
    Pose pose;
    // Box: full width (x), height (y) and depth (z). Cylinder: diameter, height, diameter.
    glm::vec3 size{0.0f};
};

struct CarLook {
    int model = 0;
    int color = 0;
};

struct ParkedCarDesc {
    Pose pose;
    CarLook look;
    // Blinks its hazard lamps from the start.
    bool signal = false;
};

struct MoveDesc {
    PathDesc path;
    // The player path itself when the file gives no guide.
    PathDesc guide;
    LevelController::ParkingType parkingType = LevelController::ParkingType::Usual;
    LevelController::SettingsType settingsType = LevelController::SettingsType::Usual;
};

struct TrafficCarDesc {
    PathDesc path;
    CarLook look;
    float speed = 0.0f;
    float brakes = 0.0f;
    float gain = 0.0f;
    float startPosition = 0.0f;
};

struct BarrierDesc {
    Pose pose;
    float length = 0.0f;
    float timer = 3.0f;
};

// Runs from its pose along the pose's +z for `length` metres, then starts over.
struct TrainDesc {
    Pose pose;
    float length = 0.0f;
    float speed = 0.0f;
    // Wagons behind the engine.
    int wagons = 2;
};

struct ConeDesc {
    glm::vec3 position{0.0f};
};

// A light road barricade across its pose's x axis; it topples when hit.
struct BarricadeDesc {
    Pose pose;
    float width = 0.0f;
};

struct PedestrianDesc {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float speed = 0.0f;
};

// One car at a time drives from the pose along its +z for `length` metres.
struct LaneDesc {
    Pose pose;
    float length = 0.0f;
    float speed = 0.0f;
    std::vector<CarLook> cars;
};

struct CirclingCarDesc {
    Pose pose;
    CarLook look;
    float radius = 0.0f;
    // Metres per second along the circle.
    float speed = 0.0f;
    // Degrees per physics step; positive turns clockwise seen from above.
    float rotateSpeed = 0.0f;
};

struct LevelDesc {
    std::string name;
    glm::vec2 lotSize{0.0f};
    GroundSurface surface = GroundSurface::Asphalt;
    std::vector<MarkingDesc> markings;
    std::vector<ObstacleDesc> obstacles;
    std::vector<ParkedCarDesc> parkedCars;
    std::vector<MoveDesc> moves;
    int32_t BeatTime = 0;
    int32_t TimeForLevel = 10;
    bool IsUndergroundParking = false;
    // The hazards, one list per kind (levels/HazardKinds.h).
    std::vector<TrafficCarDesc> traffic;
    // Empty, or one per move: the traffic car index, -1 for none.
    std::vector<int> trafficStarts;
    std::vector<int> trafficStops;
    std::vector<BarrierDesc> barriers;
    std::vector<TrainDesc> trains;
    std::vector<ConeDesc> cones;
    std::vector<BarricadeDesc> barricades;
    std::vector<PedestrianDesc> pedestrians;
    std::vector<LaneDesc> lanes;
    std::vector<CirclingCarDesc> circlingCars;

    // Car model indexes in use, with the JSON pointer of each (checked against the catalogue).
    std::vector<std::pair<std::string, CarLook>> carLooks() const;
};

struct LevelParse {
    std::optional<LevelDesc> level;
    // "<source>: <pointer>: <reason>" when refused.
    std::string error;
};

// `source` names the text in error messages (the file's path).
LevelParse parseLevel(const std::string& text, const std::string& source);
LevelParse loadLevelFile(const std::filesystem::path& path);

// A point of a pose's own space on the lot (yaw 0 faces +z, 90 faces +x).
glm::vec3 onLot(const Pose& pose, const glm::vec3& local);
// The move's parking spot (point 6 of its path) on the lot.
glm::vec3 spotOf(const MoveDesc& move);
// Within the painted rectangle of a bay, and no more than a metre off its ground.
bool inBay(const MarkingDesc& bay, const glm::vec3& point);
// The first bay that holds the point; null when none does.
const MarkingDesc* bayHolding(const LevelDesc& level, const glm::vec3& point);
// The four corners of a marking's rectangle on the ground.
std::array<glm::vec3, 4> cornersOf(const MarkingDesc& marking);

// Largest coordinate or size accepted, metres.
inline constexpr float kMaxLevelExtent = 1000.0f;
// Most moves (player cars) a level has.
inline constexpr size_t kMaxLevelMoves = 8;
// Largest level file read (docs/levels.md); the shipped ones are a few kilobytes.
inline constexpr size_t kMaxLevelFileBytes = 256 * 1024;

} // namespace tv
