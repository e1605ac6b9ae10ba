#include "game_flow/GameController.h"

#include "platform/core/Engine.h"
#include "platform/services/AdsService.h"
#include "profile/Profile.h"

namespace tv {

namespace {

// What a watched rewarded video pays, by its placement; the names are
// compared in this order and a placement of no row pays nothing.
struct Payout {
    const char* placement;
    void (*pay)(GameController&);
};

template <void (GameScreens::*Handler)()> void screens(GameController& game) {
    if (game.uiController)
        (game.uiController.get()->*Handler)();
}

void roulette(GameController& game) {
    if (game.ruletkaModule)
        game.ruletkaModule->GetSpeedReward();
}

const Payout kPayouts[] = {
    {placement::kRoadMapOffer, &screens<&GameScreens::GetRewardRoadMapOffer>},
    {placement::kLastChance, &screens<&GameScreens::GetRewardAddLastChance>},
    {placement::kGetX3Money, &screens<&GameScreens::GetRewardGetX3money>},
    {placement::kGetExtraMoney, &screens<&GameScreens::GetRewardExtraMoney>},
    {placement::kGarrageMoney, &screens<&GameScreens::GetRewardGarrageMoney>},
    {placement::kHeartRV, &screens<&GameScreens::GetRewardAddHeart>},
    {placement::kUnlockCar, &screens<&GameScreens::GetRewardUnlocCar>},
    {placement::kSpin, &roulette},
};

} // namespace

void GameController::onStart() {
    AdsService* ads = engine().services().ads;
    if (!ads || adsService_)
        return;
    AdsListener listener;
    listener.rewardedVideoRewarded = [this](const std::string& reward, const AdInfo& info) {
        OnRewardedVideoAdRewardedEvent(reward, info);
    };
    listener.rewardedVideoClosed = [this](const AdInfo& info) { OnRewardedVideoAdClosedEvent(info); };
    listener.rewardedVideoShowFailed = [this](const AdInfo& info) { OnRewardedVideoAdShowFailedEvent(info); };
    listener.interstitialClosed = [this](const AdInfo& info) { OnInterstitialAdClosedEvent(info); };
    listener.interstitialShowFailed = [this](const AdInfo& info) { OnInterstitialAdShowFailedEvent(info); };
    adsService_ = ads;
    adsListener_ = ads->addListener(std::move(listener));
}

void GameController::onDestroy() {
    if (adsService_)
        adsService_->removeListener(adsListener_);
    adsService_ = nullptr;
    adsListener_ = 0;
}

void GameController::OnRewardedVideoAdRewardedEvent(const std::string&, const AdInfo&) {
    // The payout waits for the close.
    RewardBool = true;
}

void GameController::OnRewardedVideoAdClosedEvent(const AdInfo&) {
    if (uiController)
        uiController->SetUiBlocker(false);
    // Closed before its end: nothing is paid and the pacing goes on counting.
    if (!RewardBool)
        return;
    PayRewardedPlacement();
    RewardBool = false;
    // Three more won levels before the next interstitial.
    Profile::LvlInter = 0;
}

void GameController::PayRewardedPlacement() {
    for (const Payout& row : kPayouts)
        if (PlacementName == row.placement) {
            row.pay(*this);
            return;
        }
}

void GameController::OnRewardedVideoAdShowFailedEvent(const AdInfo&) {
    if (uiController)
        uiController->SetUiBlocker(false);
}

void GameController::OnInterstitialAdClosedEvent(const AdInfo&) {
    if (uiController)
        uiController->InterClosedOrFailedToLoad();
    Profile::LvlInter = 0;
}

void GameController::OnInterstitialAdShowFailedEvent(const AdInfo&) {
    // The count is kept, so the next navigation may try again.
    if (uiController)
        uiController->InterClosedOrFailedToLoad();
}

} // namespace tv
