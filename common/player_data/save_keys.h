// The save keys of the two stores behind the home screen's economy: the key wallet and the map of
// released rooms.
#pragma once

namespace Quillon::Common::Scripts::Save {

struct SaveKeys {
    // The key count (32-bit integer; absent means 0).
    static constexpr const char* GEM_NUM = "GEM_NUM";
    // Room id → released (text → boolean; absent means an empty map).
    static constexpr const char* CONTENTS_RELEASE_STATUS = "CONTENTS_RELEASE_STATUS";
};

}  // namespace Quillon::Common::Scripts::Save
