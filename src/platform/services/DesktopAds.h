#pragma once
// The desktop game's own ads: rewarded videos and interstitials played as
// full-screen ad screens over whatever world is up. While an ad is on screen
// it takes every pointer event (nothing of the world underneath reacts), and
// its events reach the listeners between frames, on the game thread.
//
// A rewarded video plays for its length with a countdown; its close control
// ("AdClose") may be used at any time, and only a video that played to its
// end is rewarded. An interstitial shows its close control after a short
// delay. The screen's objects are named ("AdScreen", "AdVideo",
// "AdInterstitial", "AdCountdown", "AdProgress", "AdClose") so scripts can
// watch and tap them. The mode decides what the ads do:
//   available  ads are ready; the player watches and closes them (default)
//   watch      every ad plays to its end and closes by itself
//   close      every ad closes by itself early, before any reward
//   none       nothing is ever ready; a show request fails
//   fail       ads are ready, but every show request fails

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/services/AdsService.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tv {

class Image;
class Label;
class Object;

enum class AdsMode { Available, Watch, Close, None, Fail };

// "available", "watch", "close", "none", "fail".
const char* adsModeName(AdsMode mode);
std::optional<AdsMode> parseAdsMode(const std::string& text);

struct AdTimings {
    float videoSeconds = 10.0f;
    // The interstitial's close control appears after this long.
    float interstitialCloseAfter = 3.0f;
    // An interstitial's own length: in watch mode it closes itself then.
    float interstitialSeconds = 5.0f;
    // In close mode every ad is closed this long after it appears.
    float earlyCloseAfter = 1.0f;
};

class DesktopAds final : public AdsService, public EngineModule {
public:
    // The engine gives the world the screens are shown in and the time.
    explicit DesktopAds(Engine& engine, AdsMode mode = AdsMode::Available, AdTimings timings = {});

    AdsMode mode() const { return mode_; }
    const AdTimings& timings() const { return timings_; }

    bool isRewardedVideoAvailable() const override;
    void showRewardedVideo(const std::string& placement) override;
    bool isInterstitialReady() const override;
    void showInterstitial(const std::string& placement) override;

    bool showing() const { return ad_.has_value(); }
    // Every show request and every event raised, in order:
    // {"event", "placement", "time"} with the game time.
    const std::vector<nlohmann::json>& log() const { return log_; }
    // {"mode", "showing": null or {"kind", "placement"}, "log"}.
    nlohmann::json dumpJson() const;

    void beginFrame(Engine& engine) override;
    void worldLoaded(World& world) override;

private:
    enum class Kind { Rewarded, Interstitial };
    enum class Event {
        Rewarded,
        RewardedClosed,
        RewardedShowFailed,
        InterstitialClosed,
        InterstitialShowFailed
    };

    struct Showing {
        Kind kind;
        std::string placement;
        double startedAt = 0.0;
        bool rewarded = false;
    };
    struct Pending {
        Event event;
        std::string placement;
    };

    bool ready() const;
    void show(Kind kind, const std::string& placement);
    void raise(Event event, const std::string& placement);
    void record(const char* event, const std::string& placement);
    void close();
    void buildScreen(World& world);
    void takePointer(Engine& engine);
    bool overClose(Engine& engine, glm::vec2 point) const;
    // Moves the ad on: its reward, its own close.
    void advance(double elapsed);
    // Shows where the ad stands: countdown, progress, the close control.
    void refresh(double elapsed);

    Engine& engine_;
    AdsMode mode_;
    AdTimings timings_;
    std::optional<Showing> ad_;
    // Show failures wait for the next frame's start.
    std::vector<Pending> pending_;
    std::vector<nlohmann::json> log_;
    bool pressedOnClose_ = false;

    Ref<Object> screen_;
    Ref<Object> close_;
    Ref<Label> countdown_;
    Ref<Image> progress_;
};

} // namespace tv
