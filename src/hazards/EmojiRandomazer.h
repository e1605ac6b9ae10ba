#pragma once
// The emoji bubble over a pedestrian: a car that passes close by makes the
// walking pedestrian show a random emoji; a hit takes it away.

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

#include <vector>

namespace tv {

class CharacterMoover;

class EmojiRandomazer final : public ComponentOf<EmojiRandomazer> {
public:
    static constexpr float kShowDelay = 0.05f;
    static constexpr float kHitCheckDelay = 0.1f;

    // The bubble.
    Ref<Object> EmojiParent;
    // The emoji picture in the bubble.
    Ref<Image> MainSprite;
    // The emojis to choose from.
    std::vector<Sprite> EmojiBox;
    Ref<CharacterMoover> characterMoover;

    // A moving player car passed close by.
    void CheckEffect();

    unsigned phases() const override { return 0; }

private:
    Routine DelayIe();
};

} // namespace tv
