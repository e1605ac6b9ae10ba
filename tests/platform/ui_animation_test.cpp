/*
 * Plays clips on objects through whole engine frames and compares pose, time and callbacks with
 * values worked out by hand. Animation plays clips directly, while Animator wraps clips in named
 * states and moves between them by parameters or when a clip ends. Both set the first pose as soon
 * as they start, so several checks come before any frame is run; after that each frame adds its
 * length times the speed. Expected end frames are counted from engine.frameCount() at the moment
 * of activation.
 */
#include "UiFixture.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"

#include <vector>

using namespace tv;

namespace {

// Activates an object from inside its own update, at a chosen frame.
class Activator : public ComponentOf<Activator> {
public:
    Ref<Object> target;
    long long atFrame = -1;
    void update(float) override {
        // Object activation happens in the middle of the engine's update pass, a case that a call
        // between two frames cannot produce.
        if (target && engine().frameCount() == atFrame)
            target->setActive(true);
    }
};

struct AnimationTest : tv::testing::UiFixture {
    Object* root = canvas();

    // A full-screen black overlay that fades in over half a second.
    Object* overlay(std::vector<long long>& endFrames) {
        Object* o = stretched("BlackoutOn", root);
        o->addComponent<Image>()->color = {0, 0, 0, 0};
        Animation* fade = o->addComponent<Animation>();
        fade->addClip(AnimationClip::fade(0, 1, 0.5f));
        // The caller's vector is captured by reference, so it must outlive the frames that are run
        // with this overlay.
        fade->onFinished = [this, &endFrames] { endFrames.push_back(engine.frameCount()); };
        // Switched off again so that each test picks the frame on which the fade begins.
        o->setActive(false);
        return o;
    }
    float alphaOf(Object* o) { return o->getComponent<Image>()->color.a; }
};

} // namespace

TEST_F(AnimationTest, FadeEndsOnceAtItsFrame) {
    std::vector<long long> ends;
    Object* fade = overlay(ends);
    frame();
    fade->setActive(true);
    const long long start = engine.frameCount();
    EXPECT_FLOAT_EQ(alphaOf(fade), 0.0f); // first pose at once, before any frame
    std::vector<float> alphas;
    for (int i = 0; i < 8; ++i) {
        frame();
        alphas.push_back(alphaOf(fade));
    }
    // Half a second at 0.1 s a frame ends on the fifth frame. The three further frames show that
    // the callback does not repeat and the alpha stays at 1.
    EXPECT_EQ(ends, std::vector<long long>{start + 5});
    const std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1, 1, 1, 1};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(alphas[i], expected[i], 1e-5) << i;
    // The renderer sees the same alpha.
    EXPECT_FLOAT_EQ(ui.drawList().items().back().color.a, 1.0f);
}

TEST_F(AnimationTest, FadeStartedDuringAFrameCountsFromTheNextOne) {
    std::vector<long long> ends;
    Object* driver = world().createObject("Driver");
    Object* fade = overlay(ends);
    Activator* activator = driver->addComponent<Activator>();
    activator->target = fade;
    // A first run so that the fade's component has started and would update
    // in the very frame it is activated, after the activator.
    fade->setActive(true);
    frame();
    fade->setActive(false);
    ends.clear();

    // Activation falls in the second of the ten frames and the end in the seventh, which leaves
    // three to reveal a second call.
    activator->atFrame = engine.frameCount() + 2;
    for (int i = 0; i < 10; ++i)
        frame();
    // Had the frame of activation counted as playing time, the end would come one frame sooner, at
    // atFrame + 4.
    EXPECT_EQ(ends, std::vector<long long>{activator->atFrame + 5});
}

