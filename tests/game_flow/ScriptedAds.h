#pragma once
// An ads service the test drives by hand: it says what is ready, records
// the show requests and raises each event when the test asks for it.

#include "platform/services/AdsService.h"

#include <string>
#include <vector>

namespace tv::test {

class ScriptedAds final : public AdsService {
public:
    bool isRewardedVideoAvailable() const override { return rewardedReady; }
    void showRewardedVideo(const std::string& placement) override {
        shows.push_back("rewarded " + placement);
    }
    bool isInterstitialReady() const override { return interstitialReady; }
    void showInterstitial(const std::string& placement) override {
        shows.push_back("interstitial " + placement);
    }

    void rewarded(const std::string& placement) { notifyRewarded("Reward", {placement}); }
    void closed(const std::string& placement) { notifyRewardedClosed({placement}); }
    // A video watched to its end and closed.
    void watched(const std::string& placement) {
        rewarded(placement);
        closed(placement);
    }
    void showFailed(const std::string& placement) { notifyRewardedShowFailed({placement}); }
    void interstitialClosed(const std::string& placement) { notifyInterstitialClosed({placement}); }
    void interstitialFailed(const std::string& placement) { notifyInterstitialShowFailed({placement}); }

    bool rewardedReady = true;
    bool interstitialReady = true;
    std::vector<std::string> shows;
};

} // namespace tv::test
