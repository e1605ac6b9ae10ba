#pragma once
// ImmediateLabels: text drawn for one frame at a rectangle in window pixels
// (not scaled by any canvas), over every canvas. Components call drawLabel
// from their per-frame hooks each frame they want the text shown; the list
// empties at the end of every frame. Rich-text colour tags apply.
//   world.system<ImmediateLabels>().drawLabel(ScreenRect::fromXywh(10, 10, 200, 25), "WASD to move");

#include "platform/core/World.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/ScreenRect.h"

#include <string>
#include <vector>

namespace tv {

class ImmediateLabels : public WorldSystem {
public:
    struct Entry {
        ScreenRect rect;
        std::string text;
        glm::vec4 color;
        float fontSize;
        TextAlign align;
    };

    explicit ImmediateLabels(World&) {}

    void drawLabel(const ScreenRect& rect, std::string text, glm::vec4 color = glm::vec4(1.0f),
                   float fontSize = 16.0f, TextAlign align = TextAlign::TopLeft);
    const std::vector<Entry>& entries() const { return entries_; }
    // Appends this frame's labels to a draw list.
    void appendTo(DrawList2D& list) const;

    void frameEnd() override { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

} // namespace tv