TEST_F(AnimationTest, PopInReplaysWhenReactivated) {
    Object* panel = box("WinMenu", root, {0.5f, 0.5f}, {0, 0}, {600, 800});
    panel->addComponent<UiGroup>();
    panel->addComponent<Animation>()->addClip(AnimationClip::popIn(0.3f));
    auto scale = [&] { return panel->node().localScale().x; };
    auto alpha = [&] { return panel->getComponent<UiGroup>()->alpha; };
    // The panel is already active, so adding the clip starts it and sets the first pose with no
    // frame run.
    EXPECT_FLOAT_EQ(scale(), 0.6f);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    for (int i = 0; i < 5; ++i)
        frame(0.02);
    // The alpha rises in a straight line over the first 0.18 s, 60% of the clip; after 0.1 s it is
    // about 0.556.
    EXPECT_NEAR(alpha(), 0.1f / 0.18f, 1e-4);
    // In the same 0.18 s the scale goes from 0.6 to 1.05, slowing towards its end: 1 - (1 - t)²
    // with t = 0.1 / 0.18 gives about 0.961.
    EXPECT_NEAR(scale(), 0.6f + 0.45f * (1.0f - (0.08f / 0.18f) * (0.08f / 0.18f)), 1e-4);
    for (int i = 0; i < 4; ++i)
        frame(0.02);
    EXPECT_NEAR(scale(), 1.05f, 1e-3); // overshoots on the way
    // Six more frames bring the time from 0.18 s to the full 0.3 s, in which the scale settles
    // back from 1.05 to 1.
    for (int i = 0; i < 6; ++i)
        frame(0.02);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);

    panel->setActive(false);
    frame();
    panel->setActive(true);
    EXPECT_FLOAT_EQ(scale(), 0.6f);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    // Together 0.4 s, more than the clip's 0.3 s: the pose must stop exactly at the last key and
    // not run past it.
    frame(0.2);
    frame(0.2);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(AnimationTest, ClipSpeedAndNormalizedTime) {
    Object* door = world().createObject("Door");
    Animation* anim = door->addComponent<Animation>();
    // Keeps the door still until Play is called, so the time below counts from that call.
    anim->playOnEnable = false;
    AnimationClip open;
    open.name = "Open";
    open.tween(TweenProperty::Rotation, glm::vec4(0), glm::vec4(0, 90, 0, 0), 0, 1);
    anim->addClip(open);
    auto yaw = [&] { return door->node().localEulerAngles().y; };

    anim->Play();
    for (int i = 0; i < 4; ++i)
        frame(0.1);
    EXPECT_NEAR(anim->normalizedTime(), 0.4f, 1e-5);
    // 0.4 of the way from 0 to 90 degrees.
    EXPECT_NEAR(yaw(), 36.0f, 1e-3);
    // Closing half way: backwards from where it stands.
    anim->setSpeed(-1);
    // Play on a clip that stands part way keeps its time: one frame backwards leads from 0.4 to
    // 0.3.
    anim->Play();
    frame(0.1);
    EXPECT_NEAR(anim->normalizedTime(), 0.3f, 1e-5);
    anim->setSpeed(0); // held
    frame(0.1);
    EXPECT_NEAR(anim->normalizedTime(), 0.3f, 1e-5);
    // Each frame now takes off 0.2: the first goes from 0.3 to 0.1, the second would pass zero, so
    // the time is clamped there and playing ends.
    anim->setSpeed(-2);
    frame(0.1);
    frame(0.1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
    EXPECT_NEAR(yaw(), 0.0f, 1e-3);
    // From its end a clip starts again; set to a point, it goes on from there.
    anim->setSpeed(1);
    anim->setNormalizedTime(0.5f);
    // Setting the time poses the object at once, without a frame: half of 90 degrees.
    EXPECT_NEAR(yaw(), 45.0f, 1e-3);
    anim->Play();
    frame(0.1);
    EXPECT_NEAR(anim->normalizedTime(), 0.6f, 1e-5);
    EXPECT_FALSE(anim->Play("Missing"));
}

TEST_F(AnimationTest, AnimatorStatesFollowParameters) {
    Object* wheel = box("Roulette", root, {0.5f, 0.5f}, {0, 0}, {800, 800});
    Animator* animator = wheel->addComponent<Animator>();
    AnimationClip idle;
    idle.name = "Idle";
    idle.loop = true;
    idle.key(TweenProperty::Scale, 0, glm::vec4(1)).key(TweenProperty::Scale, 1, glm::vec4(1));
    AnimationClip spin = idle;
    // The copy keeps the loop flag of idle; its tracks are cleared so that the old scale keys do
    // not mix with the new ones.
    spin.name = "Spin";
    spin.tracks.clear();
    spin.key(TweenProperty::Scale, 0, glm::vec4(1.1f)).key(TweenProperty::Scale, 0.5f, glm::vec4(1.1f));
    AnimationClip win = AnimationClip::popIn(0.4f, "Win");
    std::vector<std::string> ended;
    animator->onStateEnd = [&](const std::string& s) { ended.push_back(s); };
    animator->addState("Idle", idle);
    animator->addState("Spin", spin);
    animator->addState("Win", win);
    animator->addTransition("", "Spin", "Spin", true);
    animator->addTransition("Spin", "Idle", "Spin", false);
    // With no parameter given, this transition is taken when the clip has played to its end.
    animator->addTransition("Win", "Idle");
    // The first state added is the default and is entered without waiting for a frame.
    EXPECT_EQ(animator->currentState(), "Idle");

    for (int i = 0; i < 15; ++i)
        frame(0.1);
    EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4); // a loop counts on
    animator->SetBool("Spin", true);
    EXPECT_TRUE(animator->GetBool("Spin"));
    frame(0.1);
    EXPECT_EQ(animator->currentState(), "Spin");
    EXPECT_FLOAT_EQ(wheel->node().localScale().x, 1.1f);
    animator->setSpeed(0.5f);
    frame(0.1);
    frame(0.1);
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4);
    animator->SetBool("Spin", false);
    frame(0.1);
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->setSpeed(1);
    animator->Play("Win");
    EXPECT_FLOAT_EQ(wheel->node().localScale().x, 0.6f);
    for (int i = 0; i < 4; ++i)
        frame(0.1);
    // Four frames of 0.1 s play out the 0.4 s clip. Idle and Spin were both left earlier without
    // an entry here, because a looping state is left by its transition and has no end to report.
    EXPECT_EQ(ended, std::vector<std::string>{"Win"});
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(wheel->node().localScale().x, 1.0f);
    // An unknown state name leaves the current state as it is.
    animator->Play("Nowhere");
    EXPECT_EQ(animator->currentState(), "Idle");

    // Re-activation starts over in the default state.
    animator->Play("Spin", 0.5f);
    wheel->setActive(false);
    wheel->setActive(true);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

