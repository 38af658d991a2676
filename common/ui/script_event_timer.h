// A delayed scripted custom event for room content: room scripts ask for an event to arrive on
// an object after some seconds, tied to the life of another object.
#pragma once

#include <string>

#include "platform/core/game_object.h"

namespace Quillon::Common::Scripts::Script {

class ScriptEventTimer {
public:
    // After `waitTime` seconds sends the scripted custom event `customEventName` (no arguments)
    // to `customEventGameObject`. The timer ends with `addToObject`: if that object is destroyed
    // first, nothing is sent. A receiver that is gone by then receives nothing either.
    static void WaitSecond(const std::string& customEventName, Platform::GameObject& customEventGameObject,
                           float waitTime, Platform::GameObject& addToObject);
};

}  // namespace Quillon::Common::Scripts::Script
