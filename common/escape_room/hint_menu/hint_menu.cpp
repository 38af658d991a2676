/*
 * Switches two groups of objects in opposite directions, depending on whether HintManager still
 * names a hint.
 */
#include "common/escape_room/hint_menu/hint_menu.h"

#include "common/constants/constants.h"
#include "common/escape_room/hint/hint_manager.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu {

void HintMenu::ChangeContents() {
    EscapeRoom::Hint::HintManager* hints = EscapeRoom::Hint::HintManager::Instance();
    if (!hints) return;  // the lookup has logged it; the menu stays as authored
    const bool puzzleLeft = hints->GetCurrenHintName() != Constants::NO_HINT;
    for (const Platform::ObjectRef& object : clearHideObjects)
        if (Platform::GameObject* o = object.Get()) o->SetActive(puzzleLeft);
    // Runs second, so an object listed in both groups follows this one: with a puzzle left it is
    // shown above and hidden here. Empty references are skipped.
    for (const Platform::ObjectRef& object : clearDisplayObjects)
        if (Platform::GameObject* o = object.Get()) o->SetActive(!puzzleLeft);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu
