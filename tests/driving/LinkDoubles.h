/*
 * Lets a test see what the driving code asks of its surroundings without a real game flow,
 * interface or car set running. Each double is a component that implements one link interface, so
 * it can be put on an object and handed over as that link, as CarsFixture does with the game flow.
 * Commands only leave a record and change nothing else, while queries answer from public fields a
 * test may set beforehand or with a fixed value. The records grow until the test clears them, so a
 * count covers everything since the last clearing.
 */
#pragma once
// Recording stand-ins for the links the driving parts hold: the game flow,
// the interface and the car set. Each call is logged by name, in order.

#include "common/GameFlowLink.h"
#include "common/GameScreens.h"
#include "driving/CarSetLink.h"

#include <string>
#include <vector>

namespace tv::test {

// Reporting a loss here does not set lose: a test that wants loseBool() to answer true has to set
// the field itself.
class GameFlowDouble final : public ComponentOf<GameFlowDouble, GameFlowLink> {
public:
    void Initialization() override { calls.push_back("Initialization"); }
    bool loseBool() const override { return lose; }
    void Wincheck() override { calls.push_back("Wincheck"); }
    void DinamycLose() override { calls.push_back("DinamycLose"); }
    void StaticLose() override { calls.push_back("StaticLose"); }
    void LoseVoid(float newReloadTime) override {
        calls.push_back("LoseVoid");
        // The delay goes into a list of its own, in step with the "LoseVoid" entries in calls.
        // Clearing only one of the two lists breaks that pairing.
        reloads.push_back(newReloadTime);
    }
    // Compares whole names, so counting "Lose" would not find "StaticLose"; a name that was never
    // logged gives 0.
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == name;
        return n;
    }
    unsigned phases() const override { return 0; }

    bool lose = false;
    std::vector<std::string> calls;
    std::vector<float> reloads;
};

class ScreensDouble final : public ComponentOf<ScreensDouble, GameScreens> {
public:
    void Initialization(GameMode) override { log("Initialization"); }
    bool isLeaving() const override { return false; }
    void SetBlackOutOff() override { log("SetBlackOutOff"); }
    // The argument is part of the entry here, as in SetOtmenaHodaButton and ChooseLevel. The other
    // commands drop theirs, so DisplayTimer(30) leaves just "DisplayTimer;".
    void SetUiBlocker(bool State) override { log(State ? "SetUiBlocker(true)" : "SetUiBlocker(false)"); }
    void SetLeavePanel(bool) override { log("SetLeavePanel"); }
    void AdsNotAvilliable() override { log("AdsNotAvilliable"); }
    void SetPlayMode(bool) override { log("SetPlayMode"); }
    void SetCheckList(int32_t) override { log("SetCheckList"); }
    void SucsesfullParking(int32_t) override { log("SucsesfullParking"); }
    void FailParking(int32_t) override { log("FailParking"); }
    void CrashCar(int32_t) override { log("CrashCar"); }
    void CallWinMenu(int32_t) override { log("CallWinMenu"); }
    void CarsOut() override { log("CarsOut"); }
    void SetUnlockMenu(bool) override { log("SetUnlockMenu"); }
    void SetFullAnlockMenu(bool) override { log("SetFullAnlockMenu"); }
    // Logged as "hint on" and "hint off" instead of the method names; expectations must use these
    // words.
    void SetMoveToControl() override { log("hint on"); }
    void DisabledMoveToControl() override { log("hint off"); }
    void SetOtmenaHodaButton(bool shown) override { log(shown ? "undo on" : "undo off"); }
    void CheckTutorialForOtmenaHoda() override { log("CheckTutorialForOtmenaHoda"); }
    void DisplayHearts() override { log("DisplayHearts"); }
    void DisplayTimer(int32_t) override { log("DisplayTimer"); }
    void SetHeartsPanel() override { log("SetHeartsPanel"); }
    void ChangeLivesToBuy() override { log("ChangeLivesToBuy"); }
    void BuyHeart() override { log("BuyHeart"); }
    void RewardAddHeart() override { log("RewardAddHeart"); }
    void GetRewardRoadMapOffer() override { log("GetRewardRoadMapOffer"); }
    void GetRewardAddLastChance() override { log("GetRewardAddLastChance"); }
    void GetRewardGetX3money() override { log("GetRewardGetX3money"); }
    void GetRewardExtraMoney() override { log("GetRewardExtraMoney"); }
    void GetRewardGarrageMoney() override { log("GetRewardGarrageMoney"); }
    void GetRewardAddHeart() override { log("GetRewardAddHeart"); }
    void GetRewardUnlocCar() override { log("GetRewardUnlocCar"); }
    void InterClosedOrFailedToLoad() override { log("InterClosedOrFailedToLoad"); }
    void ChooseLevel(int32_t Index, bool) override { log("ChooseLevel " + std::to_string(Index)); }
    int32_t mapOfferCost() const override { return offerCost; }
    unsigned phases() const override { return 0; }

    int32_t offerCost = 150;
    // Every call, each followed by ";".
    std::string calls;

private:
    // One flat string lets a test compare a whole sequence at once, such as "hint on;undo off;".
    void log(const std::string& name) { calls += name + ";"; }
};

// The three parking queries read one field, so exactly one of them is true at a time.
class CarSetDouble final : public ComponentOf<CarSetDouble, CarSetLink> {
public:
    enum class Parking { Usual, Parallel, Backfront };

    bool isUsualParking() const override { return parking == Parking::Usual; }
    bool isParallelParking() const override { return parking == Parking::Parallel; }
    bool isBackFrontParking() const override { return parking == Parking::Backfront; }
    // Trails and smoke share one list, which keeps their order relative to each other. StartMove
    // is only counted, so its place among them is not recorded.
    void SetTrails(bool State) override { effects.push_back(State ? "trails on" : "trails off"); }
    void SetDriftParticle(bool State) override { effects.push_back(State ? "smoke on" : "smoke off"); }
    void StartMove() override { ++launches; }
    unsigned phases() const override { return 0; }

    Parking parking = Parking::Usual;
    std::vector<std::string> effects;
    int launches = 0;
};

} // namespace tv::test
