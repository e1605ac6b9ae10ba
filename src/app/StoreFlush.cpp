#include "app/StoreFlush.h"

#include "platform/core/Diagnostics.h"

#include <cstdio>

namespace tv {

void FrameFlushedStore::render(Engine&) {
    const bool flushed = store_.flush();
    if (!flushed && !refused_)
        reportWarning("the save store refused this frame's changes; they are kept for the "
                      "next try");
    refused_ = !flushed;
}

} // namespace tv
