#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace tv;

namespace {

// Logs "id:phase" for each per-step hook; its order can be changed at run time.
class Ordered : public ComponentOf<Ordered> {
public:
    Ordered(std::vector<std::string>* log, int* orderReads, std::string id, int order)
        : log_(log), orderReads_(orderReads), id_(std::move(id)), order_(order) {}

    int stepOrder() const override {
        ++*orderReads_;
        return order_;
    }
    void setOrder(int order) {
        order_ = order;
        stepOrderChanged();
    }

    void physicsStep(float) override { run("step", nextStep); }
    void update(float) override { run("update", nextUpdate); }
    void lateUpdate(float) override { run("late", nextLate); }

    // Work done once, in the next such hook, after it is logged.
    std::function<void(Ordered&)> nextStep, nextUpdate, nextLate;

private:
    void run(const char* phase, std::function<void(Ordered&)>& once) {
        log_->push_back(id_ + ":" + phase);
        if (auto fn = std::exchange(once, nullptr))
            fn(*this);
    }
    std::vector<std::string>* log_;
    int* orderReads_;
    std::string id_;
    int order_;
};

struct StepOrderTest : ::testing::Test {
    std::vector<std::string> log;
    int orderReads = 0;
    Engine engine;

    void SetUp() override {
        engine.registerWorld(0, [](World&) {});
        engine.loadWorldNow(0);
    }
    World& world() { return *engine.world(); }
    Ordered* add(const std::string& id, int order, Object* on = nullptr) {
        Object* o = on ? on : world().createObject(id);
        return o->addComponent<Ordered>(&log, &orderReads, id, order);
    }
    // Runs one frame and returns the ids that ran in the phase, in order.
    std::vector<std::string> frame(double elapsed, const std::string& phase) {
        log.clear();
        engine.runFrame(elapsed);
        return ran(phase);
    }
    std::vector<std::string> ran(const std::string& phase) const {
        std::vector<std::string> ids;
        const std::string suffix = ":" + phase;
        for (const std::string& entry : log)
            if (entry.size() > suffix.size() && entry.ends_with(suffix))
                ids.push_back(entry.substr(0, entry.size() - suffix.size()));
        return ids;
    }
    using Ids = std::vector<std::string>;
};

} // namespace

TEST_F(StepOrderTest, EveryPhaseRunsByOrderThenCreation) {
    struct Entry {
        const char* id;
        int order;
        bool sameObjectAsPrevious;
    };
    // Created scrambled; ties (-10, 5, 0) must keep this creation order.
    const Entry created[] = {
        {"c", 5, false},  {"a", -10, false}, {"g", 100, true}, {"d", 5, false},
        {"b0", 0, false}, {"e", -10, true},  {"b1", 0, false},
    };
    Object* last = nullptr;
    for (const Entry& e : created) {
        Ordered* c = add(e.id, e.order, e.sameObjectAsPrevious ? last : nullptr);
        last = &c->object();
    }
    const Ids expected{"a", "e", "b0", "b1", "c", "d", "g"};

    engine.runFrame(0.0); // starts
    log.clear();
    engine.runFrame(0.02);
    for (const char* phase : {"step", "update", "late"})
        EXPECT_EQ(ran(phase), expected) << phase;
    // Many ties, more than a small-list sort would see.
    Ids manyExpected = expected;
    for (int order = 200; order < 203; ++order)
        for (int i = 0; i < 30; ++i)
            if (200 + i % 3 == order)
                manyExpected.push_back(std::string("m").append(std::to_string(i)));
    for (int i = 0; i < 30; ++i)
        add(std::string("m").append(std::to_string(i)), 200 + i % 3);
    engine.runFrame(0.0);
    EXPECT_EQ(frame(0.0, "update"), manyExpected);

    // Two physics steps in one frame: each one in order.
    const Ids twice = frame(0.04, "step");
    Ids expectedTwice = manyExpected;
    expectedTwice.insert(expectedTwice.end(), manyExpected.begin(), manyExpected.end());
    EXPECT_EQ(twice, expectedTwice);
}

