// The showroom stands of the main menu and the garage: they turn while the
// player is about, ease to a stop when the screen is left alone, and a
// press anywhere starts them again.

#include "worlds/SpineWorldFixture.h"

#include "platform/core/Node.h"
#include "worlds/TurnTable.h"

namespace tv::test {

namespace {

class TurnTableTest : public SpineWorldFixture {
protected:
    float yaw() { return find<TurnTable>().node().eulerAngles().y; }

    void run(double seconds) {
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0)
            engine.runFrame(1.0 / 60.0);
    }

    void tap() {
        engine.input().pushPointer(PointerPhase::Down, {10.0f, 10.0f});
        engine.input().pushPointer(PointerPhase::Up, {10.0f, 10.0f});
    }
};

TEST_F(TurnTableTest, TheStandTurnsThenRestsUntilThePlayerPressesAgain) {
    for (const WorldIndex world : {WorldIndex::MainMenu, WorldIndex::Garage}) {
        SCOPED_TRACE(worldNumber(world));
        start(worldNumber(world));
        const TurnTable& stand = find<TurnTable>();
        const float opened = yaw();
        run(1.0);
        EXPECT_NE(yaw(), opened) << "the stand turns while the screen is fresh";

        run(stand.TurnSeconds + stand.EaseSeconds);
        EXPECT_EQ(stand.speedShare(), 0.0f);
        const float rested = yaw();
        run(5.0);
        EXPECT_EQ(yaw(), rested) << "a stand left alone stays where it stopped";

        // A tap ends within one frame: the stand sees it all the same.
        tap();
        run(0.5);
        EXPECT_GT(stand.speedShare(), 0.0f);
        run(stand.EaseSeconds);
        EXPECT_NE(yaw(), rested);
        EXPECT_EQ(stand.speedShare(), 1.0f);
    }
}

} // namespace

} // namespace tv::test
