#include "app/StoreFlush.h"

#include <cstdio>

namespace tv {

void FrameFlushedStore::render(Engine&) {
    if (beforeFlush_)
        beforeFlush_();
    const bool flushed = store_.flush();
    if (!flushed && !refused_)
        std::fprintf(stderr, "warning: the save store refused this frame's changes; they are kept for the "
                             "next try\n");
    refused_ = !flushed;
}

} // namespace tv
