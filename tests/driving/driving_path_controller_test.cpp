/*
 * Feeds pointer events to the path controller and checks the bent curve, the waiting car, the
 * markers and the launch. Apart from the marker set-up test, a test first arms a path, which hands
 * it to the controller and turns input on. A press then records the starting bend, drags move the
 * bend point relative to that record, and a release launches through the car set. Doubles stand in
 * for the game flow, the car set and the screens, so results are read from them and from the path.
 */
#include "driving/DrivingFixture.h"

#include "driving/LinkDoubles.h"
#include "driving/PathController.h"
#include "driving/PathElementController.h"
#include "platform/ui/UiSystem.h"

#include <string>

namespace tv::test {

namespace {

// Metres the bend moves for a drag across the full screen width: a tenth of the width moves it 2
// m.
constexpr float kSensivity = 20.0f;
constexpr float kLength = 20.0f;
const glm::vec2 kPress{270.0f, 500.0f};

class PathControllerTest : public DrivingFixture {
protected:
    PathControllerTest() {
        engine.input().setScreenSize({540, 960});
        Object* root = create("PathController");
        paths = root->addComponent<PathController>();
        paths->SensivityX = kSensivity;
        paths->MovePointObject = create("MovePointObject", create("MovePointFrame"));
        paths->CarHolder = create("CarHolder");
        car = create("Car", paths->CarHolder);
        paths->DriftLookAtNode = create("DriftLookAtNode");
        flow = create("GameController")->addComponent<GameFlowDouble>();
        cars = create("PlayerController")->addComponent<CarSetDouble>();
        screens = create("UiController")->addComponent<ScreensDouble>();
        paths->gameController = flow;
        paths->playerController = cars;
        paths->uiController = screens;
    }

    // The move's path, turned and moved so that local and world axes differ.
    BezierPathComponent* arm(float bend, float bendY = 0.0f) {
        // Point 3 is the bend in the middle of the route. The 90 degree turn sends local +x to
        // world -z, so mixing up the two spaces changes the checked numbers. A fresh path per call
        // keeps an earlier case's bend out.
        std::vector<glm::vec3> points = playerPathPoints(kLength, bend);
        points[3].y = bendY;
        current = path(points, {5.0f, 0.0f, -3.0f}, 90.0f);
        paths->PathInitialization(current);
        paths->SetPath(current);
        paths->SetIsControl(true);
        return current;
    }
    // The markers live under the path's first child, so that child's own active flag shows or
    // hides the whole row.
    bool markersShown() const { return current->node().child(0)->object().activeSelf(); }

    PathController* paths = nullptr;
    Object* car = nullptr;
    BezierPathComponent* current = nullptr;
    GameFlowDouble* flow = nullptr;
    CarSetDouble* cars = nullptr;
    ScreensDouble* screens = nullptr;
};

TEST_F(PathControllerTest, DragBendsThePathByTravelAcrossTheScreenWidth) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
        glm::vec2 dragTo;
        float bendX;
    };
    // Right of the press bends towards local -x, left towards +x; only the
    // share of the screen width counts.
    const Case cases[] = {
        {"right a tenth", {540, 960}, {324.0f, 500.0f}, 2.0f - 0.1f * kSensivity},
        {"left a quarter", {540, 960}, {135.0f, 500.0f}, 2.0f + 0.25f * kSensivity},
        {"left a quarter, wide screen", {1080, 960}, {0.0f, 500.0f}, 2.0f + 0.25f * kSensivity},
        {"straight down", {540, 960}, {270.0f, 900.0f}, 2.0f},
        {"back to the press", {540, 960}, kPress, 2.0f},
    };
    // The bend is its value at the press plus (press x - drag x) / width * 20. A drag to 324 gives
    // 2 - 2 = 0; 270 units left on the 1080 wide screen are a quarter and give 2 + 5 = 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.input().setScreenSize(c.screen);
        arm(2.0f, 1.5f);
        paths->OnPointerDown(kPress);
        paths->OnDrag(c.dragTo);
        // The bend point's y is dropped to 0; the path is rebuilt, so its
        // middle runs through the moved anchor (in world space).
        expectNear(current->point(3), {c.bendX, 0.0f, kLength / 2.0f});
        expectNear(current->pointAtDistance(current->length() / 2.0f, EndOfPath::Stop),
                   current->node().transformPoint(current->point(3)), 1e-2f);
    }
}

