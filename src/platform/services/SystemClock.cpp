/*
 * Reads the system time in whole seconds through the C library.
 */
#include "platform/services/SystemClock.h"

#include <ctime>

namespace tv {

int64_t SystemClock::now() const {
    return static_cast<int64_t>(std::time(nullptr));
}

} // namespace tv
