// The configurable component behind every tappable thing in a view: it shows the sprite that
// matches the current states, switches its hit area by state rules, and turns a tap into state
// writes, a puzzle attempt, consumed items and a view move (or hands the tap to the room script
// as "OnPushed"). PushableButton is a pressed-look overlay with a click sound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/escape_room/state/notify_dictionary.h"
#include "common/escape_room/state/state_name_dictionary.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/authored.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/sprite.h"

namespace Quillon::Common::Scripts::EscapeRoom::RoomObject {

class ObjectBase : public Platform::Component {
public:
    struct StateSet {
        std::string stateName;
        int32_t stateNum = 0;
    };
    struct SpriteDef {
        std::vector<StateSet> stateSets;
        std::shared_ptr<const Platform::Sprite> setSprite;
    };
    enum class ChangeStateType { IsBool = 0, IsInt = 1, IsChangeInTouch = 2 };

    bool isRelateMystery = false;
    bool isChangeSprite = false;
    std::string ownState;
    Platform::ObjectRef mysteryManageObject;
    std::string myteryName;
    Platform::Authored<std::vector<SpriteDef>> setSpriteInfo;
    Platform::Authored<std::vector<std::string>> observableStates;
    // The state subscriptions: the component's own bag, ended when it is destroyed.
    Platform::SubscriptionBag& observingActions = Subscriptions();
    bool canTouch = false;
    bool doOverrideOnPushed = false;
    bool isInvalidCollider = false;
    Platform::Authored<std::vector<std::vector<StateSet>>> invalidColliderStateSetList;
    bool isRejudgeValidCollider = false;
    Platform::Authored<std::vector<std::string>> rejudgeValidColliderStates;
    bool needItem = false;
    Platform::Authored<std::vector<std::string>> checkSelectedItemNames;
    bool needStateForTouch = false;
    Platform::Authored<std::vector<std::vector<StateSet>>> checkStateSetListForTouch;
    bool isChangeStates = false;
    ChangeStateType changeStateType = ChangeStateType::IsBool;
    int32_t afterState = 0;
    int32_t maxStates = 0;
    bool isChangeExtraStates = false;
    Platform::Authored<Scripts::Tool::StateNameDictionary> extraChangeStateSets;
    bool isConsumeItem = false;
    Platform::Authored<std::vector<std::string>> consumeItems;
    bool needTouchSound = false;
    std::shared_ptr<const Platform::AudioClip> touchSound;
    bool isMoveRoom = false;

    ObjectBase() = default;

    // The three tap conditions (selected item, states, puzzle not yet solved); logs the reason of
    // a refusal. Room scripts that handle "OnPushed" themselves call it too.
    bool IsValidTouch();

protected:
    void OnStart() override;

private:
    void Init();
    void OnPushed();
    void OnPointerDown();
    void OnPointerUp();
    void ChangeState(bool isDown);
    bool CheckItem() const;
    bool CheckState() const;
    bool IsClearMystery() const;
    void LoadSprite();
    void JudgeValidCollider();
    void TryMystery();

    Platform::Ref<Platform::SpriteRenderer> renderer_;
    Platform::Ref<Platform::BoxCollider2D> collider_;
};

class PushableButton : public Platform::Component {
public:
    std::shared_ptr<const Platform::AudioClip> pushedAudioClip;

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::RoomObject
