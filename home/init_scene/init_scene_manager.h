// The start-up scene: analytics started first, then the display language settled. Once the player
// has confirmed a first language the saved one is applied and the home screen opens at once;
// until then the language is chosen from the device's and the first-language canvas asks the
// player to confirm it (or pick another) with its confirm button.
#pragma once

#include "common/tween/tween_setting.h"
#include "common/ui/button_base.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/task.h"

namespace Quillon::Home::Scripts::InitScene {

// Save key: the player has confirmed a language on the first-language canvas.
inline constexpr const char* kDoSelectedLanguageKey = "DoSelectedLanguage";
inline constexpr const char* kHomeScene = "Home";

class InitSceneManager : public Platform::Component {
public:
    Platform::ObjectRef firstLanguageCanvas;

protected:
    void OnStart() override;

private:
    Platform::Task<void> StartUp();
};

// The first-language canvas's confirm button.
class ToHomeScene : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Platform::ComponentRef<Common::Scripts::Tween::TweenSetting> tweenSetting;

protected:
    void OnStart() override;
};

// The language name chosen on a first start for a device language code: Japanese, Korean,
// Portuguese and Spanish are kept, every other language (Hindi too) starts in English.
const char* FirstLanguageFor(const std::string& deviceLanguageCode);

// Adds "InitSceneManager" and "ToHomeScene" to the component registry.
void RegisterInitSceneComponents();

}  // namespace Quillon::Home::Scripts::InitScene
