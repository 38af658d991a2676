// The test-mode switch of the app, authored with the scene that starts the app (off in a
// release). Test mode fetches the test catalogue, lists rooms under test, shows the home screen's
// test panel and opens hints and answers without a rewarded video. The first instance serves the
// whole run; a copy that a later scene brings along removes its own object.
#pragma once

#include "common/tool/singleton_component.h"

class TestManager : public Quillon::Common::Scripts::Tool::SingletonComponent<TestManager> {
public:
    static constexpr const char* kFullTypeName = "TestManager";

    TestManager() = default;

    bool IsTestMode = false;

    // Whether the run is in test mode: the singleton's switch; without a TestManager (logged by
    // the lookup) the app behaves as a release.
    static bool TestModeOfRun();

protected:
    void OnCreated() override { CreateDontDestroyOnLoad(); }
};

namespace Quillon::Common::Scripts {
// Adds TestManager to the component registry.
void RegisterConstantsComponents();
}  // namespace Quillon::Common::Scripts
