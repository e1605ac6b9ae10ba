/*
 * Redirects references inside a fresh copy of a template from the template's parts to their
 * copies. While a context is alive, copied Refs register with it, and fixUp resolves them once the
 * pairs are mapped. Contexts nest like a stack, each destructor restoring the previous one.
 */
#include "platform/core/Ref.h"

#include <algorithm>

namespace tv {

namespace {
// Only set while a template is being copied on the game thread.
thread_local CloneContext* g_currentClone = nullptr;
} // namespace

CloneContext::CloneContext() : previous_(g_currentClone) {
    g_currentClone = this;
}

CloneContext::~CloneContext() {
    g_currentClone = previous_;
}

CloneContext* CloneContext::current() {
    return g_currentClone;
}

void CloneContext::map(const Lifetime* original, Lifetime* copy) {
    pairs_.emplace_back(original, copy);
    sorted_ = false;
}

// Binary search, valid only after fixUp has sorted the pairs.
Lifetime* CloneContext::find(const Lifetime* original) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                               [](const auto& pair, const Lifetime* key) { return pair.first < key; });
    return it != pairs_.end() && it->first == original ? it->second : nullptr;
}

void CloneContext::fixUp() {
    if (!sorted_) {
        std::sort(pairs_.begin(), pairs_.end());
        sorted_ = true;
    }
    for (RefBase* ref : refs_) {
        // A target outside the template has no pair, so its Ref stays unchanged.
        if (Lifetime* copy = find(ref->rawTarget()))
            ref->assign(copy);
    }
    refs_.clear();
}

} // namespace tv