TEST_F(StepOrderTest, NothingIsSortedAgainWhileNothingChanges) {
    for (int i = 0; i < 20; ++i)
        add(std::string("c").append(std::to_string(i)), (i * 7) % 5);
    engine.runFrame(0.02);
    const int reads = orderReads;
    for (int i = 0; i < 10; ++i)
        engine.runFrame(0.02);
    EXPECT_EQ(orderReads, reads);

    add("late", -1);
    engine.runFrame(0.02);
    EXPECT_GT(orderReads, reads) << "a new component is sorted in";
}

TEST_F(StepOrderTest, AddedDuringAPhaseRunsFromALaterOne) {
    add("first", -5);
    Ordered* spawner = add("spawner", 0);
    add("last", 5);
    engine.runFrame(0.0);

    // Added from an update with the lowest order: it waits for the next
    // frame, then leads every phase.
    spawner->nextUpdate = [this](Ordered&) { add("new", -100); };
    log.clear();
    engine.runFrame(0.02);
    EXPECT_EQ(ran("update"), (Ids{"first", "spawner", "last"}));
    EXPECT_EQ(ran("late"), (Ids{"first", "spawner", "last"}));
    log.clear();
    engine.runFrame(0.02);
    for (const char* phase : {"step", "update", "late"})
        EXPECT_EQ(ran(phase), (Ids{"new", "first", "spawner", "last"})) << phase;

    // Added from the first of two physics steps: it joins from the second.
    spawner->nextStep = [this](Ordered&) { add("stepped", -200); };
    EXPECT_EQ(frame(0.04, "step"),
              (Ids{"new", "first", "spawner", "last", "stepped", "new", "first", "spawner", "last"}));
}

TEST_F(StepOrderTest, DestroyedDuringAPhaseStopsWithoutSkippingOthers) {
    Ordered* early = add("early", -1);
    add("mid", 0);
    Ordered* victim = add("victim", 3);
    add("after", 4);
    engine.runFrame(0.0);

    // "early" destroys a later one during the update: the victim misses this
    // update and late update; the one after it still runs exactly once.
    early->nextUpdate = [victim](Ordered& self) { self.world()->destroy(&victim->object()); };
    log.clear();
    engine.runFrame(0.02);
    EXPECT_EQ(ran("step"), (Ids{"early", "mid", "victim", "after"}));
    EXPECT_EQ(ran("update"), (Ids{"early", "mid", "after"}));
    EXPECT_EQ(ran("late"), (Ids{"early", "mid", "after"}));

    // A later one destroys an earlier one that already ran this update.
    Ordered* killer = add("killer", 10);
    engine.runFrame(0.0);
    killer->nextUpdate = [early](Ordered& self) { self.world()->destroy(&early->object()); };
    log.clear();
    engine.runFrame(0.02);
    EXPECT_EQ(ran("update"), (Ids{"early", "mid", "after", "killer"}));
    EXPECT_EQ(ran("late"), (Ids{"mid", "after", "killer"}));
    EXPECT_EQ(frame(0.02, "step"), (Ids{"mid", "after", "killer"}));
}

TEST_F(StepOrderTest, ChangedOrderHoldsFromTheNextPhase) {
    Ordered* a = add("a", 0);
    Ordered* b = add("b", 1);
    Ordered* c = add("c", 2);
    engine.runFrame(0.0);

    // Moved to the front during its own update: this update keeps the old
    // order, the late update has the new one.
    c->nextUpdate = [](Ordered& self) { self.setOrder(-1); };
    log.clear();
    engine.runFrame(0.02);
    EXPECT_EQ(ran("update"), (Ids{"a", "b", "c"}));
    EXPECT_EQ(ran("late"), (Ids{"c", "a", "b"}));

    // Changed between frames; "b" ties with "c" and was created first.
    a->setOrder(5);
    b->setOrder(-1);
    log.clear();
    engine.runFrame(0.02);
    for (const char* phase : {"step", "update", "late"})
        EXPECT_EQ(ran(phase), (Ids{"b", "c", "a"})) << phase;
}
