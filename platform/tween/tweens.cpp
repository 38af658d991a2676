/*
 * Creates the tweens that move, rotate, scale, fade or punch a scene object or component. Each
 * factory wraps its target in an accessor, builds a PropertyNode around it and adds that node to
 * the current engine. Values are not read at creation: the node reads its start value in
 * OnStartup, and Render then writes start plus a multiple of the change. Every property travels as
 * a Vector3, so one node class serves positions, angles, scales and alphas alike.
 */
#include "platform/tween/tweens.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Platform::Tweens {
namespace {

// The segments of a punch, precomputed when the tween is made.
class PunchPath {
public:
    PunchPath() = default;
    // Splits the duration into n swings whose lengths grow as 1, 2, 3 and so on, while their
    // offsets shrink. For duration 1, vibrato 4 and elasticity 0.5, the ends are 0.1, 0.3, 0.6 and
    // 1.0, and the offsets 1, -0.375, 0.5 and 0.
    PunchPath(float duration, int vibrato, float elasticity) {
        if (elasticity < 0) elasticity = 0;
        if (elasticity > 1) elasticity = 1;
        // Vibrato is a rate per second: 10 over half a second gives 5 segments. Two is the least
        // that can go out and come back.
        int n = static_cast<int>(static_cast<float>(vibrato) * duration);
        if (n < 2) n = 2;
        ends_.resize(n);
        offsets_.resize(n);
        double end = 0;
        for (int i = 0; i < n; ++i) {
            end += 2.0 * duration * (i + 1) / (static_cast<double>(n) * (n + 1));
            ends_[i] = end;
            const float keep = 1.0f - static_cast<float>(i) / static_cast<float>(n);
            // Even segments swing towards the punch at full strength and odd ones swing back
            // scaled by elasticity, so elasticity 0 never passes the start value. The last offset
            // is 0 to end at rest.
            offsets_[i] = i == n - 1 ? 0.0f : (i % 2 == 0 ? keep : -elasticity * keep);
        }
        ends_[n - 1] = duration;  // no rounding gap before the exact end
    }

    float Factor(double elapsed, Ease ease) const {
        // A default path has no segments and yields 0. This test also guarantees that the search
        // below stops inside the array.
        if (ends_.empty() || elapsed >= ends_.back()) return 0;
        if (elapsed <= 0) return 0;
        size_t i = 0;
        while (elapsed > ends_[i]) ++i;
        const double begin = i == 0 ? 0 : ends_[i - 1];
        const float from = i == 0 ? 0 : offsets_[i - 1];
        // The ease applies to each segment separately. In the example above, 0.2 lies halfway
        // through the second segment, so a linear ease gives 1 + (-0.375 - 1) * 0.5 = 0.3125.
        const float eased = EvaluateEase(ease, static_cast<float>(elapsed - begin), static_cast<float>(ends_[i] - begin));
        return from + (offsets_[i] - from) * eased;
    }

private:
    std::vector<double> ends_;
    std::vector<float> offsets_;
};

// To and Rotation both travel to an end value and differ in how the change is computed; Punch
// swings around the start value and ignores the end.
enum class Mode { To, Rotation, Punch };

// A tween of one property reached through `Access`, which resolves the target (absent once it is
// destroyed) and reads and writes the value as a Vector3.
template <class Access>
class PropertyNode final : public detail::TweenNode {
public:
    PropertyNode(Access access, Vector3 end, double duration, Mode mode)
        : access_(std::move(access)), end_(end), duration_(detail::QuantizeSeconds(duration)), mode_(mode) {
        cycleDuration_ = duration_;
    }

    // Has to be called before the node plays, since with an empty path the factor stays 0 and
    // nothing moves.
    void SetPunch(Vector3 punch, int vibrato, float elasticity) {
        punch_ = punch;
        path_ = PunchPath(static_cast<float>(duration_), vibrato, elasticity);
    }

    bool TargetAlive() const override { return access_.Resolve() != nullptr; }

protected:
    void OnStartup() override {
        auto* target = access_.Resolve();
        // Start values stay at their defaults here, which does no harm because Render finds the
        // target missing too and kills the root before writing.
        if (!target) return;
        start_ = access_.Get(*target);
        change_ = end_ - start_;
        // Each axis takes the shorter way round: from 350 to 10 the difference of -340 becomes 20.
        if (mode_ == Mode::Rotation)
            change_ = {std::remainder(change_.x, 360.0f), std::remainder(change_.y, 360.0f), std::remainder(change_.z, 360.0f)};
    }

