// The main menu's wheel in the real main-menu world: opening, a ticket or a
// video spin, the prize panel, the claim and its payouts, the haptic ticks,
// the draw and the dump section.

#include "worlds/SpineWorldFixture.h"

#include "game_flow/GameController.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundSynth.h"
#include "platform/services/Random.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "profile/HeartSystemModule.h"
#include "roadmap/RuletkaModule.h"
#include "ui/UiController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tv::test {

namespace {

constexpr double kFrame = 1.0 / 60.0;

class RuletkaTest : public SpineWorldFixture {
protected:
    // Starts the main menu with these stored values, past its opening fade.
    void open(int32_t tickets, int32_t money = 0, int32_t premMoney = 0) {
        store.setInt("Tickets", tickets);
        store.setInt("Money", money);
        store.setInt("PremMoney", premMoney);
        start(worldNumber(WorldIndex::MainMenu));
        runFor(1.0);
        wheel = &find<RuletkaModule>();
        ui = &find<UiController>();
        haptics.clearRecords();
    }

    void runFor(double seconds) {
        for (long frames = std::lround(seconds / kFrame); frames > 0; --frames)
            engine.runFrame(kFrame);
    }

    // Frames until the wheel stops; false when it does not within 20 s.
    bool runToRest() {
        for (int frame = 0; frame < 1200; ++frame) {
            if (!wheel->SpinBool)
                return true;
            engine.runFrame(kFrame);
        }
        return !wheel->SpinBool;
    }

    int count(const std::string& pulse) const {
        int n = 0;
        for (const std::string& p : haptics.pulses())
            n += p == pulse;
        return n;
    }