TEST_F(PathControllerTest, EachDragStartsFromTheBendAtThePress) {
    arm(1.0f);
    paths->OnPointerDown(kPress);
    paths->OnDrag({216.0f, 500.0f});
    // Travel is measured from the press, not from the previous drag: 81 of 540 units give 1 + 3 =
    // 4, where adding both drags would give 6.
    paths->OnDrag({189.0f, 500.0f});
    EXPECT_NEAR(current->point(3).x, 1.0f + 0.15f * kSensivity, 1e-4f);
    // A new press starts from the bent shape.
    paths->OnPointerDown(kPress);
    paths->OnDrag({324.0f, 500.0f});
    EXPECT_NEAR(current->point(3).x, 1.0f + 0.05f * kSensivity, 1e-4f);
}

TEST_F(PathControllerTest, DragTurnsTheWaitingCarAboutTheVerticalOnly) {
    arm(2.0f);
    // Pitch and roll are set too, so the checks show that only the 30 degree yaw reaches the car
    // holder.
    paths->DriftLookAtNode->node().setEulerAngles({12.0f, 30.0f, 5.0f});
    paths->OnPointerDown(kPress);
    paths->OnDrag({200.0f, 500.0f});
    const glm::vec3 euler = paths->CarHolder->node().eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 30.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    EXPECT_NEAR(paths->CarHolderEulerAngles.y, 30.0f, 1e-3f);
}

TEST_F(PathControllerTest, PressShowsTheMarkersAndRecordsTheStart) {
    arm(2.0f);
    car->node().setLocalPosition({0.0f, 0.0f, -6.5f});
    EXPECT_FALSE(paths->OnPointDownBool);
    EXPECT_EQ(screens->calls, "hint on;");
    paths->OnPointerDown(kPress);
    EXPECT_TRUE(paths->OnPointDownBool);
    EXPECT_TRUE(markersShown());
    EXPECT_EQ(screens->calls, "hint on;hint off;undo off;");
    expectNear(paths->StartCarPos, {0.0f, 0.0f, -6.5f});
    expectNear(paths->StartPointPos, {2.0f, 0.0f, kLength / 2.0f});
    // The bend point's frame is the path's placement.
    expectNear(paths->MovePointObject->node().position(), current->node().transformPoint(current->point(3)));
}

TEST_F(PathControllerTest, ReleaseLaunchesAndNudgesAStraightBend) {
    struct Case {
        float bend;
        float after;
    };
    // Within +-0.01 of straight counts as a bend of +0.01.
    const Case cases[] = {{3.0f, 3.0f}, {0.0f, 0.01f}, {0.005f, 0.01f}, {-0.01f, 0.01f}, {-0.02f, -0.02f}};
    // Both limits count as straight, so -0.01 crosses over to +0.01 while -0.02 keeps its side.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bend);
        cars->launches = 0;
        arm(c.bend);
        paths->OnPointerDown(kPress);
        paths->OnPointerUp(kPress);
        EXPECT_EQ(cars->launches, 1);
        EXPECT_FALSE(markersShown());
        EXPECT_FALSE(paths->OnPointDownBool);
        EXPECT_NEAR(current->point(3).x, c.after, 1e-6f);
        // Local +x is world -z here, so a bend of 3 puts the middle at z = -6. Checking the curve
        // and not just the point shows that the path was rebuilt after the nudge.
        EXPECT_NEAR(current->pointAtDistance(current->length() / 2.0f, EndOfPath::Stop).z, -3.0f - c.after,
                    1e-2f);
    }
}

TEST_F(PathControllerTest, ReleaseAfterTheLevelIsLostDoesNotLaunch) {
    arm(0.0f);
    paths->OnPointerDown(kPress);
    // The level is lost between press and release: the press still ends, the markers hide and the
    // bend is nudged, but the car set is not told to launch.
    flow->lose = true;
    paths->OnPointerUp(kPress);
    EXPECT_EQ(cars->launches, 0);
    EXPECT_FALSE(markersShown());
    EXPECT_NEAR(current->point(3).x, 0.01f, 1e-6f);
    EXPECT_FALSE(paths->OnPointDownBool);
}

TEST_F(PathControllerTest, EventsOutsideAnArmedPressDoNothing) {
    arm(2.0f);
    // Drag and release without a press.
    paths->OnDrag({0.0f, 500.0f});
    paths->OnPointerUp(kPress);
    EXPECT_EQ(cars->launches, 0);
    EXPECT_NEAR(current->point(3).x, 2.0f, 1e-6f);

    // Input switched off (as the launch does): the press is ignored.
    paths->SetIsControl(false);
    screens->calls.clear();
    paths->OnPointerDown(kPress);
    paths->OnDrag({0.0f, 500.0f});
    paths->OnPointerUp(kPress);
    EXPECT_FALSE(paths->OnPointDownBool);
    EXPECT_FALSE(markersShown());
    EXPECT_EQ(cars->launches, 0);
    EXPECT_EQ(screens->calls, "");

    // Switching input off mid-press ends the press.
    paths->SetIsControl(true);
    paths->OnPointerDown(kPress);
    // Turning input back on does not revive the press, so the release that follows has nothing to
    // launch.
    paths->SetIsControl(false);
    paths->SetIsControl(true);
    paths->OnPointerUp(kPress);
    EXPECT_EQ(cars->launches, 0);
}

