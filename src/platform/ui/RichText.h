#pragma once
// Rich-text colour tags in label texts: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=#RGB>, <color=red> (also quoted values) and </color>, nested.
// Styling tags the renderer cannot show (<b>, <i>, <u>, <s>, <size=..>) are
// dropped; anything else that looks like a tag, a tag with an unreadable
// colour, an unmatched </color> and a '<' without '>' stay as plain text. An
// unclosed <color> colours the text up to its end.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct RichTextRun {
    size_t start;                   // byte offset into the stripped text
    std::optional<glm::vec4> color; // empty: the label's own colour
};

struct RichText {
    std::string text;              // tags stripped
    std::vector<RichTextRun> runs; // colour changes, in order, no two at one offset
};

RichText parseRichText(std::string_view source);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue,
// white, black, yellow, cyan, magenta, grey/gray, orange, purple, brown,
// lime, ...), case-insensitive; empty when unreadable.
std::optional<glm::vec4> parseColor(std::string_view value);

} // namespace tv
