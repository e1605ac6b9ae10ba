/*
 * Draws the interface's icons from formulas into one three-channel distance atlas. Small distance
 * functions such as circle, box and polygon are joined by unite and cut into icons; shapes picks
 * the formula for an icon and passes the faces on to emoji. The constructor samples shapes at
 * every pixel of each cell, spread over threads, and stores the distances as bytes. uvRect then
 * gives the cell to draw from. Distances are negative inside a shape, and the three channels hold
 * the main shape, its detail and its highlight.
 */
#include "platform/render/IconAtlas.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <thread>

namespace tv {
namespace {

// Stands for an empty channel: so far outside that it loses every std::min and is stored as 0.
constexpr float kNothing = 1e3f;

float circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

float box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r = 0.0f) {
    const glm::vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The clamp holds the nearest point between a and b, which gives round ends of radius r. The
    // two points must differ, or this divides zero by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Keeps the smallest squared distance to an edge in d and the inside or outside sign in s. The
// corners may run either way round, but neighbouring ones must differ, as each edge's squared
// length is a divisor.
float polygon(glm::vec2 p, std::initializer_list<glm::vec2> list) {
    const std::vector<glm::vec2> v(list);
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j starts at the last corner, so the first round handles the edge that closes the outline.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Each edge that a sideways ray from p crosses flips the sign. An odd number of crossings
        // leaves it negative, which means inside. The >= and < pair keeps a corner at p's height
        // from counting twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

// A five-pointed star with one tip at (0, r). Its inner corners lie at radius r * rf: 0.86 and
// 0.48 put them at about 0.41.
float star5(glm::vec2 p, float r, float rf) {
    const glm::vec2 k1(0.809016994375f, -0.587785252292f);
    const glm::vec2 k2(-k1.x, k1.y);
    p.x = std::abs(p.x);
    // The mirrorings fold the plane onto one tenth of the star, so a single edge from tip to inner
    // corner stands for all ten. Points already on the right side have a dot product of zero or
    // less and stay put.
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    const glm::vec2 ba = rf * glm::vec2(-k1.y, k1.x) - glm::vec2(0, 1);
    // ba is the edge divided by r, so the clamp runs to r and not to 1.
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (side < 0.0f ? -1.0f : 1.0f);
}

float heart(glm::vec2 p) {
    // Unit heart with its tip at the origin, about 1.2 wide and 1.1 tall.
    p.x = std::abs(p.x);
    // Beyond this diagonal the nearest outline is the round lobe, a circle about (0.25, 0.75) with
    // radius about 0.354.
    if (p.y + p.x > 1.0f)
        return glm::length(p - glm::vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
    // Elsewhere the outline is either the notch at (0, 1) or the straight flank x = y. For p = (0,
    // 0.5) the squared distances are 0.25 and 0.125, so the flank wins, and x < y makes the result
    // about -0.354.
    const glm::vec2 a = p - glm::vec2(0.0f, 1.0f);
    const glm::vec2 b = p - 0.5f * std::max(p.x + p.y, 0.0f);
    const float d = std::sqrt(std::min(glm::dot(a, a), glm::dot(b, b)));
    return p.x - p.y < 0.0f ? -d : d;
}

float unite(std::initializer_list<float> ds) {
    return std::min(ds);
}
// Keeps what is in a but not in b. The edge stays exact, though values away from it may not be
// true distances.
float cut(float a, float b) {
    return std::max(a, -b);
}

// The lower (sign -1) or upper (sign 1) half of a ring: a smile or a frown.
float arc(glm::vec2 p, glm::vec2 c, float r, float thickness, float sign) {
    // thickness is half the width of the stroke. For the smile, centre 0.05, radius 0.48 and
    // thickness 0.07 put the lowest part between y = -0.5 and -0.36. With sign -1 the second term
    // is p.y - c.y, which is negative below the centre and so keeps the lower half.
    return std::max(std::abs(glm::length(p - c) - r) - thickness, sign * (c.y - p.y));
}

// Cells reach from -1 to 1, so this radius leaves 0.14 of room around a face for the distances
// outside its edge.
constexpr float kFace = 0.86f;

// A face with its features cut out.
glm::vec3 face(glm::vec2 p, float features, float detail, float highlight) {
    // Every face gets this spot of shine, joined with any highlight of its own. The features are
    // holes in the first channel rather than paint in another.
    const float shine = circle(p, {-0.42f, 0.5f}, 0.1f);
    return {cut(circle(p, {0.0f, 0.0f}, kFace), features), detail, std::min(shine, highlight)};
}

glm::vec3 emoji(Icon icon, glm::vec2 p) {
    const glm::vec2 left(-0.3f, 0.22f), right(0.3f, 0.22f);
    const float cheeks = std::min(circle(p, {-0.55f, -0.12f}, 0.12f), circle(p, {0.55f, -0.12f}, 0.12f));
    switch (icon) {
    case Icon::EmojiSmile:
        return face(
            p, unite({circle(p, left, 0.11f), circle(p, right, 0.11f), arc(p, {0, 0.05f}, 0.48f, 0.07f, -1)}),
            cheeks, kNothing);
    case Icon::EmojiLaugh: {
        const float eyes =
            std::min(arc(p, {-0.3f, 0.16f}, 0.15f, 0.05f, 1), arc(p, {0.3f, 0.16f}, 0.15f, 0.05f, 1));
        const float mouth = std::max(circle(p, {0.0f, -0.02f}, 0.52f), p.y + 0.02f);
        // The teeth are cut out of the mouth before the mouth is cut out of the face, so the face
        // stays filled there, and the highlight channel marks the same area.
        const float teeth = box(p, {0.0f, -0.1f}, {0.42f, 0.07f});
        return face(p, std::min(eyes, cut(mouth, teeth)), cheeks, teeth);
    }
    case Icon::EmojiWow:
        return face(p,
                    unite({circle(p, {-0.3f, 0.25f}, 0.13f), circle(p, {0.3f, 0.25f}, 0.13f),
                           circle(p, {0.0f, -0.36f}, 0.2f)}),
                    kNothing, kNothing);
    case Icon::EmojiAngry: {
        const float brows = std::min(segment(p, {-0.55f, 0.46f}, {-0.14f, 0.3f}, 0.06f),
                                     segment(p, {0.55f, 0.46f}, {0.14f, 0.3f}, 0.06f));
        const float eyes = std::min(circle(p, {-0.3f, 0.12f}, 0.09f), circle(p, {0.3f, 0.12f}, 0.09f));
        // The frown is the upper half of a ring centred low on the face: -0.72 + 0.38 puts its top
        // at y = -0.34.
        return face(p, unite({brows, eyes, arc(p, {0.0f, -0.72f}, 0.38f, 0.07f, 1)}), cheeks, kNothing);
    }
    case Icon::EmojiScared: {
        const float eyes = std::min(circle(p, {-0.3f, 0.22f}, 0.16f), circle(p, {0.3f, 0.22f}, 0.16f));
        const float mouth = box(p, {0.0f, -0.4f}, {0.3f, 0.08f}, 0.07f);
        // A circle with a triangle on top makes the drop of sweat, which goes in the highlight
        // channel.
        const float drop = std::min(circle(p, {0.58f, 0.42f}, 0.1f),
                                    polygon(p, {{0.49f, 0.45f}, {0.58f, 0.66f}, {0.67f, 0.45f}}));
        return face(p, std::min(eyes, mouth), kNothing, drop);
    }
    case Icon::EmojiCool: {
        const float glasses =
            unite({box(p, {-0.3f, 0.2f}, {0.25f, 0.14f}, 0.08f), box(p, {0.3f, 0.2f}, {0.25f, 0.14f}, 0.08f),
                   segment(p, {-0.7f, 0.26f}, {0.7f, 0.26f}, 0.04f)});
        return face(p, std::min(glasses, arc(p, {0.0f, -0.05f}, 0.38f, 0.06f, -1)), kNothing,
                    circle(p, {-0.38f, 0.26f}, 0.05f));
    }
    case Icon::EmojiWink:
        return face(p,
                    unite({circle(p, left, 0.11f), segment(p, {0.16f, 0.2f}, {0.44f, 0.2f}, 0.05f),
                           arc(p, {0, 0.05f}, 0.48f, 0.07f, -1)}),
                    cheeks, kNothing);
    default:
        break;
    }
    return {kNothing, kNothing, kNothing};
}

// Distances for icon at p, with y pointing up and the cell reaching from -1 to 1 both ways. An
// icon without a formula gives three empty channels.
glm::vec3 shapes(Icon icon, glm::vec2 p) {
    switch (icon) {
    case Icon::Heart: {
        const float s = 0.68f;
        // Scaling p scales the distance too, so it is divided by s again; otherwise the soft edge
        // would be wider than on other icons. The shift puts the tip at y = -0.56 / 0.68, about
        // -0.82.
        const float main = heart(p * s + glm::vec2(0.0f, 0.56f)) / s;
        return {main, kNothing, circle(p, {-0.42f, 0.38f}, 0.13f)};
    }
    case Icon::Coin: {
        const float len = glm::length(p);
        return {len - 0.88f,
                std::min(std::abs(len - 0.66f) - 0.06f, star5(p + glm::vec2(0, 0.03f), 0.36f, 0.45f)),
                circle(p, {-0.42f, 0.42f}, 0.1f)};
    }
    case Icon::Gem: {
        const float main =
            polygon(p, {{-0.55f, 0.64f}, {0.55f, 0.64f}, {0.94f, 0.18f}, {0.0f, -0.84f}, {-0.94f, 0.18f}});
        const float facets = std::min(polygon(p, {{-0.94f, 0.18f}, {-0.3f, 0.18f}, {0.0f, -0.84f}}),
                                      polygon(p, {{0.94f, 0.18f}, {0.3f, 0.18f}, {0.0f, -0.84f}}));
        const float shine = polygon(p, {{-0.55f, 0.64f}, {-0.18f, 0.64f}, {-0.3f, 0.18f}, {-0.94f, 0.18f}});
        return {main, facets, shine};
    }
    case Icon::Star: {
        const float main = star5(p + glm::vec2(0.0f, 0.08f), 0.86f, 0.48f) - 0.06f;
        // The detail is the right half of the star: max with -p.x drops everything left of the
        // middle.
        return {main, std::max(main, -p.x), circle(p, {-0.2f, 0.3f}, 0.09f)};
    }
    case Icon::Ticket: {
        float main = box(p, {0, 0}, {0.92f, 0.56f}, 0.12f);
        main = cut(main, std::min(circle(p, {-0.92f, 0}, 0.2f), circle(p, {0.92f, 0}, 0.2f)));
        float dashes = kNothing;
        for (float y : {-0.36f, -0.12f, 0.12f, 0.36f})
            dashes = std::min(dashes, box(p, {0.4f, y}, {0.04f, 0.07f}, 0.02f));
        return {main, std::min(dashes, star5(p + glm::vec2(0.22f, 0.03f), 0.3f, 0.45f)), kNothing};
    }
    case Icon::Lock: {
        const float body = box(p, {0.0f, -0.32f}, {0.72f, 0.56f}, 0.14f);
        // The shackle's half ring stops at y = 0.3. The legs below have the same half width of
        // 0.12 and run on into the body, whose top is at 0.24, so no gap shows.
        const float arc = std::max(std::abs(glm::length(p - glm::vec2(0, 0.3f)) - 0.42f) - 0.12f, 0.3f - p.y);
        const float legs = std::min(segment(p, {-0.42f, 0.3f}, {-0.42f, 0.0f}, 0.12f),
                                    segment(p, {0.42f, 0.3f}, {0.42f, 0.0f}, 0.12f));
        const float keyhole =
            std::min(circle(p, {0.0f, -0.2f}, 0.14f), box(p, {0.0f, -0.46f}, {0.06f, 0.2f}, 0.03f));
        return {unite({body, arc, legs}), keyhole, kNothing};
    }
    case Icon::Tick:
        return {std::min(segment(p, {-0.72f, 0.04f}, {-0.22f, -0.48f}, 0.17f),
                         segment(p, {-0.22f, -0.48f}, {0.74f, 0.56f}, 0.17f)),
                kNothing, kNothing};
    case Icon::Cross:
        return {std::min(segment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.17f),
                         segment(p, {-0.62f, 0.62f}, {0.62f, -0.62f}, 0.17f)),
                kNothing, kNothing};
    case Icon::Arrow: {
        const float head = polygon(p, {{0.02f, 0.56f}, {0.84f, 0.0f}, {0.02f, -0.56f}}) - 0.06f;
        return {std::min(segment(p, {-0.78f, 0.0f}, {0.2f, 0.0f}, 0.17f), head), kNothing, kNothing};
    }
    case Icon::Hand: {
        const float finger = segment(p, {-0.14f, -0.1f}, {-0.14f, 0.76f}, 0.16f);
        const float palm = box(p, {0.1f, -0.42f}, {0.42f, 0.36f}, 0.22f);
        const float knuckles = std::min(segment(p, {0.1f, -0.1f}, {0.1f, 0.1f}, 0.15f),
                                        segment(p, {0.36f, -0.14f}, {0.36f, 0.02f}, 0.14f));
        const float thumb = segment(p, {-0.3f, -0.42f}, {-0.62f, -0.12f}, 0.14f);
        const float cuff = box(p, {0.1f, -0.86f}, {0.36f, 0.1f}, 0.04f);
        return {unite({finger, palm, knuckles, thumb, cuff}), cuff, circle(p, {-0.19f, 0.66f}, 0.06f)};
    }
    case Icon::Gear: {
        const float len = glm::length(p);
        const float sector = glm::two_pi<float>() / 8.0f;
        // Folds the angle into one sector of 45 degrees centred on the x axis, so the one tooth
        // below appears eight times. An angle of 50 degrees becomes 72.5, then 27.5 after the
        // whole sector is taken off, then 5.
        float a = std::atan2(p.y, p.x) + sector * 0.5f;
        a = a - sector * std::floor(a / sector) - sector * 0.5f;
        const glm::vec2 q(len * std::cos(a), len * std::sin(a));
        const float tooth = box(q, {0.76f, 0.0f}, {0.16f, 0.15f}, 0.04f);
        // The tooth starts at 0.6, inside the disc's radius of 0.64, so the two join without a
        // seam. The hole is cut last, through the finished wheel.
        const float main = cut(std::min(len - 0.64f, tooth), len - 0.26f);
        return {main, std::abs(len - 0.42f) - 0.05f, kNothing};
    }
    case Icon::Play:
        return {polygon(p, {{-0.4f, 0.6f}, {0.66f, 0.0f}, {-0.4f, -0.6f}}) - 0.12f, kNothing, kNothing};
    case Icon::Home: {
        const float roof = polygon(p, {{-0.92f, 0.06f}, {0.0f, 0.84f}, {0.92f, 0.06f}}) - 0.04f;
        const float body = box(p, {0.0f, -0.4f}, {0.62f, 0.5f}, 0.06f);
        const float chimney = box(p, {0.48f, 0.5f}, {0.1f, 0.22f}, 0.02f);
        return {unite({roof, body, chimney}), box(p, {0.0f, -0.58f}, {0.17f, 0.32f}, 0.05f), kNothing};
    }
    case Icon::Back:
        return {std::min(segment(p, {0.32f, 0.68f}, {-0.36f, 0.0f}, 0.18f),
                         segment(p, {-0.36f, 0.0f}, {0.32f, -0.68f}, 0.18f)),
                kNothing, kNothing};
    case Icon::VideoCamera: {
        const float body = box(p, {-0.24f, 0.0f}, {0.6f, 0.42f}, 0.14f);
        const float lens =
            polygon(p, {{0.3f, 0.12f}, {0.92f, 0.44f}, {0.92f, -0.44f}, {0.3f, -0.12f}}) - 0.03f;
        return {std::min(body, lens), circle(p, {-0.5f, 0.14f}, 0.11f), kNothing};
    }
    case Icon::CarSilhouette: {
        const float body = box(p, {0.0f, -0.12f}, {0.94f, 0.25f}, 0.13f);
        const float cabin =
            polygon(p, {{-0.54f, 0.08f}, {-0.3f, 0.54f}, {0.3f, 0.54f}, {0.6f, 0.08f}}) - 0.04f;
        const float arches = std::min(circle(p, {-0.52f, -0.38f}, 0.3f), circle(p, {0.52f, -0.38f}, 0.3f));
        const float wheels = std::min(circle(p, {-0.52f, -0.38f}, 0.23f), circle(p, {0.52f, -0.38f}, 0.23f));
        const float windows =
            std::min(polygon(p, {{-0.42f, 0.14f}, {-0.24f, 0.44f}, {-0.04f, 0.44f}, {-0.04f, 0.14f}}),
                     polygon(p, {{0.04f, 0.14f}, {0.04f, 0.44f}, {0.24f, 0.44f}, {0.46f, 0.14f}}));
        const float hubs = std::min(circle(p, {-0.52f, -0.38f}, 0.08f), circle(p, {0.52f, -0.38f}, 0.08f));
        // The arches are cut before the wheels are added. Their radii of 0.3 and 0.23 leave a gap
        // of 0.07 around each wheel; cutting afterwards would remove the wheels as well.
        return {std::min(cut(std::min(body, cabin), arches), wheels), std::min(windows, wheels), hubs};
    }
    case Icon::Speaker: {
        const float body = box(p, {-0.58f, 0.0f}, {0.2f, 0.26f}, 0.05f);
        const float cone =
            polygon(p, {{-0.46f, 0.26f}, {0.0f, 0.66f}, {0.0f, -0.66f}, {-0.46f, -0.26f}}) - 0.03f;
        // Two sound waves: rings about the cone's mouth, within 50 degrees of its axis.
        const float len = glm::length(p);
        // Zero at 50 degrees from the x axis and negative nearer to it, as 0.766 and 0.643 are the
        // sine and cosine of 50 degrees.
        const float wedge = -p.x * 0.766f + std::abs(p.y) * 0.643f;
        const float waves = std::max(std::min(std::abs(len - 0.4f), std::abs(len - 0.74f)) - 0.08f, wedge);
        return {unite({body, cone, waves}), kNothing, kNothing};
    }
    // A new face needs its case both here and in emoji; without this one it comes out empty.
    case Icon::EmojiSmile:
    case Icon::EmojiLaugh:
    case Icon::EmojiWow:
    case Icon::EmojiAngry:
    case Icon::EmojiScared:
    case Icon::EmojiCool:
    case Icon::EmojiWink:
        return emoji(icon, p);
    case Icon::None:
        break;
    }
    return {kNothing, kNothing, kNothing};
}

// Counts up to EmojiWink, so an icon with a higher value would get no cell, and uvRect would give
// it the last one.
constexpr int kIconCount = static_cast<int>(Icon::EmojiWink) + 1;

} // namespace

// Gives the distances in cell units, before the constructor scales them to pixels.
glm::vec3 IconAtlas::distance(Icon icon, glm::vec2 p) {
    return shapes(icon, p);
}

IconAtlas::IconAtlas() {
    // Rounds up, so a last row that is partly filled still gets its space: 25 icons in 8 columns
    // would take 4 rows.
    const int rows = (kIconCount + kColumns - 1) / kColumns;
    size_ = {kColumns * kCell, rows * kCell};
    // Zero reads as far outside. Cell 0 keeps it, since the loops below start at icon 1.
    pixels_.assign(static_cast<size_t>(size_.x) * size_.y * 3, 0);
    // A cell is 2 units wide, so one unit is half a cell of pixels.
    const float unitsToPixels = kCell * 0.5f;
    auto rasterise = [this, unitsToPixels](int i) {
        const auto icon = static_cast<Icon>(i);
        const int cx = (i % kColumns) * kCell, cy = (i / kColumns) * kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // Samples at pixel centres. Row 0 is the top of the cell, so y is turned over to
                // point up as the formulas expect.
                const glm::vec2 p((x + 0.5f) / kCell * 2.0f - 1.0f, 1.0f - (y + 0.5f) / kCell * 2.0f);
                const glm::vec3 d = shapes(icon, p) * unitsToPixels;
                uint8_t* px = &pixels_[(static_cast<size_t>(cy + y) * size_.x + cx + x) * 3];
                // An edge is stored as 128, kRange pixels or more inside as 255, and as far
                // outside as 0.
                for (int c = 0; c < 3; ++c)
                    px[c] = static_cast<uint8_t>(
                        std::clamp(0.5f - d[c] / (2.0f * kRange), 0.0f, 1.0f) * 255.0f + 0.5f);
            }
    };
    // The icons are made before the first frame: each worker takes every
    // n-th icon, into cells of its own, so the atlas is the same however
    // many there are.
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    // hardware_concurrency may return 0; the clamp then leaves one worker, this thread, and no
    // others are started.
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w)
        threads.emplace_back([&rasterise, w, workers] {
            // With 4 workers, w = 1 draws icons 2, 6, 10 and so on, while this thread draws 1, 5,
            // 9. No two write the same pixels, so no lock is needed.
            for (int i = 1 + w; i < kIconCount; i += workers)
                rasterise(i);
        });
    for (int i = 1; i < kIconCount; i += workers)
        rasterise(i);
    // The workers use rasterise and pixels_ by reference, so all must finish before the
    // constructor returns.
    for (std::thread& t : threads)
        t.join();
}

glm::vec4 IconAtlas::uvRect(Icon icon) const {
    // Values out of range are held to the first or last cell, so the result stays within the
    // atlas.
    const int i = std::clamp(static_cast<int>(icon), 0, kIconCount - 1);
    const glm::vec2 min(static_cast<float>((i % kColumns) * kCell),
                        static_cast<float>((i / kColumns) * kCell));
    // x and y hold the cell's top-left corner, z and w its bottom-right, as fractions of the atlas
    // size.
    return {min / glm::vec2(size_), (min + glm::vec2(kCell)) / glm::vec2(size_)};
}

} // namespace tv
