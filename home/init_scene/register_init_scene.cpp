/*
 * Registers the start-up manager and the confirm button under one shared name prefix, each with
 * the single reference it takes from content; the button goes through ButtonBuilder, the manager
 * through ComponentBuilder.
 */
#include "common/ui/button_builder.h"
#include "home/init_scene/init_scene_manager.h"
#include "platform/content/field_codec.h"

namespace Quillon::Home::Scripts::InitScene {

void RegisterInitSceneComponents() {
    const std::string ns = "Quillon.Home.Scripts.InitScene.";
    Platform::ComponentBuilder<InitSceneManager>("InitSceneManager", ns + "InitSceneManager")
        .Field("firstLanguageCanvas", &InitSceneManager::firstLanguageCanvas)
        .Register();
    Common::Scripts::EscapeRoom::UI::Base::ButtonBuilder<ToHomeScene>("ToHomeScene", ns + "ToHomeScene")
        .Field("tweenSetting", &ToHomeScene::tweenSetting)
        .Register();
}

}  // namespace Quillon::Home::Scripts::InitScene