    static bool shown(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
    bool blocked() const { return shown(ui->UIBlocker); }
    std::string tickets() const { return wheel->TicketTxt ? wheel->TicketTxt->text() : "<none>"; }
    int shownPicture() const {
        int which = -1;
        for (size_t i = 0; i < wheel->PrizeImages.size(); ++i)
            if (shown(wheel->PrizeImages[i])) {
                EXPECT_EQ(which, -1) << "more than one prize picture";
                which = static_cast<int>(i);
            }
        return which;
    }

    RuletkaModule* wheel = nullptr;
    UiController* ui = nullptr;
};

TEST_F(RuletkaTest, OneTicketSpinsOnceAndTheClaimTurnsTheSpinButtonOff) {
    open(1);
    ASSERT_TRUE(shown(wheel->RuletkaNotific)) << "the badge tells of the ticket";
    wheel->OpenRoulet();
    EXPECT_FALSE(shown(wheel->RuletkaNotific));
    EXPECT_TRUE(shown(wheel->RuletkaMenu));
    EXPECT_TRUE(wheel->SpinButton->interactable);
    EXPECT_EQ(tickets(), "1");

    wheel->SpeedTicket();
    EXPECT_EQ(Profile::Tickets, 1) << "the ticket goes with the claim, in the prize's save";
    wheel->SpeedTicket();
    EXPECT_TRUE(wheel->TicketSpin) << "a second press while it turns spends nothing";
    EXPECT_TRUE(wheel->SpinBool);
    EXPECT_TRUE(wheel->RouletAnimator->GetBool("Spin"));
    EXPECT_TRUE(blocked());
    runFor(1.0);
    EXPECT_GT(wheel->RotateSpeed, 0.0f);
    EXPECT_EQ(tickets(), "1") << "the label keeps the old count during the spin";

    ASSERT_TRUE(runToRest());
    // Half a second at rest before the prize shows; the blocker stays till then.
    runFor(0.4);
    EXPECT_TRUE(blocked());
    EXPECT_FALSE(shown(wheel->RewardMenu));
    runFor(0.2);
    EXPECT_FALSE(blocked());
    EXPECT_FALSE(shown(wheel->RuletkaMenu));
    EXPECT_TRUE(shown(wheel->RewardMenu));
    const RoulettePrize& prize = RuletkaModule::kPrizes[static_cast<size_t>(wheel->RandomIndex)];
    EXPECT_EQ(shownPicture(), static_cast<int>(prize.Kind));
    EXPECT_EQ(wheel->PrizeText->text(), prize.Text);
    EXPECT_EQ(haptics.pulses().back(), "Success");
    EXPECT_EQ(tickets(), "1") << "and until the claim";
    EXPECT_NE(wheel->wheelAngle(), 0.0f);

    wheel->GetReward();
    EXPECT_EQ(Profile::Tickets, 0);
    EXPECT_EQ(tickets(), "0");
    EXPECT_FALSE(wheel->SpinButton->interactable);
    EXPECT_FLOAT_EQ(wheel->wheelAngle(), 0.0f);
    EXPECT_FALSE(shown(wheel->RewardMenu));
    EXPECT_TRUE(shown(wheel->RuletkaMenu));
    EXPECT_FALSE(wheel->RouletAnimator->GetBool("Spin"));
    EXPECT_EQ(haptics.pulses().back(), "Medium");
}

TEST_F(RuletkaTest, TheClaimPaysEachKindOfPrize) {
    struct Case {
        int32_t index;
        int32_t hearts, money, premMoney;
        const char* counter; // the label that shows the new amount
        const char* shows;
    };
    const Case cases[] = {
        {0, 8, 500, 20, "HeartsValueTxt", "8 / 5"}, {11, 6, 500, 20, "HeartsValueTxt", "6 / 5"},
        {1, 5, 1500, 20, "MoneyText", "1.5K"},      {3, 5, 750, 20, "MoneyText", "750"},
        {2, 5, 500, 30, "PremMoneyText", "30"},     {4, 5, 500, 120, "PremMoneyText", "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("prize " + std::to_string(c.index));
        SetUp();
        open(0, 500, 20);
        wheel->OpenRoulet();
        wheel->SpinTo(c.index);
        ASSERT_TRUE(runToRest());
        runFor(0.6);
        wheel->GetReward();
        // Credited at once; the counters catch up after their effect.
        EXPECT_EQ(Profile::Hearts, c.hearts);
        EXPECT_EQ(Profile::Money, c.money);
        EXPECT_EQ(Profile::PremMoney, c.premMoney);
        EXPECT_FALSE(blocked()) << "the wheel stays usable after a claim";
        runFor(2.0);
        bool found = false;
        for (const Ref<Label>& label :
             {ui->MoneyText, ui->PremMoneyText, find<HeartSystemModule>().HeartsValueTxt.front()})
            if (label && label->object().name() == c.counter) {
                found = true;
                EXPECT_EQ(label->text(), c.shows);
            }
        EXPECT_TRUE(found);
        TearDown();
    }
}

TEST_F(RuletkaTest, OpeningAndClosingLeaveTheWheelWhereItStopped) {
    open(0);
    wheel->OpenRoulet();
    wheel->SpinTo(5);
    ASSERT_TRUE(runToRest());
    const float stopped = wheel->wheelAngle();
    wheel->CloseRoulet();
    EXPECT_FALSE(shown(wheel->RuletkaMenu));
    wheel->OpenRoulet();
    runFor(0.2);
    EXPECT_FLOAT_EQ(wheel->wheelAngle(), stopped);
    EXPECT_NE(stopped, 0.0f);
}

TEST_F(RuletkaTest, TicksComeEveryVibrCounterDegrees) {
    struct Case {
        int32_t vibrCounter;
    };
    AudioService audio;
    for (const Case& c : {Case{0}, Case{30}, Case{90}}) {
        SCOPED_TRACE(c.vibrCounter);
        SetUp();
        engine.services().audio = &audio;
        open(0);
        wheel->VibrCounter = c.vibrCounter;
        wheel->OpenRoulet();
        haptics.clearRecords();
        audio.clearRecords();
        wheel->SpinTo(8);
        int steps = 0;
        double turned = 0.0;
        for (; wheel->SpinBool && steps < 2000; ++steps) {
            engine.runFrame(Engine::kFixedStep);
            turned += wheel->RotateSpeed;
        }
        ASSERT_FALSE(wheel->SpinBool);
        const int ticks = count("Selection");
        if (c.vibrCounter == 0) {
            // Every step ticks, the last one at rest too.
            EXPECT_EQ(ticks, steps);
        } else {
            // A tick once the turning since the last reaches the count; the
            // excess of that step is dropped, at most one step's turn.
            const double top = RuletkaModule::kPrizes[8].TopSpeed + wheel->SpinAcselerate;
            EXPECT_LE(ticks, turned / c.vibrCounter);
            EXPECT_GE(ticks, std::floor(turned / (c.vibrCounter + top)));
            EXPECT_GT(ticks, 0);
        }
        // Each haptic tick is heard too.
        const std::vector<std::string> played = audio.played();
        EXPECT_EQ(std::count(played.begin(), played.end(), sounds::kRouletteTick), ticks);
        TearDown();
    }
    engine.services().audio = nullptr;
}

TEST_F(RuletkaTest, AVideoSpinCostsNoTicket) {
    open(2);
    wheel->OpenRoulet();
    // No video is ever ready here: the player is told and nothing spins.
    wheel->SpeedReward();
    EXPECT_TRUE(shown(ui->AdsNedostupnoPanel));
    EXPECT_FALSE(wheel->SpinBool);
    EXPECT_EQ(haptics.pulses().back(), "Medium");
    ui->SetAdsNedostupnoPanel(false);

    // The ads flow pays a watched "Spin" video through the game flow's link.
    GameController& game = find<GameController>();
    ASSERT_EQ(game.ruletkaModule.get(), wheel);
    game.ruletkaModule->GetSpeedReward();
    EXPECT_TRUE(wheel->SpinBool);
    EXPECT_TRUE(blocked());
    EXPECT_EQ(Profile::Tickets, 2);
}

TEST_F(RuletkaTest, EveryPrizeCanBeDrawn) {
    Random random(7);
    engine.services().random = &random;
    open(0);
    std::array<int, RuletkaModule::kPrizeCount> drawn{};
    constexpr int kDraws = 240;
    for (int i = 0; i < kDraws; ++i) {
        wheel->GetSpeedReward();
        ASSERT_GE(wheel->RandomIndex, 0);
        ASSERT_LT(wheel->RandomIndex, RuletkaModule::kPrizeCount);
        ++drawn[static_cast<size_t>(wheel->RandomIndex)];
        // Only the draw matters here: the spin is called off before it turns.
        wheel->SpinBool = false;
    }
    for (size_t k = 0; k < drawn.size(); ++k) {
        SCOPED_TRACE(k);
        // 20 expected each; far outside these bounds the draw is not uniform.
        EXPECT_GE(drawn[k], 8);
        EXPECT_LE(drawn[k], 35);
    }
}

TEST_F(RuletkaTest, TheDumpShowsTheWheelInTheMainMenuOnly) {
    open(0);
    wheel->SpinTo(10);
    runFor(2.0);
    const nlohmann::json spinning = engine.stateDump().section("roulette");
    ASSERT_TRUE(spinning.is_object());
    EXPECT_EQ(spinning["RandomIndex"], 10);
    EXPECT_EQ(spinning["SpinBool"], true);
    EXPECT_NEAR(spinning["RotateSpeed"].get<double>(), wheel->RotateSpeed, 1e-4);
    EXPECT_NEAR(spinning["angle"].get<double>(), wheel->wheelAngle(), 1e-4);
    EXPECT_GT(spinning["angle"].get<double>(), 0.0);

    start(worldNumber(WorldIndex::Play));
    EXPECT_TRUE(engine.stateDump().section("roulette").is_null());
}

} // namespace

} // namespace tv::test
