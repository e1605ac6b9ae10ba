/*
 * Starts a short routine for a near pass: it waits, shows a random emoji if the pedestrian still
 * walks, then waits again and hides the bubble if a hit has come meanwhile. A pedestrian still
 * walking at that point keeps its bubble.
 */
#include "hazards/EmojiRandomazer.h"

#include "common/ScreenKit.h"
#include "hazards/CharacterMoover.h"
#include "platform/core/Engine.h"
#include "platform/services/Random.h"

namespace tv {

void EmojiRandomazer::CheckEffect() {
    startRoutine("DelayIe", DelayIe());
}

Routine EmojiRandomazer::DelayIe() {
    co_await WaitSeconds{kShowDelay};
    if (characterMoover && characterMoover->isMove() && !EmojiBox.empty()) {
        Random* random = engine().services().random;
        const int index = random ? random->range(0, static_cast<int>(EmojiBox.size())) : 0;
        if (MainSprite)
            MainSprite->sprite = EmojiBox[static_cast<size_t>(index)];
        setActive(EmojiParent, true);
    }
    co_await WaitSeconds{kHitCheckDelay};
    if (characterMoover && !characterMoover->isMove())
        setActive(EmojiParent, false);
    stopRoutine("DelayIe");
}

} // namespace tv
