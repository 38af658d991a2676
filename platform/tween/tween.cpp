/*
 * Turns elapsed time into positions on tween nodes and plays nested timelines from them. The
 * engine advances nodes that have no parent; Advance waits out the delay, starts the node and
 * passes a time to GotoPosition, which picks the cycle and leads to Render. A sequence's Render
 * moves its playhead and calls GotoPosition on the children it reaches, so nested sequences follow
 * the same path. User callbacks can complete or kill the root in the middle of this, which is why
 * `finished` is tested again after steps that may run them.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/sequence_node.h"

namespace Quillon::Platform {
namespace detail {
namespace {
// Below the resolution of the quantised times.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// ---------------------------------------------------------------- TweenNode

void TweenNode::Advance(double dt) {
    if (finished) return;
    // The raw sum is kept and just a copy is rounded, so rounding errors do not build up from
    // frame to frame.
    elapsed_ += dt;
    const double elapsed = QuantizeSeconds(elapsed_);
    if (!started) {
        if (elapsed + kTimeEpsilon < delay) return;
        Startup(true);
        // The start callback may have completed or killed this node.
        if (finished) return;
    }
    // Time past the delay carries into playback: with a delay of 0.5 and 0.6 elapsed, the first
    // position shown is 0.1.
    const double t = elapsed - delay;
    if (!Endless() && t + kTimeEpsilon >= FullDuration()) {
        GotoPosition(FullDuration(), 0);
        // Rendering the end can kill the node, for instance when its target is gone, and a killed
        // node must not run its completion callback.
        if (!finished) Finish();
        return;
    }
    GotoPosition(t < 0 ? 0 : t, 0);
}

void TweenNode::Startup(bool runStartCallback) {
    if (started) return;
    // Set before the hooks run, so a Complete() called from the start callback does not start the
    // node a second time.
    started = true;
    OnStartup();
    if (runStartCallback && onStart) onStart();
}

void TweenNode::ForceComplete() {
    if (finished || Endless()) return;
    // A node completed before it ever played still has to read its start values, because rendering
    // the end uses them.
    Startup(false);
    if (finished) return;
    GotoPosition(FullDuration(), 0);
    if (!finished) Finish();
}

void TweenNode::Kill() {
    finished = true;
    killed = true;
}

void TweenNode::Finish() {
    // Set before the callback, so a Complete() made inside it returns at once instead of
    // completing again.
    finished = true;
    if (onComplete) {
        auto action = onComplete;  // the callback may drop the last handle to this node
        action();
    }
}

float TweenNode::CycleEndFraction(bool cycleForward) const {
    const double d = CycleDuration();
    if (d <= 0) return cycleForward ? 1.0f : 0.0f;
    // A backward cycle ends at position 0, so its closing fraction is the curve's value at time 0.
    return EvaluateEase(ease, cycleForward ? static_cast<float>(d) : 0.0f, static_cast<float>(d));
}

// With a curve that ends at 1, three incremental loops give 2 + 1 = 3. Yoyo depends on parity:
// three loops end forward, two end on a backward cycle and so normally give 0.
float TweenNode::EndFactor() const {
    const int n = Endless() ? 1 : loops;
    switch (loopType) {
        case LoopType::Incremental: return static_cast<float>(n - 1) + CycleEndFraction(true);
        case LoopType::Yoyo: return CycleEndFraction(n % 2 == 1);
        case LoopType::Restart:
        default: return CycleEndFraction(true);
    }
}

void TweenNode::GotoPosition(double t, int outerIncrements) {
    const double d = CycleDuration();
    int cycle;
    double inCycle;
    // The full duration belongs to the end of the last cycle, not to the start of one more: with d
    // = 1 and 3 loops, t = 3 gives cycle 2 at 1, while t = 2.5 gives cycle 2 at 0.5.
    if (!Endless() && t >= FullDuration()) {
        cycle = loops - 1;
        inCycle = d;
    } else if (d <= 0) {
        cycle = 0;
        inCycle = 0;
    } else {
        cycle = static_cast<int>(t / d);  // t >= 0: truncation is the floor
        inCycle = t - cycle * d;
    }
    // lastT_ is -1 on a new or rewound node, so the first move always counts as forward.
    const bool timeForward = t >= lastT_;
    if (cycle != cycle_) {
        if (cycle_ >= 0) {
            // Close the cycle being left before entering the new one.
            RenderCycle(cycle_, timeForward ? d : 0, outerIncrements);
            // Closing the old cycle can run callbacks or find a target destroyed; if that ended
            // the root, the next cycle must not be entered.
            if (Root().finished) return;
        }
        const bool cycleForward = !(loopType == LoopType::Yoyo && cycle % 2 == 1);
        // Restarting needs a cycle already played (cycle_ >= 0), so the first entry rewinds
        // nothing.
        BeginCycle(timeForward, cycleForward, cycle_ >= 0 && timeForward && loopType == LoopType::Restart);
        cycle_ = cycle;
    }
    lastT_ = t;
    RenderCycle(cycle, inCycle, outerIncrements);
}

// Odd yoyo cycles are mirrored: with d = 1, a time of 0.25 in cycle 1 is rendered at position
// 0.75.
void TweenNode::RenderCycle(int cycle, double timeInCycle, int outerIncrements) {
    const bool cycleForward = !(loopType == LoopType::Yoyo && cycle % 2 == 1);
    const double d = CycleDuration();
    const int increments = loopType == LoopType::Incremental ? cycle : 0;
    Render({cycleForward ? timeInCycle : d - timeInCycle, increments, outerIncrements, cycleForward});
}

// `started` stays true, so start values are kept and the start callback does not run again.
// Clearing completedOnce lets a nested completion callback run once more in the next pass of the
// sequence.
void TweenNode::Rewind(int outerIncrements) {
    if (!started) return;
    cycle_ = -1;
    lastT_ = -1;
    completedOnce = false;
    RewindContent(outerIncrements);
}

// ---------------------------------------------------------------- SequenceNode

void SequenceNode::Place(double at, std::shared_ptr<TweenNode> node, std::function<void()> callback) {
    Entry e;
    e.start = at < 0 ? 0 : QuantizeSeconds(at);
    // The span is fixed here and never recomputed, so the child's delay and loops must not change
    // after placement; TweenHandle::Timing enforces that.
    e.span = node ? node->Span() : 0;
    e.node = std::move(node);
    e.callback = std::move(callback);
    if (e.node) e.node->parent = this;
    // Callbacks count as placed pieces too, so a Join after AppendCallback starts at the
    // callback's time.
    lastPlacedAt_ = e.start;
    Extend(e.start + e.span);
    // upper_bound puts a piece behind those with the same start, so simultaneous pieces play in
    // placement order going forward.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), e.start, [](double s, const Entry& x) { return s < x.start; });
    entries_.insert(pos, std::move(e));
}

int SequenceNode::ChildOuterIncrements(const RenderArgs& args) const {
    // A sequence's whole change counts as one change of each child per cycle that keeps it.
    const int n = Endless() ? 1 : loops;
    int perWhole = 1;
    // Example: with 3 incremental loops, 2 outer increments and 1 cycle already played, a child is
    // shifted by 1 + 2 * 3 = 7 of its whole changes. An even yoyo count ends where it began and
    // adds nothing per outer increment.
    if (loopType == LoopType::Incremental) perWhole = n;
    if (loopType == LoopType::Yoyo) perWhole = n % 2;
    return args.cycleIncrements + args.outerIncrements * perWhole;
}

void SequenceNode::BeginCycle(bool timeForward, bool cycleForward, bool restarting) {
    if (restarting) {
        // Everything goes back to its start, latest piece first so the earliest start wins.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->node) it->node->Rewind(0);
    }
    // The playhead is put outside the end that this cycle enters from. In a yoyo's backward cycle
    // with time moving forward that is kAfter, so the next Render sees p < from and walks
    // backward.
    playhead_ = (timeForward == cycleForward) ? kBefore : kAfter;
}

void SequenceNode::RewindContent(int outerIncrements) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->node) it->node->Rewind(outerIncrements);
    playhead_ = kBefore;
}

// Callers must stop walking the entries when this returns false.
bool SequenceNode::Play(Entry& e, double position, int childOuter, bool forward) {
    if (e.callback) {
        // Copied so that the function outlives the call even if the callback drops the sequence.
        auto callback = e.callback;
        callback();
        return !Root().finished;
    }
    TweenNode& child = *e.node;
    if (child.killed) return true;
    double local = position - e.start;
    if (local < 0) local = 0;
    if (local > e.span) local = e.span;
    if (!child.started) {
        // A child is started only while moving forward; moving back over one that never began
        // leaves its property alone.
        if (!forward || local + kTimeEpsilon < child.delay) return true;  // not reached yet
        child.Startup(true);
        if (Root().finished) return false;
    }
    double t = local - child.delay;
    if (t < 0) t = 0;
    child.GotoPosition(t, childOuter);
    if (Root().finished) return false;
    // `finished` is not set on a nested child, since a looping sequence may rewind and replay it;
    // completedOnce stops repeated callbacks instead.
    if (forward && !child.completedOnce && t + kTimeEpsilon >= child.FullDuration()) {
        child.completedOnce = true;
        if (child.onComplete) {
            auto action = child.onComplete;
            action();
            if (Root().finished) return false;
        }
    }
    return true;
}

void SequenceNode::Render(const RenderArgs& args) {
    const double p = args.position;
    const int childOuter = ChildOuterIncrements(args);
    const double from = playhead_;
    // Moved before anything plays, so a Render entered again from a callback measures from the new
    // position.
    playhead_ = p;
    if (p >= from) {
        for (Entry& e : entries_) {
            // Entries are sorted by start, so nothing later can have been reached either.
            if (e.start > p) break;
            // A callback fires when from < start <= p: one at 1.0 fires on the move from 0.9 to
            // 1.0 and not on the next move from 1.0. A child ending exactly at `from` has already
            // been shown at its end.
            const bool reached = e.span <= 0 ? e.start > from : e.start + e.span > from;
            if (reached && !Play(e, p, childOuter, true)) return;
        }
    } else {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            Entry& e = *it;
            // Pieces that overlap the stretch passed on the way back; a callback fires when passed.
            if (e.start >= from || e.start + e.span < p) continue;
            if (!Play(e, p, childOuter, false)) return;
        }
    }
}

// ---------------------------------------------------------------- linking

void LinkTo(const std::shared_ptr<TweenNode>& node, GameObject& object) {
    if (!node) throw std::logic_error("empty tween handle");
    // A weak reference keeps the object from prolonging the tween's life. The root is looked up at
    // destruction, so a tween linked first and sequenced later takes its whole sequence down.
    std::weak_ptr<TweenNode> weak = node;
    object.OnDestroyDo([weak] {
        if (auto n = weak.lock()) n->Root().Kill();
    });
}

}  // namespace detail

// ---------------------------------------------------------------- Sequence

Sequence::Sequence(World& world) : TweenHandle(std::make_shared<detail::SequenceNode>()) {
    TweenEngine& engine = TweenEngine::Current();
    if (&engine.world() != &world) throw std::logic_error("a sequence for a world that is not the current run's");
    engine.Add(node_);
}

detail::SequenceNode& Sequence::Seq() const {
    auto* seq = dynamic_cast<detail::SequenceNode*>(&Mutable());
    if (!seq) throw std::logic_error("not a sequence");
    // Adding pieces would change a duration that playback or the enclosing sequence already relies
    // on.
    if (seq->started || seq->parent) throw std::logic_error("a sequence cannot change once it plays or sits in another sequence");
    return *seq;
}

Sequence& Sequence::Place(double at, const std::shared_ptr<detail::TweenNode>& child) {
    detail::SequenceNode& seq = Seq();
    if (!child) throw std::logic_error("empty tween handle");
    // A node that was its own parent would make Root() loop forever.
    if (child.get() == &seq) throw std::logic_error("a sequence cannot contain itself");
    if (child->started || child->parent || child->finished)
        throw std::logic_error("only a tween that has not played yet can be put into a sequence");
    if (child->Endless()) throw std::logic_error("an endless tween cannot be put into a sequence");
    seq.Place(at, child, {});
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return Place(Seq().Duration(), tween.Node()); }
Sequence& Sequence::Append(const Sequence& sequence) { return Place(Seq().Duration(), sequence.Node()); }
Sequence& Sequence::Join(const Tween& tween) { return Place(Seq().LastPlacedAt(), tween.Node()); }
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) { return Place(atSeconds, tween.Node()); }

Sequence& Sequence::AppendInterval(float seconds) {
    detail::SequenceNode& seq = Seq();
    // An interval adds no entry, just length: after 1.0 s of content, an interval of 0.5 makes the
    // next Append start at 1.5, while Join still uses the last placed piece.
    seq.Extend(seq.Duration() + (seconds < 0 ? 0 : detail::QuantizeSeconds(seconds)));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    detail::SequenceNode& seq = Seq();
    seq.Place(seq.Duration(), nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    Seq().Place(atSeconds, nullptr, std::move(callback));
    return *this;
}

// ---------------------------------------------------------------- TweenEngine

TweenEngine::TweenEngine(World& world) : world_(world) {
    // The step captures `this`, so the engine has to exist whenever the world runs it.
    world.AddFrameStep(FrameStep::Tweens, [this] { Update(world_.DeltaTime()); });
}

void TweenEngine::Add(std::shared_ptr<detail::TweenNode> node) { pending_.push_back(std::move(node)); }

void TweenEngine::Update(double dt) {
    for (auto& n : pending_) active_.push_back(std::move(n));
    pending_.clear();
    // Tweens made by callbacks during this loop wait in pending_ for the next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        // active_ holds a share of the node until the erase below, so the reference stays valid
        // even if a callback drops the last handle.
        detail::TweenNode& n = *active_[i];
        if (!n.finished && !n.parent) n.Advance(dt);
    }
    // Nodes placed in a sequence leave the list here; the sequence's entry keeps them alive from
    // then on.
    std::erase_if(active_, [](const std::shared_ptr<detail::TweenNode>& n) { return n->finished || n->parent; });
}

size_t TweenEngine::ActiveCount() const {
    size_t count = 0;
    for (const auto* list : {&active_, &pending_})
        for (const auto& n : *list)
            if (!n->finished && !n->parent) ++count;
    return count;
}

}  // namespace Quillon::Platform
