/*
 * Keeps the activity state and component lists of objects, and the ownership of objects by their
 * store. A change to an object's own flag or parent is recomputed down the tree, and the world is
 * told about the objects whose effective state flips. Stores own objects in a flat list, while the
 * nodes link them into trees with plain pointers.
 */
#include "platform/core/Object.h"

#include "platform/core/Component.h"
#include "platform/core/ObjectStore.h"
#include "platform/core/World.h"

namespace tv {

Object::Object(ObjectStore* store, std::string name) : store_(store), name_(std::move(name)), node_(this) {}

// Defined here because destroying the component list needs the complete Component type.
Object::~Object() = default;

World* Object::world() const {
    return store_->asWorld();
}

void Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    c.created_ = false;
    c.started_ = false;
    c.enabledCalled_ = false;
    c.listed_ = false;
    components_.push_back(std::move(component));
    // A remembered lookup may hold null for a type that this component now satisfies.
    lookups_.clear();
    store_->componentAdded(c);
}

void Object::setActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    refreshActiveInHierarchy();
}

void Object::onParentChanged() {
    refreshActiveInHierarchy();
}

void Object::refreshActiveInHierarchy() {
    const Object* parent = parentObject();
    const bool now = active_ && (!parent || parent->activeInHierarchy_);
    // Children depend on this object only through the effective flag, so an unchanged value ends
    // the walk. A child switched off by its own flag stays inactive when its parent comes back.
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    if (World* w = world())
        w->activeChanged(*this);
    for (Node* child : node_.children())
        child->object().refreshActiveInHierarchy();
}

Object* Object::findChild(const std::string& name) const {
    for (Node* c : node_.children())
        if (c->object().name() == name)
            return &c->object();
    return nullptr;
}

Object* Object::findDescendant(const std::string& name) const {
    for (Node* c : node_.children()) {
        if (c->object().name() == name)
            return &c->object();
        if (Object* found = c->object().findDescendant(name))
            return found;
    }
    return nullptr;
}

ObjectStore::~ObjectStore() {
    // Break the hierarchy first so that no node points at a freed parent.
    for (auto& o : objects_) {
        o->node_.parent_ = nullptr;
        o->node_.children_.clear();
    }
    objects_.clear();
}

Object* ObjectStore::createObject(const std::string& name, Node* parent) {
    auto object = std::make_unique<Object>(this, name);
    Object* raw = object.get();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->node_.parent_ = parent;
        parent->children_.push_back(&raw->node_);
        raw->node_.forceDirty();
        // Set before objectAdded, so the hook sees a child of an inactive parent as inactive.
        raw->activeInHierarchy_ = parent->object().activeInHierarchy();
    }
    objectAdded(*raw);
    return raw;
}

Object* ObjectStore::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name() == name && !o->destroyPending())
            return o.get();
    return nullptr;
}

// Hands ownership to the caller, or null if this store does not hold the object; node links are
// left as they are.
std::unique_ptr<Object> ObjectStore::takeObject(Object* object) {
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (it->get() == object) {
            std::unique_ptr<Object> owned = std::move(*it);
            objects_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

Object* ObjectStore::adoptObject(std::unique_ptr<Object> object) {
    object->store_ = this;
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

} // namespace tv
