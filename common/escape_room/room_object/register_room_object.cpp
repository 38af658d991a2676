/*
 * Describes the tap component's nested types and authored members to the content layer, so that
 * room files can fill them by name. The Record and EnumNames specialisations stand in
 * Quillon::Platform because a template can only be specialised in a namespace that encloses it.
 * They come before the registration function because a specialisation must be declared ahead of
 * the first use that would instantiate it. The function then ties each text name to a member
 * pointer and closes each builder chain with Register.
 */
#include "common/escape_room/room_object/object_base.h"
#include "common/escape_room/room_object/register_room_object.h"
#include "common/escape_room/state/table_codecs.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/field_codec.h"

namespace Quillon::Platform {
using Quillon::Common::Scripts::EscapeRoom::RoomObject::ObjectBase;

template <>
struct Record<ObjectBase::StateSet> {
    static constexpr const char* name = "StateSet";
    template <class F>
    static constexpr void Fields(F&& f) {
        // The visitor receives a pointer to member, not a value, so this listing needs no StateSet
        // object of its own.
        f("stateName", &ObjectBase::StateSet::stateName);
        f("stateNum", &ObjectBase::StateSet::stateNum);
    }
};
template <>
struct Record<ObjectBase::SpriteDef> {
    static constexpr const char* name = "SpriteDef";
    template <class F>
    static constexpr void Fields(F&& f) {
        // The elements are StateSet records, which have their own Record above.
        f("stateSets", &ObjectBase::SpriteDef::stateSets);
        f("setSprite", &ObjectBase::SpriteDef::setSprite);
    }
};
template <>
struct EnumNames<ObjectBase::ChangeStateType> {
    // Pairs each enumerator with its text. A new enumerator needs its own entry here, since
    // nothing derives the text from the enum.
    static constexpr std::pair<ObjectBase::ChangeStateType, const char*> values[] = {
        {ObjectBase::ChangeStateType::IsBool, "IsBool"},
        {ObjectBase::ChangeStateType::IsInt, "IsInt"},
        {ObjectBase::ChangeStateType::IsChangeInTouch, "IsChangeInTouch"}};
};
}  // namespace Quillon::Platform

namespace Quillon::Common::Scripts::EscapeRoom::RoomObject {

// Of ObjectBase's public data members only observingActions is left out: it is a reference to the
// component's own subscription bag, and C++ has no pointer to a reference member.
void RegisterRoomObjectComponents() {
    // Ends in a dot, so appending "ObjectBase" gives
    // "Quillon.Common.Scripts.EscapeRoom.RoomObject.ObjectBase".
    const std::string ns = "Quillon.Common.Scripts.EscapeRoom.RoomObject.";
    Platform::ComponentBuilder<ObjectBase>("ObjectBase", ns + "ObjectBase")
        .Field("isRelateMystery", &ObjectBase::isRelateMystery)
        .Field("isChangeSprite", &ObjectBase::isChangeSprite)
        .Field("ownState", &ObjectBase::ownState)
        .Field("mysteryManageObject", &ObjectBase::mysteryManageObject)
        .Field("myteryName", &ObjectBase::myteryName)
        .Field("setSpriteInfo", &ObjectBase::setSpriteInfo)
        .Field("observableStates", &ObjectBase::observableStates)
        .Field("canTouch", &ObjectBase::canTouch)
        .Field("doOverrideOnPushed", &ObjectBase::doOverrideOnPushed)
        .Field("isInvalidCollider", &ObjectBase::isInvalidCollider)
        .Field("invalidColliderStateSetList", &ObjectBase::invalidColliderStateSetList)
        .Field("isRejudgeValidCollider", &ObjectBase::isRejudgeValidCollider)
        .Field("rejudgeValidColliderStates", &ObjectBase::rejudgeValidColliderStates)
        .Field("needItem", &ObjectBase::needItem)
        .Field("checkSelectedItemNames", &ObjectBase::checkSelectedItemNames)
        .Field("needStateForTouch", &ObjectBase::needStateForTouch)
        .Field("checkStateSetListForTouch", &ObjectBase::checkStateSetListForTouch)
        .Field("isChangeStates", &ObjectBase::isChangeStates)
        .Field("changeStateType", &ObjectBase::changeStateType)
        .Field("afterState", &ObjectBase::afterState)
        .Field("maxStates", &ObjectBase::maxStates)
        .Field("isChangeExtraStates", &ObjectBase::isChangeExtraStates)
        .Field("extraChangeStateSets", &ObjectBase::extraChangeStateSets)
        .Field("isConsumeItem", &ObjectBase::isConsumeItem)
        .Field("consumeItems", &ObjectBase::consumeItems)
        .Field("needTouchSound", &ObjectBase::needTouchSound)
        .Field("touchSound", &ObjectBase::touchSound)
        .Field("isMoveRoom", &ObjectBase::isMoveRoom)
        .Register();
    Platform::ComponentBuilder<PushableButton>("PushableButton", ns + "PushableButton")
        .Field("pushedAudioClip", &PushableButton::pushedAudioClip)
        .Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::RoomObject