    void Render(const RenderArgs& a) override {
        auto* target = access_.Resolve();
        if (!target) {
            // Kills the outermost sequence, not just this piece, and without completion callbacks.
            KillRoot();
            return;
        }
        if (mode_ == Mode::Punch) {
            const float f = duration_ > 0 ? path_.Factor(a.position, ease) : 0.0f;
            // The end writes start_ itself, so repeated punches leave no rounding residue on the
            // property.
            access_.Set(*target, a.position >= duration_ ? start_ : start_ + punch_ * f);
            return;
        }
        float fraction;
        // A zero-length cycle has no curve to evaluate, so it shows its end at once: the target
        // value going forward, the start value going back.
        if (duration_ <= 0)
            fraction = a.cycleForward ? 1.0f : 0.0f;
        else
            fraction = EvaluateEase(ease, static_cast<float>(a.position), static_cast<float>(duration_));
        // Counted in whole changes: halfway through the third incremental cycle with a linear
        // ease, this is 0.5 + 2 = 2.5.
        float whole = fraction + static_cast<float>(a.cycleIncrements);
        // Each outer increment stands for everything this node does over its own loops, hence
        // EndFactor and not 1.
        if (a.outerIncrements != 0) whole += static_cast<float>(a.outerIncrements) * EndFactor();
        // The exact end value, not start + change x 1, so a finished tween lands on its target
        // (a rotation on the authored angles rather than a turn further).
        if (whole == 1.0f)
            access_.Set(*target, end_);
        else
            access_.Set(*target, start_ + change_ * whole);
    }

    // Writes the start value back, shifted by the outer increments alone.
    void RewindContent(int outerIncrements) override { Render({0, 0, outerIncrements, true}); }

    float CycleEndFraction(bool cycleForward) const override {
        return mode_ == Mode::Punch ? 0.0f : TweenNode::CycleEndFraction(cycleForward);
    }

private:
    Access access_;
    Vector3 end_;
    double duration_;
    Mode mode_;
    Vector3 start_, change_;
    Vector3 punch_;
    PunchPath path_;
};

// ---- accessors

struct ObjectAccess {
    Ref<GameObject> object;
    GameObject* Resolve() const { return object.Get(); }
};
struct LocalPosition : ObjectAccess {
    static Vector3 Get(GameObject& o) { return o.transform().LocalPosition(); }
    static void Set(GameObject& o, Vector3 v) { o.transform().SetLocalPosition(v); }
};
struct WorldPosition : ObjectAccess {
    static Vector3 Get(GameObject& o) { return o.transform().Position(); }
    static void Set(GameObject& o, Vector3 v) { o.transform().SetPosition(v); }
};
// Anchored positions have two components; z reads as 0 and is dropped on writing.
struct AnchoredPosition : ObjectAccess {
    static Vector3 Get(GameObject& o) {
        const Vector2 p = o.transform().AnchoredPosition();
        return {p.x, p.y, 0};
    }
    static void Set(GameObject& o, Vector3 v) { o.transform().SetAnchoredPosition({v.x, v.y}); }
};
struct LocalRotation : ObjectAccess {
    static Vector3 Get(GameObject& o) { return o.transform().LocalEulerAngles(); }
    static void Set(GameObject& o, Vector3 v) { o.transform().SetLocalEulerAngles(v); }
};
struct WorldRotation : ObjectAccess {
    static Vector3 Get(GameObject& o) { return o.transform().EulerAngles(); }
    // The parent's angles are taken as world minus local and subtracted from the wanted ones:
    // world 90 and local 30 give a parent of 60, so a target of 100 sets local 40. This is worked
    // out on every write, so a parent that turns meanwhile is taken into account.
    static void Set(GameObject& o, Vector3 v) {
        Transform& t = o.transform();
        const Vector3 parent = t.EulerAngles() - t.LocalEulerAngles();
        t.SetLocalEulerAngles(v - parent);
    }
};
struct LocalScale : ObjectAccess {
    static Vector3 Get(GameObject& o) { return o.transform().LocalScale(); }
    static void Set(GameObject& o, Vector3 v) { o.transform().SetLocalScale(v); }
};

template <class C>
struct ComponentAccess {
    Ref<C> component;
    C* Resolve() const { return component.Get(); }
};
// Alpha travels in x, and writing changes just that channel, so the colour can be altered
// elsewhere during a fade.
template <class C>
struct ColorAlpha : ComponentAccess<C> {
    static Vector3 Get(C& c) { return {c.color.a, 0, 0}; }
    static void Set(C& c, Vector3 v) { c.color.a = v.x; }
};
struct GroupAlpha : ComponentAccess<CanvasGroup> {
    static Vector3 Get(CanvasGroup& c) { return {c.alpha, 0, 0}; }
    static void Set(CanvasGroup& c, Vector3 v) { c.alpha = v.x; }
};

template <class Access>
Tween Make(Access access, Vector3 end, float duration, Mode mode) {
    auto node = std::make_shared<PropertyNode<Access>>(std::move(access), end, duration, mode);
    TweenEngine::Current().Add(node);
    return Tween(node);
}

template <class Access>
Tween OnObject(Transform& target, Vector3 end, float duration, Mode mode = Mode::To) {
    GameObject& o = target.gameObject();
    Access access;
    access.object = &o;
    return Make(std::move(access), end, duration, mode);
}

template <class Access, class C>
Tween OnComponent(C& target, float alpha, float duration) {
    Access access;
    access.component = &target;
    return Make(std::move(access), {alpha, 0, 0}, duration, Mode::To);
}

// The end value passed is a placeholder that punch rendering never uses. SetPunch comes before
// Add, so the engine receives a complete node.
template <class Access>
Tween Punch(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    GameObject& o = target.gameObject();
    Access access;
    access.object = &o;
    auto node = std::make_shared<PropertyNode<Access>>(std::move(access), Vector3{}, duration, Mode::Punch);
    node->SetPunch(punch, vibrato, elasticity);
    TweenEngine::Current().Add(node);
    return Tween(node);
}

}  // namespace

