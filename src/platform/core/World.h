#pragma once
// World: the objects of one loaded world (main menu, road map, play, garage)
// and the per-world systems (routines, physics, interface). Loading another
// world discards this one whole; only static state survives.

#include "platform/core/ObjectStore.h"
#include "platform/routines/RoutineScheduler.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

namespace tv {

class Engine;
class Component;
class World;

// A per-world service such as the physics world. Created on first use by
// World::system<T>() with a constructor taking World&.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // After the components' physics-step hooks of each fixed step.
    virtual void physicsStep(float /*dt*/) {}
    // When an object is about to be destroyed (its components still exist).
    virtual void objectDestroyed(Object& /*object*/) {}
    // At the end of each frame, after destruction.
    virtual void frameEnd() {}
};

class World : public ObjectStore {
public:
    World(Engine& engine, int buildIndex);
    ~World() override;

    Engine& engine() const { return engine_; }
    int buildIndex() const { return buildIndex_; }
    World* asWorld() override { return this; }

    // A deep copy of source and its subtree under parent, keeping its local
    // placement. Refs inside the copy that pointed into source point into
    // the copy. The copy's components are created after all of it exists.
    Object* instantiate(const Object& source, Node* parent = nullptr);
    Object* instantiate(const Object& source, const glm::vec3& position, const glm::quat& rotation,
                        Node* parent = nullptr);

    // Marks the object and its subtree for destruction at the end of the frame.
    void destroy(Object* object);

    RoutineScheduler& routines() { return routines_; }
    const RoutineScheduler& routines() const { return routines_; }

    template <class T> T& system() {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return *t;
        systems_.push_back(std::make_unique<T>(*this));
        return static_cast<T&>(*systems_.back());
    }
    template <class T> T* findSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    // Loop phases, called by the engine.
    void runStarts();
    void runPhysicsStep(float dt);
    void runUpdate(float dt);
    void runLateUpdate(float dt);
    void finishFrame();
    void broadcastFocus(bool focused);

    // Components of active objects in creation order (for dumps and tests).
    std::vector<Object*> activeObjects() const;

private:
    friend class Object;
    friend class Component;

    void objectAdded(Object& object) override;
    void componentAdded(Component& component) override;
    void activeChanged(Object& object);
    void bringToLife(Object& object);
    void componentBecameActive(Component& c);
    void componentBecameInactive(Component& c);
    Object* cloneTree(const Object& source, Node* parent, CloneContext& ctx, std::vector<Object*>& created);
    void destroyNow(Object& object);
    static bool runsBefore(const Component* a, const Component* b);
    void listRunnable(Component& c);
    void refreshPhaseLists();
    template <class Fn> void forEachRunnable(int list, Fn&& fn);

    Engine& engine_;
    int buildIndex_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<Component*> components_;   // every component, creation order
    std::vector<Component*> pendingStart_; // created, not yet started
    // Per phase (update, late update, physics step): the started components
    // that take part in it and were active when last looked at, by
    // (stepOrder, creation). A component joins as it starts or comes back
    // to life; one that stops is dropped before the next phase.
    static constexpr int kPhaseLists = 3;
    std::vector<Component*> phaseLists_[kPhaseLists];
    int runningList_ = -1; // the phase list being run, if any
    size_t runningAt_ = 0; // and the position in it
    uint64_t created_ = 0; // components added so far
    std::vector<Object*> pendingDestroy_;
    int quiet_ = 0; // > 0 while a copy is being assembled: hooks wait
    bool compactNeeded_ = false;
    bool sweepNeeded_ = false;   // a listed component stopped since the last phase
    bool runOrderStale_ = false; // a step order changed since the last sort
};

} // namespace tv
