#pragma once
// Owns a set of objects: a world, or a template (a detached object tree that
// worlds copy from and that survives world loads).

#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

class World;

class ObjectStore {
public:
    ObjectStore() = default;
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;
    virtual ~ObjectStore();

    // A new active object at the origin under the given parent (or at the root).
    Object* createObject(const std::string& name, Node* parent = nullptr);

    virtual World* asWorld() { return nullptr; }
    // Objects in creation order.
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    // The first object with that name, searching in creation order.
    Object* find(const std::string& name) const;

protected:
    friend class Object;
    // Hooks for worlds.
    virtual void objectAdded(Object&) {}
    virtual void componentAdded(Component&) {}
    std::unique_ptr<Object> takeObject(Object* object);
    Object* adoptObject(std::unique_ptr<Object> object);

    std::vector<std::unique_ptr<Object>> objects_;
};

// A template: objects laid out once and copied into worlds by
// World::instantiate. Its components never run.
class Prefab : public ObjectStore {
public:
    explicit Prefab(const std::string& rootName = "Prefab") : root_(createObject(rootName)) {}
    Object& root() const { return *root_; }

private:
    Object* root_;
};

} // namespace tv
