#include "platform/services/RemoteVariables.h"

#include <utility>
#include <vector>

namespace tv {

int RemoteVariables::addReadyListener(ReadyListener listener) {
    const int id = nextListenerId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void RemoteVariables::removeReadyListener(int id) {
    listeners_.erase(id);
}

void RemoteVariables::notifyReady() {
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const auto& [id, listener] : listeners_) {
        ids.push_back(id);
    }
    for (const int id : ids) {
        const auto it = listeners_.find(id);
        if (it == listeners_.end()) {
            continue;
        }
        // A copy, so that a listener removing itself does not end its own call.
        const ReadyListener listener = it->second;
        listener();
    }
}

} // namespace tv
