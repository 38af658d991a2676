// Which hint the room offers now, and the panel that shows a hint or an answer. The current hint
// is that of the first authored puzzle whose clear states do not all hold 1 in the room's state
// table; it is worked out afresh on every call, so it follows the player without any bookkeeping.
#pragma once

#include <string>
#include <vector>

#include "common/escape_room/state/hint_name_dictionary.h"
#include "common/tool/singleton_component.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::Hint {

class HintManager : public Scripts::Tool::SingletonSerializedComponent<HintManager> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.Hint.HintManager";

    // One puzzle of the room, in the order hints are offered. A value record: reads hand out copies.
    struct MysteryInfo {
        std::string targetHintName;                     // offered while this puzzle is the current one
        std::vector<std::string> clearCheckStateNames;  // cleared when every one holds 1
    };

    HintManager() = default;

    // ---- authored with the room content
    // The canvas a panel is shown in: its root's first child carries the canvas's TweenSetting,
    // and that child's first child is the container the panel goes into.
    Platform::AssetRef<Platform::Template> _hintCanvasPrefab;
    std::vector<MysteryInfo> mysteryInfoList;
    EscapeRoom::Tool::CustomDictionary::HintNamePrefabs::HintNamePrefabsDictionary hintAnswerUI;

    // The target hint name of the first puzzle not cleared, or Constants::NO_HINT when every
    // puzzle is. A clear state the room does not have is a KeyNotFoundError.
    std::string GetCurrenHintName() const;
    // The hint canvas with the hint's own panel (or its answer's) inside; nothing for NO_HINT.
    // A name without an entry in hintAnswerUI is a KeyNotFoundError, raised after the canvas
    // was created.
    void CreateHintUI(const std::string& targetHintName);
    void CreateAnswerUI(const std::string& targetHintName);

protected:
    void OnCreated() override { SetSingleton(); }

private:
    // Index into mysteryInfoList of the first puzzle not cleared, -1 when all are.
    int GetCurrentHintIndex() const;
    void CreatePanel(const std::string& targetHintName, bool answer);
};

// Adds HintManager and HintReleaseManager to the component registry.
void RegisterHintComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::Hint
