#pragma once
// What a frame would show, boiled down to one number: every camera, light
// and visible mesh with its place and paint, and every interface item. Two
// frames with the same signature look the same, so the second need not be
// drawn. Live particles and skid marks change by themselves every frame:
// with any of them showing, no two signatures are equal.

#include <glm/glm.hpp>

#include <cstdint>

namespace tv {

class DrawList2D;
class RenderScene;

class FrameSignature {
public:
    // The signature of a frame of scene (may be null) under overlay (may be
    // null) at size; `moving` is set when something in it moves by itself.
    static uint64_t of(const RenderScene* scene, const DrawList2D* overlay, glm::ivec2 size, bool* moving);
};

} // namespace tv
