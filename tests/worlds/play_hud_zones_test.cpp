// The parts of the play interface the dump and `levels check` reason about:
// each declared zone holds the widgets it stands for at phone and tablet
// sizes, the move discs of the largest level fit the window, and the camera
// keeps the first car and its bay clear of every zone.

#include "worlds/SpineWorldFixture.h"

#include "levels/GameData.h"
#include "platform/input/Input.h"
#include "platform/ui/UiQueries.h"
#include "worlds/PlayHudLayout.h"

#include <nlohmann/json.hpp>

namespace tv::test {

namespace {

constexpr glm::vec2 kScreens[] = {{540.0f, 960.0f}, {540.0f, 1260.0f}, {720.0f, 960.0f}};

bool within(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float kSlack = 1.0f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

ScreenRect rectOf(const nlohmann::json& r) {
    return {{r[0].get<float>(), r[1].get<float>()}, {r[2].get<float>(), r[3].get<float>()}};
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 1.0f &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 1.0f;
}

class PlayHudZonesTest : public SpineWorldFixture {
protected:
    // The catalogue's level with the most cars, played at that window size.
    int playLargest(glm::vec2 screen) {
        int largest = 0;
        size_t cars = 0;
        const GameData& data = GameData::Shared();
        for (size_t i = 0; i < data.levelCount(); ++i)
            if (data.levelDesc(i)->moves.size() > cars) {
                cars = data.levelDesc(i)->moves.size();
                largest = static_cast<int>(i);
            }
        SetUp();
        engine.input().setScreenSize(glm::ivec2(screen));
        store.setInt("Lvl", largest);
        start(worldNumber(WorldIndex::Play));
        // The fade-in and the camera's glide to the first car.
        for (int frame = 0; frame < 150; ++frame)
            engine.runFrame(1.0 / 60.0);
        return static_cast<int>(cars);
    }
};

} // namespace

TEST_F(PlayHudZonesTest, EachZoneHoldsItsWidgetsAndTheDiscsFitTheWindow) {
    for (const glm::vec2 screen : kScreens) {
        SCOPED_TRACE(screen.y);
        const int cars = playLargest(screen);
        std::map<std::string, ScreenRect> zones;
        for (const HudZone& zone : playHudZones(cars))
            zones[zone.name] = zone.rectOn(screen);
        const ScreenRect window{{0.0f, 0.0f}, screen};
        const std::pair<const char*, const char*> shown[] = {{"LevelTxtPill", "LevelTxtPill"},
                                                             {"OpenLeavePanel", "OpenLeavePanel"},
                                                             {"HeartsPill", "TopBar"},
                                                             {"CheckList7", "CheckLists"}};
        for (const auto& [widget, zone] : shown) {
            SCOPED_TRACE(widget);
            const std::optional<ScreenRect> rect = visibleWidgetRect(*engine.world(), widget);
            ASSERT_TRUE(rect) << "not shown";
            EXPECT_TRUE(within(*rect, zones.at(zone)));
            EXPECT_TRUE(within(*rect, window)) << "on the window";
        }
    }
}

TEST_F(PlayHudZonesTest, TheFirstCarAndItsBayLieClearOfTheInterface) {
    for (const glm::vec2 screen : kScreens) {
        SCOPED_TRACE(screen.y);
        playLargest(screen);
        const nlohmann::json dump = engine.stateDump().section("screen");
        ASSERT_TRUE(dump.is_object());
        EXPECT_TRUE(dump["camera_still"]);
        for (const char* what : {"target_bay", "driven_car"}) {
            SCOPED_TRACE(what);
            ASSERT_TRUE(dump[what].is_array());
            const ScreenRect r = rectOf(dump[what]);
            EXPECT_TRUE(within(r, {{0.0f, 0.0f}, screen}));
            for (const auto& [zone, rect] : dump["hud"].items())
                EXPECT_FALSE(overlap(r, rectOf(rect))) << "under " << zone;
        }
    }
}

} // namespace tv::test
