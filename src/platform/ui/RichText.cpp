/*
 * Scans a text once from left to right, copying plain bytes and turning colour tags into runs that
 * start at byte offsets in the stripped text. A stack of open colours brings back the enclosing
 * colour when an inner tag closes. A tag that is not accepted gives up only its '<' as text, and
 * the scan goes on at the next byte, so the rest of it comes out as plain text too.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tv {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for negative char values, which
    // bytes of UTF-8 text can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    glm::vec4 color;
};

// Names are matched after lowering, so entries here must be lower case. Note that green is half
// intensity and lime is full.
constexpr std::array<NamedColor, 17> kNamedColors{{
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"silver", {0.753f, 0.753f, 0.753f, 1}},
}};

// Takes the digits without the '#'. One bad digit rejects the whole value.
std::optional<glm::vec4> parseHex(std::string_view digits) {
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return std::nullopt;
    std::array<int, 8> d{};
    for (size_t i = 0; i < n; ++i) {
        d[i] = hexDigit(digits[i]);
        if (d[i] < 0)
            return std::nullopt;
    }
    // Alpha stays 1 when only three channels are given.
    glm::vec4 c{1.0f};
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    for (size_t i = 0; i < channels; ++i) {
        // Multiplying by 17 repeats a short digit: 8 gives 136, the same as 88 in the long form,
        // and f gives 255.
        const int v = shortForm ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1];
        c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
    }
    return c;
}

// Tags that only change the style; the renderer draws one face and size.
bool isStyleTag(const std::string& name) {
    return name == "b" || name == "i" || name == "u" || name == "s" || name == "size";
}

} // namespace

std::optional<glm::vec4> parseColor(std::string_view value) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty())
        return std::nullopt;
    if (value.front() == '#')
        return parseHex(value.substr(1));
    const std::string name = lower(value);
    for (const NamedColor& named : kNamedColors)
        if (named.name == name)
            return named.color;
    return std::nullopt;
}

RichText parseRichText(std::string_view source) {
    RichText out;
    out.text.reserve(source.size());
    std::vector<glm::vec4> stack;

    // Records a colour change at the current end of the stripped text. A run already starting
    // there has coloured nothing and is replaced. In "a<color=red></color>b" the red run at offset
    // 1 is removed, and as the colour before it was also the label's own, no run is left.
    auto pushRun = [&out](std::optional<glm::vec4> color) {
        if (!out.runs.empty() && out.runs.back().start == out.text.size())
            out.runs.pop_back();
        const std::optional<glm::vec4> previous =
            out.runs.empty() ? std::optional<glm::vec4>() : out.runs.back().color;
        if (previous != color)
            out.runs.push_back({out.text.size(), color});
    };

    size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c != '<') {
            out.text.push_back(c);
            ++i;
            continue;
        }
        const size_t close = source.find('>', i + 1);
        const size_t nextOpen = source.find('<', i + 1);
        // Another '<' before the '>' means this one is plain text, so in "1 < 2 <color=red>x" the
        // first is kept and the tag is still read.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            out.text.push_back(c);
            ++i;
            continue;
        }
        const std::string_view body = source.substr(i + 1, close - i - 1);
        const bool closing = !body.empty() && body.front() == '/';
        const std::string_view inner = closing ? body.substr(1) : body;
        const size_t eq = inner.find('=');
        // Without '=' the position is npos and the whole of inner is the name. Spaces are not
        // trimmed, so "color =red" does not match.
        const std::string name = lower(inner.substr(0, eq));
        bool consumed = false;
        if (name == "color") {
            if (closing && eq == std::string_view::npos && !stack.empty()) {
                stack.pop_back();
                pushRun(stack.empty() ? std::optional<glm::vec4>() : stack.back());
                consumed = true;
            } else if (!closing && eq != std::string_view::npos) {
                if (auto color = parseColor(inner.substr(eq + 1))) {
                    stack.push_back(*color);
                    pushRun(*color);
                    consumed = true;
                }
            }
        } else if (isStyleTag(name)) {
            consumed = true;
        }
        if (consumed) {
            i = close + 1;
        } else {
            // Only the '<' is copied; jumping past the whole tag would lose its text.
            out.text.push_back(c);
            ++i;
        }
    }
    // A colour change at the very end colours nothing.
    if (!out.runs.empty() && out.runs.back().start == out.text.size())
        out.runs.pop_back();
    return out;
}

} // namespace tv
