// The ways buttons open and close dialogs. A dialog is a template instantiated as a new root
// object; by convention its animated body is the root's first child, which carries the dialog's
// TweenSetting. Each button of the app picks one of these, so a button is its pattern plus the
// template or link it is authored with:
//   O  Open             OS OpenAndShow      H  HideRoot      HR HideAndDestroy
//   HG HideGrandparent  D  DestroyRoot      L  ShowLoadingThenLoadScene   U OpenLink
#pragma once

#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::Tween {
class TweenSetting;
}

namespace Quillon::Common::Scripts::EscapeRoom::UI::Base::DialogPatterns {

// The TweenSetting on the first child of `root`; a dialog without one is an authoring fault
// (std::logic_error naming the object).
Tween::TweenSetting& BodyTweenSetting(Platform::GameObject& root);

// O: a new root from the template; the dialog shows itself if its TweenSetting starts on its own.
Platform::GameObject& Open(Platform::World& world, const Platform::AssetRef<Platform::Template>& dialog);
// OS: a new root from the template, then its body's showing tweens.
Platform::GameObject& OpenAndShow(Platform::World& world, const Platform::AssetRef<Platform::Template>& dialog);

// HR: the hiding tweens of `setting`, then `toDestroy` is destroyed.
void HideAndDestroy(Tween::TweenSetting& setting, Platform::GameObject& toDestroy);
// H: hides the body of the button's hierarchy root and destroys the root.
void HideRoot(Platform::GameObject& button);
// HG: hides the TweenSetting on the button's grandparent and destroys the grandparent.
void HideGrandparent(Platform::GameObject& button);
// D: destroys the button's hierarchy root at once.
void DestroyRoot(Platform::GameObject& button);

// L: a loading screen from the template, its body's showing tweens, then `onShown` (which
// usually loads the next scene).
void ShowLoading(Platform::World& world, const Platform::AssetRef<Platform::Template>& loading, std::function<void()> onShown);
// A loading screen, then `beforeLoad` (if given) and the scene load under the screen (see
// LoadSceneUnderCover). Scenes load by address through the engine's content, where a room's
// downloaded bundles are once the room has been opened.
void ShowLoadingThenLoadScene(Platform::World& world, const Platform::AssetRef<Platform::Template>& loading,
                              const std::string& sceneAddress, std::function<void()> beforeLoad = {});

// The built-in dialog that tells the player a screen could not be opened.
inline constexpr const char* kSceneLoadErrorDialog = "Prefabs/SceneLoadErrorCanvas";
// Loads `sceneAddress` in place of the current scene while `cover` (the loading screen or overlay
// put up for the change) is on screen. A scene that cannot be loaded must not strand the player
// behind the cover: the cover goes, the input gate's scene-loading flag is released, and the
// scene-load error dialog says so; the current scene stays as it was.
void LoadSceneUnderCover(Platform::World& world, const std::string& sceneAddress, Platform::Ref<Platform::GameObject> cover);
// The arriving side of a scene change: if an object tagged "LoadingPanel" exists, hides the first
// TweenSetting of its hierarchy, destroys it and then runs `onHidden`. Returns false (running
// nothing) when there is no loading screen.
bool HideLoadingPanel(Platform::World& world, std::function<void()> onHidden = {});

// U: hands the link to the device (browser or the service's app).
void OpenLink(const std::string& url);

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Base::DialogPatterns
