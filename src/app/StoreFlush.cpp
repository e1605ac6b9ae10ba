/*
 * Closes each frame by collecting late changes and then flushing the store, with tries spaced out
 * while it refuses.
 */
#include "app/StoreFlush.h"

#include "platform/core/Diagnostics.h"

#include <cstdio>

namespace tv {

namespace {

constexpr double kRetrySeconds = 1.0;

} // namespace

void FrameFlushedStore::render(Engine& engine) {
    if (beforeFlush_)
        beforeFlush_();
    if (inner().refusing() && engine.time() - lastTry_ < kRetrySeconds)
        return;
    lastTry_ = engine.time();
    const bool flushed = inner().flush();
    if (!flushed && !refused_)
        reportWarning("the save store refused this frame's changes; they are kept for the "
                      "next try");
    // A flush that works re-arms the warning, so a later refusal is reported again.
    refused_ = !flushed;
}

} // namespace tv
