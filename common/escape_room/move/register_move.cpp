/*
 * Describes the move components to the content system: names for the MoveMode values, the fields
 * of a StateSet, and the exposed fields of RoomBase and MoveHandler. The first two are template
 * specializations that the field registrations below rely on for those types.
 */
#include "common/escape_room/move/move_handler.h"
#include "common/escape_room/move/register_move.h"
#include "common/escape_room/move/room_base.h"
#include "common/escape_room/state/table_codecs.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/field_codec.h"

namespace Quillon::Platform {
using Quillon::Common::Scripts::EscapeRoom::Move::MoveHandler;
using Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Move::MoveMode;

// A specialization has to be declared before the first use that would instantiate the general
// template, so this one and the Record below stand ahead of RegisterMoveComponents. Both sit in
// Quillon::Platform because a specialization must be declared in a namespace enclosing its
// template.
template <>
struct EnumNames<MoveMode> {
    // Pairs each listed mode with its text; a mode added to the enum needs a pair here to have a
    // name.
    static constexpr std::pair<MoveMode, const char*> values[] = {
        {MoveMode::LeftAndRight, "LeftAndRight"}, {MoveMode::Back, "Back"}, {MoveMode::None, "None"}};
};

template <>
struct Record<MoveHandler::StateSet> {
    static constexpr const char* name = "StateSet";
    // Hands each field's name and member pointer to the visitor, so one list can serve different
    // callers. A new StateSet member must be added here to be visited.
    template <class F>
    static constexpr void Fields(F&& f) {
        f("stateName", &MoveHandler::StateSet::stateName);
        f("stateNum", &MoveHandler::StateSet::stateNum);
    }
};
}  // namespace Quillon::Platform

namespace Quillon::Common::Scripts::EscapeRoom::Move {

void RegisterMoveComponents() {
    using Room::RoomBase;
    Platform::ComponentBuilder<RoomBase>("RoomBase", "Quillon.Common.Scripts.EscapeRoom.Room.RoomBase")
        .Field("moveMode", &RoomBase::moveMode)
        .Field("defaultMoveSe", &RoomBase::defaultMoveSe)
        .Field("leftRoomPrefab", &RoomBase::leftRoomPrefab)
        .Field("leftMoveSe", &RoomBase::leftMoveSe)
        .Field("leftAdditionalSe", &RoomBase::leftAdditionalSe)
        .Field("rightRoomPrefab", &RoomBase::rightRoomPrefab)
        .Field("rightMoveSe", &RoomBase::rightMoveSe)
        .Field("rightAdditionalSe", &RoomBase::rightAdditionalSe)
        .Field("backRoomPrefab", &RoomBase::backRoomPrefab)
        .Field("backMoveSe", &RoomBase::backMoveSe)
        .Field("backAdditionalSe", &RoomBase::backAdditionalSe)
        .Register();
    // The fields are plain settings that MoveHandler reads when it starts or moves; its
    // subscription bag is runtime state and is not registered.
    Platform::ComponentBuilder<MoveHandler>("MoveHandler", "Quillon.Common.Scripts.EscapeRoom.Move.MoveHandler")
        .Field("isCallAnotherScript", &MoveHandler::isCallAnotherScript)
        .Field("isInvalidTap", &MoveHandler::isInvalidTap)
        .Field("nextRoom", &MoveHandler::nextRoom)
        .Field("seClip", &MoveHandler::seClip)
        .Field("needStateCheck", &MoveHandler::needStateCheck)
        .Field("checkStateSetList", &MoveHandler::checkStateSetList)
        .Field("isInvalidCollider", &MoveHandler::isInvalidCollider)
        .Field("invalidColliderStateSetList", &MoveHandler::invalidColliderStateSetList)
        .Field("isRejudgeValidCollider", &MoveHandler::isRejudgeValidCollider)
        .Field("rejudgeValidColliderStates", &MoveHandler::rejudgeValidColliderStates)
        .Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::Move
