#pragma once
// The publisher's ads: rewarded videos and interstitials by placement name.
// Its events reach the listeners on the game thread, between frames or from
// within a show request.

#include <functional>
#include <map>
#include <string>

namespace tv {

struct AdInfo {
    std::string placement;
};

struct AdsListener {
    std::function<void(const std::string& reward, const AdInfo&)> rewardedVideoRewarded;
    std::function<void(const AdInfo&)> rewardedVideoClosed;
    std::function<void(const AdInfo&)> rewardedVideoShowFailed;
    std::function<void(const AdInfo&)> interstitialClosed;
    std::function<void(const AdInfo&)> interstitialShowFailed;
};

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual bool isRewardedVideoAvailable() const = 0;
    virtual void showRewardedVideo(const std::string& placement) = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial(const std::string& placement) = 0;

    // Returns an id for removal; a world's controller removes itself when it goes.
    int addListener(AdsListener listener);
    void removeListener(int id);

protected:
    void notifyRewarded(const std::string& reward, const AdInfo& info);
    void notifyRewardedClosed(const AdInfo& info);
    void notifyRewardedShowFailed(const AdInfo& info);
    void notifyInterstitialClosed(const AdInfo& info);
    void notifyInterstitialShowFailed(const AdInfo& info);

private:
    template <class Pick> void notifyEach(Pick pick);

    std::map<int, AdsListener> listeners_;
    int nextId_ = 1;
};

} // namespace tv
