/*
 * Fills a money offer with its amount, picks the layout that fits the length of the text, and
 * tints or hides the offer as it is pressed and taken.
 */
#include "roadmap/RoadMapOffer.h"

#include "common/ScreenKit.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/Profile.h"

namespace tv {

void RoadMapOffer::Initialization(int32_t Cost) {
    const std::string text = Profile::CostToString(Cost);
    for (const Ref<Label>& label : CostText)
        if (label)
            label->setText(text);
    for (const Ref<Object>& layout : CostTextObjects)
        setActive(layout, false);
    // Read back from the first label: a text of 5 characters picks layout 2. Lengths up to 3 or
    // above 6, and a missing first label, fall back to layout 0.
    const size_t length = !CostText.empty() && CostText.front() ? CostText.front()->text().size() : 0;
    size_t variant = 0;
    if (length == 6)
        variant = 3;
    else if (length == 5)
        variant = 2;
    else if (length == 4)
        variant = 1;
    if (variant < CostTextObjects.size())
        setActive(CostTextObjects[variant], true);
}

void RoadMapOffer::PressedVoid() {
    if (spriteRenderer)
        spriteRenderer->color = {0.5f, 0.5f, 0.5f, 1.0f};
}

void RoadMapOffer::UnpressedVoid() {
    if (spriteRenderer)
        spriteRenderer->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

void RoadMapOffer::DeactiveObject() {
    setActive(ParentObject, false);
}

} // namespace tv
