/*
 * Plays rewarded videos and interstitials as interface objects built in the current world, with
 * the outcome steered by an AdsMode. A show request either queues a failure or sets ad_ and builds
 * the screen; after that beginFrame does the work, first raising queued failures, then reading the
 * pointer, then advancing the ad by engine time. ad_ holds the state of the ad itself and outlasts
 * a world, while the references to screen, button, countdown and bar belong to one built screen.
 * Outcomes pass through raise, which logs them and then tells the listeners, who may ask for
 * another ad from inside the call.
 */
#include "platform/services/DesktopAds.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// Above every screen of the game.
constexpr int kAdCanvasOrder = 1000;
// Handed to the listeners as the reward, whatever the placement.
constexpr const char* kRewardName = "Reward";

// Anchors are fractions of the parent with y growing downwards, so things anchored at the bottom,
// {0.5, 1}, take negative y offsets to stay inside.
const glm::vec2 kTop{0.5f, 0.0f};
const glm::vec2 kMid{0.5f, 0.5f};
const glm::vec4 kBackdrop{0.02f, 0.02f, 0.05f, 1.0f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kDim{1.0f, 1.0f, 1.0f, 0.7f};
const glm::vec4 kSky{0.33f, 0.68f, 1.0f, 1.0f};
const glm::vec4 kHill{0.3f, 0.78f, 0.42f, 1.0f};
const glm::vec4 kSun{1.0f, 0.82f, 0.2f, 1.0f};
const glm::vec4 kGem{0.72f, 0.36f, 1.0f, 1.0f};
const glm::vec4 kNight{0.14f, 0.12f, 0.32f, 1.0f};
const glm::vec4 kInstall{0.2f, 0.8f, 0.4f, 1.0f};

// Without a parent the object is created with no parent node. The position is an offset from the
// anchor point.
Object* rect(World& world, const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size) {
    Object* o = world.createObject(name, parent ? &parent->node() : nullptr);
    o->addComponent<UiRect>()->place(anchor, position, size);
    return o;
}

// Returns the component rather than its object; callers go through object() to hang children or
// further components on it.
Image* image(World& world, const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size, glm::vec4 color, float cornerRadius = 0.0f, Icon icon = Icon::None) {
    Image* i = rect(world, name, parent, anchor, position, size)->addComponent<Image>();
    i->color = color;
    i->sprite.cornerRadius = cornerRadius;
    i->sprite.icon = icon;
    return i;
}

Label* label(World& world, const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size, float fontSize, glm::vec4 color, const std::string& text) {
    Label* l = rect(world, name, parent, anchor, position, size)->addComponent<Label>();
    l->fontSize = fontSize;
    l->color = color;
    l->setRichText(false);
    l->setText(text);
    return l;
}

// The clip comes by value, so marking it as looping leaves the caller's own clip as it was.
void loop(Object& object, AnimationClip clip) {
    clip.loop = true;
    object.addComponent<Animation>()->addClip(std::move(clip));
}

// The rewarded "video": a little sunny scene with a bouncing gem, drifting
// clouds and a turning sun, played as long as the video lasts.
void buildVideo(World& world, Object* screen) {
    Object* video =
        &image(world, "AdVideo", screen, kMid, {0.0f, 0.0f}, {960.0f, 1240.0f}, kSky, 40.0f)->object();
    Image* sun = image(world, "AdSun", video, {1.0f, 0.0f}, {-130.0f, 330.0f}, {180.0f, 180.0f}, kSun, 0.0f,
                       Icon::Star);
    AnimationClip turn;
    turn.name = "AdSunTurn";
    // A whole turn in 6 seconds, 60 degrees a second on average; it ends at the angle it began
    // with, so the loop shows no jump.
    turn.key(TweenProperty::Rotation, 0.0f, glm::vec4(0.0f))
        .key(TweenProperty::Rotation, 6.0f, {0.0f, 0.0f, -360.0f, 0.0f});
    loop(sun->object(), turn);
    for (int i = 0; i < 2; ++i) {
        const float y = 300.0f + 180.0f * static_cast<float>(i);
        Image* cloud = image(world, "AdCloud" + std::to_string(i), video, {0.0f, 0.0f}, {0.0f, y},
                             {260.0f, 90.0f}, {1.0f, 1.0f, 1.0f, 0.9f}, 45.0f);
        AnimationClip drift;
        drift.name = "AdCloudDrift";
        // Inside the video's frame from edge to edge.
        const float from = i == 0 ? 140.0f : 820.0f;
        // The second cloud drifts the other way and takes 9 seconds instead of 7, so the two don't
        // move in step. At 260 wide, a centre between 140 and 820 keeps a cloud within 10 to 950
        // of the 960 wide frame.
        const float to = i == 0 ? 820.0f : 140.0f;
        drift.key(TweenProperty::Position, 0.0f, {from, y, 0.0f, 0.0f})
            .key(TweenProperty::Position, 7.0f + 2.0f * static_cast<float>(i), {to, y, 0.0f, 0.0f});
        loop(cloud->object(), drift);
    }
    // Only the colour is darkened; alpha is set to 1 separately, or the hill would turn partly
    // transparent.
    image(world, "AdHillBack", video, {0.5f, 1.0f}, {-210.0f, -290.0f}, {500.0f, 260.0f},
          glm::vec4(glm::vec3(kHill) * 0.85f, 1.0f), 130.0f);
    image(world, "AdHill", video, {0.5f, 1.0f}, {220.0f, -270.0f}, {520.0f, 240.0f}, kHill, 120.0f);
    image(world, "AdGround", video, {0.5f, 1.0f}, {0.0f, -150.0f}, {960.0f, 300.0f}, kHill, 40.0f);
    Image* gem = image(world, "AdGem", video, kMid, {0.0f, 80.0f}, {300.0f, 300.0f}, kGem, 0.0f, Icon::Gem);
    AnimationClip bounce;
    bounce.name = "AdGemBounce";
    // Position and scale share a 0.9 second cycle and end on their first values, so the bounce
    // repeats smoothly. The gem is squashed to 1.15 by 0.85 at the low point, y 80, and is 220
    // units higher at the top, y -140.
    bounce.key(TweenProperty::Position, 0.0f, {0.0f, 80.0f, 0.0f, 0.0f})
        .key(TweenProperty::Position, 0.45f, {0.0f, -140.0f, 0.0f, 0.0f}, Ease::OutQuad)
        .key(TweenProperty::Position, 0.9f, {0.0f, 80.0f, 0.0f, 0.0f}, Ease::InQuad)
        .key(TweenProperty::Scale, 0.0f, {1.15f, 0.85f, 1.0f, 0.0f})
        .key(TweenProperty::Scale, 0.2f, {0.95f, 1.08f, 1.0f, 0.0f}, Ease::OutQuad)
        .key(TweenProperty::Scale, 0.8f, {1.0f, 1.0f, 1.0f, 0.0f})
        .key(TweenProperty::Scale, 0.9f, {1.15f, 0.85f, 1.0f, 0.0f}, Ease::InQuad);
    loop(gem->object(), bounce);
    label(world, "AdHeadline", video, kTop, {0.0f, 110.0f}, {900.0f, 120.0f}, 100.0f, kWhite, "GEM RUSH");
    label(world, "AdTagline", video, {0.5f, 1.0f}, {0.0f, -70.0f}, {900.0f, 80.0f}, 54.0f, kWhite,
          "Match. Crush. Shine.");
}

// The interstitial: one still card for another app with its install badge.
void buildInterstitial(World& world, Object* screen) {
    Object* card =
        &image(world, "AdInterstitial", screen, kMid, {0.0f, 0.0f}, {960.0f, 1300.0f}, kNight, 40.0f)
             ->object();
    Image* star =
        image(world, "AdStar", card, kTop, {0.0f, 420.0f}, {380.0f, 380.0f}, kSun, 0.0f, Icon::Star);
    AnimationClip glow;
    glow.name = "AdStarGlow";
    // Starts and ends at scale 1, so the pulse joins up when it loops.
    glow.key(TweenProperty::Scale, 0.0f, glm::vec4(1.0f))
        .key(TweenProperty::Scale, 0.8f, glm::vec4(1.12f), Ease::InOutSine)
        .key(TweenProperty::Scale, 1.6f, glm::vec4(1.0f), Ease::InOutSine);
    loop(star->object(), glow);
    label(world, "AdHeadline", card, kTop, {0.0f, 760.0f}, {900.0f, 120.0f}, 96.0f, kWhite, "SKY TOWER");
    label(world, "AdTagline", card, kTop, {0.0f, 860.0f}, {900.0f, 70.0f}, 50.0f, kDim,
          "Build higher than the clouds");
    Image* install =
        image(world, "AdInstall", card, {0.5f, 1.0f}, {0.0f, -150.0f}, {560.0f, 150.0f}, kInstall, 75.0f);
    label(world, "AdInstallTxt", &install->object(), kMid, {0.0f, 0.0f}, {540.0f, 140.0f}, 64.0f, kWhite,
          "INSTALL");
}

// Rounds up, so 2.1 seconds left reads 3 and 0 appears only once the time is up; a negative rest
// also reads 0.
std::string countdownText(const char* lead, double secondsLeft) {
    return std::string(lead) + std::to_string(static_cast<int>(std::ceil(std::max(0.0, secondsLeft))));
}

} // namespace

