#pragma once
// The words the game's subsystems share: world numbers, the modes worlds are
// fixed to, ad placements, object tags, parking kinds and the roles of a
// player path's points. It sits below every subsystem, so none of them has to
// include another to speak of these.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tv {

// The worlds by build index: the four the game moves between, and the free-driving drift arena.
enum class WorldIndex : int32_t { MainMenu = 0, RoadMap = 1, Play = 2, Garage = 3, DriftArena = 4 };

inline constexpr int32_t worldNumber(WorldIndex world) {
    return static_cast<int32_t>(world);
}

// What a world is for; every world's game flow and interface are fixed to one.
enum class GameMode : int32_t { Mainmenu = 0, Playmode = 1, RoadMap = 2, GarrageMenu = 3 };

// How a move's car enters its spot.
enum class ParkingType : int32_t { Usual = 0, Parallel = 1, Backfront = 2 };

// A player path is a two-segment cubic Bezier path of seven points.
namespace path_point {
// Where the car stands at the start.
inline constexpr int kCar = 0;
// The middle anchor the player's sideways drag moves.
inline constexpr int kBend = 3;
// The parking spot.
inline constexpr int kSpot = 6;
} // namespace path_point

// Rewarded and interstitial ad placements, by the names the ads service knows.
namespace placement {
inline constexpr const char* kRoadMapOffer = "RoadMapOffer";
inline constexpr const char* kLastChance = "LastChance";
inline constexpr const char* kGetX3Money = "GetX3Money";
inline constexpr const char* kGetExtraMoney = "GetExtraMoney";
inline constexpr const char* kGarrageMoney = "GarrageMoney";
inline constexpr const char* kHeartRV = "HeartRV";
inline constexpr const char* kUnlockCar = "UnlockCar";
inline constexpr const char* kSpin = "Spin";
inline constexpr const char* kLevelStart = "is_level_start";
inline constexpr const char* kRetryLevel = "is_retry_level";
inline constexpr const char* kLevelComplete = "is_level_complete";
} // namespace placement

// Object tags; contacts are told apart by them. An object carries its tag's
// name (tagName); the game compares tags as Tag (tagOf).
enum class Tag {
    PlayerCar,
    StaticCar,
    StaticObstacle,
    Konus,
    Barrier,
    TraficBarier,
    Character,
    Untagged,
    MapLevelPoint,
    MapRewardOffer,
    Player,
    Wall,
    Road,
};

inline constexpr std::array<std::string_view, 13> kTagNames{
    "PlayerCar", "StaticCar",     "StaticObstacle", "Konus",  "Barrier", "TraficBarier", "Character",
    "Untagged",  "MapLevelPoint", "MapRewardOffer", "Player", "Wall",    "Road"};

static_assert(kTagNames.size() == static_cast<size_t>(Tag::Road) + 1, "one name per tag");

// The name an object carries for the tag.
constexpr const char* tagName(Tag tag) {
    return kTagNames[static_cast<size_t>(tag)].data();
}

// The tag of that name; none for a name the game does not use.
constexpr std::optional<Tag> tagOf(std::string_view name) {
    for (size_t i = 0; i < kTagNames.size(); ++i)
        if (kTagNames[i] == name)
            return static_cast<Tag>(i);
    return std::nullopt;
}

// The names, for setting an object's tag.
namespace tag {
inline constexpr const char* kPlayerCar = tagName(Tag::PlayerCar);
inline constexpr const char* kStaticCar = tagName(Tag::StaticCar);
inline constexpr const char* kStaticObstacle = tagName(Tag::StaticObstacle);
inline constexpr const char* kKonus = tagName(Tag::Konus);
inline constexpr const char* kBarrier = tagName(Tag::Barrier);
inline constexpr const char* kTraficBarier = tagName(Tag::TraficBarier);
inline constexpr const char* kCharacter = tagName(Tag::Character);
inline constexpr const char* kUntagged = tagName(Tag::Untagged);
inline constexpr const char* kMapLevelPoint = tagName(Tag::MapLevelPoint);
inline constexpr const char* kMapRewardOffer = tagName(Tag::MapRewardOffer);
inline constexpr const char* kPlayer = tagName(Tag::Player);
inline constexpr const char* kWall = tagName(Tag::Wall);
inline constexpr const char* kRoad = tagName(Tag::Road);
} // namespace tag

// Where the drive chain's components run in each physics step. One drag
// ends up moving the car in this order: the follower advances along the bent
// route, the car set pushes the current car's body after it, then the car
// bodies react. Everything else keeps the default (0) and runs before them.
namespace step_order {
inline constexpr int kPathFolower = 100;
inline constexpr int kPlayerCars = 200;
inline constexpr int kCarBodies = 300;
} // namespace step_order

} // namespace tv
