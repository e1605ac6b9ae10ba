#include "app/StoreFlush.h"

#include <cstdio>

namespace tv {

namespace {

constexpr double kRetrySeconds = 1.0;

} // namespace

void FrameFlushedStore::render(Engine& engine) {
    if (beforeFlush_)
        beforeFlush_();
    if (store_.refusing() && engine.time() - lastTry_ < kRetrySeconds)
        return;
    lastTry_ = engine.time();
    const bool flushed = store_.flush();
    if (!flushed && !refused_)
        std::fprintf(stderr, "warning: the save store refused this frame's changes; they are kept for the "
                             "next try\n");
    refused_ = !flushed;
}

} // namespace tv
