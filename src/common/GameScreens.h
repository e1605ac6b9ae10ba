#pragma once
// What the game flow, the hearts module, the path input and the road map's
// points ask of a world's interface. The interface controller sits above
// them all and implements this; they hold a Ref to it, laid out with the
// world.

#include "common/Vocabulary.h"
#include "platform/core/Component.h"

#include <cstdint>

namespace tv {

class GameScreens : public Component {
public:
    // Prepares the world's screens for its mode.
    virtual void Initialization(GameMode newMode) = 0;
    // A leave from the play world is under way.
    virtual bool isLeaving() const = 0;

    // Overlays and panels the game flow switches.
    virtual void SetBlackOutOff() = 0;
    virtual void SetUiBlocker(bool State) = 0;
    virtual void SetLeavePanel(bool state) = 0;
    virtual void AdsNotAvilliable() = 0;

    // The play HUD and the level's outcome.
    virtual void SetPlayMode(bool State) = 0;
    virtual void SetCheckList(int32_t newMoveCountMax) = 0;
    virtual void SucsesfullParking(int32_t MoveCount) = 0;
    virtual void FailParking(int32_t MoveCount) = 0;
    virtual void CrashCar(int32_t MoveCount) = 0;
    virtual void CallWinMenu(int32_t LevelIndex) = 0;
    virtual void CarsOut() = 0;
    virtual void SetUnlockMenu(bool State) = 0;
    virtual void SetFullAnlockMenu(bool state) = 0;
    virtual void SetMoveToControl() = 0;
    virtual void DisabledMoveToControl() = 0;
    virtual void SetOtmenaHodaButton(bool State) = 0;
    virtual void CheckTutorialForOtmenaHoda() = 0;

    // The hearts counters and the heart shop.
    virtual void DisplayHearts() = 0;
    virtual void DisplayTimer(int32_t Timer) = 0;
    virtual void SetHeartsPanel() = 0;
    virtual void ChangeLivesToBuy() = 0;
    virtual void BuyHeart() = 0;
    virtual void RewardAddHeart() = 0;

    // What the ads flow pays out once a rewarded video has been watched and
    // closed, by its placement, and the way on after an interstitial.
    virtual void GetRewardRoadMapOffer() = 0;
    virtual void GetRewardAddLastChance() = 0;
    virtual void GetRewardGetX3money() = 0;
    virtual void GetRewardExtraMoney() = 0;
    virtual void GetRewardGarrageMoney() = 0;
    virtual void GetRewardAddHeart() = 0;
    virtual void GetRewardUnlocCar() = 0;
    virtual void InterClosedOrFailedToLoad() = 0;

    // What the road map's level points ask: a level's card, the offer's amount.
    virtual void ChooseLevel(int32_t Index, bool Haptic) = 0;
    virtual int32_t mapOfferCost() const = 0;
};

} // namespace tv
