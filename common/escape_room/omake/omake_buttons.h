// The buttons of the bonus game's chain of canvases: the title's bonus button, the video offer,
// the explanation and the game's menu. Every canvas is a new root whose first child carries its
// TweenSetting, except the game's menu, which is created inside the game canvas and carries its
// TweenSetting on the menu object itself, two levels above its buttons.
#pragma once

#include "common/ads/ad_manager.h"
#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Button {

// Opens the explanation once the room's bonus is released ("<roomId>/IsUnlockedOmake"), the video
// offer before. Whether the button is on the title at all is the room content's choice.
class OmakeButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.Button.OmakeButton";

    Platform::AssetRef<Platform::Template> _explainForOmakeCanvasPrefab;
    Platform::AssetRef<Platform::Template> _adForOmakeCanvasPrefab;

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Button

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::AdForOmake {

// Asks for a rewarded video to release the bonus. Only a completion for the bonus releases it,
// and only while this offer is open: the subscriptions end with the button's object.
class WatchAd : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.AdForOmake.WatchAd";

    Platform::AssetRef<Platform::Template> _explainForOmakeCanvasPrefab;

    // Saves the release, reports "releaseOmake" and replaces the offer with the explanation.
    void OnCompWatchAd(Ads::AdNetwork::RewardTargetType target);

protected:
    void OnStart() override;

private:
    // A failed or closed video releases nothing; the AdManager's dialogs tell the player.
    void OnFailedToPlay() {}
    void OnCloseAd() {}
};

// Declines the offer: hides and destroys it.
class DontWatchAd : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.AdForOmake.DontWatchAd";

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::AdForOmake

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::ExplainForOmake {

// Replaces the explanation with a fresh game under cover of a black canvas: the black canvas
// shows, the game is created and the explanation destroyed behind it, then the black fades away.
class StartOmakeButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.ExplainForOmake.StartOmakeButton";

    Platform::AssetRef<Platform::Template> _blackCanvasPrefab;
    Platform::AssetRef<Platform::Template> _omakeCanvasPrefab;

protected:
    void OnStart() override;
};

// Hides and destroys the explanation.
class CloseButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.ExplainForOmake.CloseButton";

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::ExplainForOmake

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Omake {

// Opens the game's menu inside the game canvas, beside the button.
class OmakeMenuButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.Omake.OmakeMenuButton";

    Platform::AssetRef<Platform::Template> _omakeMenu;

protected:
    void OnStart() override;
};

// Gives up: every difference is marked, then the menu closes.
class ViewAnswerButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.Omake.ViewAnswerButton";

protected:
    void OnStart() override;
};

// Leaves the game for the explanation: the explanation shows over the game, then the game canvas
// is destroyed. Starting again from there is a new game.
class BackToExplainButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.Omake.BackToExplainButton";

    Platform::AssetRef<Platform::Template> _explainForOmakeCanvasPrefab;

protected:
    void OnStart() override;
};

// Hides and destroys the menu.
class CloseOmakeMenuButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.Omake.CloseOmakeMenuButton";

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Omake
