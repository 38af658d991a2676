// The home screen's test panel, shown only in test mode, and the buttons a tester uses on it:
// keys granted, one room's clear and download forgotten (so its stamp goes and the next tap
// downloads it again), and every room of the stored catalogue released. Each action rebuilds the
// room list so the tiles show the result at once.
#pragma once

#include <cstdint>
#include <string>

#include "common/ui/button_base.h"
#include "platform/core/component.h"

class TestCanvasInHome : public Quillon::Platform::Component {
protected:
    void OnStart() override;
};

class TestGrantKeysButton : public Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    int32_t amount = 10;

protected:
    void OnStart() override;
};

class TestResetRoomButton : public Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    std::string roomId;

protected:
    void OnStart() override;
};

class TestReleaseAllRoomsButton : public Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};

namespace Quillon::Home::Scripts {
// Adds "TestCanvasInHome", "TestGrantKeysButton", "TestResetRoomButton" and
// "TestReleaseAllRoomsButton" to the component registry.
void RegisterTestCanvasComponents();
}  // namespace Quillon::Home::Scripts
