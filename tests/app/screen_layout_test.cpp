// Every screen of every world, laid out at a small and a large phone and a
// tall 9:21 one: no two of its texts, controls and icons overlap unless one
// sits on the other (a caption on its button). What an opaque panel of a
// dialog covers whole does not count; what shows round its edges does.

#include "RunTarvello.h"

#include "app/Application.h"
#include "game_flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Font.h"
#include "platform/render/FontLookup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

using namespace tvtest;

namespace {

struct Screen {
    const char* name;
    int world;
    std::string steps;
    // Parks the level's car at the frame the steps reach a second in.
    bool win = false;
};

std::string taps(const std::string& name, int times = 1) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += R"({"tap": ")" + name + R"("}, )";
    return out;
}

const Screen kScreens[] = {
    {"main menu", 0, R"({"wait": 2})"},
    {"roulette", 0, R"({"wait": 1.5}, )" + taps("OpenRoulet") + R"({"wait": 1})"},
    {"developer panel", 0, R"({"wait": 1.5}, )" + taps("TestAddMoney", 5) + R"({"wait": 1})"},
    {"road map", 1, R"({"wait": 2})"},
    {"level card", 1, R"({"wait": 2}, )" + taps("LevelPoint_0") + R"({"wait": 1})"},
    {"heart shop", 1, R"({"wait": 2}, )" + taps("OpenHeartsPanel") + R"({"wait": 1})"},
    {"menu over the map", 1, R"({"wait": 2}, )" + taps("SetMainMenu") + R"({"wait": 1})"},
    {"play", 2, R"({"wait": 2})"},
    {"pause", 2, R"({"wait": 2}, )" + taps("PauseButton") + R"({"wait": 0.5})"},
    {"win", 2, R"({"wait": 4})", true},
    {"unlock", 2, R"({"wait": 3.5}, )" + taps("NextLevel") + R"({"wait": 3})", true},
    {"garage", 3, R"({"wait": 2})"},
    {"garage, a locked car", 3, R"({"wait": 2}, )" + taps("CarCard_3") + R"({"wait": 1})"},
    {"garage colours", 3, R"({"wait": 2}, )" + taps("GarrageVkladkiButtons1") + R"({"wait": 1})"},
    {"drift arena", 4, R"({"wait": 3})"},
};

struct Element {
    std::string name;
    tv::ScreenRect box;
    int node = 0;
    bool modal = false;
};

// The shared part of two boxes, when it is more than a sliver.
std::optional<tv::ScreenRect> overlap(const tv::ScreenRect& a, const tv::ScreenRect& b, float slack) {
    const tv::ScreenRect both{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    if (both.max.x - both.min.x <= slack || both.max.y - both.min.y <= slack)
        return std::nullopt;
    return both;
}

bool inside(const tv::ScreenRect& inner, const tv::ScreenRect& outer) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
           inner.max.x <= outer.max.x + 0.5f && inner.max.y <= outer.max.y + 0.5f;
}

bool upright(const tv::UiNode& n) {
    const float r = std::fmod(std::abs(n.rotationDegrees), 90.0f);
    return r < 1.0f || r > 89.0f;
}

