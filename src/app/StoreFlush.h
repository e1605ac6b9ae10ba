#pragma once
// The preference store as the game sees it in a run: reads and writes go
// straight to the store on disk, and whatever a frame wrote is flushed at the
// frame's end, in one transaction. So the switches, counters, stars and heart
// timer that are stored when they change survive a kill from the end of
// their frame on, and a flush the game asks for itself (the profile's save
// when the application loses focus) joins that same transaction instead of
// making a second one.

#include "platform/core/Engine.h"
#include "platform/prefs/ForwardingPreferenceStore.h"

#include <functional>

namespace tv {

class FrameFlushedStore final : public ForwardingPreferenceStore, public EngineModule {
public:
    // beforeFlush runs at the end of every frame, just before its flush: the
    // profile hands over what changed in the frame.
    FrameFlushedStore(PreferenceStore& store, std::function<void()> beforeFlush)
        : ForwardingPreferenceStore(store), beforeFlush_(std::move(beforeFlush)) {}

    // Taken at the frame's end; false only while the disk has been refusing.
    bool flush() override { return !refused_; }

    // The frame's one flush, in the loop's last step, after every update and
    // interface hook; a frame without writes makes no transaction.
    void render(Engine& engine) override;

private:
    std::function<void()> beforeFlush_;
    // A refusing disk is reported once, not every frame; the writes stay
    // pending and go with the next flush that works.
    bool refused_ = false;
    // While refusing, the store is tried again once a second, not every frame.
    double lastTry_ = 0.0;
};

} // namespace tv
