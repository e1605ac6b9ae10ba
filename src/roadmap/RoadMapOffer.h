#pragma once
// The money offer beside the current level's point: a picture with the
// amount, darkened while pressed, hidden once its video has paid out.

#include "common/RoadMapLinks.h"

#include <cstdint>
#include <vector>

namespace tv {

class Image;
class Label;

class RoadMapOffer final : public ComponentOf<RoadMapOffer, MapOfferLink> {
public:
    std::vector<Ref<Label>> CostText;
    // Layouts for amounts of up to 3, 4, 5 and 6 characters.
    std::vector<Ref<Object>> CostTextObjects;
    Ref<Image> spriteRenderer;
    Ref<Object> ParentObject;

    void Initialization(int32_t Cost);
    void PressedVoid();
    void UnpressedVoid();
    void DeactiveObject() override;

    unsigned phases() const override { return 0; }
};

} // namespace tv