class ScreenLayout : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { font = tv::Font::load(tv::findFontFile()); }
    static void TearDownTestSuite() { font.reset(); }
    static std::unique_ptr<tv::Font> font;

    // The ink of a label: its measured text, placed in its box as it is drawn.
    static tv::ScreenRect textBox(const tv::UiNode& n, const tv::Label& label) {
        const tv::ScreenRect box = n.screenBounds();
        const float scale = n.uiScale * n.scale.y;
        glm::vec2 size = font->measure(label.parsed().text, label.fontSize) * scale;
        size = glm::min(size, box.size());
        glm::vec2 min = box.min + (box.size() - size) * 0.5f;
        switch (label.align) {
        case tv::TextAlign::Left:
        case tv::TextAlign::TopLeft:
        case tv::TextAlign::BottomLeft:
            min.x = box.min.x;
            break;
        case tv::TextAlign::Right:
        case tv::TextAlign::TopRight:
        case tv::TextAlign::BottomRight:
            min.x = box.max.x - size.x;
            break;
        default:
            break;
        }
        return tv::ScreenRect::fromXywh(min.x, min.y, size.x, size.y);
    }

    static bool solid(const tv::UiNode& n) {
        const tv::Image* image = n.object->getComponent<tv::Image>();
        return image && image->sprite.icon == tv::Icon::None && image->color.a * n.alpha > 0.95f;
    }

    // The last full-window shade is the open dialog's backdrop; -1 without one.
    static int dialogShade(const std::vector<tv::UiNode>& nodes, glm::vec2 screen) {
        int shade = -1;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const tv::Image* image = nodes[i].object->getComponent<tv::Image>();
            if (image && image->sprite.icon == tv::Icon::None && image->color.a * nodes[i].alpha > 0.3f &&
                inside(tv::ScreenRect{{0.0f, 0.0f}, screen}, nodes[i].screenBounds()))
                shade = static_cast<int>(i);
        }
        return shade;
    }

    // Whether a solid panel of the dialog (its backdrop too, when that is solid) covers the box.
    static bool coveredByDialog(const std::vector<tv::UiNode>& nodes, int shade, const tv::ScreenRect& box) {
        if (shade < 0)
            return false;
        for (size_t j = static_cast<size_t>(shade); j < nodes.size(); ++j)
            if (solid(nodes[j]) && inside(box, nodes[j].screenBounds()))
                return true;
        return false;
    }

    // Texts, controls and icons as they show on the screen now.
    static std::vector<Element> elements(const std::vector<tv::UiNode>& nodes, int shade) {
        std::vector<Element> out;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const tv::UiNode& n = nodes[i];
            if (n.alpha < 0.05f || !upright(n))
                continue;
            Element e{n.object->name(), n.screenBounds(), static_cast<int>(i), static_cast<int>(i) > shade};
            if (const tv::Label* label = n.object->getComponent<tv::Label>()) {
                if (label->parsed().text.empty() || label->color.a < 0.05f)
                    continue;
                e.box = textBox(n, *label);
            } else if (const tv::Image* image = n.object->getComponent<tv::Image>()) {
                // Plain panels frame things; a control with no face is a tap area over something drawn.
                if (image->sprite.icon == tv::Icon::None && !n.object->getComponent<tv::Button>())
                    continue;
                if (image->color.a * n.alpha < 0.05f)
                    continue;
            } else {
                continue;
            }
            // Under the dialog and covered whole by one of its solid panels: not seen.
            if (e.modal || !coveredByDialog(nodes, shade, e.box))
                out.push_back(e);
        }
        return out;
    }

    // One on the other (a caption on its button), or both parts of one
    // small widget (a card with its picture, lock and price): laid out
    // together on purpose.
    static bool related(const std::vector<tv::UiNode>& nodes, int a, int b, glm::vec2 screen) {
        std::vector<int> above;
        for (int up = a; up >= 0; up = nodes[static_cast<size_t>(up)].parent)
            above.push_back(up);
        for (int up = b; up >= 0; up = nodes[static_cast<size_t>(up)].parent)
            if (std::find(above.begin(), above.end(), up) != above.end()) {
                if (up == a || up == b)
                    return true;
                const glm::vec2 size = nodes[static_cast<size_t>(up)].screenBounds().size();
                return size.x * size.y < screen.x * screen.y / 8.0f;
            }
        return false;
    }
};

std::unique_ptr<tv::Font> ScreenLayout::font;

TEST_P(ScreenLayout, NoTwoElementsOfAScreenOverlap) {
    ASSERT_TRUE(font);
    const std::string size = GetParam();
    const int width = std::stoi(size.substr(0, size.find('x')));
    const int height = std::stoi(size.substr(size.find('x') + 1));
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(std::string(screen.name) + " at " + size);
        const auto dir = makeTempDir("tarvello-layout");
        writeFile(dir / "script.json", "[" + screen.steps + "]");
        tv::AppOptions options = inProcessRun(dir, screen.world);
        options.width = width;
        options.height = height;
        {
            tv::Application app(options);
            ASSERT_EQ(app.startHeadless(), 0);
            for (int frame = 1; !app.scriptDone(); ++frame) {
                app.runHeadlessFrame();
                if (screen.win && frame == 60)
                    if (auto* game = findActive<tv::GameController>(app.engine()))
                        game->Wincheck();
                ASSERT_LT(frame, 60 * 60);
            }
            ASSERT_EQ(app.scriptError(), "");
            tv::World& world = *app.engine().world();
            const glm::vec2 screenSize(app.engine().input().screenSize());
            const std::vector<tv::UiNode> nodes = tv::layoutInterface(world, screenSize, {});
            const int shade = dialogShade(nodes, screenSize);
            const std::vector<Element> shown = elements(nodes, shade);
            EXPECT_GT(shown.size(), 3u);
            // Behind a dialog only what shows round it counts; without one,
            // everything counts against everything.
            std::ostringstream clashes;
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    const Element& a = shown[i];
                    const Element& b = shown[j];
                    if (related(nodes, a.node, b.node, screenSize) || (!a.modal && !b.modal))
                        continue;
                    const std::optional<tv::ScreenRect> both = overlap(a.box, b.box, 2.0f);
                    // Where the dialog's card lies between them, the one behind does not show.
                    if (both && (a.modal == b.modal || !coveredByDialog(nodes, shade, *both)))
                        clashes << "  " << a.name << " and " << b.name << "\n";
                }
            EXPECT_EQ(clashes.str(), "") << "overlapping:\n" << clashes.str();
        }
        std::filesystem::remove_all(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayout, ::testing::Values("540x960", "1080x1920", "540x1260"),
                         [](const auto& info) {
                             std::string n = info.param;
                             return "Size" + n.replace(n.find('x'), 1, "by");
                         });

} // namespace