// parseAdsMode compares against these same strings, so changing one changes the text it accepts as
// well.
const char* adsModeName(AdsMode mode) {
    switch (mode) {
    case AdsMode::Available:
        return "available";
    case AdsMode::Watch:
        return "watch";
    case AdsMode::Close:
        return "close";
    case AdsMode::None:
        return "none";
    case AdsMode::Fail:
        return "fail";
    }
    return "available";
}

// The match is exact, including case, and anything else gives nullopt. A new mode must be added to
// this list as well as to adsModeName, or its name won't be recognised.
std::optional<AdsMode> parseAdsMode(const std::string& text) {
    for (AdsMode mode : {AdsMode::Available, AdsMode::Watch, AdsMode::Close, AdsMode::None, AdsMode::Fail})
        if (text == adsModeName(mode))
            return mode;
    return std::nullopt;
}

DesktopAds::DesktopAds(Engine& engine, AdsMode mode, AdTimings timings)
    : engine_(engine), mode_(mode), timings_(timings) {}

// Fail still counts as ready: the game is told an ad is there and learns of the failure only after
// asking for it.
bool DesktopAds::ready() const {
    return mode_ != AdsMode::None && !ad_;
}

bool DesktopAds::isRewardedVideoAvailable() const {
    return ready();
}

