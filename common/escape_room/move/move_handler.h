// A tap-to-move region inside a view (a spot that opens a close-up): with optional state
// conditions for the move and state rules for its hit area. Room objects and room scripts can
// move through it too.
#pragma once

#include <string>
#include <vector>

#include "common/escape_room/state/notify_dictionary.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/authored.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::Move {

class MoveHandler : public Platform::Component {
public:
    struct StateSet {
        std::string stateName;
        int32_t stateNum = 0;
    };

    bool isCallAnotherScript = false;
    bool isInvalidTap = false;
    Platform::AssetRef<Platform::Template> nextRoom;
    std::shared_ptr<const Platform::AudioClip> seClip;
    bool needStateCheck = false;
    Platform::Authored<std::vector<std::vector<StateSet>>> checkStateSetList;
    bool isInvalidCollider = false;
    Platform::Authored<std::vector<std::vector<StateSet>>> invalidColliderStateSetList;
    bool isRejudgeValidCollider = false;
    Platform::Authored<std::vector<std::string>> rejudgeValidColliderStates;
    // The state subscriptions: the component's own bag, ended when it is destroyed.
    Platform::SubscriptionBag& observingActions = Subscriptions();

    MoveHandler() = default;

    void MoveRoom();

protected:
    void OnStart() override;

private:
    void JudgeValidCollider();
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::Move
