/*
 * Sets the cycle float before replaying the current state, so the replay can start from it;
 * without a random service it is 0.
 */
#include "hazards/RandomAnim.h"

#include "platform/core/Engine.h"
#include "platform/services/Random.h"
#include "platform/ui/Animator.h"

namespace tv {

void RandomAnim::onCreate() {
    if (!animator)
        return;
    Random* random = engine().services().random;
    animator->SetFloat(kCycle, random ? random->range(0.0f, 1.0f) : 0.0f);
    animator->Play(animator->currentState());
}

} // namespace tv
