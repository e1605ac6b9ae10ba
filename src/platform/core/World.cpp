/*
 * Takes the components of one world through their hooks, from creation to destruction. A component
 * gets onCreate and onEnable once its object is active, waits in pendingStart_ for runStarts(),
 * and then joins the sorted phase lists that forEachRunnable() walks. Flags on the component keep
 * a hook from running twice when hooks call back into the world. destroy() only marks objects;
 * finishFrame() runs their last hooks and frees them, so it belongs between phases, when no list
 * is being walked.
 */
#include "platform/core/World.h"

#include "platform/core/Component.h"

#include <algorithm>

namespace tv {

World::World(Engine& engine, int buildIndex) : engine_(engine), buildIndex_(buildIndex) {}

World::~World() {
    routines_.clear();
    // Every onDisable runs before the first onDestroy, while all objects still exist. The pending
    // mark keeps a hook from enabling a component again.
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
    // The onDisable and onDestroy hooks above may have started new routines.
    routines_.clear();
    // Links are cut first, so no node points at a parent or child already freed while objects_ is
    // emptied.
    for (auto& o : objects_) {
        o->node_.parent_ = nullptr;
        o->node_.children_.clear();
    }
    objects_.clear();
}

void World::objectAdded(Object&) {}

void World::componentAdded(Component& c) {
    c.creation_ = created_++;
    components_.push_back(&c);
    // While a copy is being assembled (quiet_ > 0) the hooks are left to bringToLife().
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
    // Tested after onCreate, which may itself have disabled the component or destroyed its object.
    // enabledCalled_ pairs each onEnable with one onDisable.
    if (c.enabled_ && !c.enabledCalled_ && c.object().activeInHierarchy() && !c.object().destroyPending()) {
        c.enabledCalled_ = true;
        c.onEnable();
        if (!c.started_)
            pendingStart_.push_back(&c);
        else
            listRunnable(c);
    }
}

void World::componentBecameInactive(Component& c) {
    // The entry is only flagged here, because a phase may be walking the list; refreshPhaseLists()
    // removes it later.
    if (c.listed_)
        sweepNeeded_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

// Sorted in at once, also into the phase being run: behind the running
// position it waits for the next phase, ahead of it it runs in this one,
// just as if it had been listed all along.
void World::listRunnable(Component& c) {
    // Bit n of the mask stands for phase list n, so a mask of 5 joins lists 0 (update) and 2
    // (physics step).
    const unsigned phases = c.phases();
    if (c.listed_ || phases == 0)
        return;
    c.listed_ = true;
    c.sortedOrder_ = c.stepOrder();
    for (int list = 0; list < kPhaseLists; ++list) {
        if (!(phases & (1u << list)))
            continue;
        std::vector<Component*>& entries = phaseLists_[list];
        const auto at = std::upper_bound(entries.begin(), entries.end(), &c, runsBefore);
        const size_t index = static_cast<size_t>(at - entries.begin());
        entries.insert(at, &c);
        // An insertion at or before the running position pushes the running component one place
        // back. If entry 3 is running and c goes in at 2 or 3, the position becomes 4 and still
        // names the same component.
        if (list == runningList_ && index <= runningAt_)
            ++runningAt_;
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
    // Worked out here from the parent's state, which is already final because parents are copied
    // before their children.
    copy->activeInHierarchy_ = source.active_ && (!parent || parent->object().activeInHierarchy());
    copy->node_.localPosition_ = source.node_.localPosition_;
    copy->node_.localRotation_ = source.node_.localRotation_;
    copy->node_.localScale_ = source.node_.localScale_;
    ++copy->node_.localRevision_;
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
        // The context ends with this block, before any hook runs, so Refs copied by hooks do not
        // register with it. quiet_ is a counter, so nested copies keep the hooks waiting until the
        // outermost is done.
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
        // Placed before the hooks run, so onCreate and onEnable already see the final position.
        root->node().setPositionAndRotation(position, rotation);
        --quiet_;
    }
    for (Object* o : created)
        bringToLife(*o);
    return root;
}

// The state is read again for each object, since a hook of an earlier one in the copy may have
// deactivated or destroyed this one.
void World::bringToLife(Object& object) {
    if (!object.activeInHierarchy() || object.destroyPending())
        return;
    for (size_t i = 0; i < object.components_.size(); ++i)
        componentBecameActive(*object.components_[i]);
}

// Null, already marked objects and objects of another world are ignored, so repeated calls queue
// an object once. The parent is queued ahead of its children.
void World::destroy(Object* object) {
    if (!object || object->destroyPending_ || object->world() != this)
        return;
    object->destroyPending_ = true;
    pendingDestroy_.push_back(object);
    for (Node* child : object->node_.children())
        destroy(&child->object());
}

// Components are disabled first, then the systems let go of the object, then onDestroy runs for
// those that had onCreate. Routines are stopped a second time because these hooks can start new
// ones.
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
        // The lists are purged before objects_ is, because each test reads the component's object.
        for (Component*& c : components_)
            if (c && c->object().destroyPending_)
                c = nullptr;
        // Dropping entries keeps the phase lists sorted.
        for (std::vector<Component*>& entries : phaseLists_)
            std::erase_if(entries, [](Component* c) { return c->object().destroyPending_; });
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
    // Swapped out because onStart may add components; those land in pendingStart_ and wait for the
    // next call. A component disabled and enabled again before its start is queued twice, and
    // started_ skips the second entry.
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (c->started_)
            continue;
        if (c->isActiveAndEnabled()) {
            c->started_ = true;
            c->onStart();
            listRunnable(*c);
        } else {
            pendingStart_.push_back(c);
        }
    }
}

