/*
 * Wires the clicks that lead the player from the title's bonus button to the game and back. The
 * title button opens the video offer or the explanation, depending on a saved release flag; a
 * completed video saves that flag and swaps the offer for the explanation. From there the game is
 * opened, and its menu can show the answers, close, or return to the explanation. Canvases that
 * must outlive a tween are held as Ref and looked up again in the callback, since they may be gone
 * by then.
 */
#include "common/escape_room/omake/omake_buttons.h"

#include <stdexcept>

#include "common/escape_room/omake/omake_manager.h"
#include "common/escape_room/state/game_manager.h"
#include "common/extension/analytics_handler.h"
#include "common/tween/tween_setting.h"
#include "common/ui/dialog_patterns.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title {

namespace Patterns = Base::DialogPatterns;
using Platform::GameObject;
using Tween::TweenSetting;

namespace {
std::string ReleaseKey() { return State::SaveKey(State::GameStateName::IsUnlockedOmake); }
}  // namespace

namespace Button {

void OmakeButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        // Read at each click and not once at start, so a release saved while the title stays open
        // counts from the next tap. A missing key means not released.
        const bool released = Platform::SaveStore::Current().Load<bool>(ReleaseKey(), false);
        Patterns::Open(world(), released ? _explainForOmakeCanvasPrefab : _adForOmakeCanvasPrefab);
    });
}

}  // namespace Button

namespace AdForOmake {

using Ads::AdNetwork::AdManager;
using Ads::AdNetwork::RewardTargetType;

void WatchAd::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([] {
        // The click only asks for the video; the reward arrives later through the
        // OnCompWatchVideoAd subscription below.
        if (AdManager* ads = AdManager::Instance()) ads->RewardBasedVideoShow(RewardTargetType::ReleaseOmake);
    });
    if (AdManager* ads = AdManager::Instance()) {
        ads->OnFailToLoadWatchVideoAd().Subscribe([this](Platform::Unit) { OnFailedToPlay(); }).AddTo(gameObject());
        ads->OnCloseVideoAd().Subscribe([this](Platform::Unit) { OnCloseAd(); }).AddTo(gameObject());
        ads->OnCompWatchVideoAd().Subscribe([this](RewardTargetType target) { OnCompWatchAd(target); }).AddTo(gameObject());
    }
}

void WatchAd::OnCompWatchAd(RewardTargetType target) {
    // The completion event carries a target, so a video watched for some other reward ends here
    // and leaves the bonus locked.
    if (target != RewardTargetType::ReleaseOmake) return;
    // Written before the hiding tween starts, so the release does not depend on the tween's
    // callback ever running.
    Platform::SaveStore::Current().Save(ReleaseKey(), true);
    AnalyticsHandler::SendCustomEvent("releaseOmake", {{"roomId", ::Quillon::GameManager::PlayingRoomId}}, false);
    GameObject& offer = gameObject().Root();
    const Platform::Ref<GameObject> offerRef(&offer);
    // The callback captures the world and a copy of the prefab reference instead of this, because
    // the button belongs to the offer that the callback destroys.
    Patterns::BodyTweenSetting(offer).StartHidingTweens(
        [&world = world(), offerRef, explain = _explainForOmakeCanvasPrefab] {
            Patterns::Open(world, explain);
            if (GameObject* o = offerRef.Get()) world.Destroy(*o);
        },
        false);
}

void DontWatchAd::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::HideRoot(gameObject()); });
}

}  // namespace AdForOmake

namespace ExplainForOmake {

void StartOmakeButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        GameObject& black = Patterns::Open(world(), _blackCanvasPrefab);
        const Platform::Ref<GameObject> blackRef(&black);
        const Platform::Ref<GameObject> explainRef(&gameObject().Root());
        // The swap waits for the black canvas to finish showing, so the player does not see the
        // explanation vanish. The game's reference is copied, as this button goes away with the
        // explanation.
        Patterns::BodyTweenSetting(black).StartShowingTweens(
            [&world = world(), blackRef, explainRef, game = _omakeCanvasPrefab] {
                Patterns::Open(world, game);
                if (GameObject* b = blackRef.Get()) Patterns::HideAndDestroy(Patterns::BodyTweenSetting(*b), *b);
                if (GameObject* e = explainRef.Get()) world.Destroy(*e);
            },
            false);
    });
}

void CloseButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::HideRoot(gameObject()); });
}

}  // namespace ExplainForOmake

namespace Omake {

void OmakeMenuButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        if (_omakeMenu.Empty()) throw std::logic_error("OmakeMenuButton " + gameObject().Path() + " has no _omakeMenu");
        // Created under the button's parent and not as a new root. The menu's own buttons
        // therefore close it with HideGrandparent; HideRoot would take the whole game canvas with
        // it.
        world().Instantiate(_omakeMenu.address, gameObject().Parent());
    });
}

void ViewAnswerButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        GameObject* holder = world().FindWithTag(OmakeManager::kTag);
        OmakeManager* manager = holder ? holder->GetComponent<OmakeManager>() : nullptr;
        // An untagged scene and a tagged object without the component both end in this one error,
        // before anything is marked or closed.
        if (!manager) throw std::logic_error("ViewAnswerButton " + gameObject().Path() + " finds no OmakeManager tagged \"OmakeManager\"");
        manager->DisplayAllAnswer();
        Patterns::HideGrandparent(gameObject());
    });
}

void BackToExplainButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        GameObject& explain = Patterns::Open(world(), _explainForOmakeCanvasPrefab);
        TweenSetting& body = Patterns::BodyTweenSetting(explain);
        // Auto start is switched off because the tween is started by hand below, with the callback
        // that removes the game.
        body.ChangeToNotAutoStart();
        const Platform::Ref<GameObject> gameRef(&gameObject().Root());
        body.StartShowingTweens(
            [gameRef] {
                // The world is reached through the game canvas itself, so the callback needs
                // nothing from the button, which dies with that canvas.
                if (GameObject* g = gameRef.Get()) g->world().Destroy(*g);
            },
            false);
    });
}

void CloseOmakeMenuButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::HideGrandparent(gameObject()); });
}

}  // namespace Omake

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title
