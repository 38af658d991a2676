/*
 * Settles the language at start-up and moves on to the home scene. StartUp awaits analytics, then
 * branches on the saved kDoSelectedLanguageKey: if set, it applies the stored language and loads
 * Home; if not, it applies one derived from the device and shows the first-language canvas. From
 * there the ToHomeScene button's click saves the flag and loads Home once the hiding tweens call
 * back.
 */
#include "home/init_scene/init_scene_manager.h"

#include <stdexcept>
#include <string>

#include "common/extension/analytics_handler.h"
#include "common/language/language_manager.h"
#include "common/language/language_type.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_services.h"
#include "platform/localisation/localisation.h"
#include "platform/save/save_store.h"
#include "common/extension/initialize_analytics.h"

namespace Quillon::Home::Scripts::InitScene {

using Common::Scripts::LanguageManager;

// Expects a bare lower-case code: the comparison is exact, and anything unmatched gives English.
const char* FirstLanguageFor(const std::string& code) {
    if (code == "ja") return "Japanese";
    if (code == "ko") return "Korean";
    if (code == "pt") return "Portuguese";
    if (code == "es") return "Spanish";
    return "English";
}

void InitSceneManager::OnStart() { world().StartTask(StartUp(), this); }

Platform::Task<void> InitSceneManager::StartUp() {
    co_await InitializeAnalytics::InitAnalytics();
    Platform::SaveStore& save = Platform::SaveStore::Current();
    if (save.Load<bool>(kDoSelectedLanguageKey, false)) {
        // The saved choice as it stands: nothing is announced or saved again here.
        Platform::Localisation::Current().SetCurrentLanguage(save.Load(LanguageManager::kSelectedLanguageKey, "Japanese"));
        world().LoadScene(kHomeScene);
        co_return;
    }
    const std::string language = FirstLanguageFor(Platform::DeviceServices::Current().SystemLanguage());
    Platform::Localisation::Current().SetCurrentLanguage(language);
    // Each name FirstLanguageFor can return must be known to LanguageTypeFromName, as the result
    // is dereferenced directly.
    LanguageManager::ChangeLanguage(*Common::Scripts::Types::LanguageTypeFromName(language));
    Platform::GameObject* canvas = firstLanguageCanvas.Get();
    if (!canvas) throw std::logic_error("InitSceneManager " + gameObject().Path() + " has no firstLanguageCanvas");
    canvas->SetActive(true);
}

void ToHomeScene::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        // Saved before the tweens start, so the choice does not depend on their finishing.
        Platform::SaveStore::Current().Save(kDoSelectedLanguageKey, true);
        AnalyticsHandler::SendCustomEvent("selectFirstLanguage",
                                          {{"language", Common::Scripts::Types::LanguageTypeName(LanguageManager::GetCurrentLanguage())}}, false);
        Common::Scripts::Tween::TweenSetting* tweens = tweenSetting.Get();
        if (!tweens) throw std::logic_error("ToHomeScene " + gameObject().Path() + " has no tweenSetting");
        // The callback captures the world rather than this, so it does not touch the button after
        // the tweens have hidden it.
        Platform::World& w = world();
        tweens->StartHidingTweens([&w] { w.LoadScene(kHomeScene); }, false);
    });
}

}  // namespace Quillon::Home::Scripts::InitScene
