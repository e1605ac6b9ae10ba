#pragma once
// The garage's price labels: the amount written into every label of a set,
// and of the five laid-out frame variants only the one that fits the text's
// length shown (the cards, the buy buttons and the video amount).

#include "platform/core/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class Label;
class Object;

// 6 characters give variant 4, 5 give 3, 4 give 2, 3 give 1, any other 0.
int CostVariantIndex(size_t length);

// Every label shows Profile::CostToString(Cost); the variant for the first
// label's length is shown and the others hidden.
void SetCostLabels(const std::vector<Ref<Label>>& CostText, const std::vector<Ref<Object>>& CostTextObjects,
                   int32_t Cost);

} // namespace tv
