#pragma once
// Component: behaviour attached to an object. The hooks run in this order:
//   onCreate      once, when the object is first active in a world
//   onEnable      each time the component becomes active (after onCreate)
//   onStart       once, before its first update or physics step
//   physicsStep   every fixed physics step (0.02 s) while active
//   update        every frame while active
//   lateUpdate    every frame, after all updates and routines
//   onDisable     each time it stops being active
//   onDestroy     once, when the object is destroyed at the end of a frame
// An inactive object gets no updates. Components of a template are inert.
// Within each phase (physicsStep, update, lateUpdate) components run by
// stepOrder(): lower first, equal orders in creation order. A component added
// during a phase first runs in a later one; a destroyed one stops at once.

#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class Object;
class Node;
class World;
class Engine;

// What a physics contact or trigger entry tells the components involved.
struct Collision {
    Object* other = nullptr;
    std::string otherTag;
    Node* otherNode = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
    // Total impulse of the contact's first step, along the normal (N·s).
    float impulse = 0.0f;
};

class Component : public Lifetime {
public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Object& object() const { return *object_; }
    Node& node() const;
    // The world this component lives in; null while in a template.
    World* world() const;
    // The engine running that world.
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in its world, and created.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Timed routines owned by this component; they stop with it, and when
    // its object is deactivated. Starting runs the routine up to its first wait.
    void startRoutine(const std::string& name, Routine routine);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();
    bool isRoutineRunning(const std::string& name) const;

    // A deep copy for template instantiation; Refs inside it are remapped.
    virtual std::unique_ptr<Component> clone() const = 0;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void physicsStep(float /*dt*/) {}
    virtual void update(float /*dt*/) {}
    virtual void lateUpdate(float /*dt*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    // Physics events, delivered during the physics step to the components of
    // the object that owns the body.
    virtual void onContactBegin(const Collision& /*collision*/) {}
    virtual void onTriggerEnter(const Collision& /*collision*/) {}
    virtual void onTriggerExit(const Collision& /*collision*/) {}

    // Update phases this component takes part in (avoids empty virtual calls).
    enum Phase : unsigned { kUpdate = 1, kLateUpdate = 2, kPhysicsStep = 4 };
    virtual unsigned phases() const { return kUpdate | kLateUpdate | kPhysicsStep; }

    // Where the component runs in each phase: lower first, ties in creation order.
    virtual int stepOrder() const { return 0; }
    // Call when stepOrder() starts returning another value; the world sorts
    // again before its next phase, never in the middle of one.
    void stepOrderChanged();

private:
    friend class Object;
    friend class World;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    // The world's bookkeeping: creation rank, the step order read when it
    // was last sorted, and whether it is in the world's phase lists.
    uint64_t creation_ = 0;
    int sortedOrder_ = 0;
    bool listed_ = false;
};

// Gives a component its clone() through its copy constructor.
template <class Derived, class Base = Component> class ComponentOf : public Base {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace tv
