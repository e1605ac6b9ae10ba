/*
 * Keeps a fill fraction set through the setter within 0 to 1.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace tv {

void Image::setFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

} // namespace tv
