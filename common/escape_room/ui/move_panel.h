// The navigation buttons of the main scene (left, right, back). Each view on screen chooses which
// of them show and subscribes to their streams; a button publishes its direction on a click
// unless a puzzle's clear is pending.
#pragma once

#include "common/tool/singleton_component.h"
#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"
#include "platform/core/stream.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Move {

enum class MoveMode { LeftAndRight = 0, Back = 1, None = 2 };

class MovePanel : public Scripts::Tool::SingletonComponent<MovePanel> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.Move.MovePanel";

    Platform::ObjectRef _leftMoveButton;
    Platform::ObjectRef _rightMoveButton;
    Platform::ObjectRef _backMoveButton;

    // Shows the buttons of `mode`; any other value is an argument error.
    void ChangeMoveUI(MoveMode mode);

protected:
    void OnCreated() override;
};

class MoveButton : public Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    enum class ButtonType { Left = 0, Right = 1, Back = 2 };

    ButtonType buttonType = ButtonType::Left;

    MoveButton() = default;

    Platform::Subject<ButtonType>& OnPushMoveButton() { return m_moveButtonSubject; }

protected:
    void OnStart() override;

private:
    void OnClick();

    Platform::Subject<ButtonType> m_moveButtonSubject;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Move
