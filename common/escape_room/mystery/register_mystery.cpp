/*
 * Describes the two clip records to the field codec and registers both puzzle components, so that
 * content can fill in their authored fields. The Record specializations stand ahead of the
 * registration because the clearClipSettings fields are vectors of those records, and C++ wants a
 * specialization declared before the first use that would instantiate it.
 */
#include "common/escape_room/mystery/mystery_base.h"
#include "common/escape_room/mystery/register_mystery.h"
#include "common/escape_room/state/table_codecs.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/field_codec.h"

namespace Quillon::Platform {
using Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase::ChoosingClearClipSetting;
using Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase::CombinationClearClipSetting;

template <>
struct Record<ChoosingClearClipSetting> {
    // Both records give this same name though they are separate C++ types; it matches the
    // ClearClipSetting alias in each puzzle class.
    static constexpr const char* name = "ClearClipSetting";
    template <class F>
    static constexpr void Fields(F&& f) {
        f("clearClip", &ChoosingClearClipSetting::clearClip);
        f("clearClipTime", &ChoosingClearClipSetting::clearClipTime);
    }
};
template <>
struct Record<CombinationClearClipSetting> {
    static constexpr const char* name = "ClearClipSetting";
    template <class F>
    static constexpr void Fields(F&& f) {
        f("clearClip", &CombinationClearClipSetting::clearClip);
        f("clearClipTime", &CombinationClearClipSetting::clearClipTime);
    }
};
}  // namespace Quillon::Platform

namespace Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase {

void RegisterMysteryComponents() {
    const std::string ns = "Quillon.Common.Scripts.EscapeRoom.Mystery.MysteryBase.";
    // userAnswer is left out, as is ClearCoroutine for both puzzles: they are run-time progress,
    // not authored content.
    Platform::ComponentBuilder<ChoosingMysteryBase>("ChoosingMysteryBase", ns + "ChoosingMysteryBase")
        .Field("clearClipSettings", &ChoosingMysteryBase::clearClipSettings)
        .Field("choosingAnswer", &ChoosingMysteryBase::choosingAnswer)
        .Register();
    Platform::ComponentBuilder<CombinationMysteryBase>("CombinationMysteryBase", ns + "CombinationMysteryBase")
        .Field("clearClipSettings", &CombinationMysteryBase::clearClipSettings)
        .Field("mysteryAnswerSet", &CombinationMysteryBase::mysteryAnswerSet)
        .Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase
