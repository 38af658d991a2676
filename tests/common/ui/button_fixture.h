// A test world with what every button needs: the pointer-event dispatcher behind the input gate,
// the persistent audio service, and a UI canvas to put buttons on.
#pragma once

#include <string>

#include "common/audio/audio_manager.h"
#include "common/input/input_manager.h"
#include "common/ui/register_ui.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "tests/common/audio/audio_fixture.h"

namespace Quillon::Testing {

class ButtonFixture : public AudioFixture {
protected:
    using InputManager = Common::Scripts::Input::InputManager;

    explicit ButtonFixture(const std::function<void(Platform::RunBuilder&)>& configureRun = {}) : AudioFixture(configureRun) {}

    void SetUp() override {
        AudioFixture::SetUp();
        Platform::RegisterScene2dComponents();
        Platform::RegisterInputComponents();
        Common::Scripts::Input::RegisterInputComponents();
        Common::Scripts::UI::RegisterUiComponents();
        t.WriteContent("Gate.json", R"({"name": "Gate", "components": [{"type": "InputManager", "_eventSystemObj": "#events"}],
            "children": [{"name": "EventSystem", "id": "events", "components": [{"type": "PointerEventDispatcher"}]}]})");
        t.world.Instantiate("Gate");
        audio = &StartAudio();
        input = InputManager::Instance();
    }

    // A canvas template holding `children` (JSON objects), instantiated as a new root.
    Platform::GameObject& Ui(const std::string& name, const std::string& children) {
        t.WriteContent(name + ".json", R"({"name": ")" + name + R"(", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
            "children": [)" + children + "]}");
        return t.world.Instantiate(name);
    }
    bool Blocked() const { return !input->CanInput(); }

    AudioManager* audio = nullptr;
    InputManager* input = nullptr;
};

}  // namespace Quillon::Testing