Tween Move(Transform& target, Vector3 to, float duration) { return OnObject<WorldPosition>(target, to, duration); }
Tween MoveLocal(Transform& target, Vector3 to, float duration) { return OnObject<LocalPosition>(target, to, duration); }
Tween MoveAnchored(Transform& target, Vector2 to, float duration) {
    // Checked when the tween is made, so the error surfaces at the call and names the object's
    // path.
    if (!target.IsRect())
        throw std::invalid_argument("MoveAnchored: '" + target.gameObject().Path() + "' has no UI rectangle");
    return OnObject<AnchoredPosition>(target, {to.x, to.y, 0}, duration);
}
Tween Rotate(Transform& target, Vector3 eulerTo, float duration) {
    return OnObject<WorldRotation>(target, eulerTo, duration, Mode::Rotation);
}
Tween RotateLocal(Transform& target, Vector3 eulerTo, float duration) {
    return OnObject<LocalRotation>(target, eulerTo, duration, Mode::Rotation);
}
Tween Scale(Transform& target, Vector3 to, float duration) { return OnObject<LocalScale>(target, to, duration); }
Tween Fade(SpriteRenderer& target, float alpha, float duration) { return OnComponent<ColorAlpha<SpriteRenderer>>(target, alpha, duration); }
Tween Fade(Image& target, float alpha, float duration) { return OnComponent<ColorAlpha<Image>>(target, alpha, duration); }
Tween Fade(CanvasGroup& target, float alpha, float duration) { return OnComponent<GroupAlpha>(target, alpha, duration); }

// The punch is added to the scale read at start: from 1, a punch of 0.2 peaks at 1.2.
Tween PunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch<LocalScale>(target, punch, duration, vibrato, elasticity);
}
Tween PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch<LocalPosition>(target, punch, duration, vibrato, elasticity);
}

// Gives the same swing as a punch tween without creating one. The path is rebuilt on every call,
// and the result is 0 at or before the start and from the end onwards.
float PunchFactor(float elapsed, float duration, int vibrato, float elasticity, Ease ease) {
    return PunchPath(duration, vibrato, elasticity).Factor(elapsed, ease);
}

}  // namespace Quillon::Platform::Tweens
