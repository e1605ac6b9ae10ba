// The icon is one picture at every size: rounded transparent corners, an
// opaque body, the red car where the SVG puts it.

#include "app/AppIcon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel at(const std::vector<uint8_t>& icon, int size, float x, float y) {
    const int col = static_cast<int>(x * static_cast<float>(size));
    const int row = static_cast<int>(y * static_cast<float>(size));
    const uint8_t* p =
        &icon[(static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(col)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(AppIcon, EverySizeShowsTheSamePicture) {
    for (const int size : {48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> icon = tv::drawAppIcon(size);
        ASSERT_EQ(icon.size(), static_cast<size_t>(size * size * 4));
        EXPECT_EQ(at(icon, size, 0.0f, 0.0f).a, 0) << "rounded corner";
        EXPECT_EQ(at(icon, size, 0.99f, 0.99f).a, 0) << "rounded corner";
        EXPECT_EQ(at(icon, size, 0.5f, 0.05f).a, 255) << "edge of the body";
        // The car's body between its windows, at 160 / 512 across and 400 / 512 down.
        const Pixel car = at(icon, size, 160.0f / 512.0f, 400.0f / 512.0f);
        EXPECT_GT(car.r, 200);
        EXPECT_LT(car.g, 80);
        EXPECT_EQ(car.a, 255);
    }
}

TEST(AppIcon, TheSvgDrawsTheSameShapes) {
    const std::string svg = tv::appIconSvg();
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 512 512\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#dc2626\""), std::string::npos) << "the car's red";
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}
