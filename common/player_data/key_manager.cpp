/*
 * Changes the key count by loading it, computing the new one and passing it to Save, which stores
 * and then publishes it. No count is held here between calls.
 */
#include "common/player_data/key_manager.h"

#include "common/player_data/save_keys.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts::PlayerData {

Platform::Subject<int32_t>& KeyManager::OnChangedKey() {
    static Platform::Subject<int32_t> changeKeySubject;
    return changeKeySubject;
}

int32_t KeyManager::Load() { return Platform::SaveStore::Current().Load<int32_t>(Save::SaveKeys::GEM_NUM, 0); }

void KeyManager::Save(int32_t num) {
    Platform::SaveStore::Current().Save<int32_t>(Save::SaveKeys::GEM_NUM, num);
    OnChangedKey().OnNext(num);
}

int32_t KeyManager::Get(int32_t num) {
    // Wraps like the 32-bit arithmetic of the stored value instead of overflowing.
    const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(Load()) + static_cast<uint32_t>(num));
    Save(count);
    return count;
}

int32_t KeyManager::Use(int32_t num) {
    // With 2 keys, Use(5) computes 4294967293 in unsigned arithmetic, which converts back to -3.
    const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(Load()) - static_cast<uint32_t>(num));
    Save(count);
    return count;
}

// Subtracts in 64 bits, so a count near the lower limit cannot wrap round to a positive result.
bool KeyManager::CanUse(int32_t num) { return static_cast<int64_t>(Load()) - num >= 0; }

void KeyManager::NotifyNum() { OnChangedKey().OnNext(Load()); }

}  // namespace Quillon::Common::Scripts::PlayerData
