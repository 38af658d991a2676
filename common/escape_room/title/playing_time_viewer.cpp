/*
 * Turns the saved play time of the current room into clock text once, when the component starts. A
 * room with nothing saved falls back to 0 and shows "0:00".
 */
#include "common/escape_room/title/playing_time_viewer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "common/escape_room/state/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/save/save_store.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Clear {

std::string PlayingTimeViewer::Format(float seconds) {
    // The finite test comes before the cast because converting NaN or infinity to an integer is
    // undefined in C++.
    const int64_t total = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    // 3725.9 becomes 3725, which splits into 1 hour, 62 % 60 = 2 minutes and 5 seconds, giving
    // "1:02:05".
    const int64_t hours = total / 3600, minutes = total / 60 % 60, secs = total % 60;
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(hours), static_cast<long long>(minutes),
                      static_cast<long long>(secs));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(secs));
    return text;
}

void PlayingTimeViewer::OnStart() {
    auto* label = gameObject().GetComponent<Platform::TextLabel>();
    if (!label) throw std::logic_error("PlayingTimeViewer " + gameObject().Path() + " has no TextLabel");
    label->text = Format(Platform::SaveStore::Current().Load<float>(::Quillon::GameManager::RoomKey("PlayingTime"), 0.0f));
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Clear
