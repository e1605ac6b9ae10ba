#include "app/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tv {

namespace {

constexpr float kCanvas = 512.0f; // the SVG's units

struct Colour {
    uint8_t r, g, b;
};

// A rounded box, or a stroke with round caps from (x0, y0) to (x1, y1);
// a circle is a stroke of length zero.
struct Shape {
    enum Kind { Box, Stroke } kind;
    float x0, y0, x1, y1; // the box's corners, or the stroke's ends
    float radius;         // the corner radius, or half the stroke's width
    Colour colour;
};

constexpr Colour kAsphalt{46, 52, 64};
constexpr Colour kLine{236, 239, 244};
constexpr Colour kRoute{250, 204, 21};
constexpr Colour kBody{220, 38, 38};
constexpr Colour kGlass{30, 41, 59};
constexpr Colour kTyre{15, 15, 18};

// The route's dashes follow a cubic from the car's nose into the bay.
void addRoute(std::vector<Shape>& shapes) {
    const float px[4] = {160, 160, 372, 372};
    const float py[4] = {286, 180, 300, 176};
    auto at = [](float t, const float* p) {
        const float u = 1.0f - t;
        return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
    };
    constexpr int kDashes = 6;
    for (int i = 0; i < kDashes; ++i) {
        const float t0 = (static_cast<float>(i) + 0.15f) / kDashes;
        const float t1 = (static_cast<float>(i) + 0.65f) / kDashes;
        shapes.push_back({Shape::Stroke, at(t0, px), at(t0, py), at(t1, px), at(t1, py), 11, kRoute});
    }
}

std::vector<Shape> iconShapes() {
    std::vector<Shape> s;
    s.push_back({Shape::Box, 0, 0, kCanvas, kCanvas, 96, kAsphalt});
    // The bay, open towards the car.
    s.push_back({Shape::Stroke, 306, 56, 306, 226, 9, kLine});
    s.push_back({Shape::Stroke, 438, 56, 438, 226, 9, kLine});
    s.push_back({Shape::Stroke, 306, 56, 438, 56, 9, kLine});
    addRoute(s);
    // The car from above, nose up: tyres, body, windscreen and rear window.
    for (float y : {316.0f, 420.0f})
        for (float x : {98.0f, 206.0f})
            s.push_back({Shape::Box, x, y, x + 18, y + 46, 7, kTyre});
    s.push_back({Shape::Box, 106, 292, 214, 484, 34, kBody});
    s.push_back({Shape::Box, 122, 334, 198, 376, 12, kGlass});
    s.push_back({Shape::Box, 126, 436, 194, 464, 10, kGlass});
    return s;
}

// Signed distance from a point to the shape's edge, negative inside.
float distance(const Shape& s, float x, float y) {
    if (s.kind == Shape::Box) {
        const float cx = (s.x0 + s.x1) * 0.5f, cy = (s.y0 + s.y1) * 0.5f;
        const float hx = (s.x1 - s.x0) * 0.5f - s.radius, hy = (s.y1 - s.y0) * 0.5f - s.radius;
        const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - s.radius;
    }
    const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const float length2 = dx * dx + dy * dy;
    const float t =
        length2 > 0 ? std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy)) - s.radius;
}

} // namespace

std::vector<uint8_t> drawAppIcon(int size) {
    const std::vector<Shape> shapes = iconShapes();
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    const float unitsPerPixel = kCanvas / static_cast<float>(size);
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            const float x = (static_cast<float>(col) + 0.5f) * unitsPerPixel;
            const float y = (static_cast<float>(row) + 0.5f) * unitsPerPixel;
            // Painted back to front, each shape over the last: colours are
            // premultiplied while they are mixed.
            float r = 0, g = 0, b = 0, a = 0;
            for (const Shape& s : shapes) {
                const float cover = std::clamp(0.5f - distance(s, x, y) / unitsPerPixel, 0.0f, 1.0f);
                r = s.colour.r * cover + r * (1 - cover);
                g = s.colour.g * cover + g * (1 - cover);
                b = s.colour.b * cover + b * (1 - cover);
                a = cover + a * (1 - cover);
            }
            uint8_t* p =
                &pixels[(static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(col)) *
                        4];
            if (a > 0) {
                p[0] = static_cast<uint8_t>(std::lround(r / a));
                p[1] = static_cast<uint8_t>(std::lround(g / a));
                p[2] = static_cast<uint8_t>(std::lround(b / a));
            }
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return pixels;
}

std::string appIconSvg() {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n";
    char line[256];
    for (const Shape& s : iconShapes()) {
        const Colour c = s.colour;
        if (s.kind == Shape::Box)
            std::snprintf(
                line, sizeof line,
                "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"#%02x%02x%02x\"/>\n",
                s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0, s.radius, c.r, c.g, c.b);
        else
            std::snprintf(line, sizeof line,
                          "  <line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#%02x%02x%02x\" "
                          "stroke-width=\"%g\" stroke-linecap=\"round\"/>\n",
                          s.x0, s.y0, s.x1, s.y1, c.r, c.g, c.b, s.radius * 2);
        svg += line;
    }
    return svg + "</svg>\n";
}

} // namespace tv