TEST_F(AnimationTest, CycleOffsetStartsAStateOutOfStep) {
    Object* barrier = world().createObject("Barrier");
    Object* arm = world().createObject("Arm", &barrier->node());
    Animator* animator = barrier->addComponent<Animator>();
    AnimationClip swing;
    swing.name = "Swing";
    swing.loop = true;
    // The last argument names the child to turn, so the track moves the arm while the animator
    // sits on the barrier.
    swing.tween(TweenProperty::Rotation, glm::vec4(0), glm::vec4(0, 0, 80, 0), 0, 2, Ease::Linear, "Arm");
    animator->addState("Swing", swing, "CycleOffset");
    animator->SetFloat("CycleOffset", 0.25f);
    EXPECT_FLOAT_EQ(animator->GetFloat("CycleOffset"), 0.25f);
    // The offset parameter is read when the state is entered, so it has to be set before this
    // call. A quarter of the 2 s swing gives 0.25 × 80 = 20 degrees.
    animator->Play("Swing");
    EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-5);
    EXPECT_NEAR(arm->node().localEulerAngles().z, 20.0f, 1e-3);
    animator->setSpeed(0); // paused, as a barrier's cooldown does
    frame(0.5);
    EXPECT_NEAR(arm->node().localEulerAngles().z, 20.0f, 1e-3);
    // Parameters that were never set read as zero and false.
    EXPECT_FLOAT_EQ(animator->GetFloat("Unknown"), 0.0f);
    EXPECT_FALSE(animator->GetBool("Unknown"));
}

namespace {

// Records the animation events its object's animator calls.
class EventTaker : public ComponentOf<EventTaker>, public AnimationEventReceiver {
public:
    std::vector<std::pair<std::string, long long>> calls;
    void onAnimationEvent(const std::string& function) override {
        calls.emplace_back(function, engine().frameCount());
    }
    unsigned phases() const override { return 0; }
};

} // namespace

TEST_F(AnimationTest, AnimatorCallsItsClipsEventsOncePerLapAndNotWhilePaused) {
    Object* barrier = world().createObject("Barrier");
    EventTaker* taker = barrier->addComponent<EventTaker>();
    Animator* animator = barrier->addComponent<Animator>();
    AnimationClip swing;
    swing.name = "Swing";
    swing.loop = true;
    swing.setLength(1.0f);
    swing.event(0.5f, "StopAnim").event(0.25f, "Lamp");
    EXPECT_EQ(swing.events.front().function, "Lamp"); // kept in time order
    animator->addState("Swing", swing);
    const long long start = engine.frameCount();
    for (int i = 0; i < 20; ++i)
        frame(0.1);
    // Laps of 1 s at 0.1 s frames: the events at 0.25 s and 0.5 s of each lap.
    using Call = std::pair<std::string, long long>;
    // The event at 0.25 s is passed by the third frame (0.3 s) and the one at 0.5 s by the fifth;
    // the second lap adds ten frames to each.
    const std::vector<Call> expected{
        {"Lamp", start + 3}, {"StopAnim", start + 5}, {"Lamp", start + 13}, {"StopAnim", start + 15}};
    EXPECT_EQ(taker->calls, expected);
    // Paused, the clip's time stands and nothing is called.
    animator->setSpeed(0.0f);
    for (int i = 0; i < 10; ++i)
        frame(0.1);
    EXPECT_EQ(taker->calls.size(), 4u);
    // A disabled taker hears nothing.
    animator->setSpeed(1.0f);
    taker->setEnabled(false);
    for (int i = 0; i < 10; ++i)
        frame(0.1);
    EXPECT_EQ(taker->calls.size(), 4u);
    // A fast clip passes several events in one frame.
    taker->setEnabled(true);
    animator->setSpeed(8.0f);
    // 0.25 s at speed 8 is 2 s, two whole laps with two events each, so 4 becomes 8. The lap
    // played while the taker was disabled is not made up for.
    frame(0.25);
    EXPECT_EQ(taker->calls.size(), 8u);
}

TEST(EaseTest, EndsAndShapes) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutSine, Ease::OutBack, Ease::Step}) {
        EXPECT_NEAR(applyEase(e, 0), 0, 1e-6);
        EXPECT_NEAR(applyEase(e, 1), 1, 1e-6);
    }
    EXPECT_LT(applyEase(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(applyEase(Ease::OutQuad, 0.5f), 0.5f);
    // OutBack goes beyond its target before it settles, so callers must accept values above 1.
    EXPECT_GT(applyEase(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_EQ(applyEase(Ease::Step, 0.99f), 0.0f);
}
