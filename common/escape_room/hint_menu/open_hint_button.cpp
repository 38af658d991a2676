/*
 * Takes a click on the hint or answer button to its panel, directly when unlocked and by way of a
 * rewarded video when locked. The video path leaves this class at PlayVideoAd and comes back
 * through the reward subscription made in OnStart, and both paths meet in OpenHintPanel, the one
 * place that unlocks and saves. No step hands a hint name to the next; each asks HintManager
 * again, so NO_HINT is tested every time.
 */
#include "common/escape_room/hint_menu/open_hint_button.h"

#include <stdexcept>

#include "common/constants/constants.h"
#include "common/constants/test_manager.h"
#include "common/escape_room/hint/hint_manager.h"
#include "common/escape_room/hint/hint_release_manager.h"
#include "common/escape_room/state/game_manager.h"
#include "common/extension/analytics_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu {

using Ads::AdNetwork::AdManager;
using Ads::AdNetwork::RewardTargetType;
using EscapeRoom::Hint::HintManager;
using EscapeRoom::Hint::HintReleaseManager;

namespace {
// A stray value 2 reads "hintButtonType: 2 is not a HintButtonType".
std::string KindText(OpenHintButton::HintButtonType kind) {
    return "hintButtonType: " + std::to_string(static_cast<int32_t>(kind)) + " is not a HintButtonType";
}
}  // namespace

void OpenHintButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { ViewHint(); });
    // Without an AdManager the button still opens unlocked panels, but a click on a locked one has
    // no effect.
    if (AdManager* ads = AdManager::Instance()) {
        // Ended with the button's object, so a reward that arrives after the menu closed
        // unlocks nothing.
        ads->OnFailToLoadWatchVideoAd().Subscribe([this](Platform::Unit) { OnFailedToPlay(); }).AddTo(gameObject());
        ads->OnCloseVideoAd().Subscribe([this](Platform::Unit) { OnCloseAd(); }).AddTo(gameObject());
        ads->OnCompWatchVideoAd().Subscribe([this](RewardTargetType target) { OnCompWatchAd(target); }).AddTo(gameObject());
    }
    ChangeAdImage();
}

// The kind is checked before the manager is looked up, so a bad kind is reported as such even in a
// scene without a HintReleaseManager. The result refers to the manager's live table, so writing to
// it changes the unlocks themselves.
EscapeRoom::Tool::NotifyDictionary<std::string, int>& OpenHintButton::ReleaseTable() const {
    if (hintButtonType != HintButtonType::Hint && hintButtonType != HintButtonType::Answer) throw std::out_of_range(KindText(hintButtonType));
    HintReleaseManager* releases = HintReleaseManager::Instance();
    if (!releases) throw std::logic_error("OpenHintButton " + gameObject().Path() + " finds no HintReleaseManager");
    return hintButtonType == HintButtonType::Hint ? releases->hintReleaseStates : releases->answerReleaseStates;
}

RewardTargetType OpenHintButton::RewardTarget() const {
    switch (hintButtonType) {
        case HintButtonType::Hint:
            return RewardTargetType::WatchHint;
        case HintButtonType::Answer:
            return RewardTargetType::WatchAnswer;
    }
    // Reached only by a value outside the enum, since both cases return.
    throw std::out_of_range(KindText(hintButtonType));
}

std::string OpenHintButton::CurrentHintName() const {
    HintManager* hints = HintManager::Instance();
    if (!hints) throw std::logic_error("OpenHintButton " + gameObject().Path() + " finds no HintManager");
    return hints->GetCurrenHintName();
}

void OpenHintButton::ChangeAdImage() {
    const std::string current = CurrentHintName();
    // With no hint left there is no entry to look up, and the mark keeps its present state.
    if (current == Constants::NO_HINT) return;
    const bool locked = std::as_const(ReleaseTable())[current] == 0;
    if (Platform::GameObject* mark = adImageObj.Get()) mark->SetActive(locked);
}

void OpenHintButton::ViewHint() {
    const std::string current = CurrentHintName();
    if (current == Constants::NO_HINT) return;
    Platform::Log::Info("Target Hint Name : " + current);
    // Test mode skips only the lock check: OpenHintPanel still records and saves the unlock, so it
    // remains after test mode is turned off.
    if (TestManager::TestModeOfRun() || std::as_const(ReleaseTable())[current] != 0)
        OpenHintPanel();
    else
        PlayVideoAd();
}

// Only asks for the video and unlocks nothing. The target is worked out first, so a bad kind
// throws even when there is no AdManager.
void OpenHintButton::PlayVideoAd() {
    const RewardTargetType target = RewardTarget();
    if (AdManager* ads = AdManager::Instance()) ads->RewardBasedVideoShow(target);
}

void OpenHintButton::OnCompWatchAd(RewardTargetType target) {
    // Every subscribed button hears each reward. For WatchHint the hint button goes on and the
    // answer button returns here; without this test one video would open both panels.
    if (target != RewardTarget()) return;
    const std::string current = CurrentHintName();
    if (current == Constants::NO_HINT) return;
    AnalyticsHandler::SendCustomEvent("watchHintOrAns",
                                      {{"roomId", ::Quillon::GameManager::PlayingRoomId},
                                       {"hintOrAnsName", current},
                                       {"hintOrAns", std::string(hintButtonType == HintButtonType::Hint ? "H" : "A")}},
                                      false);
    OpenHintPanel();
}

void OpenHintButton::OpenHintPanel() {
    const std::string current = CurrentHintName();
    if (current == Constants::NO_HINT) return;
    // CurrentHintName has already thrown if there is no HintManager, so the pointer is not null
    // here. ReleaseTable does the same for the release manager before it is used below.
    HintManager& hints = *HintManager::Instance();
    HintReleaseManager* releases = HintReleaseManager::Instance();
    auto& table = ReleaseTable();
    // A write would add the name; a hint the room does not list is an authoring fault.
    if (!table.contains(current)) throw Scripts::Tool::KeyNotFoundError(current);
    switch (hintButtonType) {
        case HintButtonType::Answer:
            Platform::Log::Info("OpenAnswerPanel");
            // The panel comes before the unlock: if its prefab is missing, CreateAnswerUI throws
            // and the answer is neither marked nor saved as unlocked.
            hints.CreateAnswerUI(current);
            table[current] = 1;
            releases->SaveAnswerReleaseStates();
            break;
        case HintButtonType::Hint:
            Platform::Log::Info("OpenHintPanel");
            hints.CreateHintUI(current);
            // Must precede the save, which reads the values out of this same table.
            table[current] = 1;
            releases->SaveHintReleaseStates();
            break;
    }
    // The kind has just been unlocked, so the mark goes off without asking the table again.
    if (Platform::GameObject* mark = adImageObj.Get()) mark->SetActive(false);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu
