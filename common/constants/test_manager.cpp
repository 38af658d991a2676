/*
 * Reads the test switch through the singleton, counting a missing instance as off, and registers
 * the component with that switch as its authored field.
 */
#include "common/constants/test_manager.h"

#include "platform/content/field_codec.h"

bool TestManager::TestModeOfRun() {
    const TestManager* manager = Instance();
    return manager && manager->IsTestMode;
}

namespace Quillon::Common::Scripts {

void RegisterConstantsComponents() {
    Platform::ComponentBuilder<TestManager>("TestManager", TestManager::kFullTypeName).Field("IsTestMode", &TestManager::IsTestMode).Register();
}

}  // namespace Quillon::Common::Scripts
