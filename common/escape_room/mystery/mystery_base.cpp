/*
 * Judges puzzle attempts and announces a solved puzzle after a short delay. Both puzzle kinds
 * follow one path: TryClearMystery drops a clear still pending, JudgeCorrectAnswer compares the
 * input, and a complete answer goes to ScheduleClear, which blocks room moves until ClearMystery
 * sends its event. The ordered kind keeps its own history of inputs, while the combination kind
 * reads the shared states afresh on each attempt.
 */
#include "common/escape_room/mystery/mystery_base.h"

#include "common/audio/audio_manager.h"
#include "common/constants/constants.h"
#include "common/escape_room/state/state_manager.h"
#include "common/input/input_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase {

namespace {

using Input::InputManager;
namespace Log = Platform::Log;

void SetCanMoveRoom(bool value) {
    if (InputManager* input = InputManager::Instance()) input->SetCanMoveRoom(value);
}

}  // namespace

namespace detail {

// Life() is passed along to tie the timer to this component, since the actions given here capture
// it.
template <class Setting>
Platform::TimerId PuzzleComponent<Setting>::DelayMethod(double seconds, std::function<void()> action) {
    return world().scheduler().After(seconds, std::move(action), Life());
}

// ClearCoroutine keeps its id after the timer has fired or been cancelled, so the scheduler is
// asked as well.
template <class Setting>
bool PuzzleComponent<Setting>::IsClearPending() const {
    return ClearCoroutine && world().scheduler().IsPending(*ClearCoroutine);
}

template <class Setting>
void PuzzleComponent<Setting>::StopPendingClear() {
    if (ClearCoroutine) world().scheduler().Cancel(*ClearCoroutine);
}

template <class Setting>
void PuzzleComponent<Setting>::ScheduleClear() {
    // Whoever ends the wait must allow moves again: the timer itself, a new attempt, or
    // OnDestroyed.
    SetCanMoveRoom(false);
    ClearCoroutine = DelayMethod(kClearDelaySeconds, [this] {
        // Moves are allowed again before the event goes out, so its handlers already find the gate
        // open.
        SetCanMoveRoom(true);
        ClearMystery();
    });
}

template <class Setting>
void PuzzleComponent<Setting>::ClearMystery() {
    world().SendScriptEvent(gameObject(), Constants::ON_CLEAR_MYSTERY);
}

// A puzzle destroyed during the delay would leave room moves blocked, as the timer that unblocks
// them is cancelled. With no clear pending it leaves the flag alone, which something else may have
// set.
template <class Setting>
void PuzzleComponent<Setting>::OnDestroyed() {
    if (!IsClearPending()) return;
    StopPendingClear();
    SetCanMoveRoom(true);
}

// Schedules all clips up front, each starting after the summed times of those before it. Times of
// 0.5 and 1.0 give starts at 0 and 0.5 and the finished event at 1.5; an empty list sends that
// event with a delay of 0.
template <class Setting>
void PuzzleComponent<Setting>::ContinuousPlayback(Platform::GameObject& target) {
    double t = 0;
    for (const Setting& setting : clearClipSettings) {
        DelayMethod(t, [clip = setting.clearClip] {
            if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->SEPlayOneShot(clip);
        });
        t += setting.clearClipTime;
    }
    DelayMethod(t, [this, ref = Platform::Ref<Platform::GameObject>(&target)] {
        if (Platform::GameObject* o = ref.Get()) world().SendScriptEvent(*o, Constants::ON_FINISHED_CLIP);
    });
}

// The template bodies are in this source file, so each setting type in use has to be instantiated
// here; a new one without its line would fail to link.
template class PuzzleComponent<ChoosingClearClipSetting>;
template class PuzzleComponent<CombinationClearClipSetting>;

}  // namespace detail

// ---------------------------------------------------------------- ordered choice

void ChoosingMysteryBase::OnStart() {
    // Such a puzzle can never be solved; its attempts only ever report Mistake.
    if (choosingAnswer.empty())
        Log::Error("ChoosingMysteryBase on " + gameObject().Path() + " has an empty choosingAnswer: it can never be solved");
}

void ChoosingMysteryBase::TryClearMystery(const std::string& stateName) {
    Log::Info(gameObject().Name());
    // Undoes the block of a clear that the next line cancels, because its timer will no longer do
    // so.
    SetCanMoveRoom(true);
    StopPendingClear();
    // Keeps a sliding window as long as the answer, so a wrong start needs no reset. For the
    // answer A, B, C and the inputs X, A, B, C, the fourth input pushes X out and the window
    // matches.
    if (!userAnswer.empty() && userAnswer.size() >= choosingAnswer.size()) userAnswer.erase(userAnswer.begin());
    userAnswer.push_back(stateName);
    world().SendScriptEvent(gameObject(), Constants::ON_CHANGE_USER_ANSWER);
    switch (JudgeCorrectAnswer()) {
        case AnswerState::Mistake:
            Log::Info("Mistake");
            break;
        case AnswerState::Correct:
            Log::Info("Correct");
            break;
        case AnswerState::Complete:
            Log::Info("Complete");
            ScheduleClear();
            break;
    }
}

// Correct means that the inputs so far are a proper prefix of the answer: for A, B, C the input A,
// B is Correct and A, C is a Mistake.
ChoosingMysteryBase::AnswerState ChoosingMysteryBase::JudgeCorrectAnswer() const {
    const size_t k = userAnswer.size();
    if (k > choosingAnswer.size()) return AnswerState::Mistake;
    for (size_t i = 0; i < k; ++i)
        if (choosingAnswer[i] != userAnswer[i]) return AnswerState::Mistake;
    return k == choosingAnswer.size() ? AnswerState::Complete : AnswerState::Correct;
}

// ---------------------------------------------------------------- combination

void CombinationMysteryBase::TryClearMystery(const std::string& /*stateName*/) {
    SetCanMoveRoom(true);
    StopPendingClear();
    if (JudgeCorrectAnswer() == AnswerState::Mistake) {
        Log::Info("Mistake");
        return;
    }
    Log::Info("Complete");
    ScheduleClear();
}

// Order and history play no part: each listed state must hold its value at this moment. There is
// no partial result, and an empty set counts as Complete.
CombinationMysteryBase::AnswerState CombinationMysteryBase::JudgeCorrectAnswer() const {
    const auto& states = State::StateManager::RequiredInstance().AllStates;
    for (const auto& pair : mysteryAnswerSet)
        if (states[pair.Key()] != pair.Value()) return AnswerState::Mistake;
    return AnswerState::Complete;
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase
