#pragma once
// One level's point on the road map: its lock and unlocked looks, the
// highlight, the level number, three stars on a lifting holder, the offer
// it may carry, and its place along the road. A tap on an unlocked point
// opens the level's card.

#include "common/GameScreens.h"
#include "common/RoadMapLinks.h"
#include "platform/ui/Animation.h"

#include <cstdint>
#include <vector>

namespace tv {

class EditorPathFolower;
class Label;

class RM_LevelPoint final : public ComponentOf<RM_LevelPoint, LevelPointLink> {
public:
    Ref<Object> Lock;
    Ref<Object> Unlock;
    // Shown together with the unlocked look.
    Ref<Object> Select;
    // The marker over the point of the level to play next.
    Ref<Object> Current;
    Ref<Label> LvlTxt;
    std::vector<Ref<Object>> Stars;
    // Stands at local height 0 once the level has a star, at its laid-out height before.
    Ref<Object> Holder;
    // The offer's template and the node it is created under.
    Ref<Object> AdsOffer;
    Ref<Object> AdsOfferPosition;
    int32_t Index = 0;
    Ref<GameScreens> UiController;
    Ref<Animation> SelectAnim;
    Ref<Animation> LockAnim;
    Ref<Animation> UnlockAnim;
    Ref<EditorPathFolower> editorPathFolower;

    const std::vector<Ref<Object>>& stars() const override { return Stars; }
    Object* holder() const override { return Holder.get(); }
    int32_t index() const override { return Index; }
    Animation* selectAnim() const override { return SelectAnim.get(); }
    Animation* lockAnim() const override { return LockAnim.get(); }
    Animation* unlockAnim() const override { return UnlockAnim.get(); }
    float pointPosition() const override;

    // Numbers the point; the current level's point gets the offer once level 0 has a star.
    void SetIndex(int32_t Value, GameScreens* NewUIController) override;
    // Opens the card of an unlocked level; a locked one refuses with a failure pulse.
    void ChooseLevel();
    void SetLocalPositionHolder(float newY) override;
    // A level with a star shows unlocked whatever the record says.
    void SetLock() override;
    void DisabledStars() override;
    void SetUnlock() override;
    void SetSelect(bool State) override;

    // The level's stored stars, 0 to 3.
    int32_t starCount() const;

    unsigned phases() const override { return 0; }
};

} // namespace tv
