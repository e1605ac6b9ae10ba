/*
 * Run stores the label's text and starts the clock; update then overwrites the label each frame
 * until Duration has passed and puts the stored text back.
 */
#include "ui/CountUp.h"

#include "platform/ui/Label.h"
#include "profile/Profile.h"

#include <algorithm>
#include <cmath>

namespace tv {

void CountUp::Run(int32_t amount) {
    if (!label || Duration <= 0.0f || amount <= 0) {
        counting_ = false;
        return;
    }
    amount_ = amount;
    elapsed_ = 0.0f;
    final_ = label->text();
    counting_ = true;
}

void CountUp::update(float dt) {
    if (!counting_ || !label)
        return;
    elapsed_ += dt;
    const float t = std::min(elapsed_ / Duration, 1.0f);
    if (t >= 1.0f) {
        label->setText(final_);
        counting_ = false;
        return;
    }
    // Quick at first, settling on the amount.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Halfway, t = 0.5 gives 1 - 0.25 = 0.75, so an amount of 1000 shows 750.
    label->setText(
        Profile::CostToString(static_cast<int32_t>(std::floor(static_cast<float>(amount_) * eased))));
}

} // namespace tv
