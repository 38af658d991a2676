/*
 * Describes the hint components to the content system, so that authored data can fill their
 * fields. The Record tells it how to read one MysteryInfo, which the mysteryInfoList field below
 * depends on.
 */
#include "common/escape_room/hint/hint_manager.h"
#include "common/escape_room/hint/hint_release_manager.h"
#include "common/escape_room/state/table_codecs.h"
#include "platform/content/field_codec.h"

namespace Quillon::Platform {
// The specialization has to be declared before anything uses Record for this type, so it stands
// ahead of the registration.
template <>
struct Record<Common::Scripts::EscapeRoom::Hint::HintManager::MysteryInfo> {
    using R = Common::Scripts::EscapeRoom::Hint::HintManager::MysteryInfo;
    static constexpr const char* name = "MysteryInfo";
    template <class F>
    static constexpr void Fields(F&& f) {
        // Each text key is tied to a member; renaming a key here cuts it off from content authored
        // under the old one.
        f("targetHintName", &R::targetHintName);
        f("clearCheckStateNames", &R::clearCheckStateNames);
    }
};
}  // namespace Quillon::Platform

namespace Quillon::Common::Scripts::EscapeRoom::Hint {

void RegisterHintComponents() {
    Platform::ComponentBuilder<HintManager>("HintManager", HintManager::kFullTypeName)
        .Field("_hintCanvasPrefab", &HintManager::_hintCanvasPrefab)
        .Field("mysteryInfoList", &HintManager::mysteryInfoList)
        .Field("hintAnswerUI", &HintManager::hintAnswerUI)
        .Register();
    Platform::ComponentBuilder<HintReleaseManager>("HintReleaseManager", HintReleaseManager::kFullTypeName)
        .Field("hintNameList", &HintReleaseManager::hintNameList)
        .Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::Hint
