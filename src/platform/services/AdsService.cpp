/*
 * Keeps the ad listeners and hands each ad event to them. The five notify methods each name one
 * callback, skip listeners that left it empty, and share notifyEach, which walks a snapshot of the
 * ids in the order they were added.
 */
#include "platform/services/AdsService.h"

#include <vector>

namespace tv {

int AdsService::addListener(AdsListener listener) {
    // Ids count up and are not reused, so removing an id twice does nothing and cannot hit a later
    // listener.
    const int id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void AdsService::removeListener(int id) {
    listeners_.erase(id);
}

template <class Pick> void AdsService::notifyEach(Pick pick) {
    // Listeners may remove themselves (a world load) while being told.
    std::vector<int> ids;
    for (const auto& entry : listeners_)
        ids.push_back(entry.first);
    for (const int id : ids) {
        const auto it = listeners_.find(id);
        if (it == listeners_.end())
            continue;
        // The copy keeps the callbacks alive while they run: a listener that removes itself would
        // otherwise destroy the function being executed.
        const AdsListener listener = it->second;
        pick(listener);
    }
}

void AdsService::notifyRewarded(const std::string& reward, const AdInfo& info) {
    notifyEach([&](const AdsListener& l) {
        if (l.rewardedVideoRewarded)
            l.rewardedVideoRewarded(reward, info);
    });
}

void AdsService::notifyRewardedClosed(const AdInfo& info) {
    notifyEach([&](const AdsListener& l) {
        if (l.rewardedVideoClosed)
            l.rewardedVideoClosed(info);
    });
}

void AdsService::notifyRewardedShowFailed(const AdInfo& info) {
    notifyEach([&](const AdsListener& l) {
        if (l.rewardedVideoShowFailed)
            l.rewardedVideoShowFailed(info);
    });
}

void AdsService::notifyInterstitialClosed(const AdInfo& info) {
    notifyEach([&](const AdsListener& l) {
        if (l.interstitialClosed)
            l.interstitialClosed(info);
    });
}

void AdsService::notifyInterstitialShowFailed(const AdInfo& info) {
    notifyEach([&](const AdsListener& l) {
        if (l.interstitialShowFailed)
            l.interstitialShowFailed(info);
    });
}

} // namespace tv
