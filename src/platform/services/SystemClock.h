#pragma once
// The device's real wall clock.

#include "platform/services/LocalClock.h"

namespace tv {

class SystemClock final : public LocalClock {
public:
    int64_t now() const override;
};

} // namespace tv