bool DesktopAds::isInterstitialReady() const {
    return ready();
}

void DesktopAds::showRewardedVideo(const std::string& placement) {
    // Logged before show(), so the request stands in the log ahead of its outcome, even when it
    // fails.
    record("show_rewarded_video", placement);
    show(Kind::Rewarded, placement);
}

void DesktopAds::showInterstitial(const std::string& placement) {
    record("show_interstitial", placement);
    show(Kind::Interstitial, placement);
}

void DesktopAds::show(Kind kind, const std::string& placement) {
    // Nothing to show, a failing network, or one ad over another.
    if (!ready() || mode_ == AdsMode::Fail) {
        const Event failed =
            kind == Kind::Rewarded ? Event::RewardedShowFailed : Event::InterstitialShowFailed;
        // Queued rather than raised here, so the listener hears of it in the next beginFrame and
        // not inside its own show request.
        pending_.push_back({failed, placement});
        return;
    }
    // Must be set before buildScreen, which does nothing without an ad. With no world yet, the
    // ad's time still runs from here and the screen is built once there is a world.
    ad_ = Showing{kind, placement, engine_.time(), false};
    pressedOnClose_ = false;
    if (World* world = engine_.world())
        buildScreen(*world);
}

void DesktopAds::record(const char* event, const std::string& placement) {
    // Times are rounded to a millionth of a second: 1.23456789 is logged as 1.234568.
    log_.push_back(
        {{"event", event}, {"placement", placement}, {"time", std::round(engine_.time() * 1e6) / 1e6}});
}

// Each case logs before it notifies: a listener may request another ad at once, and that request
// must come later in the log than the event that led to it.
void DesktopAds::raise(Event event, const std::string& placement) {
    const AdInfo info{placement};
    switch (event) {
    case Event::Rewarded:
        record("rewarded_video_rewarded", placement);
        notifyRewarded(kRewardName, info);
        return;
    case Event::RewardedClosed:
        record("rewarded_video_closed", placement);
        notifyRewardedClosed(info);
        return;
    case Event::RewardedShowFailed:
        record("rewarded_video_show_failed", placement);
        notifyRewardedShowFailed(info);
        return;
    case Event::InterstitialClosed:
        record("interstitial_closed", placement);
        notifyInterstitialClosed(info);
        return;
    case Event::InterstitialShowFailed:
        record("interstitial_show_failed", placement);
        notifyInterstitialShowFailed(info);
        return;
    }
}

