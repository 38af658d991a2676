#include "common/ui/script_event_timer.h"

#include "platform/core/world.h"

namespace Quillon::Common::Scripts::Script {

void ScriptEventTimer::WaitSecond(const std::string& customEventName, Platform::GameObject& customEventGameObject,
                                  float waitTime, Platform::GameObject& addToObject) {
    Platform::World& world = addToObject.world();
    Platform::Ref<Platform::GameObject> receiver(&customEventGameObject);
    // The scheduler drops the timer once its owner is gone, which is the tie to addToObject.
    world.scheduler().After(
        waitTime,
        [&world, receiver, customEventName] {
            if (Platform::GameObject* target = receiver.Get()) world.SendScriptEvent(*target, customEventName);
        },
        addToObject.Life());
}

}  // namespace Quillon::Common::Scripts::Script
