// A drag moves the bend point by at most what the screen can give: a pointer
// beyond the screen counts as its edge, and a position that is not a number
// is not taken at all.

#include "driving/DrivingFixture.h"

#include "driving/LinkDoubles.h"
#include "driving/PathController.h"

#include <cmath>
#include <limits>

namespace tv::test {

namespace {

constexpr float kSensivity = 20.0f;
constexpr float kLength = 20.0f;
constexpr float kBend = 2.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class DragLimitsTest : public DrivingFixture {
protected:
    DragLimitsTest() {
        Object* root = create("PathController");
        paths = root->addComponent<PathController>();
        paths->SensivityX = kSensivity;
        paths->MovePointObject = create("MovePointObject", create("MovePointFrame"));
        paths->CarHolder = create("CarHolder");
        create("Car", paths->CarHolder);
        paths->DriftLookAtNode = create("DriftLookAtNode");
        cars = create("PlayerController")->addComponent<CarSetDouble>();
        paths->playerController = cars;
    }

    BezierPathComponent* arm() {
        current = path(playerPathPoints(kLength, kBend));
        paths->PathInitialization(current);
        paths->SetPath(current);
        paths->SetIsControl(true);
        return current;
    }

    PathController* paths = nullptr;
    CarSetDouble* cars = nullptr;
    BezierPathComponent* current = nullptr;
};

TEST_F(DragLimitsTest, APointerBeyondTheScreenCountsAsItsEdge) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
        glm::vec2 press;
        glm::vec2 dragTo;
        float bendX;
    };
    // From the middle, the edge is half a screen away: half the sensitivity.
    const Case cases[] = {
        {"far right", {540, 960}, {270.0f, 500.0f}, {50000.0f, 500.0f}, kBend - kSensivity / 2},
        {"far left", {540, 960}, {270.0f, 500.0f}, {-50000.0f, 500.0f}, kBend + kSensivity / 2},
        {"a huge number", {540, 960}, {270.0f, 500.0f}, {1e25f, 500.0f}, kBend - kSensivity / 2},
        {"a small screen", {16, 16}, {8.0f, 8.0f}, {1500.0f, 8.0f}, kBend - kSensivity / 2},
        {"far below", {540, 960}, {270.0f, 500.0f}, {270.0f, 1e9f}, kBend},
        // A press beyond the left edge starts at it: the whole width is the most a drag gives.
        {"pressed off the screen", {540, 960}, {-1e30f, 500.0f}, {540.0f, 500.0f}, kBend - kSensivity},
        {"not a number", {540, 960}, {270.0f, 500.0f}, {kNaN, 500.0f}, kBend},
        {"infinite", {540, 960}, {270.0f, 500.0f}, {kInf, 500.0f}, kBend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.input().setScreenSize(c.screen);
        arm();
        paths->OnPointerDown(c.press);
        paths->OnDrag(c.dragTo);
        const glm::vec3 bend = current->point(3);
        EXPECT_NEAR(bend.x, c.bendX, 1e-3f);
        EXPECT_TRUE(std::isfinite(current->length()));
        paths->OnPointerUp(c.dragTo);
    }
}

TEST_F(DragLimitsTest, APressThatIsNotANumberStartsNothing) {
    arm();
    paths->OnPointerDown({kNaN, 100.0f});
    EXPECT_FALSE(paths->OnPointDownBool);
    paths->OnDrag({0.0f, 100.0f});
    paths->OnPointerUp({0.0f, 100.0f});
    EXPECT_NEAR(current->point(3).x, kBend, 1e-6f);
    EXPECT_EQ(cars->launches, 0) << "no press, no launch";
}

} // namespace

} // namespace tv::test
