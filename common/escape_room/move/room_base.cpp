/*
 * Connects a view to the move buttons and carries out the moves they ask for. The input gate spans
 * two instances: ReplaceView raises both flags, the new view's OnStart lowers the loading one, and
 * the old view's OnDestroyed lowers the destroying one.
 */
#include "common/escape_room/move/room_base.h"

#include <stdexcept>

#include "common/escape_room/move/view_change.h"
#include "common/input/input_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Quillon::Common::Scripts::EscapeRoom::Room {

using UI::MainGame::Move::MoveButton;
using UI::MainGame::Move::MovePanel;

void RoomBase::OnStart() {
    if (MovePanel* panel = MovePanel::Instance()) panel->ChangeMoveUI(moveMode);
    if (Input::InputManager* input = Input::InputManager::Instance()) input->SetIsLoadingRoom(false);
    // AddTo ties each subscription to this view, so that a destroyed view no longer answers the
    // buttons, which its successor subscribes to in turn.
    for (Platform::GameObject* object : world().FindGameObjectsWithTag("MoveButton"))
        if (MoveButton* button = object->GetComponent<MoveButton>())
            button->OnPushMoveButton().Subscribe([this](const ButtonType& type) { MoveRoom(type); }).AddTo(*this);
}

void RoomBase::OnDestroyed() {
    if (Input::InputManager* input = Input::InputManager::Instance()) input->SetIsDestroyingRoom(false);
}

void RoomBase::MoveRoom(ButtonType buttonType) {
    Platform::Log::Info("MoveRoom");
    const Platform::AssetRef<Platform::Template>* prefab = nullptr;
    const std::shared_ptr<const Platform::AudioClip>* sound = nullptr;
    switch (buttonType) {
        case ButtonType::Left:
            prefab = &leftRoomPrefab;
            sound = &leftMoveSe;
            break;
        case ButtonType::Right:
            prefab = &rightRoomPrefab;
            sound = &rightMoveSe;
            break;
        case ButtonType::Back:
            prefab = &backRoomPrefab;
            sound = &backMoveSe;
            break;
    }
    // Reached only with a value outside the three cases, since each of them sets prefab.
    if (!prefab) throw std::out_of_range("buttonType");
    const auto next = Move::LoadViewTemplate(gameObject(), *prefab);
    // A direction without its own sound falls back to the default: a left move with no leftMoveSe
    // plays defaultMoveSe.
    Move::ReplaceView(gameObject(), *next, *sound ? *sound : defaultMoveSe);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::Room
