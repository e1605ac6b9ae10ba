/*
 * Follows units in and out of the lists that the two fog variants work from. Tests change a unit's
 * state or its world and then count its entries, mostly with registered(), which reads both lists.
 * Switching a unit off or on shows at once, while destruction waits for the end of the frame.
 */
#include "fog/FogFixture.h"

#include "platform/core/ObjectStore.h"

#include <algorithm>

namespace tv::test {

namespace {

using FogUnitsTest = FogFixture;

// Counts instead of searching, so a unit listed twice shows as 2.
int listed(const std::vector<FowUnit*>& list, const FowUnit* unit) {
    return static_cast<int>(std::count(list.begin(), list.end(), unit));
}

// How often a unit is in each variant's list; both must agree.
int registered(const FowUnit* unit) {
    const int top = listed(Fow_Script::fowUnits(), unit);
    EXPECT_EQ(top, listed(Fow_Script2D::fowUnits(), unit));
    return top;
}

TEST_F(FogUnitsTest, ListsHoldExactlyTheActiveUnits) {
    // No unit of an earlier world is left over.
    EXPECT_TRUE(Fow_Script::fowUnits().empty());
    // The lists are reached through static calls, not through a world, so leftovers of an earlier
    // test would show here.
    EXPECT_TRUE(Fow_Script2D::fowUnits().empty());

    Object* parent = world().createObject("Parent");
    Object* o = world().createObject("Unit", &parent->node());
    auto* u = o->addComponent<FowUnit>();
    EXPECT_EQ(registered(u), 1);

    o->setActive(false);
    EXPECT_EQ(registered(u), 0);
    o->setActive(true);
    EXPECT_EQ(registered(u), 1);

    parent->setActive(false);
    EXPECT_EQ(registered(u), 0);
    parent->setActive(true);
    EXPECT_EQ(registered(u), 1);

    u->setEnabled(false);
    EXPECT_EQ(registered(u), 0);
    u->setEnabled(true);
    EXPECT_EQ(registered(u), 1);

    Object* other = unit({1, 0, 1}, 3);
    EXPECT_EQ(Fow_Script::fowUnits().size(), 2u);

    // Destruction takes effect at the end of the frame.
    world().destroy(o);
    EXPECT_EQ(registered(u), 1);
    frame();
    // After that frame u points to a destroyed component, so the checks go by list size and by the
    // other unit.
    EXPECT_EQ(Fow_Script::fowUnits().size(), 1u);
    EXPECT_EQ(Fow_Script::fowUnits().front(), other->getComponent<FowUnit>());
    EXPECT_EQ(Fow_Script2D::fowUnits().size(), 1u);
}

TEST_F(FogUnitsTest, TemplateUnitsWaitUntilTheyAreCopiedIntoTheWorld) {
    Prefab car("Car");
    Object* marker = car.createObject("FogMarker", &car.root().node());
    const auto* inTemplate = marker->addComponent<FowUnit>();
    EXPECT_EQ(registered(inTemplate), 0);

    Object* copy = world().instantiate(car.root());
    const auto* copied = copy->getComponentInChildren<FowUnit>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(registered(copied), 1);
    EXPECT_EQ(Fow_Script::fowUnits().size(), 1u);

    // An inactive copy stays off the lists.
    marker->setActive(false);
    // The copy takes over the marker's inactive state, and the list still holds just the first
    // copy.
    world().instantiate(car.root());
    EXPECT_EQ(Fow_Script::fowUnits().size(), 1u);
}

TEST_F(FogUnitsTest, LoadingAnotherWorldEmptiesTheLists) {
    unit({0, 0, 0}, 4);
    unit({2, 0, 0}, 4);
    EXPECT_EQ(Fow_Script::fowUnits().size(), 2u);
    engine.loadWorldNow(0);
    EXPECT_TRUE(Fow_Script::fowUnits().empty());
    EXPECT_TRUE(Fow_Script2D::fowUnits().empty());
}

} // namespace

} // namespace tv::test
