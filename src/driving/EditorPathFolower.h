#pragma once
// A distance along a Bezier path, laid out with the world; the road map
// gives each level point its place on the road this way.

#include "platform/core/Component.h"

namespace tv {

class BezierPathComponent;

class EditorPathFolower final : public ComponentOf<EditorPathFolower> {
public:
    Ref<BezierPathComponent> Path;
    float Position = 0.0f;

    float position() const { return Position; }

    unsigned phases() const override { return 0; }
};

} // namespace tv
