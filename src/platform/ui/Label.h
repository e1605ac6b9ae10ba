#pragma once
// Label: a text of the interface, aligned inside its rectangle. Rich-text
// colour tags in the text (see RichText.h) colour parts of it; text() gives
// the text back exactly as it was set, tags included.

#include "platform/core/Component.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/RichText.h"

#include <glm/glm.hpp>

#include <string>

namespace tv {

class Label final : public ComponentOf<Label> {
public:
    glm::vec4 color{1.0f};
    float fontSize = 48.0f; // reference pixels
    TextAlign align = TextAlign::Center;
    // Labels let presses through unless asked to take them.
    bool raycastTarget = false;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // With rich text off, tags are shown as they are.
    bool richText() const { return richText_; }
    void setRichText(bool on);
    // The text as drawn: tags stripped, colour runs.
    const RichText& parsed() const { return parsed_; }

    unsigned phases() const override { return 0; }

private:
    void parse();

    std::string text_;
    RichText parsed_;
    bool richText_ = true;
};

} // namespace tv
