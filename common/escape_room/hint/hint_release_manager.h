// Which hints and which answers of the room the player has unlocked. Both tables are keyed by hint
// name and hold 0 (locked) or 1 (unlocked); they are saved as plain lists of integers in the order
// of the authored hintNameList, so a saved list is matched to the names by position and only its
// length is checked. They are loaded when the component is created, saved at each unlock by the
// hint menu, and saved again when the app is paused or quits. A room reset does not touch them.
#pragma once

#include <string>
#include <vector>

#include "common/escape_room/state/notify_dictionary.h"
#include "common/tool/singleton_component.h"

namespace Quillon::Common::Scripts::EscapeRoom::Hint {

class HintReleaseManager : public Scripts::Tool::SingletonComponent<HintReleaseManager> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.Hint.HintReleaseManager";

    HintReleaseManager() = default;

    // ---- authored with the room content: every hint name of the room, in storage order
    std::vector<std::string> hintNameList;

    // ---- live tables: hint name → 0 locked, anything else unlocked
    EscapeRoom::Tool::NotifyDictionary<std::string, int> hintReleaseStates;
    EscapeRoom::Tool::NotifyDictionary<std::string, int> answerReleaseStates;

    // The table's values in hintNameList order, under "<roomId>/hintReleaseStates" and
    // "<roomId>/answerReleaseStates".
    void SaveHintReleaseStates();
    void SaveAnswerReleaseStates();

protected:
    void OnCreated() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    struct Table;
    Table HintTable();
    Table AnswerTable();
    void Load(const Table& table);
    void CreateNewStateData(const Table& table);
    void Save(const Table& table);

    void CreateNewHintStateData();
    void CreateNewAnswerStateData();

    // Only the copy that claimed the singleton saves: a second copy removing itself must not
    // write its empty tables over the room's unlocks.
    bool isStore_ = false;
    // A table whose saved list could not be read (the store failed, not the value) plays on all
    // locked but is never saved, so the unlocks still in the store are not overwritten.
    bool hintUnreadable_ = false;
    bool answerUnreadable_ = false;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::Hint
