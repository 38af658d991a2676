// The key wallet: the player's count of keys, the in-game currency. The count lives only in the
// save store, so every operation reads it and writes it back; each change is saved before it is
// published on OnChangedKey, so a subscriber that reads Load() while handling the value reads the
// same count. There is no bound either way: Use can take the count below zero. Static for the
// whole run; main thread only.
#pragma once

#include <cstdint>

#include "platform/core/stream.h"

namespace Quillon::Common::Scripts::PlayerData {

class KeyManager {
public:
    KeyManager() = delete;

    // The count after each change, to the subscribers in subscription order, before Get or Use
    // returns; no memory of past values.
    static Platform::Subject<int32_t>& OnChangedKey();

    // The saved count, 0 when none is saved.
    static int32_t Load();
    // Adds `num` and returns the new count.
    static int32_t Get(int32_t num);
    // Takes `num` away and returns the new count, which may be negative.
    static int32_t Use(int32_t num);
    static bool CanUse(int32_t num);
    // Publishes the saved count without changing it.
    static void NotifyNum();

private:
    static void Save(int32_t num);
};

}  // namespace Quillon::Common::Scripts::PlayerData
