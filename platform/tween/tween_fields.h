// How authored content writes easing curves and loop types: by member name or by stored number.
#pragma once

#include <string>

#include "platform/content/field_codec.h"
#include "platform/tween/ease.h"

namespace Quillon::Platform {

// Pairs loop types with the names used in content. The enumerators are spelled out, so the order
// of rows carries no meaning.
template <>
struct EnumNames<LoopType> {
    static constexpr std::pair<LoopType, const char*> values[] = {
        {LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}, {LoopType::Incremental, "Incremental"}};
};

// Read below searches this table for string values and Schema builds its name list from the same
// type, so a new curve needs a row here before content can use its name. Its number would be read
// even without one.
template <>
struct EnumNames<Ease> {
    static constexpr std::pair<Ease, const char*> values[] = {
        {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},
        {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
        {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},
        {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
        {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},
        {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
        {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},   {Ease::InCirc, "InCirc"},
        {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"}, {Ease::InBack, "InBack"},
        {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
        {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"}, {Ease::Flash, "Flash"},
        {Ease::InFlash, "InFlash"},       {Ease::OutFlash, "OutFlash"},     {Ease::InOutFlash, "InOutFlash"}};
};

// An ease is a name of the set or any stored number: numbers outside the set are kept and ease
// out-quad, as the tween library treats them.
template <>
struct FieldCodec<Ease> : NoRefs {
    static std::string Kind() { return "enum"; }
    // The two alternatives match the two branches of Read, names or integers, and should change
    // together with them.
    static JsonValue Schema() {
        return JsonValue::Object({{"anyOf", JsonValue::Array({detail::EnumNamesSchema<Ease>(), detail::TypeSchema("integer")})}});
    }
    static void Read(JsonView j, Ease& v, ReadContext& ctx) {
        if (j.IsInteger()) {
            // There is no range check: 7 becomes InOutQuad, while 99 is stored as 99 and left for
            // EvaluateEase to handle.
            v = static_cast<Ease>(static_cast<int32_t>(j.Integer()));
            return;
        }
        if (j.IsString()) {
            // A linear search for the exact member name; the number written as a string, such as
            // "7", matches no row and fails as unknown.
            for (const auto& [value, name] : EnumNames<Ease>::values)
                if (j.String() == name) {
                    v = value;
                    return;
                }
            ctx.Fail("unknown ease '" + std::string(j.String()) + "'");
        }
        // Reached by values of other types, such as a boolean or null, and the message names the
        // type found.
        ctx.Fail(std::string("expected an ease name or number, found ") + j.TypeName());
    }
};

}  // namespace Quillon::Platform