nlohmann::json DesktopAds::dumpJson() const {
    // Stays null in the dump while no ad is up.
    nlohmann::json showing = nullptr;
    if (ad_)
        showing = {{"kind", ad_->kind == Kind::Rewarded ? "rewarded" : "interstitial"},
                   {"placement", ad_->placement}};
    return {{"mode", adsModeName(mode_)}, {"showing", showing}, {"log", log_}};
}

void DesktopAds::beginFrame(Engine& engine) {
    std::vector<Pending> due;
    // Swapped out first because a listener may make a request that fails and so adds to pending_;
    // that would upset a loop over pending_ itself. Such an event waits for the next frame.
    due.swap(pending_);
    for (const Pending& p : due)
        raise(p.event, p.placement);
    if (!ad_)
        return;
    // A world loaded under the ad gets the screen back.
    if (!screen_)
        if (World* world = engine.world())
            buildScreen(*world);
    // The pointer comes before the clock. A click may close the ad, and a listener may then open
    // another, so ad_ is checked again and startedAt is read afresh.
    takePointer(engine);
    if (ad_)
        advance(engine.time() - ad_->startedAt);
}

// The ad carries on over a change of world: startedAt is kept, so the new screen shows the time
// already played.
void DesktopAds::worldLoaded(World& world) {
    if (ad_)
        buildScreen(world);
}

void DesktopAds::takePointer(Engine& engine) {
    // The ad covers the screen: no press reaches the world while it shows.
    for (const PointerEvent& e : engine.input().takePointerEvents()) {
        if (e.phase == PointerPhase::Down) {
            // A click needs both press and release on the button; pressing elsewhere and sliding
            // onto it, or sliding off before release, does nothing.
            pressedOnClose_ = overClose(engine, e.position);
        } else if (e.phase == PointerPhase::Up) {
            const bool click = pressedOnClose_ && overClose(engine, e.position);
            pressedOnClose_ = false;
            if (click) {
                close();
                // The rest of this batch is dropped with the ad, as it was already taken from the
                // input.
                return;
            }
        }
    }
}

// Lays the interface out anew at the current screen size and looks for the close button's node. A
// hidden button never counts as hit, which keeps an interstitial open until its button appears.
bool DesktopAds::overClose(Engine& engine, glm::vec2 point) const {
    World* world = engine.world();
    if (!world || !close_ || !close_->activeInHierarchy())
        return false;
    for (const UiNode& node : layoutInterface(*world, glm::vec2(engine.input().screenSize()), {}))
        if (node.object == close_.get())
            return node.contains(point);
    return false;
}

void DesktopAds::advance(double elapsed) {
    // A copy, because close() and the listeners called by raise() can reset or replace ad_ while
    // the kind and placement are still needed.
    const Showing ad = *ad_;
    if (mode_ == AdsMode::Close) {
        // Closed early, so never rewarded.
        if (elapsed >= timings_.earlyCloseAfter)
            close();
        else
            refresh(elapsed);
        return;
    }
    if (ad.kind == Kind::Interstitial) {
        // Only Watch closes an interstitial by itself; in the other modes that get here it stays
        // until the player presses close.
        if (mode_ == AdsMode::Watch && elapsed >= timings_.interstitialSeconds)
            close();
        else
            refresh(elapsed);
        return;
    }
    if (!ad.rewarded && elapsed >= timings_.videoSeconds) {
        // Set before the event goes out, so the reward is given once per ad and refresh already
        // shows it as earned. In Watch the close follows in the same frame, always after the
        // reward; otherwise the video waits for the player.
        ad_->rewarded = true;
        refresh(elapsed);
        raise(Event::Rewarded, ad.placement);
        if (ad_ && mode_ == AdsMode::Watch)
            close();
        return;
    }
    refresh(elapsed);
}

void DesktopAds::refresh(double elapsed) {
    if (!ad_)
        return;
    if (ad_->kind == Kind::Interstitial) {
        // The button and the countdown take turns: one is shown exactly while the other is hidden.
        // With a limit of 3 seconds, 1.2 seconds in reads "Close in 2".
        const bool closable = elapsed >= timings_.interstitialCloseAfter;
        if (close_)
            close_->setActive(closable);
        if (countdown_) {
            countdown_->object().setActive(!closable);
            countdown_->setText(countdownText("Close in ", timings_.interstitialCloseAfter - elapsed));
        }
        return;
    }
    const double length = timings_.videoSeconds;
    // The bar is full at 1: 3 seconds into a 12 second video gives 0.25. A video of no length
    // counts as full, which avoids dividing by zero.
    if (progress_)
        progress_->setFillAmount(length > 0.0 ? static_cast<float>(std::min(1.0, elapsed / length)) : 1.0f);
    if (countdown_)
        countdown_->setText(ad_->rewarded ? "Reward earned" : countdownText("Reward in ", length - elapsed));
}