TEST_F(PathControllerTest, ADragOnAZeroWidthScreenIsIgnored) {
    arm(2.0f);
    // Drag travel is taken as a share of the screen width, so a width of 0 must leave the bend
    // alone instead of making it infinite or NaN.
    engine.input().setScreenSize({0, 0});
    paths->OnPointerDown(kPress);
    paths->OnDrag({0.0f, 500.0f});
    EXPECT_NEAR(current->point(3).x, 2.0f, 1e-6f);
}

TEST_F(PathControllerTest, TimeIsOverEndsThePressWithoutLaunching) {
    arm(0.0f);
    paths->OnPointerDown(kPress);
    // Running out of time handles the press like a release, nudge included, but starts no car; the
    // later real release finds no press.
    paths->TimeIsOver();
    EXPECT_FALSE(markersShown());
    EXPECT_FALSE(paths->OnPointDownBool);
    EXPECT_NEAR(current->point(3).x, 0.01f, 1e-6f);
    paths->OnPointerUp(kPress);
    EXPECT_EQ(cars->launches, 0);
}

TEST_F(PathControllerTest, ResetPathStraightensTheBend) {
    arm(2.0f);
    paths->OnPointerDown(kPress);
    paths->OnDrag({100.0f, 500.0f});
    // The drag left the bend at about 8.3. The reset goes to exactly 0, neither back to the 2 it
    // had at the press nor to the 0.01 of the nudge.
    paths->ResetPath();
    expectNear(current->point(3), {0.0f, 0.0f, kLength / 2.0f});
    // Rebuilt: the middle of the route runs through the straightened anchor.
    expectNear(current->pointAtDistance(current->length() / 2.0f, EndOfPath::Stop),
               current->node().transformPoint(current->point(3)), 1e-2f);
}

TEST_F(PathControllerTest, SetupPathGivesEveryPathAHiddenRowOfMarkers) {
    Prefab marker("PathElement");
    marker.root().addComponent<PathElementController>();
    paths->PathElement = &marker.root();
    paths->ElementsCount = 4;
    paths->ElementSpeed = 3.0f;
    // The null entry checks that gaps in a level's list are skipped. The two lengths give
    // different spacing with 4 markers: 5 m on the 20 m path and 2.5 m on the 10 m one.
    const std::vector<Ref<BezierPathComponent>> level{path(playerPathPoints(kLength)), nullptr,
                                                      path(playerPathPoints(10.0f), {0.0f, 0.0f, 30.0f})};
    paths->SetupPath(level);
    for (const Ref<BezierPathComponent>& p : level) {
        if (!p)
            continue;
        Object& holder = p->node().child(0)->object();
        EXPECT_FALSE(holder.activeSelf());
        ASSERT_EQ(holder.node().childCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const auto* m = holder.node().child(i)->object().getComponent<PathElementController>();
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->Path.get(), p.get());
            EXPECT_EQ(m->Index, i);
            EXPECT_EQ(m->ElementCounts, 4);
            EXPECT_FLOAT_EQ(m->Speed, 3.0f);
            // Placed at once, a quarter of the path apart.
            expectNear(holder.node().child(i)->position(), p->pointAtDistance(p->length() / 4.0f * i));
        }
    }
}

TEST_F(PathControllerTest, PointerEventsReachItThroughThePlayArea) {
    UiSystem ui;
    engine.addModule(&ui);
    arm(2.0f);
    // Events are queued and handled in order by the next step, so the press and the drag both take
    // effect in one step.
    engine.input().pushPointer(PointerPhase::Down, kPress);
    engine.input().pushPointer(PointerPhase::Drag, {216.0f, 500.0f});
    step();
    EXPECT_NEAR(current->point(3).x, 2.0f + 0.1f * kSensivity, 1e-4f);
    engine.input().pushPointer(PointerPhase::Up, {216.0f, 500.0f});
    step();
    EXPECT_EQ(cars->launches, 1);
    // The engine outlives this local module, so it must be removed before the test ends.
    engine.removeModule(&ui);
}

} // namespace

} // namespace tv::test
