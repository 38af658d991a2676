// The input gate: the one switch that lets the player's pointer input reach the game. Many owners
// block input independently (buttons and tweens by lock id while they animate, scene and view
// changes and scripted animations by flag); the gate recomputes after each change and switches
// the pointer-event dispatcher object on exactly when input may pass. It lives for the whole run.
#pragma once

#include <cstdint>
#include <vector>

#include "common/tool/singleton_component.h"
#include "platform/core/object_ref.h"

namespace Quillon::Common::Scripts::Input {

class InputManager : public Tool::SingletonComponent<InputManager> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.Input.InputManager";

    InputManager() = default;

    bool CanInput() const { return canInput; }
    // Applied to the dispatcher directly, bypassing the combination; the next recomputation
    // overrides it.
    void SetCanInput(bool value);
    bool IsAnimating() const { return isAnimating; }
    void SetIsAnimating(bool value);
    bool IsLoadingScene() const { return isLoadingScene; }
    void SetIsLoadingScene(bool value);
    bool IsLoadingRoom() const { return isLoadingRoom; }
    void SetIsLoadingRoom(bool value);
    bool IsDestroyingRoom() const { return isDestroyingRoom; }
    void SetIsDestroyingRoom(bool value);
    // Whether navigation buttons may move between views; not part of the gate.
    bool CanMoveRoom() const { return canMoveRoom; }
    void SetCanMoveRoom(bool value);

    // A lock id is the instance id of the object that holds input closed while it animates.
    // Ids are held at most once: adding a held id does nothing, one removal releases it.
    void AddLockID(int32_t lockObjectID);
    void RemoveLockID(int32_t lockObjectID);
    const std::vector<int32_t>& LockObjectIDs() const { return lockObjectIDs; }

    // Authored with the scene that holds the gate: the pointer-event dispatcher object.
    Platform::ObjectRef _eventSystemObj;

protected:
    void OnCreated() override;

private:
    void CheckCanInput();
    void ChangeInputValidation();

    bool canInput = true;
    bool isAnimating = false;
    bool isLoadingScene = false;
    bool isLoadingRoom = false;
    bool isDestroyingRoom = false;
    bool canMoveRoom = true;
    std::vector<int32_t> lockObjectIDs;
};

// Adds the input gate to the component registry.
void RegisterInputComponents();

}  // namespace Quillon::Common::Scripts::Input