// Compares the stored sortedOrder_, not stepOrder(), so a list stays sorted when an order changes
// before the next refresh. Creation numbers are unique and settle ties: with equal orders, number
// 5 runs before 9.
bool World::runsBefore(const Component* a, const Component* b) {
    return a->sortedOrder_ < b->sortedOrder_ ||
           (a->sortedOrder_ == b->sortedOrder_ && a->creation_ < b->creation_);
}

namespace {

bool runnable(const Component* c) {
    return c->isActiveAndEnabled() && c->started();
}

} // namespace

// Between phases only: drops the components that stopped and, when a step
// order changed, reads every listed one's order again and sorts anew.
void World::refreshPhaseLists() {
    if (sweepNeeded_) {
        sweepNeeded_ = false;
        for (std::vector<Component*>& entries : phaseLists_)
            std::erase_if(entries, [](Component* c) {
                if (runnable(c))
                    return false;
                c->listed_ = false;
                return true;
            });
    }
    if (!runOrderStale_)
        return;
    runOrderStale_ = false;
    // A component in several lists has one stored order, so it is read once here before any list
    // is sorted.
    for (Component* c : components_)
        if (c && c->listed_)
            c->sortedOrder_ = c->stepOrder();
    for (std::vector<Component*>& entries : phaseLists_)
        std::sort(entries.begin(), entries.end(), runsBefore);
}

// Runs one hook over a phase list. Nothing leaves the list during the phase
// and what joins is sorted in around the running position, so nothing is
// skipped or revisited.
template <class Fn> void World::forEachRunnable(int list, Fn&& fn) {
    refreshPhaseLists();
    const std::vector<Component*>& entries = phaseLists_[list];
    // Position and list are members so that listRunnable() can shift them when a hook adds an
    // entry. Indexing also survives the vector reallocating.
    runningList_ = list;
    for (runningAt_ = 0; runningAt_ < entries.size(); ++runningAt_) {
        Component* c = entries[runningAt_];
        if (runnable(c))
            fn(*c);
    }
    runningList_ = -1;
}

void World::runPhysicsStep(float dt) {
    runStarts();
    forEachRunnable(2, [dt](Component& c) { c.physicsStep(dt); });
    for (auto& s : systems_)
        s->physicsStep(dt);
}

void World::runUpdate(float dt) {
    runStarts();
    forEachRunnable(0, [dt](Component& c) { c.update(dt); });
}

// Starts nothing itself: a component created during update waits for a later runStarts() and
// misses this late update.
void World::runLateUpdate(float dt) {
    forEachRunnable(1, [dt](Component& c) { c.lateUpdate(dt); });
}

void World::broadcastFocus(bool focused) {
    // The count is taken up front, so components added by a handler are not told; indexing keeps
    // the loop valid if the vector grows.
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
