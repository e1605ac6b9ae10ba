#include "platform/render/Overlay2D.h"
#include "platform/render/RenderTarget.h"

#include "OffscreenScene.h"

#include "platform/render/GlApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tv;

namespace {

// The interface's pass puts items of one kind into one draw where nothing
// between them covers them. Drawn one item at a time (one draw each, in the
// list's order) the picture is the reference the batched draw must match.
struct OffscreenRenderOverlayBatches : tvtest::OffscreenScene {
    static constexpr glm::ivec2 kSize{160, 120};
    std::unique_ptr<Overlay2D> overlay;
    std::shared_ptr<RenderTarget> target;

    void SetUp() override {
        OffscreenScene::SetUp();
        if (!staged())
            return;
        std::string error;
        overlay = Overlay2D::create(renderer->font(), IconAtlas(), &error);
        ASSERT_TRUE(overlay) << error;
        target = RenderTarget::create(kSize, &error);
        ASSERT_TRUE(target && target->prepare(&error)) << error;
    }

    void clear() {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
        glViewport(0, 0, kSize.x, kSize.y);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> out(static_cast<size_t>(kSize.x * kSize.y * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize.x, kSize.y, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    std::vector<uint8_t> oneByOne(const DrawList2D& list) {
        clear();
        for (const DrawItem2D& item : list.items()) {
            DrawList2D single;
            single.add(item);
            overlay->draw(single, kSize);
        }
        return pixels();
    }
    std::vector<uint8_t> batched(const DrawList2D& list) {
        clear();
        overlay->draw(list, kSize);
        return pixels();
    }

    static DrawItem2D rect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
        DrawItem2D item;
        item.min = min;
        item.max = max;
        item.color = color;
        item.cornerRadius = 4.0f;
        return item;
    }
    static DrawItem2D icon(glm::vec2 min, glm::vec2 max) {
        DrawItem2D item = rect(min, max, {1.0f, 0.9f, 0.2f, 0.8f});
        item.kind = DrawItem2D::Kind::Icon;
        item.icon = Icon::Star;
        return item;
    }
    static DrawItem2D text(glm::vec2 min, glm::vec2 max, std::string s) {
        DrawItem2D item = rect(min, max, {1.0f, 1.0f, 1.0f, 0.9f});
        item.kind = DrawItem2D::Kind::Text;
        item.text = std::move(s);
        item.fontSize = 18.0f;
        return item;
    }
};

TEST_F(OffscreenRenderOverlayBatches, ItemsApartShareDrawsAndOverlapsKeepTheirOrder) {
    DrawList2D list;
    // Two cards apart, each a rect under an icon under a caption: the two
    // rects, icons and captions go in three draws.
    for (float x : {4.0f, 84.0f}) {
        list.add(rect({x, 4}, {x + 70, 54}, {0.9f, 0.2f, 0.2f, 1.0f}));
        list.add(icon({x + 10, 10}, {x + 40, 40}));
        list.add(text({x, 30}, {x + 70, 54}, "Ok 12"));
    }
    const std::vector<uint8_t> reference = oneByOne(list);
    EXPECT_EQ(batched(list), reference);
    EXPECT_EQ(overlay->drawCalls(), 3);

    // A rect over the icon it follows must come after it: the second rect
    // cannot join the first one's draw, since the icon between covers it.
    DrawList2D stacked;
    stacked.add(rect({10, 60}, {60, 110}, {0.1f, 0.8f, 0.3f, 1.0f}));
    stacked.add(icon({30, 70}, {80, 115}));
    stacked.add(rect({50, 80}, {100, 118}, {0.2f, 0.3f, 0.9f, 0.7f}));
    // A radial fill (its own program), rotated, beside them.
    DrawItem2D dial = rect({110, 64}, {150, 104}, {0.9f, 0.9f, 0.9f, 1.0f});
    dial.fill = FillMethod::Radial;
    dial.fillAmount = 0.6f;
    dial.rotationDegrees = 30.0f;
    stacked.add(dial);
    stacked.add(rect({112, 113}, {158, 119}, {0.8f, 0.5f, 0.1f, 1.0f}));
    EXPECT_EQ(batched(stacked), oneByOne(stacked));
    EXPECT_EQ(overlay->drawCalls(), 4) << "rect, icon, rect over it with the last rect, the dial";
}

// A radial fill of a quarter turn is drawn as the polygon round its wedge:
// every pixel of the wedge is painted, up to its rays and its centre, and
// nothing of the rest of the quad.
TEST_F(OffscreenRenderOverlayBatches, AQuarterRadialFillPaintsItsWholeWedgeAndNothingElse) {
    DrawList2D list;
    DrawItem2D dial = rect({48, 28}, {112, 92}, {1.0f, 1.0f, 1.0f, 1.0f});
    dial.cornerRadius = 0.0f;
    dial.fill = FillMethod::Radial;
    dial.fillAmount = 0.25f;
    list.add(dial);
    const std::vector<uint8_t> p = batched(list);
    EXPECT_EQ(overlay->triangles(), 2) << "the wedge, round the corner it sweeps past";
    int painted = 0, stray = 0;
    for (int y = 28; y < 92; ++y)
        for (int x = 48; x < 112; ++x) {
            // Rows run bottom up in the read-back.
            const uint8_t red = p[static_cast<size_t>(((kSize.y - 1 - y) * kSize.x + x) * 4)];
            const bool wedge = x >= 80 && y < 60; // clockwise from twelve to three
            if (wedge)
                painted += red == 255;
            else
                stray += red > 51;
        }
    EXPECT_EQ(painted, 32 * 32);
    EXPECT_EQ(stray, 0);
}

} // namespace
