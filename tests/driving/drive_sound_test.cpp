// The play world's car sound, read off a real path follower.
#include "driving/DrivingFixture.h"

#include "driving/DriveSound.h"
#include "driving/LinkDoubles.h"
#include "driving/PathFolower.h"
#include "driving/PlayRig.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundSynth.h"

#include <functional>

namespace tv::test {

namespace {

// The sound component sits on the follower's own object and reads it through `pathFolower`, so
// these tests drive the follower and then check which loops the audio service holds and at what
// pitch.
class DriveSoundTest : public DrivingFixture {
protected:
    DriveSoundTest() {
        engine.services().audio = &audio;
        folower = layOutPathFolowerRig(world(), nullptr, DrivingTuning{}).folower;
        folower->playerController = create("PlayerController")->addComponent<CarSetDouble>();
        sound = folower->object().addComponent<DriveSound>();
        sound->pathFolower = folower;
        folower->Position = 0.01f;
        folower->SetPath(path(playerPathPoints(100.0f)));
    }
    // Shutdown has to run here, while `audio` still exists: the members of this class are
    // destroyed before the fixture's engine, which would otherwise keep a pointer to a dead
    // service.
    ~DriveSoundTest() override {
        engine.shutdown();
        engine.services().audio = nullptr;
    }

    // A constant speed (metres per physics step) with the drift effect on
    // between 2 % and 50 % of the route.
    void launchAt(float metresPerStep) {
        // `StartSpeed` is a share of the route per step, hence the division. The effect limits are
        // compared with length / Position: below 50 means past 2 %, below 2 means past 50 %.
        folower->StartMove({.StartSpeed = metresPerStep / folower->currentPath->length(),
                            .MinEffectTime = 50.0f,
                            .MaxEffectTime = 2.0f},
                           nullptr);
    }
    bool looping(const char* name) const { return audio.loops().count(name) != 0; }

    AudioService audio;
    PathFolower* folower = nullptr;
    DriveSound* sound = nullptr;
};

TEST_F(DriveSoundTest, TheEngineRisesWithTheSpeedOfTheCarOnItsWay) {
    step(5);
    EXPECT_FALSE(looping(sounds::kEngine)) << "a waiting car is silent";
    struct Case {
        float metresPerStep;
        float pitch;
    };
    // 24 m/s and more give the top pitch; the note climbs evenly below it.
    const Case cases[] = {{0.12f, 0.8f + 1.0f * 6.0f / 24.0f},
                          {0.24f, 0.8f + 1.0f * 12.0f / 24.0f},
                          {0.48f, 1.8f},
                          {0.9f, 1.8f}};
    // A physics step lasts 0.02 s, so 0.12 m per step is 6 m/s and gives 0.8 + 0.25 = 1.05, while
    // 0.9 m per step is 45 m/s and stays at the 1.8 limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metresPerStep);
        folower->Position = 0.01f;
        launchAt(c.metresPerStep);
        step(3);
        ASSERT_TRUE(looping(sounds::kEngine));
        EXPECT_NEAR(audio.loops().at(sounds::kEngine).pitch, c.pitch, 1e-4f);
        EXPECT_NEAR(sound->enginePitch(), c.pitch, 1e-4f);
    }
}

TEST_F(DriveSoundTest, TyresScreechWhileTheDriftEffectIsOnAndAllEndsAtTheSpot) {
    launchAt(1.0f);
    step(1);
    EXPECT_TRUE(looping(sounds::kEngine));
    EXPECT_FALSE(looping(sounds::kScreech)) << "the drift effect starts past 2 % of the route";
    // Six steps in all put the car at 6.01 m, inside the drift window; the 50 steps after that
    // take it to 56.01 m, past the half-way mark where the effect ends.
    step(5);
    ASSERT_TRUE(folower->DriftEffectActive);
    EXPECT_TRUE(looping(sounds::kScreech));
    step(50);
    ASSERT_FALSE(folower->DriftEffectActive);
    EXPECT_FALSE(looping(sounds::kScreech));
    EXPECT_TRUE(looping(sounds::kEngine));
    while (folower->Position < 97.5f)
        step();
    // One more step after the mark is passed, so that the sound has a step in which to see the
    // parked car.
    step();
    EXPECT_TRUE(audio.loops().empty()) << "parked";
    EXPECT_EQ(audio.played(), (std::vector<std::string>{sounds::kEngine, sounds::kScreech}));
}

TEST_F(DriveSoundTest, ACrashOrTheWorldsEndSilencesTheCar) {
    struct Case {
        const char* what;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"static crash", [this] { folower->StaticLose(); }},
        {"dynamic crash", [this] { folower->DinamycLose(); }},
        {"switched off", [this] { sound->object().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound->object().setActive(true);
        folower->Position = 0.01f;
        // Setting the same path again clears the crash flags of the previous case; otherwise the
        // car would still count as crashed at the next launch.
        folower->SetPath(folower->currentPath.get());
        launchAt(1.0f);
        step(10);
        ASSERT_TRUE(looping(sounds::kEngine));
        ASSERT_TRUE(looping(sounds::kScreech));
        c.stop();
        step();
        EXPECT_TRUE(audio.loops().empty());
    }
}

} // namespace
} // namespace tv::test
