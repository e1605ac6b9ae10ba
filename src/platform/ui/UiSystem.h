#pragma once
// UiSystem: the interface's part of the engine loop. The app adds it as a
// module after the modules that feed pointer events (window, script runner).
//   beginFrame   takes the frame's pointer events and routes each through the
//                interface as it stands at that moment (see below)
//   afterUpdate  lays out every canvas for the window size and fills the
//                draw list, then the frame's immediate labels on top; only
//                for frames that will be drawn (see setDrawnFrames)
// Routing: a press goes to the topmost shown graphic that takes presses
// (drawn last wins). The nearest button or slider at or above that graphic
// handles it; if there is none, or it is not interactable, the press is
// taken and goes no further. A shown Image with blocksAll takes every press.
// A press that no graphic takes goes to the world's PointerSurfaces. The drag
// and release of a press follow it to whatever took the press; a button
// clicks when the release lands on it again, and a click that has a
// handler sounds a tap (through the sound service, so the sound switch
// holds for every control) unless the button's tapSound is off.

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerSurface.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTree.h"

#include <functional>
#include <optional>
#include <vector>

namespace tv {

class UiSystem : public EngineModule {
public:
    // How world-anchored widgets find the screen (the renderer's camera).
    void setProjection(WorldProjection projection) { projection_ = std::move(projection); }
    const WorldProjection& projection() const { return projection_; }

    // What the renderer draws this frame.
    const DrawList2D& drawList() const { return drawList_; }
    // Tells, after each update, whether this frame will be drawn; the draw
    // list is filled only for those. Taps and queries lay the interface out
    // when they need it either way. Unset, every frame is drawn.
    void setDrawnFrames(std::function<bool()> willDraw) { willDraw_ = std::move(willDraw); }

    // One pointer event through a world's interface at that window size.
    void routePointer(World& world, glm::vec2 screenSize, const PointerEvent& event);
    // Lays out the world's interface and refills the draw list.
    void buildDrawList(World& world, glm::vec2 screenSize);

    void beginFrame(Engine& engine) override;
    void afterUpdate(Engine& engine) override;
    void worldUnloading(World& world) override;

private:
    enum class Target { None, Taken, Button, Slider, Surfaces };

    void press(World& world, glm::vec2 screenSize, const PointerEvent& event);
    void endGesture();
    void dragSlider(World& world, glm::vec2 screenSize, glm::vec2 position);
    // The interface laid out for this frame's pointer events: once, and again
    // only after a handler ran that may have changed it.
    const std::vector<UiNode>& laidOut(World& world, glm::vec2 screenSize);

    WorldProjection projection_;
    std::function<bool()> willDraw_;
    DrawList2D drawList_;
    Target target_ = Target::None;
    Ref<Button> button_;
    Ref<Slider> slider_;
    std::vector<Ref<PointerSurface>> surfaces_;
    PointerEvent last_{PointerPhase::Up, glm::vec2(0.0f)};
    std::optional<std::vector<UiNode>> layout_;
    // Within beginFrame the layout is kept from one event to the next.
    bool routingFrame_ = false;
};

// Nearest button or slider at or above the topmost graphic under the point,
// and whether anything there takes the press; for tests and tools.
struct UiHit {
    bool taken = false;
    bool blockedAll = false;
    Object* graphic = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    int handlerNode = -1; // the button's or slider's node
    bool interactable = false;
};
UiHit hitTest(const std::vector<UiNode>& nodes, glm::vec2 point);

} // namespace tv
