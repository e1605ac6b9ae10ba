#include "platform/ui/UiQueries.h"

#include "platform/core/Engine.h"
#include "platform/ui/Label.h"

namespace tv {

namespace {

std::vector<UiNode> layoutNow(World& world, const WorldProjection& projection) {
    return layoutInterface(world, glm::vec2(world.engine().input().screenSize()), projection);
}

} // namespace

std::optional<ScreenRect> visibleWidgetRect(World& world, const std::string& name,
                                            const WorldProjection& projection) {
    for (const UiNode& node : layoutNow(world, projection))
        if (node.object->name() == name)
            return node.screenBounds();
    return std::nullopt;
}

std::map<std::string, std::string> visibleLabelTexts(World& world, const WorldProjection& projection) {
    std::map<std::string, std::string> out;
    for (const UiNode& node : layoutNow(world, projection))
        if (const Label* label = node.object->getComponent<Label>(); label && label->enabled())
            out.emplace(node.object->name(), label->text());
    return out;
}

} // namespace tv
