// Content registration of TweenSetting and how its enumerations and tween-type sets are written.
#include <string>
#include <string_view>

#include "common/tween/tween_setting.h"
#include "platform/tween/tween_fields.h"

namespace Quillon::Platform {

using Common::Scripts::Tween::TranType;
using Common::Scripts::Tween::TweenType;

// These strings are the spellings of TranType in content, so changing one stops content written
// with the old spelling from matching. A value added to the enum needs its pair here, and
// CheckedTranType has to accept it too, since it throws for values other than these two.
template <>
struct EnumNames<TranType> {
    static constexpr std::pair<TranType, const char*> values[] = {{TranType::TRAN, "TRAN"}, {TranType::RECT_TRAN, "RECT_TRAN"}};
};

// A tween-type set: its stored number (bits 2, 4, 8, 16; 1 is allowed and means nothing), one
// member name, or a list of member names.
template <>
struct FieldCodec<TweenType> : NoRefs {
    static std::string Kind() { return "TweenType set"; }
    // Describes the same three forms that Read accepts, so the two have to change together. The
    // bound 31 is 1 + 2 + 4 + 8 + 16: the four member bits and the meaningless bit 1. A new member
    // with value 32 would raise it to 63 here and widen the mask in Read.
    static JsonValue Schema() {
        // Shared by the bare name and the list items. The four names repeat those that Member
        // compares against.
        const JsonValue member = JsonValue::Object({{"enum", JsonValue::Array({"MOVE", "ROTATE", "SCALE", "FADE"})}});
        return JsonValue::Object(
            {{"anyOf", JsonValue::Array({JsonValue::Object({{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}), member,
                                         JsonValue::Object({{"type", "array"}, {"items", member}})})}});
    }
    // Tries number, name and list in turn, and each accepted form returns at once. The set in v is
    // replaced as a whole, not merged with what it held before.
    static void Read(JsonView j, TweenType& v, ReadContext& ctx) {
        if (j.IsInteger()) {
            const long long n = j.Integer();
            // Masking off the low five bits must leave nothing: 18 (MOVE and FADE) passes, 19
            // passes with its spare bit kept, 32 is refused. The test runs before the cast narrows
            // the number to int32_t, so 4294967298, which would narrow to 2, is not taken for
            // MOVE.
            if (n < 0 || (n & ~31LL) != 0) ctx.Fail("no TweenType set has the number " + std::to_string(n));
            v = static_cast<TweenType>(n);
            return;
        }
        if (j.IsString()) {
            // A single name sets one bit: "FADE" stores 16, the same as the number 16.
            v = Member(j.String(), ctx);
            return;
        }
        if (j.IsArray()) {
            // Starting from 0 makes an empty list select nothing, just like the number 0.
            int32_t bits = 0;
            for (const JsonView e : j.Elements()) {
                // List items must be names: [2, 16] is refused although the plain number 18 is
                // accepted.
                if (!e.IsString()) ctx.Fail(std::string("expected TweenType member names, found ") + e.TypeName());
                // OR makes order and repeats irrelevant: MOVE, FADE, MOVE gives 2 | 16 | 2 = 18,
                // where a sum would give 20, which means ROTATE and FADE.
                bits |= static_cast<int32_t>(Member(e.String(), ctx));
            }
            v = static_cast<TweenType>(bits);
            return;
        }
        // Null, a boolean or an object ends up here.
        ctx.Fail(std::string("expected a TweenType set (number, name or list of names), found ") + j.TypeName());
    }

private:
    // The comparison is exact, so "move" in lower case is unknown. No name stands for the empty
    // set; content writes 0 or an empty list for it. A new member needs a line here, in Schema and
    // in the kFlags table of tween_setting.cpp.
    static TweenType Member(std::string_view name, ReadContext& ctx) {
        if (name == "MOVE") return TweenType::MOVE;
        if (name == "ROTATE") return TweenType::ROTATE;
        if (name == "SCALE") return TweenType::SCALE;
        if (name == "FADE") return TweenType::FADE;
        ctx.Fail("unknown TweenType member '" + std::string(name) + "'");
        return {};
    }
};

}  // namespace Quillon::Platform

namespace Quillon::Common::Scripts::Tween {

// Ties each content key to the member of the same name, so a field added to the class stays out of
// content until it gets a line here. The sequences, the completion flags and onCompedAction are
// left out because they are run-time state.
void RegisterTweenComponents() {
    // Six general fields come first, then two parallel blocks for showing and hiding, each with
    // its set and seven fields for each of the four properties: 6 + 2 * 29 = 64. When a line is
    // copied between blocks, both the key and the member pointer must change; the types match, so
    // a pointer left at the other block would still compile.
    Platform::ComponentBuilder<TweenSetting>("TweenSetting", "Quillon.Common.Scripts.Tween.TweenSetting")
        .Field("_useTranType", &TweenSetting::_useTranType)
        .Field("_useCanvasGroupForFade", &TweenSetting::_useCanvasGroupForFade)
        .Field("_doAutoStartShowing", &TweenSetting::_doAutoStartShowing)
        .Field("doUseCustomEvent", &TweenSetting::doUseCustomEvent)
        .Field("customEventName", &TweenSetting::customEventName)
        .Field("customEventGameObject", &TweenSetting::customEventGameObject)
        .Field("_useShowingTweenType", &TweenSetting::_useShowingTweenType)
        .Field("_showingStartDelayForMove", &TweenSetting::_showingStartDelayForMove)
        .Field("_showingDurationForMove", &TweenSetting::_showingDurationForMove)
        .Field("_showingLoopsForMove", &TweenSetting::_showingLoopsForMove)
        .Field("_showingLoopTypeForMove", &TweenSetting::_showingLoopTypeForMove)
        .Field("_showingMoveFromVector3", &TweenSetting::_showingMoveFromVector3)
        .Field("_showingMoveToVector3", &TweenSetting::_showingMoveToVector3)
        .Field("_showingEaseTypeForMove", &TweenSetting::_showingEaseTypeForMove)
        .Field("_showingStartDelayForRotate", &TweenSetting::_showingStartDelayForRotate)
        .Field("_showingDurationForRotate", &TweenSetting::_showingDurationForRotate)
        .Field("_showingLoopsForRotate", &TweenSetting::_showingLoopsForRotate)
        .Field("_showingLoopTypeForRotate", &TweenSetting::_showingLoopTypeForRotate)
        .Field("_showingRotateFromVector3", &TweenSetting::_showingRotateFromVector3)
        .Field("_showingRotateToVector3", &TweenSetting::_showingRotateToVector3)
        .Field("_showingEaseTypeForRotate", &TweenSetting::_showingEaseTypeForRotate)
        .Field("_showingStartDelayForScale", &TweenSetting::_showingStartDelayForScale)
        .Field("_showingDurationForScale", &TweenSetting::_showingDurationForScale)
        .Field("_showingLoopsForScale", &TweenSetting::_showingLoopsForScale)
        .Field("_showingLoopTypeForScale", &TweenSetting::_showingLoopTypeForScale)
        .Field("_showingScaleFromVector3", &TweenSetting::_showingScaleFromVector3)
        .Field("_showingScaleToVector3", &TweenSetting::_showingScaleToVector3)
        .Field("_showingEaseTypeForScale", &TweenSetting::_showingEaseTypeForScale)
        .Field("_showingStartDelayForFade", &TweenSetting::_showingStartDelayForFade)
        .Field("_showingDurationForFade", &TweenSetting::_showingDurationForFade)
        .Field("_showingLoopsForFade", &TweenSetting::_showingLoopsForFade)
        .Field("_showingLoopTypeForFade", &TweenSetting::_showingLoopTypeForFade)
        .Field("_showingFadeFromAlphaValue", &TweenSetting::_showingFadeFromAlphaValue)
        .Field("_showingFadeToAlphaValue", &TweenSetting::_showingFadeToAlphaValue)
        .Field("_showingEaseTypeForFade", &TweenSetting::_showingEaseTypeForFade)
        .Field("_useHidingTweenType", &TweenSetting::_useHidingTweenType)
        .Field("_hidingStartDelayForMove", &TweenSetting::_hidingStartDelayForMove)
        .Field("_hidingDurationForMove", &TweenSetting::_hidingDurationForMove)
        .Field("_hidingLoopsForMove", &TweenSetting::_hidingLoopsForMove)
        .Field("_hidingLoopTypeForMove", &TweenSetting::_hidingLoopTypeForMove)
        .Field("_hidingMoveFromVector3", &TweenSetting::_hidingMoveFromVector3)
        .Field("_hidingMoveToVector3", &TweenSetting::_hidingMoveToVector3)
        .Field("_hidingEaseTypeForMove", &TweenSetting::_hidingEaseTypeForMove)
        .Field("_hidingStartDelayForRotate", &TweenSetting::_hidingStartDelayForRotate)
        .Field("_hidingDurationForRotate", &TweenSetting::_hidingDurationForRotate)
        .Field("_hidingLoopsForRotate", &TweenSetting::_hidingLoopsForRotate)
        .Field("_hidingLoopTypeForRotate", &TweenSetting::_hidingLoopTypeForRotate)
        .Field("_hidingRotateFromVector3", &TweenSetting::_hidingRotateFromVector3)
        .Field("_hidingRotateToVector3", &TweenSetting::_hidingRotateToVector3)
        .Field("_hidingEaseTypeForRotate", &TweenSetting::_hidingEaseTypeForRotate)
        .Field("_hidingStartDelayForScale", &TweenSetting::_hidingStartDelayForScale)
        .Field("_hidingDurationForScale", &TweenSetting::_hidingDurationForScale)
        .Field("_hidingLoopsForScale", &TweenSetting::_hidingLoopsForScale)
        .Field("_hidingLoopTypeForScale", &TweenSetting::_hidingLoopTypeForScale)
        .Field("_hidingScaleFromVector3", &TweenSetting::_hidingScaleFromVector3)
        .Field("_hidingScaleToVector3", &TweenSetting::_hidingScaleToVector3)
        .Field("_hidingEaseTypeForScale", &TweenSetting::_hidingEaseTypeForScale)
        .Field("_hidingStartDelayForFade", &TweenSetting::_hidingStartDelayForFade)
        .Field("_hidingDurationForFade", &TweenSetting::_hidingDurationForFade)
        .Field("_hidingLoopsForFade", &TweenSetting::_hidingLoopsForFade)
        .Field("_hidingLoopTypeForFade", &TweenSetting::_hidingLoopTypeForFade)
        .Field("_hidingFadeFromAlphaValue", &TweenSetting::_hidingFadeFromAlphaValue)
        .Field("_hidingFadeToAlphaValue", &TweenSetting::_hidingFadeToAlphaValue)
        .Field("_hidingEaseTypeForFade", &TweenSetting::_hidingEaseTypeForFade)
        .Register();
}

}  // namespace Quillon::Common::Scripts::Tween
