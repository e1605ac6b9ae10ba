#pragma once
// RigidBody: makes its object a body of the physics world. The body takes its
// shape from the colliders on its object and below it, and its placement
// from the object's node: moving the node teleports the body; after each
// physics step a dynamic body writes its placement back to the node.
// Units: metres, kilograms, seconds; angular values in radians.

#include "platform/core/Component.h"
#include "platform/physics/PhysicsLink.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace tv {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class RigidBody : public ComponentOf<RigidBody> {
public:
    // Axes the solver may not move or turn the body along.
    enum Constraint : unsigned {
        kFreezePositionX = 1,
        kFreezePositionY = 2,
        kFreezePositionZ = 4,
        kFreezeRotationX = 8,
        kFreezeRotationY = 16,
        kFreezeRotationZ = 32,
    };

    float mass() const { return mass_; }
    // Non-positive or non-finite masses are replaced by 1.
    void setMass(float mass);
    // A kinematic body is moved only by its node and movePosition /
    // moveRotation; it pushes dynamic bodies and is not pushed. The flag may
    // change at any time and takes effect before the next physics step.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // In the node's frame (unscaled), (0, 0, 0) at the node's origin.
    const glm::vec3& centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const glm::vec3& local);
    glm::vec3 worldCenterOfMass() const;
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned constraints);
    // Bullet's damping: the fraction of velocity lost per second, in [0, 1].
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    // Velocities of the centre of mass. Setting them has no effect on a
    // kinematic body, whose velocity follows from its moves.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);

    // Physics moves, applied in the next step: a kinematic body sweeps to the
    // target within the step (pushing what lies in its way), a dynamic body
    // is put there and keeps its velocity.
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);

    // Applied during the next physics step, then cleared.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // Bullet lets bodies at rest sleep until something touches them.
    bool isSleeping() const;
    void wakeUp();
    // Stops the body where it stands and lets it sleep, wheels and all: a
    // car on wheels casts no rays while asleep. A push, a physics move, a
    // node move, motor torque on a wheel or a touch by a moving body wakes it;
    // once woken it keeps awake as before until told to sleep again.
    void sleep();
    // Above 0, the body puts itself to sleep (as sleep() does) once it has
    // moved slower than this, in units and in radians per second, for half
    // a second. 0, the default, leaves sleeping to Bullet, which never puts
    // a body on wheels to sleep.
    float sleepThreshold() const { return sleepThreshold_; }
    void setSleepThreshold(float threshold);

    void onEnable() override;
    void onDisable() override;
    unsigned phases() const override { return 0; }

private:
    friend class PhysicsWorld;
    void changed();

    // Pushes the pending forces and moves to Bullet; dt is the coming step.
    struct Pending {
        glm::vec3 force{0.0f}, torque{0.0f};
        glm::vec3 impulse{0.0f}, angularImpulse{0.0f};
        glm::vec3 acceleration{0.0f}, angularAcceleration{0.0f};
        glm::vec3 velocityChange{0.0f}, angularVelocityChange{0.0f};
        std::optional<glm::vec3> position;
        std::optional<glm::quat> rotation;
        bool any = false;
    };

    PhysicsLink link_;
    Pending pending_;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 centerOfMass_{0.0f};
    float sleepThreshold_ = 0.0f;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    unsigned constraints_ = 0;
    bool kinematic_ = false;
    bool useGravity_ = true;
};

} // namespace tv
