#pragma once
// What the interface hands the renderer each frame: flat 2D primitives in
// window pixels (origin top left), drawn in order over the 3D view.

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace tv {

// The built-in vector icons (the game ships no image files).
enum class Icon {
    None,
    Heart,
    Coin,
    Gem,
    Star,
    Ticket,
    Lock,
    Tick,
    Cross,
    Arrow,
    Hand,
    Gear,
    Play,
    Home,
    Back,
    VideoCamera,
    CarSilhouette,
    Speaker,
    // Faces whose eyes and mouths are cut out of the silhouette: drawn over
    // a dark disc, the features show dark.
    EmojiSmile,
    EmojiLaugh,
    EmojiWow,
    EmojiAngry,
    EmojiScared,
    EmojiCool,
    EmojiWink,
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
enum class FillMethod { None, Horizontal, Radial };

struct DrawItem2D {
    enum class Kind { Rect, Icon, Texture, Text };
    Kind kind = Kind::Rect;
    glm::vec2 min{0.0f};          // top-left corner, pixels
    glm::vec2 max{0.0f};          // bottom-right corner, pixels
    glm::vec4 color{1.0f};        // RGBA 0..1; multiplies icons, textures, text
    float cornerRadius = 0.0f;    // Rect: rounded corners, pixels
    float rotationDegrees = 0.0f; // clockwise about pivot
    glm::vec2 pivot{0.5f};        // 0..1 within the rect
    Icon icon = Icon::None;
    unsigned texture = 0; // Texture: a render target's texture id
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f; // 0..1
    std::string text;        // Text: plain text, already stripped of tags
    // Text: colour changes from rich-text tags; byte offset into text where
    // each colour starts (before the first run, `color` applies).
    struct ColorRun {
        size_t start;
        glm::vec4 color;
    };
    std::vector<ColorRun> colorRuns;
    float fontSize = 32.0f; // pixels
    TextAlign align = TextAlign::Center;
    glm::vec4 clip{0.0f}; // xy min, zw max; zero size = no clip
};

class DrawList2D {
public:
    void clear() { items_.clear(); }
    void add(const DrawItem2D& item) { items_.push_back(item); }
    const std::vector<DrawItem2D>& items() const { return items_; }

private:
    std::vector<DrawItem2D> items_;
};

} // namespace tv
