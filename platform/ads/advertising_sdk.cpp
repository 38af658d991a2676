#include "platform/ads/advertising_sdk.h"

#include <utility>

namespace Quillon::Platform {

Ad::~Ad() = default;

void Ad::SetEvents(AdEvents events) {
    AdEvents previous;
    {
        std::lock_guard lock(eventsMutex_);
        previous = std::exchange(events_, std::move(events));
    }
    // What the old handlers hold is released off the lock.
}

AdvertisingSdk::~AdvertisingSdk() = default;

}  // namespace Quillon::Platform
