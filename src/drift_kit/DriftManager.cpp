/*
 * Turns a car's drifting into points, a growing factor and a stored total. Each frame, update runs
 * the step for the current mode: while isDrifting holds, points gather and the panel shows; once
 * it drops, points times factor go into the total and the factor returns to 1. The power modes add
 * a heat bar, and the delay modes a wait that must run out before scoring. Named routines run
 * beside this, raising the factor, probing the ground and storing the total. isDriftingTemp gates
 * points and heat within a drift, while isDrifting outlasts it by the stop delay.
 */
#include "drift_kit/DriftManager.h"

#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/Object.h"
#include "platform/physics/Colliders.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>

namespace tv {

namespace {

constexpr float kSaveInterval = 3.0f;
constexpr float kGroundRayInterval = 0.1f;
constexpr float kGroundRayLength = 100.0f;

const glm::vec4 kHeatHot{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kHeatWarm{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 kHeatCool{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kRayOnRoad{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kRayOffRoad{0.0f, 1.0f, 0.0f, 1.0f};

void setShown(const Ref<Object>& object, bool shown) {
    if (object)
        object->setActive(shown);
}

// Switches the component's whole object, not just the component; a Ref<Object> takes the plain
// overload above.
template <class T> void setShown(const Ref<T>& component, bool shown) {
    if (component)
        component->object().setActive(shown);
}

} // namespace

std::string groupedScoreText(double total) {
    if (!std::isfinite(total))
        return {};
    const double whole = std::floor(total);
    const bool negative = whole < 0.0;
    // The cap at 1e18 keeps the cast to an integer defined for huge totals.
    std::string digits = std::to_string(static_cast<unsigned long long>(std::min(std::fabs(whole), 1e18)));
    if (digits == "0")
        return {};
    std::string out;
    // The first group takes the digits left over from groups of three: 1234567 has 7 digits, so
    // lead is 1 and the text becomes 1,234,567.
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out.push_back(',');
        out.append(digits, i, 3);
    }
    return negative ? "-" + out : out;
}

std::string factorLabelText(float factor) {
    return shortestText(factor) + "x";
}

DriftManager* DriftManager::FirstIn(const World& world) {
    for (const auto& o : world.objects())
        if (o->activeInHierarchy() && !o->destroyPending())
            if (auto* manager = o->getComponent<DriftManager>())
                return manager;
    return nullptr;
}

void DriftManager::StartDrfit() {
    // Cancels a stop still waiting out its delay, so a drift resumed in time keeps its points and
    // factor.
    stopRoutine("stopDriftNow");
    isDrifting = true;
}

void DriftManager::StopDrift() {
    startRoutine("stopDriftNow", stopDriftNow(driftTime));
}

Routine DriftManager::stopDriftNow(float delay) {
    co_await WaitSeconds{delay};
    // The flag is read after the wait, so a car sliding again by then keeps the drift alive.
    if (!isDriftingTemp)
        isDrifting = false;
}

void DriftManager::setHeat(float value) {
    // The inner max keeps the upper bound from falling below zero, since std::clamp is undefined
    // when its bounds are reversed.
    heat_ = std::isfinite(value) ? std::clamp(value, 0.0f, std::max(maxHealth, 0.0f)) : 0.0f;
    if (healthSlider)
        healthSlider->setValue(heat_);
}

void DriftManager::setDelayFill(float fill) {
    delayFill_ = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 1.0f;
    if (delaySliderImage)
        delaySliderImage->setFillAmount(delayFill_);
}

void DriftManager::onStart() {
    if (roadDetection)
        startRoutine("RayscastUpdate", RayscastUpdate());
    if (PreferenceStore* prefs = engine().services().prefs)
        totalDriftScore = static_cast<float>(prefs->getInt(kTotalKey, 0));
    if (healthSlider)
        healthSlider->setRange(0.0f, maxHealth);
    startRoutine("SaveTotalIE", SaveTotal());
    setUpPanels();
}

void DriftManager::SetDriftMode(DriftMode mode) {
    driftMode = mode;
    canDrift = false;
    setDelayFill(1.0f);
    setHeat(0.0f);
    setUpPanels();
}

void DriftManager::setUpPanels() {
    const bool heatBar = driftMode == DriftMode::Power || driftMode == DriftMode::DelayPower;
    const bool delayBar = driftMode == DriftMode::Delay || driftMode == DriftMode::DelayPower;
    if (heatBar)
        setHeat(0.0f);
    setShown(healthSlider, heatBar);
    setShown(damageIcon, false);
    setShown(delaySliderImage, delayBar);
}

Routine DriftManager::SaveTotal() {
    for (;;) {
        co_await WaitSeconds{kSaveInterval};
        PreferenceStore* prefs = engine().services().prefs;
        // Skipping still returns to the wait at the top, so a missing store does not make the loop
        // spin.
        if (!prefs || !std::isfinite(totalDriftScore))
            continue;
        // A total past what the key can hold is kept at its largest value.
        const double whole = std::floor(static_cast<double>(totalDriftScore));
        const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
        prefs->setInt(kTotalKey, static_cast<int32_t>(std::clamp(whole, -limit, limit)));
    }
}

Routine DriftManager::DriftFactor() {
    for (;;) {
        // The label is written before the wait, so a new panel reads 1x at once and the first
        // raise comes a full driftFactorDelay later.
        if (driftFactorText)
            driftFactorText->setText(factorLabelText(driftFactor));
        co_await WaitSeconds{driftFactorDelay};
        driftFactor += 1.0f;
    }
}

Routine DriftManager::RayscastUpdate() {
    showDebug = false;
    for (;;) {
        co_await WaitSeconds{kGroundRayInterval};
        if (!raycastSpot || !world())
            continue;
        const Node& spot = raycastSpot->node();
        const glm::vec3 origin = spot.position();
        const glm::vec3 down = spot.transformDirection(glm::vec3(0.0f, -1.0f, 0.0f));
        // A ray that hits nothing leaves isOnRoad as the last hit set it.
        if (!world()->system<PhysicsWorld>().raycast(origin, down, kGroundRayLength, &hit))
            continue;
        isOnRoad = hit.object && hit.object->compareTag(roadTag);
        debugColor = isOnRoad ? kRayOnRoad : kRayOffRoad;
        if (showDebug)
            std::clog << "Ground Name : " << (hit.object ? hit.object->name() : std::string()) << '\n';
    }
}

bool DriftManager::panelShown() const {
    // Without a panel the running factor stands for it.
    return driftScoreMenu ? driftScoreMenu->activeSelf() : isRoutineRunning("DriftFactor");
}

void DriftManager::showPanel(bool shown) {
    setShown(driftScoreMenu, shown);
    if (shown)
        startRoutine("DriftFactor", DriftFactor());
    else
        stopRoutine("DriftFactor");
}

void DriftManager::heatColouring() {
    const float percent = maxHealth > 0.0f ? heat_ * 100.0f / maxHealth : 0.0f;
    glm::vec4 colour = kHeatCool;
    if (percent > 90.0f) {
        colour = kHeatHot;
        setShown(damageIcon, true);
    } else if (percent > 70.0f) {
        // Between 70 and 90 percent the icon is left as it was: it appears above 90 while heating
        // and stays until the heat falls to 70 or lower.
        colour = kHeatWarm;
    } else {
        setShown(damageIcon, false);
    }
    if (healthSliderImage)
        healthSliderImage->color = colour;
}

void DriftManager::scoringFrame() {
    // With road detection on, leaving the road pauses the points but not the drift; on the road, a
    // speed of 50 adds 0.5.
    if (isDriftingTemp && (!roadDetection || isOnRoad))
        driftScore += speed / 100.0f;
    if (!panelShown())
        showPanel(true);
    if (driftScoreText)
        driftScoreText->setText(std::to_string(static_cast<long long>(std::floor(driftScore))));
    saved = false;
}

void DriftManager::heatFrame() {
    if (isDriftingTemp) {
        if (heat_ < maxHealth)
            setHeat(heat_ + 1.0f);
    } else if (heat_ > 0.0f) {
        setHeat(heat_ - 1.0f);
    }
}

void DriftManager::coolDown() {
    if (!isDriftingTemp && heat_ > 0.0f)
        setHeat(heat_ - 1.0f);
}

void DriftManager::endOfDrift() {
    // This runs on each frame without a drift, so the flag makes the points count once: 120 points
    // at factor 3 add 360. Banking must come before the factor is reset below.
    if (!saved) {
        totalDriftScore += driftScore * driftFactor;
        driftScore = 0.0f;
        saved = true;
        if (totalDriftScoreText)
            totalDriftScoreText->setText(groupedScoreText(totalDriftScore));
    }
    if (panelShown()) {
        showPanel(false);
        driftFactor = 1.0f;
    }
}

void DriftManager::stepNormal() {
    if (isDrifting)
        scoringFrame();
    else
        endOfDrift();
}

void DriftManager::stepPower() {
    heatColouring();
    if (isDrifting) {
        scoringFrame();
        heatFrame();
    } else {
        endOfDrift();
        coolDown();
    }
}

void DriftManager::stepDelay(float dt, bool withHeat) {
    if (withHeat)
        heatColouring();
    if (isDrifting) {
        setShown(delaySliderImage, true);
        if (canDrift) {
            scoringFrame();
            if (withHeat)
                heatFrame();
        } else {
            // Faster cars wait less: at driftDelaySpeed 5 and speed 50 the fill drops by 0.5 a
            // second, so a full bar lasts two seconds.
            setDelayFill(delayFill_ - dt * 0.1f * driftDelaySpeed * (speed / 100.0f) * 2.0f);
            // The exact comparison works because setDelayFill clamps at 0.
            if (delayFill_ == 0.0f)
                canDrift = true;
        }
        return;
    }
    // Ending the drift refills the wait, so the next one has to run it down again before it
    // scores.
    canDrift = false;
    setDelayFill(1.0f);
    setShown(delaySliderImage, false);
    endOfDrift();
    if (withHeat)
        coolDown();
}

void DriftManager::update(float dt) {
    switch (driftMode) {
    case DriftMode::Normal:
        stepNormal();
        break;
    case DriftMode::Power:
        stepPower();
        break;
    case DriftMode::Delay:
        stepDelay(dt, false);
        break;
    case DriftMode::DelayPower:
        stepDelay(dt, true);
        break;
    }
}

} // namespace tv
