#pragma once
// The small kit the world layouts are written with: named interface objects
// (named after the fields that reference them, so scripts can tap them) and
// the parts every world shares.

#include "platform/core/Ref.h"
#include "platform/render/DrawList2D.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace tv {

class Button;
class GameController;
class GameData;
class HeartSystemModule;
class Image;
class Label;
class LoadingSystem;
class MainConfig;
class Object;
class ReloadingController;
class UiController;
class World;
struct Sprite;

// The look shared by every screen.
namespace palette {
inline constexpr glm::vec4 kInk{0.13f, 0.16f, 0.27f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 0.96f};
inline constexpr glm::vec4 kShade{0.04f, 0.06f, 0.14f, 0.72f};
inline constexpr glm::vec4 kPill{0.08f, 0.1f, 0.2f, 0.55f};
inline constexpr glm::vec4 kGreen{0.27f, 0.78f, 0.36f, 1.0f};
inline constexpr glm::vec4 kBlue{0.22f, 0.56f, 0.98f, 1.0f};
inline constexpr glm::vec4 kOrange{1.0f, 0.6f, 0.16f, 1.0f};
inline constexpr glm::vec4 kPurple{0.6f, 0.4f, 0.95f, 1.0f};
inline constexpr glm::vec4 kRed{0.94f, 0.3f, 0.34f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.78f, 0.18f, 1.0f};
inline constexpr glm::vec4 kGrey{0.55f, 0.58f, 0.66f, 1.0f};
} // namespace palette

class Layout {
public:
    explicit Layout(World& world) : world_(world) {}

    World& world() const { return world_; }

    Object* node(const std::string& name, Object* parent = nullptr, bool active = true);
    Object* rect(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, bool active = true);
    Label* label(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                 float fontSize = 56.0f);
    Label* label(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, float fontSize, glm::vec4 color, TextAlign align = TextAlign::Center);
    // A full-screen panel of one colour.
    Object* screen(const std::string& name, Object* parent, glm::vec4 color, bool active);
    Object* fade(const std::string& name, Object* canvas, float from, float to);
    // A rounded rectangle.
    Image* panel(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, glm::vec4 color, float cornerRadius, bool active = true);
    Image* icon(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position, float size,
                Icon which, glm::vec4 color, bool active = true);
    // A large rounded control with an optional icon and caption, calling onClick.
    Button* button(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, glm::vec4 color, Icon which, const std::string& caption,
                   std::function<void()> onClick, bool active = true);
    // A menu switch (sound, haptics): a round control with its icon at the
    // bottom-left anchored position, and offMark set to its hidden red cross,
    // shown while the switch is off.
    Button* menuSwitch(const std::string& name, Object* parent, glm::vec2 position, Icon which,
                       const std::string& offMarkName, Ref<Object>& offMark, std::function<void()> onClick);
    // The same control inside a holder: the holder carries the name of the
    // controller's field (which shows and hides it), the control the name of
    // the handler it calls, so that scripts tap it by that name.
    Button* heldButton(const std::string& holder, const std::string& name, Object* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, glm::vec4 color, Icon which,
                       const std::string& caption, std::function<void()> onClick, bool active = true);

private:
    World& world_;
};

struct WorldParts {
    LoadingSystem* loading;
    GameController* game;
    UiController* ui;
    HeartSystemModule* hearts;
    ReloadingController* reloading;
    Object* canvas;
};

// The money, hearts and premium counters side by side along the top edge,
// each icon inside its own pill (WorldLayout.cpp).
void layOutTopBar(WorldParts& w);
// World 0: the player's car on its stand, the level, play, garage and
// roulette controls, the haptics and sound switches (MenuLayout.cpp).
void layOutMainMenu(Layout& l, WorldParts& w);
// The stand's camera and light for worlds that show the car (MenuLayout.cpp).
void layOutCarStand(Layout& l, WorldParts& w);
// World 3: the previewed car on its showroom stand, the car and colour
// pages with their cards, the buy and video buttons (GarageLayout.cpp).
void layOutGarage(Layout& l, WorldParts& w);
// Home and leave controls and the leave panel of the play world; the leave
// control goes with the HUD (MenuLayout.cpp).
void layOutLeave(Layout& l, WorldParts& w, Object& hud);
// The play world's win, unlock, lose and lock screens (WinLoseLayout.cpp).
void layOutWinLose(Layout& l, WorldParts& w);
// One picture per catalogue car in its own colour, each drawn once into a
// texture; the silhouette icon without a renderer (WinLoseLayout.cpp).
std::vector<Sprite> makeCarRenders(Layout& l, const GameData& data);
// The main menu's prize wheel and its prize panel, opened by openControl
// (RouletteLayout.cpp).
void layOutRoulette(Layout& l, WorldParts& w, Button& openControl);
// The hidden developer panel, and the hidden control that opens it over the
// title of the main menu `menu` (DebugPanelLayout.cpp).
void layOutDebugPanel(Layout& l, WorldParts& w, Object& menu);
// Above every screen: the no-video panel, the coins of the money effects and
// the counters' floating "-amount" labels; the counters' pulses and the
// heart control on the hearts counter (RewardsLayout.cpp).
struct TopBarCounters {
    Label* money = nullptr;
    Label* premium = nullptr;
    Label* hearts = nullptr;
};
void layOutRewards(Layout& l, WorldParts& w, const TopBarCounters& counters);

} // namespace tv
