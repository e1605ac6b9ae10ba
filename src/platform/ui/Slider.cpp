#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace tv {

float Slider::constrain(float v) const {
    if (!std::isfinite(v))
        v = minValue_;
    v = std::clamp(v, minValue_, maxValue_);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::setValue(float v) {
    const float next = constrain(v);
    if (next == value_)
        return;
    value_ = next;
    applyVisuals();
    // The handler may set the value again (to keep it at a minimum); that
    // call notifies only if it changes something, so this cannot recurse
    // without end.
    if (onValueChanged)
        onValueChanged(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = constrain(v);
    applyVisuals();
}

float Slider::normalizedValue() const {
    const float span = maxValue_ - minValue_;
    return span > 0.0f ? (value_ - minValue_) / span : 0.0f;
}

void Slider::setRange(float minValue, float maxValue) {
    minValue_ = std::min(minValue, maxValue);
    maxValue_ = std::max(minValue, maxValue);
    setValue(value_);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    setValue(value_);
}

void Slider::applyVisuals() {
    const float n = normalizedValue();
    if (UiRect* fill = fillRect.get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = n;
    }
    if (UiRect* handle = handleRect.get()) {
        handle->anchorMin.x = n;
        handle->anchorMax.x = n;
    }
}

} // namespace tv
