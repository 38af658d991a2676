// The hint button and the answer button of the hint menu. A kind already unlocked for the current
// hint (or any kind in test mode) opens its panel at once; a locked one asks the AdManager for a
// rewarded video, and unlocks, records and opens the panel when the reward for its own kind
// arrives. The hint name used is the current one at each step, so a reward that arrives after the
// player solved the puzzle unlocks the hint that is current then.
#pragma once

#include <cstdint>
#include <string>

#include "common/ads/ad_manager.h"
#include "common/escape_room/state/notify_dictionary.h"
#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu {

class OpenHintButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.HintMenu.OpenHintButton";

    enum class HintButtonType : int32_t { Hint = 0, Answer = 1 };

    Platform::ObjectRef adImageObj;  // the mark that says a video must be watched first
    HintButtonType hintButtonType = HintButtonType::Hint;

    // Shows the video mark while this kind is locked for the current hint.
    void ChangeAdImage();
    // The click: the panel at once in test mode or when unlocked, else a rewarded video.
    void ViewHint();
    void PlayVideoAd();
    // A completed video: acts only on the reward target of this button's kind.
    void OnCompWatchAd(Ads::AdNetwork::RewardTargetType target);
    // Creates the panel, marks this kind unlocked for the current hint and saves its table.
    void OpenHintPanel();

protected:
    void OnStart() override;

private:
    // The release table and reward target of this button's kind; any other kind is
    // std::out_of_range.
    EscapeRoom::Tool::NotifyDictionary<std::string, int>& ReleaseTable() const;
    Ads::AdNetwork::RewardTargetType RewardTarget() const;
    // HintManager's current hint name; a scene without a HintManager is std::logic_error.
    std::string CurrentHintName() const;
    // A failed or closed video unlocks nothing; the AdManager's dialogs tell the player.
    void OnFailedToPlay() {}
    void OnCloseAd() {}
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu
