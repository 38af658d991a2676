// The tween library: tweens and sequences with a start delay, loops and loop types, easing,
// start and completion callbacks, forced completion, kill and linking to a scene object. Every
// tween of a world is advanced in the frame loop's tween step by the frame's delta time, so the
// same clock steps always give the same values.
//
// Timing rules:
// - A tween plays from the first tween step after it was made; a tween made inside a tween
//   callback starts in the next frame's step.
// - The delay is applied once, before the first cycle. The start callback runs when playback
//   begins after the delay; property tweens read their start values at that moment (inside a
//   sequence: when the sequence's playhead first reaches them).
// - Loops: 0 or 1 plays once, N plays N cycles, -1 (or any negative count) is endless and never
//   completes.
// - The completion callback runs once, after the last cycle. Complete() jumps to the end values of
//   the last cycle and runs it (not the start callback); it does nothing to an endless tween.
//   Kill() leaves values where they are and runs nothing. A tween whose target or linked object
//   is destroyed is killed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/run_service.h"
#include "platform/tween/ease.h"

namespace Quillon::Platform {

class GameObject;
class World;

namespace detail {

// Times are kept in whole microseconds: authored floats (0.2f is 0.2000000030) and sums of frame
// steps (twelve 1/60 steps are 0.1999999999) then meet exactly where they should.
// Times are never negative here, so rounding is a cast (no library call on the per-frame path).
inline double QuantizeSeconds(double seconds) {
    return seconds <= 0 ? 0.0 : static_cast<double>(static_cast<int64_t>(seconds * 1e6 + 0.5)) / 1e6;
}

// One playable piece: a property tween, a sequence, or a callback/interval inside a sequence.
// Times are doubles so that long runs of small frame steps do not drift.
class TweenNode : public std::enable_shared_from_this<TweenNode> {
public:
    virtual ~TweenNode() = default;

    double delay = 0;
    int loops = 1;  // already normalised: >= 1, or -1 for endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<void()> onStart;
    std::function<void()> onComplete;

    TweenNode* parent = nullptr;  // set when appended to a sequence
    bool started = false;         // start values read
    bool finished = false;        // root nodes: completed or killed
    bool killed = false;
    bool completedOnce = false;   // nested nodes: completion callback ran

    // The node the engine advances: the outermost enclosing sequence, or this node.
    TweenNode& Root() {
        TweenNode* n = this;
        while (n->parent) n = n->parent;
        return *n;
    }
    const TweenNode& Root() const { return const_cast<TweenNode*>(this)->Root(); }

    // One cycle; kept in a field, as it is read several times per node and frame.
    double CycleDuration() const { return cycleDuration_; }
    bool Endless() const { return loops < 0; }
    double FullDuration() const { return Endless() ? 0 : CycleDuration() * loops; }
    // Delay plus all cycles: the time this node occupies inside a sequence.
    double Span() const { return delay + FullDuration(); }

    // Root nodes: advanced by the engine.
    void Advance(double dt);
    void ForceComplete();
    void Kill();

    // Moves the node to `t` seconds after its delay (clamped to its full duration), handling
    // cycle changes. `outerIncrements` is the number of incremental cycles of the enclosing
    // sequences already played, for which the node's whole change is added.
    void GotoPosition(double t, int outerIncrements);
    // Reads start values (first time only) and, when asked, runs the start callback.
    void Startup(bool runStartCallback);
    // Back to cycle 0, position 0 (restart of an enclosing sequence).
    void Rewind(int outerIncrements);
    // The change of the node's value over all its cycles, as a multiple of one cycle's change.
    float EndFactor() const;
    // False once a target the node writes to has been destroyed.
    virtual bool TargetAlive() const { return true; }

protected:
    struct RenderArgs {
        double position;       // 0..CycleDuration within the cycle
        int cycleIncrements;   // incremental cycles of this node already played
        int outerIncrements;   // whole changes of this node added by enclosing sequences
        bool cycleForward;     // false in the backward half of a yoyo pair
    };

    virtual void OnStartup() {}
    // Shows the node at a position of a cycle.
    virtual void Render(const RenderArgs& args) = 0;
    // Entering a new cycle (or the first one).
    virtual void BeginCycle(bool /*timeForward*/, bool /*cycleForward*/, bool /*restarting*/) {}
    // Back to the start of the first cycle, for a restart of an enclosing sequence.
    virtual void RewindContent(int outerIncrements) = 0;

    // Eased fraction at one cycle's end as this node renders it.
    virtual float CycleEndFraction(bool cycleForward) const;

    void KillRoot() { Root().Kill(); }

    double cycleDuration_ = 0;

private:
    void RenderCycle(int cycle, double timeInCycle, int outerIncrements);
    void Finish();

    double elapsed_ = 0;
    int cycle_ = -1;
    double lastT_ = -1;
};

class SequenceNode;

}  // namespace detail

// The handle to a tween. Copies refer to the same tween; a default handle refers to none.
template <class Self>
class TweenHandle {
public:
    // Exists and has neither completed nor been killed.
    bool IsActive() const { return node_ && !node_->Root().finished; }
    bool IsComplete() const { return node_ && node_->Root().finished && !node_->Root().killed; }
    explicit operator bool() const { return node_ != nullptr; }

    Self& SetDelay(float seconds) {
        Timing().delay = seconds < 0 ? 0 : detail::QuantizeSeconds(seconds);
        return self();
    }
    // 0 or 1: once; N: N cycles; negative: endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        auto& n = Timing();
        n.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        n.loopType = type;
        return self();
    }
    Self& SetEase(Ease ease) {
        Mutable().ease = ease;
        return self();
    }
    Self& OnStart(std::function<void()> action) {
        Mutable().onStart = std::move(action);
        return self();
    }
    Self& OnComplete(std::function<void()> action) {
        Mutable().onComplete = std::move(action);
        return self();
    }
    // Kills the tween (no completion) when `object` is destroyed.
    Self& SetLink(GameObject& object);

    // Jumps to the end of the last cycle and runs the completion callback. On a tween inside a
    // sequence, this and Kill() act on the whole (outermost) sequence.
    void Complete() const {
        if (node_) node_->Root().ForceComplete();
    }
    void Kill() const {
        if (node_) node_->Root().Kill();
    }

    // One cycle, all cycles (0 when endless), and the delay.
    float CycleDuration() const { return node_ ? static_cast<float>(node_->CycleDuration()) : 0; }
    float Duration() const { return node_ ? static_cast<float>(node_->FullDuration()) : 0; }
    float Delay() const { return node_ ? static_cast<float>(node_->delay) : 0; }
    int Loops() const { return node_ ? node_->loops : 0; }

    const std::shared_ptr<detail::TweenNode>& Node() const { return node_; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}

    detail::TweenNode& Mutable() const {
        if (!node_) throw std::logic_error("empty tween handle");
        return *node_;
    }
    // The timing of a tween is fixed once it plays or sits in a sequence (which has laid it out).
    detail::TweenNode& Timing() const {
        detail::TweenNode& n = Mutable();
        if (n.started || n.parent) throw std::logic_error("the timing of a playing or sequenced tween cannot change");
        return n;
    }
    Self& self() { return static_cast<Self&>(*this); }

    std::shared_ptr<detail::TweenNode> node_;
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : TweenHandle(std::move(node)) {}
};

// Tweens, intervals and callbacks placed on one timeline. Append before the sequence first
// plays; a tween put into a sequence is played by it and no longer by itself.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    // A new, empty sequence that plays in `world`.
    explicit Sequence(World& world);

    // After everything already in the sequence.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    // At the same time as the last appended or inserted piece.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    operator Tween() const { return Tween(node_); }

private:
    detail::SequenceNode& Seq() const;
    Sequence& Place(double at, const std::shared_ptr<detail::TweenNode>& child);
};

// The tweens of the run (TweenEngine::Current()), advanced in its world's tween step.
class TweenEngine : public RunService<TweenEngine> {
public:
    static constexpr const char* kNoCurrent = "no tween engine is running";

    explicit TweenEngine(World& world);
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    void Add(std::shared_ptr<detail::TweenNode> node);
    // Advances every playing tween by `dt` seconds.
    void Update(double dt);
    // Tweens playing or waiting for their first step (not counting those inside sequences).
    size_t ActiveCount() const;
    World& world() const { return world_; }

private:
    World& world_;
    std::vector<std::shared_ptr<detail::TweenNode>> active_;
    std::vector<std::shared_ptr<detail::TweenNode>> pending_;
};

namespace detail {
void LinkTo(const std::shared_ptr<TweenNode>& node, GameObject& object);
}

template <class Self>
Self& TweenHandle<Self>::SetLink(GameObject& object) {
    detail::LinkTo(node_, object);
    return self();
}

}  // namespace Quillon::Platform
