/*
 * Keeps the flags and lock ids that block input and derives canInput from them. The flag setters
 * and lock calls store their change, then CheckCanInput recomputes the value and
 * ChangeInputValidation applies it to the dispatcher object. SetCanInput enters at that last step,
 * so its value lasts only until the next recomputation.
 */
#include "common/input/input_manager.h"

#include <algorithm>

#include "platform/content/field_codec.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"

namespace Quillon::Common::Scripts::Input {

void InputManager::OnCreated() {
    // On false nothing below runs, so the lock list and the touch setting stay as they are.
    if (!CreateDontDestroyOnLoad()) return;
    lockObjectIDs.clear();
    // One touch at a time for the rest of the run: a second finger during a tap is ignored.
    Platform::DeviceServices::Current().SetMultiTouchEnabled(false);
}

void InputManager::SetCanInput(bool value) {
    canInput = value;
    ChangeInputValidation();
}

void InputManager::SetIsAnimating(bool value) {
    isAnimating = value;
    CheckCanInput();
}

void InputManager::SetIsLoadingScene(bool value) {
    isLoadingScene = value;
    CheckCanInput();
}

void InputManager::SetIsLoadingRoom(bool value) {
    isLoadingRoom = value;
    CheckCanInput();
}

void InputManager::SetIsDestroyingRoom(bool value) {
    isDestroyingRoom = value;
    CheckCanInput();
}

void InputManager::SetCanMoveRoom(bool value) {
    canMoveRoom = value;
    // canMoveRoom has no part in the combination, yet this recomputation still replaces a value
    // forced through SetCanInput.
    CheckCanInput();
}

void InputManager::AddLockID(int32_t lockObjectID) {
    if (std::find(lockObjectIDs.begin(), lockObjectIDs.end(), lockObjectID) != lockObjectIDs.end()) return;
    lockObjectIDs.push_back(lockObjectID);
    CheckCanInput();
}

void InputManager::RemoveLockID(int32_t lockObjectID) {
    // With 7 and 9 held, removing 7 keeps input closed until 9 goes too. An id that is not held
    // erases nothing.
    std::erase(lockObjectIDs, lockObjectID);
    CheckCanInput();
}

void InputManager::CheckCanInput() {
    if (!lockObjectIDs.empty() || isLoadingScene || isLoadingRoom || isDestroyingRoom)
        canInput = false;
    else
        canInput = !isAnimating;
    ChangeInputValidation();
}

void InputManager::ChangeInputValidation() {
    Platform::GameObject* dispatcher = _eventSystemObj.Get();
    if (!dispatcher) {
        Platform::Log::Error("InputManager: _eventSystemObj is not set; pointer input cannot be switched");
        return;
    }
    dispatcher->SetActive(canInput);
}

void RegisterInputComponents() {
    Platform::ComponentBuilder<InputManager>("InputManager", InputManager::kFullTypeName)
        .Field("_eventSystemObj", &InputManager::_eventSystemObj)
        .Register();
}

}  // namespace Quillon::Common::Scripts::Input
