/*
 * Queues texts for one frame and turns them into draw items in call order. Tags are parsed at each
 * append, which leaves the queue itself unchanged.
 */
#include "platform/ui/ImmediateLabels.h"

#include "platform/ui/RichText.h"

namespace tv {

void ImmediateLabels::drawLabel(const ScreenRect& rect, std::string text, glm::vec4 color, float fontSize,
                                TextAlign align) {
    entries_.push_back({rect, std::move(text), color, fontSize, align});
}

void ImmediateLabels::appendTo(DrawList2D& list) const {
    for (const Entry& e : entries_) {
        RichText rich = parseRichText(e.text);
        DrawItem2D item;
        item.kind = DrawItem2D::Kind::Text;
        item.min = e.rect.min;
        item.max = e.rect.max;
        item.color = e.color;
        item.fontSize = e.fontSize;
        item.align = e.align;
        item.text = std::move(rich.text);
        // A run without a colour, as after the outermost closing tag, takes the entry's own
        // colour.
        for (const RichTextRun& run : rich.runs)
            item.colorRuns.push_back({run.start, run.color.value_or(e.color)});
        list.add(item);
    }
}

} // namespace tv
