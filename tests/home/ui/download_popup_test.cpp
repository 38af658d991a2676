// The download dialog of the app content over the content the build packs, served on 127.0.0.1:
// the offer's size text, its four display states through a download to its end, a failed
// download that records nothing (a new dialog offers again), content already cached but never
// recorded, and no network at the start.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "common/constants/constants.h"
#include "common/content/network_error_display.h"
#include "common/content/remote_content_operator.h"
#include "common/tween/tween_setting.h"
#include "home/ui/download_popup/download_popup_manager.h"
#include "platform/content/field_codec.h"
#include "platform/core/log.h"
#include "platform/localisation/localised_text.h"
#include "platform/remote/content_manifest.h"
#include "tests/common/ui/button_fixture.h"
#include "tests/support/served_content.h"

namespace {

using namespace Quillon;
using Home::Scripts::Object::RoomStatus;
using Home::Scripts::UI::DownloadPopup::DownloadPopupManager;
using Home::Scripts::UI::DownloadPopup::PutSizeInto;
using Platform::GameObject;
using State = DownloadPopupManager::DisplayState;
using Names = std::vector<std::string>;

TEST(PutSizeIntoTest, OneDecimalNeverBelowOneInEveryPlaceholder) {
    struct Case {
        float mebibytes;
        std::string shown;
    };
    // Sizes are held to at least 1, and NAN must end there too although every ordered comparison
    // with it is false. 12.25 is exact in binary and still expects 12.3, so halves round up;
    // rounding to the even digit would give 12.2.
    const Case cases[] = {{0.3f, "1.0"}, {0, "1.0"}, {-2, "1.0"}, {NAN, "1.0"}, {1, "1.0"}, {12.34f, "12.3"}, {12.25f, "12.3"}, {4.76f, "4.8"}};
    // Two placeholders in one text make sure that replacing does not stop after the first.
    for (const Case& c : cases) EXPECT_EQ(PutSizeInto("xxx.xxx MB (xxx.xxx)", c.mebibytes), c.shown + " MB (" + c.shown + ")") << c.mebibytes;
}

TEST(PutSizeIntoTest, TheDevicesNumberFormatGivesTheDecimalMark) {
    Testing::TestWorld t;
    for (const auto& [language, shown] : std::vector<std::pair<std::string, std::string>>{{"pt", "12,3"}, {"es", "12,3"}, {"ja", "12.3"}, {"hi", "12.3"}}) {
        // The language is changed within a single run, so the mark has to be looked up at each
        // call.
        t.device.SetSystemLanguage(language);
        EXPECT_EQ(PutSizeInto("xxx.xxx", 12.34f), shown) << language;
    }
}

// Being a component as well, it can sit on an object in the scene, where the dialog has to find it
// through the interface; the counter shows whether it was called more than once.
class CountingNetworkErrorDisplay : public Platform::Component, public Common::Scripts::Content::NetworkErrorDisplay {
public:
    void DisplayNetworkErrorCanvas() override { ++shown; }
    int shown = 0;
};

// The Id matches the label of the content served and the key under which the version is recorded.
RoomStatus Study(std::string version = "3") {
    RoomStatus room;
    room.Id = "study";
    room.Version = std::move(version);
    return room;
}

// First, so the server is there when the run is built.
struct WithServedContent {
    Testing::ServedContent served{ESCAPE_BUILT_CONTENT};
};

// Bases are built from left to right and before any member, so the server has to be a base: as a
// member of this class it would come too late for the settings handed to ButtonFixture.
class DownloadPopupTest : protected WithServedContent, public Testing::ButtonFixture {
protected:
    DownloadPopupTest() : ButtonFixture([this](Platform::RunBuilder& run) { run.Settings(served.Settings()); }) {}
    void SetUp() override {
        ButtonFixture::SetUp();
        // The component types are registered before Open creates the dialog from its prefab.
        Common::Scripts::Tween::RegisterTweenComponents();
        Platform::RegisterLocalisationComponents();
        Home::Scripts::UI::DownloadPopup::RegisterDownloadPopupComponents();
        // The dialog as the app ships it, with the app's pictures and terms.
        t.content.AddFolder(ESCAPE_BUILT_CONTENT "/app");
    }

