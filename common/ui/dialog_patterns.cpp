/*
 * Opens and closes dialogs around tween callbacks: opening instantiates a root and can start the
 * tweens of its first child, while the hiding patterns destroy their target once its tweens
 * finish. Those callbacks run later, so they keep checked handles to game objects. A scene change
 * chains the steps: the loading screen shows, optional preparation runs, then the load starts. A
 * failed load removes the cover here, whereas after a successful one the arriving scene does so
 * through HideLoadingPanel.
 */
#include "common/ui/dialog_patterns.h"

#include <stdexcept>

#include "common/input/input_manager.h"
#include "common/tween/tween_setting.h"
#include "common/ui/loading_panel.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_services.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Base::DialogPatterns {

using Platform::GameObject;
using Tween::TweenSetting;

namespace {
Platform::GameObject& InstantiateTemplate(Platform::World& world, const Platform::AssetRef<Platform::Template>& tmpl) {
    if (tmpl.Empty()) throw std::logic_error("a dialog button has no template authored");
    return world.Instantiate(tmpl.address);
}
}  // namespace

TweenSetting& BodyTweenSetting(GameObject& root) {
    // The child count is tested first, so a childless root ends in the same error as a first child
    // without the component.
    TweenSetting* setting = root.ChildCount() > 0 ? root.Child(0).GetComponent<TweenSetting>() : nullptr;
    if (!setting) throw std::logic_error("the dialog " + root.Path() + " has no TweenSetting on its first child");
    return *setting;
}

GameObject& Open(Platform::World& world, const Platform::AssetRef<Platform::Template>& dialog) {
    return InstantiateTemplate(world, dialog);
}

GameObject& OpenAndShow(Platform::World& world, const Platform::AssetRef<Platform::Template>& dialog) {
    GameObject& root = InstantiateTemplate(world, dialog);
    BodyTweenSetting(root).StartShowingTweens(TweenSetting::Action{}, false);
    return root;
}

void HideAndDestroy(TweenSetting& setting, GameObject& toDestroy) {
    // Something else, such as DestroyRoot, may destroy the object while the tweens run; the handle
    // then yields null and the callback does nothing.
    const Platform::Ref<GameObject> target(&toDestroy);
    setting.StartHidingTweens(
        [target] {
            if (GameObject* o = target.Get()) o->world().Destroy(*o);
        },
        false);
}

void HideRoot(GameObject& button) {
    GameObject& root = button.Root();
    HideAndDestroy(BodyTweenSetting(root), root);
}

void HideGrandparent(GameObject& button) {
    // For Dialog/Panel/Close this yields Dialog. A button with fewer than two ancestors yields
    // null and reaches the error below.
    GameObject* grandparent = button.Parent() ? button.Parent()->Parent() : nullptr;
    TweenSetting* setting = grandparent ? grandparent->GetComponent<TweenSetting>() : nullptr;
    if (!setting) throw std::logic_error("the button " + button.Path() + " has no TweenSetting on its grandparent");
    HideAndDestroy(*setting, *grandparent);
}

void DestroyRoot(GameObject& button) { button.world().Destroy(button.Root()); }

void ShowLoading(Platform::World& world, const Platform::AssetRef<Platform::Template>& loading, std::function<void()> onShown) {
    GameObject& root = InstantiateTemplate(world, loading);
    BodyTweenSetting(root).StartShowingTweens(std::move(onShown), false);
}

void ShowLoadingThenLoadScene(Platform::World& world, const Platform::AssetRef<Platform::Template>& loading,
                              const std::string& sceneAddress, std::function<void()> beforeLoad) {
    GameObject& root = InstantiateTemplate(world, loading);
    const Platform::Ref<GameObject> cover(&root);
    // The world is captured by reference here and in LoadSceneUnderCover, so it must outlive both
    // the tweens and the load.
    BodyTweenSetting(root).StartShowingTweens(
        [&world, sceneAddress, cover, beforeLoad = std::move(beforeLoad)] {
            try {
                if (beforeLoad) beforeLoad();
            } catch (const std::exception& e) {
                // The scene change still happens: a fault before it must not leave the player
                // behind the loading screen.
                Platform::Log::Error("Before loading '" + sceneAddress + "': " + e.what());
            }
            LoadSceneUnderCover(world, sceneAddress, cover);
        },
        false);
}

void LoadSceneUnderCover(Platform::World& world, const std::string& sceneAddress, Platform::Ref<GameObject> cover) {
    world.LoadScene(sceneAddress).Then([&world, sceneAddress, coverRef = std::move(cover)](const bool& loaded) {
        // On success the cover deliberately stays up, hiding the new scene until that scene calls
        // HideLoadingPanel.
        if (loaded) return;
        // The load has already logged why; the rest waits for the next frame, outside the
        // scene-load step of this one.
        world.scheduler().NextFrame([&world, sceneAddress, coverRef] {
            // The cover goes and the loading flag is cleared before the dialog is attempted, so if
            // instantiating it throws, the player is already back in the current scene and the
            // failure is only logged.
            if (GameObject* c = coverRef.Get()) world.Destroy(*c);
            if (auto* input = Input::InputManager::Instance()) input->SetIsLoadingScene(false);
            try {
                world.Instantiate(std::string(kSceneLoadErrorDialog));
            } catch (const std::exception& e) {
                Platform::Log::Error("The error dialog for '" + sceneAddress + "' could not be shown: " + e.what());
            }
        });
    });
}

bool HideLoadingPanel(Platform::World& world, std::function<void()> onHidden) {
    GameObject* panel = world.FindWithTag(Common::LoadingPanel::kTag);
    if (!panel) return false;
    // Searches the hierarchy instead of using BodyTweenSetting, so the setting need not sit on the
    // first child.
    auto* setting = panel->GetComponentInChildren<TweenSetting>();
    if (!setting) throw std::logic_error("the loading screen " + panel->Path() + " has no TweenSetting");
    const Platform::Ref<GameObject> target(panel);
    setting->StartHidingTweens(
        [target, onHidden = std::move(onHidden)] {
            // Destruction is requested before onHidden runs, and onHidden still runs if the panel
            // has already gone.
            if (GameObject* o = target.Get()) o->world().Destroy(*o);
            if (onHidden) onHidden();
        },
        false);
    // True means that hiding has been started; work that must wait for its end belongs in
    // onHidden.
    return true;
}

void OpenLink(const std::string& url) { Platform::DeviceServices::Current().OpenURL(url); }

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Base::DialogPatterns
