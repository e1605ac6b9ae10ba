/*
 * Passes a component's requests on to the world of its object, which is looked up afresh on each
 * call. Without a world, setEnabled() only records the flag and the routine calls do nothing.
 * node() needs an object to be set.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

#include <cassert>

namespace tv {

Node& Component::node() const {
    return object_->node();
}

World* Component::world() const {
    return object_ ? object_->world() : nullptr;
}

Engine& Component::engine() const {
    World* w = world();
    assert(w && "a template's component has no engine");
    return w->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the world is told, so isActiveAndEnabled() already gives the new answer during
    // that call.
    enabled_ = enabled;
    World* w = world();
    if (!w)
        return;
    if (enabled)
        w->componentBecameActive(*this);
    else
        w->componentBecameInactive(*this);
}

void Component::stepOrderChanged() {
    if (World* w = world())
        w->runOrderStale_ = true;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && created_ && object_ && object_->activeInHierarchy() && !object_->destroyPending() &&
           object_->world();
}

void Component::startRoutine(const std::string& name, Routine routine) {
    // A non-null world implies a non-null object_, so the test below may dereference it.
    World* w = world();
    // Like a disabled engine object, an inactive one cannot start routines.
    if (!w || !object_->activeInHierarchy() || object_->destroyPending())
        return;
    // Passing this as owner lets stopAllRoutines() work without names.
    w->routines().start(this, name, std::move(routine));
}

void Component::stopRoutine(const std::string& name) {
    if (World* w = world())
        w->routines().stop(this, name);
}

void Component::stopAllRoutines() {
    if (World* w = world())
        w->routines().stopAll(this);
}

bool Component::isRoutineRunning(const std::string& name) const {
    World* w = world();
    return w && w->routines().isRunning(this, name);
}

} // namespace tv