    // Steps frames until `done` holds (at most 20 s of wall time).
    void Until(const std::function<bool()>& done) {
        // The condition is checked once more after the loop, so one that comes true on the last
        // frame still counts. On a timeout the assertion leaves only this helper, and the test
        // carries on.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) t.Frames(1);
        ASSERT_TRUE(done());
    }
    DownloadPopupManager& Open(const RoomStatus& room, bool update) {
        GameObject& dialog = t.world.Instantiate("Prefabs/DownloadPopup");
        auto* manager = dialog.GetComponent<DownloadPopupManager>();
        // Init follows directly, with no frame in between, so the dialog is never stepped without
        // its room.
        manager->Init(room, update);
        return *manager;
    }
    std::string Offer(DownloadPopupManager& dialog) {
        // The text stays empty until the size is known, which takes some frames; tests also call
        // this just to wait for that point before tapping.
        Until([&] { return !dialog.explainText->text.empty(); });
        return dialog.explainText->text;
    }
    // As a player does: a frame after it shows, once the dialog's showing animation lets input through.
    void Tap(GameObject& button) {
        t.Frames(1);
        // Waits at most 120 frames; if input is still blocked then, the tap goes ahead and the
        // test's later checks show the result.
        for (int i = 0; i < 120 && Blocked(); ++i) t.Frames(1);
        t.Tap(button);
        t.Frames(1);
    }
    // The dialog's elements that are on screen.
    static Names Shown(DownloadPopupManager& d) {
        // Names are collected in this order and compared as vectors, so the lists in ShownIn must
        // keep the same order: "cancel" before "start", for example.
        const std::pair<const char*, GameObject*> elements[] = {
            {"explain", &d.explainText->gameObject()},        {"done", &d.downloadCompText->gameObject()},
            {"error", &d.downloadErrorText->gameObject()},     {"downloading", &d.downloadingText->gameObject()},
            {"progress", &d.downloadingProgressText->gameObject()}, {"cancel", d.cancelButton.Get()},
            {"start", d.startButton.Get()},                    {"close", d.closeButton.Get()},
            {"vesk", d.vesk.Get()}};
        Names out;
        // An element counts only if its parents are active too, so hiding a whole group hides
        // everything in it.
        for (const auto& [name, object] : elements)
            if (object->ActiveInHierarchy()) out.push_back(name);
        return out;
    }
    static Names ShownIn(State state) {
        // The complete list for each state, so a test also notices an element that should have
        // been hidden.
        switch (state) {
            case State::Offer: return {"explain", "cancel", "start"};
            case State::Downloading: return {"downloading", "progress", "vesk"};
            case State::Done: return {"done", "close"};
            case State::Failed: return {"error", "close"};
        }
        return {};
    }
    std::string Recorded() const { return DownloadPopupManager::DownloadedVersionOf("study"); }
    size_t OpenDialogs() const {
        size_t n = 0;
        // The condition adds 0 or 1. A closed dialog can still be among the roots until it is
        // removed, so those already asked to go are left out.
        for (const auto& root : t.world.ActiveScene().roots) n += root->Name() == "DownloadPopup" && !root->IsDestroyRequested();
        return n;
    }

