/*
 * Drives the haptics service and its SDL rumble backend without real hardware. A recording backend
 * shows which pulses the service passes on, while the service's own records show what it remembers
 * and when. The SDL tests attach virtual controllers whose callback collects rumble strengths,
 * then compare these with the shape defined for the pulse. SDL's subsystems are shared by the
 * whole process, so the fixture pairs each successful start with a stop.
 */
#include "platform/services/Haptics.h"
#include "platform/services/SdlRumbleBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

namespace tv {
namespace {

// The service takes ownership of the backend, so the played pulses go to a vector owned by the
// test, which can still read them. That vector must be declared before the service so that it
// outlives it.
class RecordingBackend final : public HapticBackend {
public:
    explicit RecordingBackend(std::vector<HapticPulse>& played) : played_(played) {}
    void play(HapticPulse kind) override { played_.push_back(kind); }

private:
    std::vector<HapticPulse>& played_;
};

TEST(Haptics, NamesTheKinds) {
    const std::pair<HapticPulse, const char*> names[] = {
        {HapticPulse::Medium, "Medium"},
        {HapticPulse::Selection, "Selection"},
        {HapticPulse::Success, "Success"},
        {HapticPulse::Failure, "Failure"},
    };
    for (const auto& [kind, name] : names) {
        EXPECT_STREQ(hapticPulseName(kind), name);
    }
}

TEST(Haptics, PlaysAndRecordsOnlyWhileSwitchedOn) {
    std::vector<HapticPulse> played;
    Haptics haptics(std::make_unique<RecordingBackend>(played));
    EXPECT_TRUE(haptics.enabled());

    haptics.pulse(HapticPulse::Medium, 0.5);
    haptics.pulse(HapticPulse::Failure, 1.0);
    haptics.setEnabled(false);
    EXPECT_FALSE(haptics.enabled());
    // Sent while switched off, this pulse must reach neither the records nor the backend, and it
    // is not replayed after switching on. That is why index 2 below is the Selection at 2.0.
    haptics.pulse(HapticPulse::Success, 1.5);
    haptics.setEnabled(true);
    haptics.pulse(HapticPulse::Selection, 2.0);

    EXPECT_EQ(haptics.pulses(), (std::vector<std::string>{"Medium", "Failure", "Selection"}));
    EXPECT_EQ(played,
              (std::vector<HapticPulse>{HapticPulse::Medium, HapticPulse::Failure, HapticPulse::Selection}));
    ASSERT_EQ(haptics.records().size(), 3u);
    EXPECT_EQ(haptics.records()[1].at, 1.0);
    EXPECT_EQ(haptics.records()[2].at, 2.0);

    // Clearing empties the list without stopping the recording: the next pulse becomes its only
    // entry.
    haptics.clearRecords();
    EXPECT_TRUE(haptics.pulses().empty());
    haptics.pulse(HapticPulse::Success, 3.0);
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>{"Success"});
}

TEST(Haptics, WorksWithoutABackend) {
    Haptics haptics;
    haptics.pulse(HapticPulse::Success, 0.0);
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>{"Success"});
}

TEST(SdlRumbleBackend, DoesNothingWithoutTheControllerSubsystem) {
    // The check at the end means something only if the subsystem was down at the start.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        GTEST_SKIP() << "another test left the controller subsystem running";
    }
    SdlRumbleBackend backend;
    backend.play(HapticPulse::Medium);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "pulses never start SDL";
}

// A virtual controller that notes the rumbles it is asked for.
struct VirtualPad {
    // Low and high strengths in the order the calls came; the callback is not told the duration.
    std::vector<std::pair<Uint16, Uint16>> rumbles;
    int device = -1;

    // SDL calls this through a plain C function pointer, so it is static and gets its pad back
    // from the userdata. Returning 0 reports success.
    static int SDLCALL rumble(void* self, Uint16 low, Uint16 high) {
        static_cast<VirtualPad*>(self)->rumbles.emplace_back(low, high);
        return 0;
    }

    // SDL keeps the address of this pad as userdata, so the pad must neither move nor be destroyed
    // while its device can still rumble. The device index is negative when attaching failed.
    bool attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = this;
        desc.Rumble = &VirtualPad::rumble;
        device = SDL_JoystickAttachVirtualEx(&desc);
        return device >= 0;
    }
};

class SdlControllerTest : public ::testing::Test {
protected:
    // A skip here leaves out the test body but still runs TearDown, which is why a flag tells
    // whether there is a subsystem to stop.
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            GTEST_SKIP() << "no SDL game-controller subsystem here: " << SDL_GetError();
        }
        initialised_ = true;
    }
    void TearDown() override {
        if (initialised_) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
    }

private:
    bool initialised_ = false;
};

TEST_F(SdlControllerTest, RumblesTheAttachedControllerPerKind) {
    VirtualPad pad;
    {
        // The inner block destroys the backend before the pad is detached.
        SdlRumbleBackend backend;
        backend.play(HapticPulse::Medium); // nothing attached yet: nothing happens
        ASSERT_TRUE(pad.attach()) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(pad.device));

        const HapticPulse kinds[] = {HapticPulse::Medium, HapticPulse::Selection, HapticPulse::Success,
                                     HapticPulse::Failure};
        for (HapticPulse kind : kinds) {
            backend.play(kind);
        }
        // Four, not five: the pulse played before the pad was attached is neither counted nor
        // delivered late.
        ASSERT_EQ(pad.rumbles.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const RumbleShape shape = rumbleShape(kinds[i]);
            // The pad sees only the two strengths, so the duration is checked on the shape itself.
            EXPECT_EQ(pad.rumbles[i], std::make_pair(shape.lowFrequency, shape.highFrequency));
            EXPECT_GT(shape.durationMs, 0u);
            EXPECT_LE(shape.durationMs, 250u) << "pulses are short";
        }
    }
    // The backend closed its handle; the pad is still there to be detached.
    EXPECT_EQ(SDL_JoystickDetachVirtual(pad.device), 0);
}

TEST_F(SdlControllerTest, SurvivesTheControllerGoingAway) {
    VirtualPad first;
    ASSERT_TRUE(first.attach()) << SDL_GetError();
    SdlRumbleBackend backend;
    backend.play(HapticPulse::Success);
    ASSERT_EQ(first.rumbles.size(), 1u);

    ASSERT_EQ(SDL_JoystickDetachVirtual(first.device), 0);
    // Lets SDL process the removal before the next pulse, which must then not reach the old pad.
    SDL_GameControllerUpdate();
    backend.play(HapticPulse::Failure);
    EXPECT_EQ(first.rumbles.size(), 1u);

    VirtualPad second;
    ASSERT_TRUE(second.attach()) << SDL_GetError();
    backend.play(HapticPulse::Medium);
    EXPECT_EQ(second.rumbles.size(), 1u) << "a controller plugged in later is picked up";
    // Detached before the pad goes out of scope, as the device holds a pointer to it.
    SDL_JoystickDetachVirtual(second.device);
}

} // namespace
} // namespace tv
