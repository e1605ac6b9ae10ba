#pragma once
// WheelCollider: a ray-cast wheel of the body above it (Bullet's raycast
// vehicle). The suspension hangs from the wheel's centre straight down the
// body's up axis; the wheel is assumed to face the body's forward axis.
// Positive motor torque drives forward (+z of the body), positive steer
// angles (degrees) turn right.

#include "platform/core/Component.h"
#include "platform/physics/PhysicsLink.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {

class Collider;
class RigidBody;

struct WheelHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Suspension force pressing the wheel on the ground (N).
    float force = 0.0f;
    // Sideways speed of the contact point over its ground speed (at least
    // 1 m/s): the sine of the slip angle, positive when sliding to the right.
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
    Object* object = nullptr;
};

class WheelCollider : public ComponentOf<WheelCollider> {
public:
    // Shape and suspension; bad values fall back to small positive ones.
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& local);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float distance);
    // Spring (N/m) and damper (N·s/m) of the suspension.
    float suspensionSpring() const { return spring_; }
    void setSuspensionSpring(float spring);
    float suspensionDamper() const { return damper_; }
    void setSuspensionDamper(float damper);
    // Tyre grip: the friction coefficient against the suspension force.
    float friction() const { return friction_; }
    void setFriction(float friction);

    // Inputs, read every physics step.
    float motorTorque = 0.0f; // N·m
    float brakeTorque = 0.0f; // N·m
    float steerAngle = 0.0f;  // degrees

    // Results of the last physics step.
    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const;
    // World placement of the wheel's visual: its centre and its rotation
    // (steering and rolling included).
    void getWorldPose(glm::vec3& position, glm::quat& rotation) const;
    float rpm() const { return rpm_; }

    RigidBody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    unsigned phases() const override { return 0; }

private:
    friend class PhysicsWorld;
    void changed();

    PhysicsLink link_;
    glm::vec3 center_{0.0f};
    float radius_ = 0.35f;
    float suspensionDistance_ = 0.3f;
    float spring_ = 35000.0f;
    float damper_ = 4500.0f;
    float friction_ = 1.0f;

    bool grounded_ = false;
    bool hasPose_ = false;
    WheelHit hit_;
    Ref<Collider> groundCollider_;
    glm::vec3 posePosition_{0.0f};
    glm::quat poseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float rpm_ = 0.0f;
};

} // namespace tv