void DesktopAds::close() {
    if (!ad_)
        return;
    const Showing ad = *ad_;
    // Cleared before the closing event is raised, so ready() no longer sees this ad and a listener
    // can show the next one straight away.
    ad_.reset();
    pressedOnClose_ = false;
    if (Object* screen = screen_.get())
        if (World* world = screen->world())
            world->destroy(screen);
    // These are dropped before raise() as well; doing it afterwards would wipe the references to a
    // screen that a listener has just had built.
    screen_ = nullptr;
    close_ = nullptr;
    countdown_ = nullptr;
    progress_ = nullptr;
    raise(ad.kind == Kind::Rewarded ? Event::RewardedClosed : Event::InterstitialClosed, ad.placement);
}

// Builds the whole screen for the current ad in the given world, both for a new ad and for one
// whose world has changed under it.
void DesktopAds::buildScreen(World& world) {
    if (!ad_)
        return;
    Object* screen = world.createObject("AdScreen");
    screen->addComponent<Canvas>()->sortOrder = kAdCanvasOrder;
    Object* backdrop = world.createObject("AdBackdrop", &screen->node());
    backdrop->addComponent<UiRect>()->stretch();
    backdrop->addComponent<Image>()->color = kBackdrop;
    screen_ = screen;

    const bool rewarded = ad_->kind == Kind::Rewarded;
    if (rewarded)
        buildVideo(world, backdrop);
    else
        buildInterstitial(world, backdrop);

    Image* badge = image(world, "AdBadge", backdrop, {0.0f, 0.0f}, {110.0f, 120.0f}, {120.0f, 64.0f},
                         {1.0f, 0.82f, 0.2f, 1.0f}, 14.0f);
    label(world, "AdBadgeTxt", &badge->object(), kMid, {0.0f, 0.0f}, {120.0f, 64.0f}, 44.0f, kBackdrop, "Ad");
    // Left empty here; the refresh at the end writes the text.
    countdown_ =
        label(world, "AdCountdown", backdrop, kTop, {0.0f, 120.0f}, {560.0f, 80.0f}, 50.0f, kWhite, "");

    Image* close = image(world, "AdClose", backdrop, {1.0f, 0.0f}, {-110.0f, 120.0f}, {120.0f, 120.0f},
                         {1.0f, 1.0f, 1.0f, 0.22f}, 60.0f);
    // No handler is attached to the button: takePointer finds the clicks itself, using close_.
    close->object().addComponent<Button>();
    Image* cross = image(world, "AdCloseIcon", &close->object(), kMid, {0.0f, 0.0f}, {64.0f, 64.0f}, kWhite,
                         0.0f, Icon::Cross);
    cross->raycastTarget = false;
    close_ = &close->object();
    // A video can be closed from the start, forfeiting the reward if it hasn't been earned; an
    // interstitial's button waits for refresh to show it.
    close_->setActive(rewarded);

    if (rewarded) {
        Image* track = image(world, "AdProgressTrack", backdrop, {0.5f, 1.0f}, {0.0f, -160.0f},
                             {960.0f, 24.0f}, {1.0f, 1.0f, 1.0f, 0.25f}, 12.0f);
        Image* fill = image(world, "AdProgress", &track->object(), {0.0f, 0.5f}, {0.0f, 0.0f},
                            {960.0f, 24.0f}, {1.0f, 0.82f, 0.2f, 1.0f}, 12.0f);
        // With the pivot on its left edge, the fill starts at the left end of the track and grows
        // to the right.
        fill->object().getComponent<UiRect>()->setPivot({0.0f, 0.5f});
        fill->fillMethod = FillMethod::Horizontal;
        progress_ = fill;
    }
    // Comes last, as it writes through the references set above. On a rebuilt screen it restores
    // the state: 8 seconds into a 10 second video the bar starts at 0.8.
    refresh(engine_.time() - ad_->startedAt);
}

} // namespace tv
