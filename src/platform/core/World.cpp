#include "platform/core/World.h"

#include "platform/core/Component.h"

#include <algorithm>

namespace tv {

World::World(Engine& engine, int buildIndex) : engine_(engine), buildIndex_(buildIndex) {}

World::~World() {
    routines_.clear();
    for (auto& o : objects_) {
        o->destroyPending_ = true;
        for (auto& c : o->components_)
            componentBecameInactive(*c);
    }
    for (auto& o : objects_) {
        for (auto& s : systems_)
            s->objectDestroyed(*o);
        for (auto& c : o->components_)
            if (c->created_)
                c->onDestroy();
    }
    routines_.clear();
    for (auto& o : objects_) {
        o->node_.parent_ = nullptr;
        o->node_.children_.clear();
    }
    objects_.clear();
}

void World::objectAdded(Object&) {}

void World::componentAdded(Component& c) {
    components_.push_back(&c);
    runOrderStale_ = true;
    if (quiet_ == 0 && c.object().activeInHierarchy()) {
        c.created_ = true;
        c.onCreate();
        componentBecameActive(c);
    }
}

void World::componentBecameActive(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    if (c.enabled_ && !c.enabledCalled_ && c.object().activeInHierarchy() && !c.object().destroyPending()) {
        c.enabledCalled_ = true;
        c.onEnable();
        if (!c.started_)
            pendingStart_.push_back(&c);
    }
}

void World::componentBecameInactive(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

void World::activeChanged(Object& object) {
    if (quiet_ > 0)
        return;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (object.activeInHierarchy()) {
            componentBecameActive(c);
        } else {
            componentBecameInactive(c);
            routines_.stopAll(&c);
        }
    }
}

Object* World::cloneTree(const Object& source, Node* parent, CloneContext& ctx,
                         std::vector<Object*>& created) {
    Object* copy = createObject(source.name(), parent);
    copy->tag_ = source.tag_;
    copy->layer_ = source.layer_;
    copy->active_ = source.active_;
    copy->activeInHierarchy_ = source.active_ && (!parent || parent->object().activeInHierarchy());
    copy->node_.localPosition_ = source.node_.localPosition_;
    copy->node_.localRotation_ = source.node_.localRotation_;
    copy->node_.localScale_ = source.node_.localScale_;
    copy->node_.forceDirty();
    ctx.map(&source, copy);
    created.push_back(copy);
    for (const auto& c : source.components_) {
        std::unique_ptr<Component> clone = c->clone();
        ctx.map(c.get(), clone.get());
        copy->attach(std::move(clone));
    }
    for (Node* child : source.node_.children())
        cloneTree(child->object(), &copy->node_, ctx, created);
    return copy;
}

Object* World::instantiate(const Object& source, Node* parent) {
    std::vector<Object*> created;
    Object* root;
    {
        CloneContext ctx;
        ++quiet_;
        root = cloneTree(source, parent, ctx, created);
        ctx.fixUp();
        --quiet_;
    }
    for (Object* o : created)
        bringToLife(*o);
    return root;
}

Object* World::instantiate(const Object& source, const glm::vec3& position, const glm::quat& rotation,
                           Node* parent) {
    std::vector<Object*> created;
    Object* root;
    {
        CloneContext ctx;
        ++quiet_;
        root = cloneTree(source, parent, ctx, created);
        ctx.fixUp();
        root->node().setPositionAndRotation(position, rotation);
        --quiet_;
    }
    for (Object* o : created)
        bringToLife(*o);
    return root;
}

void World::bringToLife(Object& object) {
    if (!object.activeInHierarchy() || object.destroyPending())
        return;
    for (size_t i = 0; i < object.components_.size(); ++i)
        componentBecameActive(*object.components_[i]);
}

void World::destroy(Object* object) {
    if (!object || object->destroyPending_ || object->world() != this)
        return;
    object->destroyPending_ = true;
    pendingDestroy_.push_back(object);
    for (Node* child : object->node_.children())
        destroy(&child->object());
}

void World::destroyNow(Object& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        componentBecameInactive(c);
        routines_.stopAll(&c);
    }
    for (auto& s : systems_)
        s->objectDestroyed(object);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.created_)
            c.onDestroy();
        routines_.stopAll(&c);
    }
}

void World::finishFrame() {
    while (!pendingDestroy_.empty()) {
        std::vector<Object*> batch;
        batch.swap(pendingDestroy_);
        for (Object* o : batch)
            destroyNow(*o);
        // Unhook the doomed subtrees from surviving parents, then free them.
        for (Object* o : batch) {
            Node* parent = o->node_.parent();
            if (parent && !parent->object().destroyPending_)
                o->node_.detachFromParent();
        }
        for (Component*& c : components_)
            if (c && c->object().destroyPending_)
                c = nullptr;
        // Dropping entries keeps the run order sorted.
        std::erase_if(runOrder_, [](Component* c) { return c->object().destroyPending_; });
        std::erase_if(pendingStart_, [](Component* c) { return c->object().destroyPending_; });
        std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyPending_; });
        compactNeeded_ = true;
    }
    if (compactNeeded_) {
        std::erase(components_, nullptr);
        compactNeeded_ = false;
    }
    for (auto& s : systems_)
        s->frameEnd();
}

void World::runStarts() {
    if (pendingStart_.empty())
        return;
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (c->started_)
            continue;
        if (c->isActiveAndEnabled()) {
            c->started_ = true;
            c->onStart();
        } else {
            pendingStart_.push_back(c);
        }
    }
}

void World::refreshRunOrder() {
    if (!runOrderStale_)
        return;
    runOrderStale_ = false;
    // Orders are read once per sort; components_ is in creation order, so a
    // stable sort keeps ties that way.
    std::vector<std::pair<int, Component*>> keyed;
    keyed.reserve(components_.size());
    for (Component* c : components_)
        if (c)
            keyed.emplace_back(c->stepOrder(), c);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    runOrder_.clear();
    for (const auto& k : keyed)
        runOrder_.push_back(k.second);
}

// Runs one hook over the run order as it stood when the phase began: the
// list is only re-sorted between phases, so nothing is skipped or revisited.
template <class Fn> void World::forEachRunnable(unsigned phase, Fn&& fn) {
    refreshRunOrder();
    const size_t count = runOrder_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = runOrder_[i];
        if ((c->phases() & phase) && c->isActiveAndEnabled() && c->started())
            fn(*c);
    }
}

void World::runPhysicsStep(float dt) {
    runStarts();
    forEachRunnable(Component::kPhysicsStep, [dt](Component& c) { c.physicsStep(dt); });
    for (auto& s : systems_)
        s->physicsStep(dt);
}

void World::runUpdate(float dt) {
    runStarts();
    forEachRunnable(Component::kUpdate, [dt](Component& c) { c.update(dt); });
}

void World::runLateUpdate(float dt) {
    forEachRunnable(Component::kLateUpdate, [dt](Component& c) { c.lateUpdate(dt); });
}

void World::broadcastFocus(bool focused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->isActiveAndEnabled())
            c->onApplicationFocus(focused);
    }
}

std::vector<Object*> World::activeObjects() const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyPending())
            out.push_back(o.get());
    return out;
}

} // namespace tv
