#pragma once
// Slider: a value between minValue and maxValue chosen by dragging across the
// slider's rectangle from left to right. It keeps its fill rectangle
// stretched from the left edge to the value and its handle centred at the
// value, by setting their horizontal anchors. onValueChanged runs whenever
// the value actually changes, from a drag or from setValue.

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

#include <functional>

namespace tv {

class Slider final : public ComponentOf<Slider> {
public:
    bool interactable = true;
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    std::function<void(float)> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers).
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0..1 across the range.
    float normalizedValue() const;
    void setNormalizedValue(float n) { setValue(minValue_ + n * (maxValue_ - minValue_)); }

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);

    // Moves the fill and handle to the value.
    void applyVisuals();

    void onEnable() override { applyVisuals(); }
    unsigned phases() const override { return 0; }

private:
    float constrain(float v) const;

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
};

} // namespace tv
