// The framework's part of the script API: the operations room content calls on the framework's
// classes, bound for room scripts. Properties keep their framework names; methods are called
// with a colon.
//   StateManager      StateManager.Instance; m.AllStates["Name"] reads a state (an undeclared
//                     name is an error), m.AllStates["Name"] = v writes it and notifies its
//                     subscribers at once; m.AllStates:ContainsKey(name); m:SetToAllStates(name, v);
//                     m:SaveStates()
//   ObjectBase        o:IsValidTouch(): the tap conditions, the refusal reason logged
//   ChoosingMysteryBase, CombinationMysteryBase
//                     p:ContinuousPlayback(receiver): the clear sounds, then "OnFinishedClip" to
//                     `receiver`; p:JudgeCorrectAnswer(): "Mistake", "Correct" (ordered choice: right
//                     so far) or "Complete" for the answer as it stands; p.userAnswer (ordered
//                     choice, read and write) is a list of names
//   MoveHandler       h:MoveRoom()
//   ItemPanelManager  ItemPanelManager.Instance; p:AddItem(name), p:RemoveItem(name),
//                     p:TapButton(name, withSound); p.selectedItemName, p.detailItemName
//   HowToCanvas       h:NextPage(), h.currentPage (1-based, read only)
//   ClearRoom         ClearRoom.Clear(): the room is escaped (stamped cleared; the first clear
//                     reports the time played)
//   MainGameManager   MainGameManager.Instance; m.PlayingTimer (seconds, read only), m:SaveTimer()
//   InputManager      InputManager.Instance; i.IsAnimating, i.IsLoadingScene (read and write)
//   AudioManager      AudioManager.Instance; a:BGMLoadAndPlay(sound), a:BGMStop(), a:IsPlayBGM(),
//                     a:SEPlayOneShot(sound); a sound with a '/' is a clip address of the room's
//                     content ("study/Audio/Creak"), a bare name one of the app's built-in sounds
//   TweenSetting      t:StartShowingTweens(eventName, receiver), t:StartHidingTweens(eventName,
//                     receiver): the event reaches `receiver` when the tweens end; without
//                     arguments (or t:StartShowingTweensUseOnlyScript(),
//                     t:StartHidingTweensUseOnlyScript()) nothing is sent
//   ScriptEventTimer  ScriptEventTimer.WaitSecond(eventName, receiver, seconds, addToObject): the
//                     event reaches `receiver` after the wait unless `addToObject` is gone first
#pragma once

namespace Quillon::Common::Scripts::Scripting {

// Registers the platform API too. Call once at start-up, before any room script state exists;
// safe to call again.
void RegisterCommonScriptApi();

}  // namespace Quillon::Common::Scripts::Scripting
