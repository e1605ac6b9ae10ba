#pragma once
// The drift score of a free-driving car. While a wheel slides the running
// drift earns the car's speed / 100 points per frame, and its factor climbs
// by one every driftFactorDelay seconds; once nothing has slid for driftTime
// seconds the drift's points times its factor go onto the total, which is
// stored under "TotalScores" every 3 seconds. The Power modes add a heat bar
// that fills while sliding; the Delay modes make a drift drain a start-delay
// bar (faster the faster the car goes) before it scores.

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

#include <glm/glm.hpp>

#include <string>

namespace tv {

class Image;
class Label;
class Slider;

enum class DriftMode { Normal = 0, Power = 1, Delay = 2, DelayPower = 3 };

// floor(total) in groups of three digits ("1,234"); a total of 0 is empty.
std::string groupedScoreText(double total);
// The factor in its shortest decimal form followed by "x" ("3x", "2.5x").
std::string factorLabelText(float factor);

class DriftManager final : public ComponentOf<DriftManager> {
public:
    static constexpr const char* kTotalKey = "TotalScores";

    DriftMode driftMode = DriftMode::Normal;
    float driftScore = 0.0f;
    float totalDriftScore = 0.0f;
    Ref<Label> driftScoreText;
    Ref<Label> totalDriftScoreText;
    Ref<Label> driftFactorText;
    Ref<Object> driftScoreMenu;
    bool isDrifting = false;
    // Starts unset so that the first frame shows the loaded total.
    bool saved = false;
    // Written by the skid marks: the car's speed in km/h.
    float speed = 0.0f;

    Ref<Slider> healthSlider;
    Ref<Image> healthSliderImage;
    float maxHealth = 300.0f;
    Ref<Object> damageIcon;

    Ref<Image> delaySliderImage;
    bool canDrift = false;
    float driftDelaySpeed = 10.0f;

    // Whether the skid mark that updated last slides.
    bool isDriftingTemp = false;
    float driftTime = 1.0f;
    float driftFactorDelay = 1.0f;
    float driftFactor = 1.0f;

    bool showDebug = false;
    bool roadDetection = false;
    std::string roadTag = "Road";
    bool isOnRoad = false;
    Ref<Object> raycastSpot;
    // What the last ground ray saw.
    glm::vec4 debugColor{0.0f, 1.0f, 0.0f, 1.0f};
    RaycastHit hit;

    // The first manager among the world's active objects.
    static DriftManager* FirstIn(const World& world);

    // A wheel slides: the drift runs on and no pending end applies.
    void StartDrfit();
    // A wheel grips: the drift ends driftTime seconds from now unless a wheel
    // slides again first.
    void StopDrift();

    // Switches the mode while the manager runs: the bars start over (heat 0,
    // the start delay full again) and show as the new mode has them; a
    // running drift goes on under the new mode's rules.
    void SetDriftMode(DriftMode mode);

    // The heat bar's value, 0 to maxHealth.
    float heat() const { return heat_; }
    void setHeat(float value);
    // The start-delay bar's fill, 1 (full delay ahead) to 0.
    float delayFill() const { return delayFill_; }

    void onStart() override;
    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

private:
    Routine stopDriftNow(float delay);
    Routine DriftFactor();
    Routine RayscastUpdate();
    Routine SaveTotal();

    void stepNormal();
    void stepPower();
    void stepDelay(float dt, bool withHeat);
    void heatColouring();
    void scoringFrame();
    void heatFrame();
    void endOfDrift();
    void coolDown();
    bool panelShown() const;
    void showPanel(bool shown);
    void setDelayFill(float fill);
    void setUpPanels();

    float heat_ = 0.0f;
    float delayFill_ = 1.0f;
};

} // namespace tv
