/*
 * Gates each pulse on the switch, then records it and hands it to the backend; records keep the
 * enum kind, and pulses() turns kinds into names on request.
 */
#include "platform/services/Haptics.h"

namespace tv {

const char* hapticPulseName(HapticPulse kind) {
    switch (kind) {
    case HapticPulse::Medium:
        return "Medium";
    case HapticPulse::Selection:
        return "Selection";
    case HapticPulse::Success:
        return "Success";
    case HapticPulse::Failure:
        return "Failure";
    }
    return "Unknown";
}

// A null argument is replaced here, so pulse() can call through backend_ without a check.
Haptics::Haptics(std::unique_ptr<HapticBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullHapticBackend>()) {}

void Haptics::pulse(HapticPulse kind, double at) {
    if (!enabled_) {
        return;
    }
    records_.push_back({kind, at});
    backend_->play(kind);
}

std::vector<std::string> Haptics::pulses() const {
    std::vector<std::string> names;
    names.reserve(records_.size());
    for (const HapticRecord& record : records_) {
        names.emplace_back(hapticPulseName(record.kind));
    }
    return names;
}

} // namespace tv
