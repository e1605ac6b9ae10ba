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
    void SetUp() override {
        Profile::ResetToDefaults();
        SaveSystem::SetInit(false);
        SaveSystem::Attach(&store, &clock,
                           {[this](int rate) { frameRates.push_back(rate); },
                            [this](bool on) { hapticSwitches.push_back(on); },
                            [this](bool on) { soundSwitches.push_back(on); }});
    }

    void TearDown() override {
        SaveSystem::Attach(nullptr, nullptr);
        SaveSystem::SetInit(false);
    }

    MemoryPreferenceStore store;
    // 12/23/2026 2:05:09 PM UTC.
    ManualClock clock{1798034709};
    std::vector<int> frameRates;
    std::vector<bool> hapticSwitches;
    std::vector<bool> soundSwitches;
};

} // namespace tv::test
