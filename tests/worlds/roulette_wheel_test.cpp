// The main menu's wheel against its spin: every prize's top speed, turned
// through the wheel's own per-step code, stops the wheel with that prize's
// sector of the laid-out picture under the pointer.

#include "worlds/SpineWorldFixture.h"

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "roadmap/RuletkaModule.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tv::test {

namespace {

// Clockwise degrees in [0, 360).
double clockwise(double degrees) {
    double a = std::fmod(degrees, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

// The shortest signed way from one angle to another, in (-180, 180].
double between(double from, double to) {
    const double d = clockwise(to - from);
    return d > 180.0 ? d - 360.0 : d;
}

double clockwiseTurnOf(const Object& o) {
    return clockwise(-o.getComponent<UiRect>()->rotationDegrees());
}

// One sector as the player sees it at rest: its span clockwise from the
// wheel's top, and the prize drawn in it.
struct Sector {
    double start = 0.0;
    double width = 0.0;
    std::string text;
    Icon picture = Icon::None;
};

// A prize face is an unfilled child of the wheel with a picture and an
// amount, turned to its middle; a sector is a radially filled disc.
std::vector<Sector> sectorsOf(const Object& wheel) {
    std::vector<Sector> sectors;
    struct Face {
        double angle;
        std::string text;
        Icon picture;
    };
    std::vector<Face> faces;
    for (const Node* child : wheel.node().children()) {
        const Object& o = child->object();
        const Image* image = o.getComponent<Image>();
        if (image && image->fillMethod == FillMethod::Radial) {
            sectors.push_back({clockwiseTurnOf(o), image->fillAmount * 360.0, "", Icon::None});
            continue;
        }
        // The wheel's panel is closed until the player opens it.
        const Label* label = o.getComponentInChildren<Label>(true);
        const Image* icon = o.getComponentInChildren<Image>(true);
        if (label && icon && icon->sprite.icon != Icon::None)
            faces.push_back({clockwiseTurnOf(o), label->text(), icon->sprite.icon});
    }
    for (Sector& s : sectors)
        for (const Face& f : faces)
            if (clockwise(f.angle - s.start) < s.width) {
                EXPECT_TRUE(s.text.empty()) << "two prizes drawn in the sector at " << s.start;
                s.text = f.text;
                s.picture = f.picture;
            }
    return sectors;
}

Icon pictureOf(PrizeKind kind) {
    switch (kind) {
    case PrizeKind::PremMoney:
        return Icon::Gem;
    case PrizeKind::Money:
        return Icon::Coin;
    case PrizeKind::Hearts:
        break;
    }
    return Icon::Heart;
}

// The turns the spin makes, worked out by hand: a, 2a, ... up to the first
// multiple of a at or past the top speed, then down by b while positive.
double expectedStopAngle(double a, double b, double top) {
    double speed = 0.0, angle = 0.0;
    int steps = 0;
    while (speed < top - 1e-6) {
        speed = a * ++steps;
        angle += speed;
    }
    for (double braking = speed - b; braking > 1e-9; braking -= b)
        angle += braking;
    return angle;
}

class RouletteWheelTest : public SpineWorldFixture {
protected:
    void SetUp() override {
        SpineWorldFixture::SetUp();
        start(worldNumber(WorldIndex::MainMenu));
        wheel = &find<RuletkaModule>();
    }

    // Physics steps until the wheel stops; -1 when it never does.
    int spinToRest(int32_t index) {
        wheel->SpinTo(index);
        for (int steps = 1; steps <= 5000; ++steps) {
            engine.runFrame(Engine::kFixedStep);
            if (!wheel->SpinBool)
                return steps;
        }
        return -1;
    }

    RuletkaModule* wheel = nullptr;
};

TEST_F(RouletteWheelTest, SectorsTileTheWheelAndEachShowsOnePrize) {
    ASSERT_TRUE(wheel->SpinCircle);
    std::vector<Sector> sectors = sectorsOf(*wheel->SpinCircle);
    ASSERT_EQ(sectors.size(), static_cast<size_t>(RuletkaModule::kPrizeCount));
    std::sort(sectors.begin(), sectors.end(),
              [](const Sector& x, const Sector& y) { return x.start < y.start; });
    for (size_t k = 0; k < sectors.size(); ++k) {
        const Sector& s = sectors[k];
        const Sector& next = sectors[(k + 1) % sectors.size()];
        EXPECT_NEAR(between(s.start + s.width, next.start), 0.0, 1e-3) << "gap or overlap after " << s.start;
        EXPECT_FALSE(s.text.empty()) << "nothing drawn in the sector at " << s.start;
    }
}

TEST_F(RouletteWheelTest, EveryTopSpeedStopsInItsOwnPrizesSector) {
    const std::vector<Sector> sectors = sectorsOf(*wheel->SpinCircle);
    for (int32_t i = 0; i < RuletkaModule::kPrizeCount; ++i) {
        const RoulettePrize& prize = RuletkaModule::kPrizes[static_cast<size_t>(i)];
        SCOPED_TRACE("prize " + std::to_string(i) + " at top speed " + std::to_string(prize.TopSpeed));
        ASSERT_NEAR(wheel->wheelAngle(), 0.0, 1e-3) << "every spin starts from rest";
        ASSERT_GT(spinToRest(i), 0);
        const double angle = wheel->wheelAngle();
        EXPECT_NEAR(
            between(angle, expectedStopAngle(wheel->SpinAcselerate, wheel->SpeenTormoz, prize.TopSpeed)), 0.0,
            0.1);
        // The pointer stays at the top: on the wheel it now points this far round.
        const double pointer = clockwise(-angle);
        const Sector* under = nullptr;
        for (const Sector& s : sectors)
            if (clockwise(pointer - s.start) < s.width)
                under = &s;
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->text, prize.Text);
        EXPECT_EQ(under->picture, pictureOf(prize.Kind));
        // Clearly inside, not on the line between two sectors.
        const double into = clockwise(pointer - under->start);
        EXPECT_GE(std::min(into, under->width - into), 5.0);
        // The claim turns the wheel back to rest for the next one.
        engine.runFrame(0.6);
        wheel->GetReward();
    }
}

} // namespace

} // namespace tv::test
