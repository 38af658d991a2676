// The timeline behind Sequence: children placed at start times, played by moving a playhead
// forward or backward through them. Internal to the tween library.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/tween/tween.h"

namespace Quillon::Platform::detail {

class SequenceNode final : public TweenNode {
public:
    SequenceNode() { ease = Ease::Linear; }

    struct Entry {
        double start = 0;
        double span = 0;
        std::shared_ptr<TweenNode> node;  // empty for a callback
        std::function<void()> callback;
    };

    void Place(double at, std::shared_ptr<TweenNode> node, std::function<void()> callback);
    double Duration() const { return cycleDuration_; }
    double LastPlacedAt() const { return lastPlacedAt_; }
    void Extend(double to) {
        if (to > cycleDuration_) cycleDuration_ = to;
    }

protected:
    void Render(const RenderArgs& args) override;
    void BeginCycle(bool timeForward, bool cycleForward, bool restarting) override;
    void RewindContent(int outerIncrements) override;
    float CycleEndFraction(bool cycleForward) const override { return cycleForward ? 1.0f : 0.0f; }

private:
    static constexpr double kBefore = -std::numeric_limits<double>::infinity();
    static constexpr double kAfter = std::numeric_limits<double>::infinity();

    // Returns false when the whole tween was completed or killed by what ran.
    bool Play(Entry& e, double position, int childOuter, bool forward);
    int ChildOuterIncrements(const RenderArgs& args) const;

    std::vector<Entry> entries_;  // ordered by start time, then by placement
    double lastPlacedAt_ = 0;
    double playhead_ = kBefore;
};

}  // namespace Quillon::Platform::detail
