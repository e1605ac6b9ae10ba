/*
 * Keeps tests apart that share static state: Profile and SaveSystem are used without an object, so
 * values set in one test would reach the next. SetUp therefore resets and attaches before the test
 * body, and TearDown detaches after it.
 */
#pragma once
// A fresh in-memory store and clock attached to SaveSystem, and the profile put
// back to its initial values, for every test that touches the profile.

#include <gtest/gtest.h>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/ManualClock.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"

namespace tv::test {

class SaveStoreFixture : public ::testing::Test {
protected:
    // A derived fixture with its own SetUp must call this one, or its tests run on leftover values
    // and a detached SaveSystem.
    void SetUp() override {
        Profile::Lvl = 0;
        Profile::RecordLvl = 0;
        Profile::LvlRandom = 0;
        Profile::IsNewLevel = false;
        Profile::Money = 0;
        Profile::PremMoney = 0;
        Profile::Tickets = 0;
        Profile::Hearts = 0;
        Profile::Place = 990;
        Profile::PlayerCarIndex = 0;
        Profile::PlayerColorIndex = 0;
        Profile::PlayerLampIndex = 0;
        Profile::HeartsOut = false;
        Profile::UnlockPercent = 0;
        Profile::GlobalScoreCount = -1;
        Profile::OpenGarrageSceneIndex = 0;
        Profile::UnlockCarIndex = 2;
        Profile::LvlReward = 0;
        Profile::LvlInter = 0;
        SaveSystem::SetInit(false);
        SaveSystem::Attach(&store, &clock,
                           {[this](int rate) { frameRates.push_back(rate); },
                            [this](bool on) { hapticSwitches.push_back(on); }});
    }

    void TearDown() override {
        // TearDown runs before the members are destroyed, so SaveSystem lets go of store and clock
        // while they still exist.
        SaveSystem::Attach(nullptr, nullptr);
        SaveSystem::SetInit(false);
    }

    MemoryPreferenceStore store;
    // 12/23/2026 2:05:09 PM UTC.
    ManualClock clock{1798034709};
    std::vector<int> frameRates;
    std::vector<bool> hapticSwitches;
};

} // namespace tv::test
