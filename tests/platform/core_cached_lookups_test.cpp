// What objects and nodes remember between questions (component lookups,
// world placement) follows every change that should change the answer.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace tv;

namespace {

class Base : public ComponentOf<Base> {};
// Naming Base as the second argument makes a Derived answer lookups for Base as well; Other is
// related to neither.
class Derived : public ComponentOf<Derived, Base> {};
class Other : public ComponentOf<Other> {};

void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

} // namespace

TEST(CachedLookupTest, ComponentLookupsFollowAddedComponents) {
    Prefab prefab;
    Object& o = prefab.root();
    // Asking before anything is added gives a miss the chance to be remembered, which the later
    // lookups must then override.
    EXPECT_EQ(o.getComponent<Base>(), nullptr);
    EXPECT_EQ(o.getComponent<Derived>(), nullptr);
    Other* other = o.addComponent<Other>();
    EXPECT_EQ(o.getComponent<Other>(), other);
    EXPECT_EQ(o.getComponent<Base>(), nullptr) << "a miss is not kept past an added component";
    Derived* derived = o.addComponent<Derived>();
    EXPECT_EQ(o.getComponent<Base>(), derived) << "found through its base";
    EXPECT_EQ(o.getComponent<Derived>(), derived);
    Base* base = o.addComponent<Base>();
    // Order of adding decides between matches: the Derived came first, so it stays the answer for
    // Base even though an exact Base now exists.
    EXPECT_EQ(o.getComponent<Base>(), derived) << "the first one still answers";
    EXPECT_EQ(o.getComponents<Base>(), (std::vector<Base*>{derived, base}));

    // Copies answer with their own components.
    Engine engine;
    // World 0 needs a builder before it can load; an empty one is enough, since the copy is the
    // only object of interest.
    engine.registerWorld(0, [](World&) {});
    engine.loadWorldNow(0);
    Object* copy = engine.world()->instantiate(o);
    ASSERT_NE(copy->getComponent<Derived>(), nullptr);
    EXPECT_NE(copy->getComponent<Derived>(), derived);
    // The lookup on the copy must not return a component remembered from the original, so its
    // owner is checked too.
    EXPECT_EQ(&copy->getComponent<Base>()->object(), copy);
}

TEST(CachedPlacementTest, ChildrenFollowEveryMoveOfTheirParents) {
    Prefab prefab;
    Object* parent = prefab.createObject("parent");
    Object* child = prefab.createObject("child", &parent->node());
    Object* grandchild = prefab.createObject("grandchild", &child->node());
    child->node().setLocalPosition({0, 0, 2});
    grandchild->node().setLocalPosition({1, 0, 0});
    Node& g = grandchild->node();
    // Read once before the parent moves, so that a remembered placement exists and could go stale.
    expectNear(g.position(), {1, 0, 2});

    struct Move {
        glm::vec3 parentPosition, parentEuler, parentScale;
        glm::vec3 position, forward, scale;
    };
    // Yaw 90 takes +z to +x and +x to -z, so the offset (1,0,2) becomes (2,0,-1). In the third row
    // scale 2 makes it (2,0,4), yaw 180 turns that to (-2,0,-4), and the parent's 5 in x gives
    // (3,0,-4).
    const Move moves[] = {
        {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {2, 0, -1}, {1, 0, 0}, {1, 1, 1}},
        {{5, 0, 0}, {0, 90, 0}, {1, 1, 1}, {7, 0, -1}, {1, 0, 0}, {1, 1, 1}},
        {{5, 0, 0}, {0, 180, 0}, {2, 2, 2}, {3, 0, -4}, {0, 0, -1}, {2, 2, 2}},
        {{0, 1, 0}, {0, 0, 0}, {1, 3, 1}, {1, 1, 2}, {0, 0, 1}, {1, 3, 1}},
    };
    for (const Move& m : moves) {
        // Only the top node is written; the change has to reach the grandchild through a child
        // that isn't touched.
        parent->node().setLocalPosition(m.parentPosition);
        parent->node().setLocalEulerAngles(m.parentEuler);
        parent->node().setLocalScale(m.parentScale);
        expectNear(g.position(), m.position);
        expectNear(g.forward(), m.forward);
        expectNear(g.lossyScale(), m.scale);
        expectNear(g.inverseTransformPoint(m.position), {0, 0, 0});
        // Parent moves cancel out here, leaving the grandchild's local position in every row.
        expectNear(child->node().inverseTransformPoint(g.position()), {1, 0, 0});
    }

    // Moved to another parent, keeping its world placement, then following the new one.
    Object* other = prefab.createObject("other");
    other->node().setLocalPosition({0, 10, 0});
    const glm::vec3 before = g.position();
    // The last row left it at (1,1,2), so under a parent at height 10 its local position has to
    // become (1,-9,2).
    g.setParent(&other->node());
    expectNear(g.position(), before);
    other->node().setLocalPosition({0, 20, 0});
    expectNear(g.position(), before + glm::vec3(0, 10, 0));
    // The old parent must no longer have any effect after the switch.
    parent->node().setLocalPosition({100, 0, 0});
    expectNear(g.position(), before + glm::vec3(0, 10, 0));
}
