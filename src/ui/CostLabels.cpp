/*
 * Writes one price into a set of labels and shows the frame variant that fits its text.
 */
#include "ui/CostLabels.h"

#include "common/ScreenKit.h"
#include "platform/ui/Label.h"
#include "profile/Profile.h"

namespace tv {

int CostVariantIndex(size_t length) {
    return length >= 3 && length <= 6 ? static_cast<int>(length) - 2 : 0;
}

void SetCostLabels(const std::vector<Ref<Label>>& CostText, const std::vector<Ref<Object>>& CostTextObjects,
                   int32_t Cost) {
    const std::string text = Profile::CostToString(Cost);
    for (const Ref<Label>& label : CostText)
        if (label)
            label->setText(text);
    // The length comes from the first label's own text; with no first label the formatted price is
    // measured instead. A variant past the end of the list leaves every frame hidden.
    const Label* first = CostText.empty() ? nullptr : CostText.front().get();
    const size_t variant = static_cast<size_t>(CostVariantIndex(first ? first->text().size() : text.size()));
    for (size_t i = 0; i < CostTextObjects.size(); ++i)
        setActive(CostTextObjects[i], i == variant);
}

} // namespace tv
