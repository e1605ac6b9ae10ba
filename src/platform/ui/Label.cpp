/*
 * Caches the parsed form of the text, so each change to the text or the switch parses again.
 */
#include "platform/ui/Label.h"

namespace tv {

void Label::setText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    parse();
}

void Label::setRichText(bool on) {
    richText_ = on;
    parse();
}

void Label::parse() {
    parsed_ = richText_ ? parseRichText(text_) : RichText{text_, {}};
}

} // namespace tv