    Platform::LogCapture log;
};

TEST_F(DownloadPopupTest, TheOfferStatesTheSizeThenTheDownloadShowsProgressAndDoneRecordsTheVersion) {
    served.Serve([](const std::string& file, Testing::ServedContent::Reply& reply) {
        // Slowing the archives to 20 MB per second keeps the download going long enough for the
        // Downloading state to be seen.
        if (file.ends_with(".zip")) reply.trickleBytesPerSecond = 20'000'000;
    });
    DownloadPopupManager& dialog = Open(Study("3"), false);
    EXPECT_EQ(Shown(dialog), ShownIn(State::Offer));
    int64_t bytes = 0;
    // The expected size is worked out from the manifest itself. The labels are compared as a whole
    // list, so a bundle that carries a second label is not added.
    for (const auto& b : Platform::ContentManifest::Parse(served.FileBytes("manifest.json")).bundles)
        if (b.labels == std::vector<std::string>{"study"}) bytes += b.size;
    // 1048576 is 1024 times 1024, so 5242880 bytes would show as 5.0.
    EXPECT_EQ(Offer(dialog), PutSizeInto(t.localisation.Translate("home/need_download_room"), static_cast<float>(bytes) / 1048576.0f));
    EXPECT_TRUE(dialog.explainText->text.starts_with("This room needs a download of ")) << dialog.explainText->text;
    // No placeholder may be left over in the translated text.
    EXPECT_EQ(dialog.explainText->text.find("xxx.xxx"), std::string::npos);

    Tap(*dialog.startButton.Get());
    EXPECT_EQ(dialog.State(), State::Downloading);
    EXPECT_EQ(Shown(dialog), ShownIn(State::Downloading)) << "no button: the dialog cannot be closed meanwhile";
    // Read right after the tap, before the loop below lets the download move on.
    EXPECT_EQ(dialog.downloadingProgressText->text, "0 %");
    Until([&] { return dialog.State() != State::Downloading; });

    EXPECT_EQ(dialog.State(), State::Done);
    EXPECT_EQ(Shown(dialog), ShownIn(State::Done)) << "the progress label is hidden: it never shows 100 %";
    EXPECT_EQ(Recorded(), "3");
    EXPECT_TRUE(log.Contains("Version/study : 3"));
    Tap(*dialog.closeButton.Get());
    EXPECT_EQ(OpenDialogs(), 0u) << "closed at once";
}

TEST_F(DownloadPopupTest, AFailedDownloadRecordsNothingAndTheNextDialogOffersAgain) {
    served.Serve([](const std::string& file, Testing::ServedContent::Reply& reply) {
        // A single archive is refused while the others are served as usual, so one missing part
        // has to fail the whole download.
        if (file == "study-media.zip") reply.status = 503;
    });
    DownloadPopupManager& failing = Open(Study(), false);
    Offer(failing);
    Tap(*failing.startButton.Get());
    Until([&] { return failing.State() != State::Downloading; });
    EXPECT_EQ(failing.State(), State::Failed);
    EXPECT_EQ(Shown(failing), ShownIn(State::Failed));
    // The same value as for a room that was never downloaded, which is why the next dialog makes
    // the offer again.
    EXPECT_EQ(Recorded(), Common::Scripts::Constants::NO_DOWNLOADED);
    Tap(*failing.closeButton.Get());

    served.Serve();  // the server is back
    // A new dialog is opened because the failed one offers only its close button.
    DownloadPopupManager& fresh = Open(Study(), false);
    EXPECT_EQ(Shown(fresh), ShownIn(State::Offer));
    Offer(fresh);
    Tap(*fresh.startButton.Get());
    Until([&] { return fresh.State() != State::Downloading; });
    EXPECT_EQ(fresh.State(), State::Done);
    EXPECT_EQ(Recorded(), "3");
}

TEST_F(DownloadPopupTest, ContentCachedButNeverRecordedOffersOneMegabyteAndCompletesAtOnce) {
    served.Serve();
    bool cached = false;
    // The flag is passed as a parameter, not captured: the lambda object is gone at the end of
    // this statement while the coroutine still runs, whereas its parameters live in the
    // coroutine's own frame. The local it refers to stays alive because the test waits for it
    // below.
    t.world.StartTask([](bool& out) -> Platform::Task<void> {
        out = co_await Common::Scripts::Content::RemoteContentOperator::DownloadFromLabel("study", nullptr);
    }(cached));
    Until([&] { return cached; });
    // Taken after the content was cached, so any later rise would come from the dialog.
    const int requests = served.server.RequestCount("/study-media.zip");

    // An update (a new catalogue version) runs the same download; only the explanation differs.
    DownloadPopupManager& dialog = Open(Study("4"), true);
    EXPECT_EQ(Offer(dialog), "An update for this room is available (1.0\u00a0MB).\nUpdate it now?");
    Tap(*dialog.startButton.Get());
    Until([&] { return dialog.State() != State::Downloading; });
    EXPECT_EQ(dialog.State(), State::Done);
    // The version is recorded even though no archive was transferred.
    EXPECT_EQ(Recorded(), "4");
    EXPECT_EQ(served.server.RequestCount("/study-media.zip"), requests) << "nothing fetched again";
}

TEST_F(DownloadPopupTest, WithoutNetworkTheDownloadFailsAtOnceAndTheScreenShowsItsDialog) {
    served.Serve();
    auto& screen = t.world.CreateObject("Home").AddComponent<CountingNetworkErrorDisplay>();
    DownloadPopupManager& dialog = Open(Study(), false);
    Offer(dialog);
    // The network goes away only after the offer has its size, so it is the start of the download
    // that meets the failure.
    t.device.SetInternetReachability(Platform::NetworkReachability::NotReachable);
    Tap(*dialog.startButton.Get());
    t.Frames(1);
    // Checked after a fixed few frames rather than with Until, as the failure must not wait for a
    // request to time out.
    EXPECT_EQ(dialog.State(), State::Failed);
    // Exactly one call, although more than one frame has passed since the tap.
    EXPECT_EQ(screen.shown, 1);
    EXPECT_EQ(Recorded(), Common::Scripts::Constants::NO_DOWNLOADED);
}

}  // namespace
