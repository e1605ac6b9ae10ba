#pragma once
// Joint: ties this object's body to another body at an anchor point, as a
// ball joint whose swing is held in a cone about an axis and whose twist
// about that axis is limited (a ragdoll's neck, shoulders and hips). The
// joint takes hold as the two bodies stand when it is made: their placement
// then is its rest pose. It is made in the physics step after both bodies
// are simulated and at least one of them is dynamic, and made again
// whenever either body is rebuilt (new colliders, kinematic switched).
// Bodies a joint ties together do not collide with each other.

#include "platform/core/Component.h"
#include "platform/physics/PhysicsLink.h"

#include <glm/glm.hpp>

namespace tv {

class RigidBody;

class Joint : public ComponentOf<Joint> {
public:
    // Read when the joint is made.
    Ref<RigidBody> connectedBody;
    // In this object's node frame, unscaled.
    glm::vec3 anchor{0.0f};
    // The swing cone's axis and the twist axis, in this object's node frame.
    glm::vec3 axis{0.0f, -1.0f, 0.0f};
    // Degrees; a swing limit of 0 or less leaves the joint a free ball joint.
    float swingLimit = 45.0f;
    float twistLimit = 20.0f;

    // The joint holds its two bodies in the physics world now.
    bool isConnected() const;

    void onEnable() override;
    void onDisable() override;
    unsigned phases() const override { return 0; }

private:
    friend class PhysicsWorld;
    PhysicsLink link_;
};

} // namespace tv
