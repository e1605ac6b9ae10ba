#pragma once
// The link from a physics component to its record inside the physics world.
// A copied component (template instantiation) starts unlinked.

#include <glm/glm.hpp>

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
    int index = -1;
};

} // namespace tv
