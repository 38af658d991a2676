// Puzzles of a room: an ordered-choice puzzle (tokens tapped in a given order) and a
// state-combination puzzle (all answer states at their answer values). Input objects call
// TryClearMystery after each valid tap; a complete answer hands over to the room script with
// "OnClearMystery" half a second later, and holds the navigation buttons meanwhile.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/escape_room/state/state_name_dictionary.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scheduler.h"

namespace Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase {

class IMysteryBase {
public:
    virtual ~IMysteryBase() = default;
    virtual void TryClearMystery(const std::string& stateName) = 0;
};

// One sound of a clear sequence and the time from its start to the start of the next one. Each
// puzzle class has its own record of this shape.
struct ChoosingClearClipSetting {
    std::shared_ptr<const Platform::AudioClip> clearClip;
    float clearClipTime = 0;
};
struct CombinationClearClipSetting {
    std::shared_ptr<const Platform::AudioClip> clearClip;
    float clearClipTime = 0;
};

// How long a complete answer waits before "OnClearMystery"; a new attempt cancels the wait.
inline constexpr double kClearDelaySeconds = 0.5;

namespace detail {

// What both kinds of puzzle share: the clear sound sequence and the pending clear. `Setting` is
// the class's own ClearClipSetting record.
template <class Setting>
class PuzzleComponent : public Platform::Component, public IMysteryBase {
public:
    std::vector<Setting> clearClipSettings;
    // The pending clear; keeps a stopped handle until the next completion replaces it.
    std::optional<Platform::TimerId> ClearCoroutine;

    // Plays the clear sounds one after another and then sends "OnFinishedClip" to `target`.
    void ContinuousPlayback(Platform::GameObject& target);

protected:
    PuzzleComponent() = default;

    Platform::TimerId DelayMethod(double seconds, std::function<void()> action);
    void StopPendingClear();
    // A complete answer: navigation held, the clear sent after the delay.
    void ScheduleClear();
    void ClearMystery();
    // A view destroyed while its clear waits must not leave navigation held.
    void OnDestroyed() override;

private:
    bool IsClearPending() const;
};

}  // namespace detail

class ChoosingMysteryBase : public detail::PuzzleComponent<ChoosingClearClipSetting> {
public:
    using ClearClipSetting = ChoosingClearClipSetting;
    enum class AnswerState { Mistake = 0, Correct = 1, Complete = 2 };

    std::vector<std::string> choosingAnswer;
    std::vector<std::string> userAnswer;

    ChoosingMysteryBase() = default;

    void TryClearMystery(const std::string& stateName) override;
    // The verdict on the answer as it stands; room scripts ask it to react to a wrong press.
    AnswerState JudgeCorrectAnswer() const;

protected:
    void OnStart() override;
};

class CombinationMysteryBase : public detail::PuzzleComponent<CombinationClearClipSetting> {
public:
    using ClearClipSetting = CombinationClearClipSetting;
    enum class AnswerState { Mistake = 0, Complete = 1 };

    Scripts::Tool::StateNameDictionary mysteryAnswerSet;

    CombinationMysteryBase() = default;

    void TryClearMystery(const std::string& stateName) override;
    AnswerState JudgeCorrectAnswer() const;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase
