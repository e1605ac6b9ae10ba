#pragma once
// The link from a physics component to its record inside the physics world.
// A copied component (template instantiation) starts unlinked.

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace tv {

class Node;

namespace physics_detail {
struct Entry;
}

struct PhysicsLink {
    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink&) {}
    PhysicsLink& operator=(const PhysicsLink&) { return *this; }

    physics_detail::Entry* entry = nullptr;
    bool registered = false;
    // Where the component's node hung when it was placed, and its placement
    // relative to the body's node; a change means the shapes need rebuilding.
    Node* placedParent = nullptr;
    glm::mat4 placedRelative{1.0f};
    // The nodes between the component's and the body's, with their local
    // revisions when placedRelative was worked out: while they are the same
    // the placement is too, and need not be worked out again each step.
    struct ChainNode {
        const Node* node = nullptr;
        uint32_t revision = 0;
    };
    static constexpr int kChainKept = 4;
    std::array<ChainNode, kChainKept> placedChain{};
    // -1: a longer chain (or none noted), worked out every step.
    int placedChainLength = -1;
    int index = -1;
};

} // namespace tv
