// `escape-content pack` and `serve`: a built content folder becomes labelled, signed bundles and
// the catalogue files, and the game downloads and plays them from the folder itself (the embedded
// default, "file://") and over HTTP from `serve`, which answers range requests.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/content_tool/content_pack.h"
#include "app/content_tool/content_server.h"
#include "app/content_tool/published_lists.h"
#include "platform/files/file_bytes.h"
#include "platform/remote/content_crypto.h"
#include "platform/remote/remote_content.h"
#include "platform/scene2d/sprite.h"
#include "tests/support/test_world.h"

using namespace Quillon::ContentTool;
using namespace Quillon::Platform;
using Quillon::Testing::TempDir;
using Quillon::Testing::TestWorld;
using Quillon::Testing::WriteFile;

namespace {

constexpr const char* kSeed = "2f3c7a0e9b5d41c8a6e1f0d2b3c4a5968778695a4b3c2d1e0f1a2b3c4d5e6f70";

// The first 24 bytes of a PNG: the signature, then the IHDR length and type, the width 8 and the
// height 4. The length is passed explicitly because the literal holds zero bytes, at the first of
// which the string would otherwise end. The filler after it is no image data, so tests can rely on
// the size in the header but not on pixels.
std::string Png() {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x04", 24);
    return s + std::string(4000, 'p');
}

// Each test gets its own small content folder with one room, one app piece and the catalogue
// files. The constructor only writes the input; a test packs it itself, so it can change files or
// options first.
class ContentPackTest : public ::testing::Test {
protected:
    ContentPackTest() {
        const auto c = source.Path();
        WriteFile(c / "rooms/attic/Scenes/Main.json", R"({"objects": [{"name": "Trunk"}]})");
        WriteFile(c / "rooms/attic/Sprites/trunk.png", Png());
        WriteFile(c / "rooms/attic/Sprites/trunk.sprite.json", R"({"pivot": [0.5, 0]})");
        WriteFile(c / "rooms/attic/Icon.png", Png());
        // A dot file beside the sounds: the expected bundle addresses below have no entry for it,
        // so packing has to leave it out.
        WriteFile(c / "rooms/attic/Audio/.sounds.stamp", "build bookkeeping");
        WriteFile(c / "remote/NotifyCanvas.json", R"({"name": "NotifyCanvas"})");
        WriteFile(c / "catalogue/game_info.json", R"({"RoomStatuses": [{"Id": "attic", "IconName": "attic/Icon"}]})");
        WriteFile(c / "catalogue/get_key_num.json", R"({"Num": 3})");
        // The newline is what a text editor would leave at the end of the file; the signature
        // check in Packed uses the seed without it, so the reader of the file has to drop it.
        WriteFile(keys.Path() / "seed", std::string(kSeed) + "\n");
        options = {c, server.Path(), keys.Path() / "seed", 0, std::chrono::hours(24)};
    }

    // Packs with the current options and reads the manifest back from the server folder. The
    // signature is checked over the bytes as stored, before parsing, since text written out again
    // from the parsed form could differ. EXPECT is used because ASSERT can't return from a
    // function with a result.
    ContentManifest Packed() {
        PackContent(options);
        const std::string bytes = ReadFileText(server.Path() / ContentManifest::kFileName);
        EXPECT_TRUE(VerifySignature(bytes, ReadFileText(server.Path() / ContentManifest::kSignatureFileName), PublicKeyOfSeed(kSeed)));
        return ContentManifest::Parse(bytes);
    }

    // The game's side: a fresh run over `url` downloads `label`, then loads the scene.
    void PlayFrom(const std::string& url) {
        // The cache lies in this world's own data folder, so a second call can't pass on bundles
        // that the first one downloaded.
        TestWorld t;
        HttpClient http{t.world};
        RemoteContentOptions o;
        o.serverUrl = url;
        o.publicKeyHex = PublicKeyOfSeed(kSeed);
        o.cacheFolder = t.dataDir.Path() / "RemoteContent";
        RemoteContent remote(t.world, t.content, http, o);
        // Operations advance with the frames of the world, so waiting means running frames. After
        // 30 seconds the status is returned as it is, and an unfinished operation then fails the
        // caller's comparison with Succeeded.
        auto await = [&](const auto& op) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!op.IsDone() && std::chrono::steady_clock::now() < end) {
                t.Frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return op.Status();
        };
        auto locations = remote.LoadResourceLocations("attic");
        // A failed ASSERT leaves only PlayFrom, so the calling test still goes on to its next
        // source. The order matters too: the locations' result is read only once the operation has
        // succeeded.
        ASSERT_EQ(await(locations), OperationStatus::Succeeded);
        ASSERT_EQ(await(remote.DownloadDependencies(locations.Result())), OperationStatus::Succeeded);
        ASSERT_EQ(await(remote.LoadScene("attic/Scenes/Main")), OperationStatus::Succeeded);
        EXPECT_NE(t.world.FindByName("Trunk"), nullptr);
        auto icon = remote.LoadAsset<Texture>("attic/Icon");
        ASSERT_EQ(await(icon), OperationStatus::Succeeded) << icon.Error();
        // The width comes from the header written by Png().
        EXPECT_EQ(icon.Result()->width, 8);
        auto notice = remote.InstantiateTemplate("NotifyCanvas");
        ASSERT_EQ(await(notice), OperationStatus::Succeeded) << notice.Error();
    }

    // Three separate folders, so that the seed lies neither in the content being packed nor in the
    // folder being served.
    TempDir source, server, keys;
    PackOptions options;
};

TEST_F(ContentPackTest, RoomsIconsAndAppPiecesBecomeLabelledBundlesBesideTheCatalogue) {
    const ContentManifest m = Packed();
    struct Expected {
        const char* file;
        const char* label;
        std::vector<std::string> addresses;
        std::vector<std::string> dependencies;
    };
    // Compared by index, so the order of the bundles in the manifest counts as well. The scene's
    // bundle depends on the media bundle of its room, while the room's icon goes into a bundle
    // shared under its own label.
    const Expected expected[] = {{"attic-data.zip", "attic", {"attic/Scenes/Main"}, {"attic-media.zip"}},
                                 {"attic-media.zip", "attic", {"attic/Sprites/trunk", "attic/Sprites/trunk.sprite"}, {}},
                                 {"RoomIcons.zip", "RoomIcons", {"attic/Icon"}, {}},
                                 {"NotifyCanvas.zip", "NotifyCanvas", {"NotifyCanvas"}, {}}};
    // An ASSERT, because the loop indexes `expected` by the manifest's count and would run past
    // its end if there were more bundles.
    ASSERT_EQ(m.bundles.size(), std::size(expected));
    for (size_t i = 0; i < m.bundles.size(); ++i) {
        const BundleEntry& b = m.bundles[i];
        EXPECT_EQ(b.file, expected[i].file);
        EXPECT_EQ(b.labels, std::vector<std::string>{expected[i].label});
        EXPECT_EQ(b.addresses, expected[i].addresses) << b.file;
        EXPECT_EQ(b.dependencies, expected[i].dependencies) << b.file;
        EXPECT_EQ(b.size, static_cast<int64_t>(std::filesystem::file_size(server.Path() / b.file)));
        EXPECT_EQ(b.sha256, Sha256OfFile(server.Path() / b.file));
    }
    EXPECT_EQ(ReadFileText(server.Path() / "game_info.json"), ReadFileText(source.Path() / "catalogue/game_info.json"));
    EXPECT_EQ(ReadFileText(server.Path() / "get_key_num.json"), R"({"Num": 3})");
    // The fixture packs with a validity of 24 hours: the manifest holds now and has expired 25
    // hours on.
    EXPECT_FALSE(m.IsExpired(std::chrono::system_clock::now()));
    EXPECT_TRUE(m.IsExpired(std::chrono::system_clock::now() + std::chrono::hours(25)));
}

TEST_F(ContentPackTest, RepackingKeepsUnchangedBundlesAsTheyWereAndDropsWhatIsGone) {
    const ContentManifest first = Packed();
    // A bundle file that no content folder accounts for, unlike NotifyCanvas.zip, whose source is
    // removed next.
    WriteFile(server.Path() / "old-room-data.zip", "from an earlier pack");
    std::filesystem::remove(source.Path() / "remote/NotifyCanvas.json");
    options.manifestVersion = first.manifestVersion + 1;
    const ContentManifest second = Packed();
    EXPECT_EQ(second.manifestVersion, first.manifestVersion + 1);
    ASSERT_EQ(second.bundles.size(), 3u);
    // NotifyCanvas was the last of the four bundles, so the three that remain keep their indices
    // and can be compared pairwise.
    for (size_t i = 0; i < second.bundles.size(); ++i) EXPECT_EQ(second.bundles[i].sha256, first.bundles[i].sha256) << "cached bundles stay valid";
    EXPECT_FALSE(std::filesystem::exists(server.Path() / "old-room-data.zip"));
    EXPECT_FALSE(std::filesystem::exists(server.Path() / "NotifyCanvas.zip"));
}

TEST_F(ContentPackTest, TheGamePlaysThePackedFolderItselfAndOverServe) {
    Packed();
    PlayFrom("file://" + server.Path().string());
    ContentServer http(server.Path());
    // The server is started before its base URL is asked for.
    http.Start();
    PlayFrom(http.BaseUrl());
}

TEST_F(ContentPackTest, ServeAnswersRangeRequestsAndRefusesPathsOutsideTheFolder) {
    Packed();
    ContentServer serve(server.Path());
    serve.Start();
    TestWorld t;
    HttpClient http{t.world};
    const std::string whole = ReadFileText(server.Path() / "attic-media.zip");
    const auto part = t.dataDir.Path() / "part";
    // The first 1000 bytes are already on disk, as after a broken download, so the client has to
    // ask for the rest.
    WriteFile(part, whole.substr(0, 1000));
    FileDownload request;
    request.url = serve.BaseUrl() + "/attic-media.zip";
    request.file = part;
    auto done = http.Download(request);
    // The path climbs out of the served folder towards the catalogue of the source folder, which
    // was never published under that path.
    auto missing = http.Get(serve.BaseUrl() + "/../" + source.Path().filename().string() + "/catalogue/game_info.json");
    while (!done.IsDone() || !missing.IsDone()) {
        t.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done.Value().succeeded) << done.Value().error;
    // 206 is Partial Content: a server that ignored the range would answer 200. The comparison of
    // the whole file then shows that the rest was joined on at the right byte.
    EXPECT_EQ(done.Value().statusCode, 206);
    EXPECT_EQ(ReadFileText(part), whole);
    EXPECT_EQ(missing.Value().statusCode, 404);
}

}  // namespace

// A list of another length makes the state store start every player of the room over, so the
// room as last published is compared with the room about to be packed; the names may change.
TEST_F(ContentPackTest, ListLengthsAreComparedWithThePublishedRoom) {
    const auto main = source.Path() / "rooms/attic/Scenes/Main.json";
    // The arguments are pasted between the brackets as raw JSON: quoted names with commas, or
    // nothing for an empty list. The item list is the same in each version, so it is never
    // reported.
    auto scene = [](const std::string& states, const std::string& hints) {
        return R"({"objects": [{"name": "Managers", "components": [{"type": "StateManager", "stateNameList": [)" + states +
               R"(], "itemNameList": ["Key"]}, {"type": "HintReleaseManager", "hintNameList": [)" + hints + "]}]}]}";
    };
    EXPECT_TRUE(ProgressResettingChanges(source.Path(), server.Path()).empty()) << "nothing published yet";
    WriteFile(main, scene(R"("Lid", "Lock")", R"("Trunk")"));
    PackContent(options);
    WriteFile(main, scene(R"("LidOpen", "Locked")", R"("Chest")"));
    // Only the source has been rewritten since the pack, so the published room still has two
    // states and one hint.
    EXPECT_TRUE(ProgressResettingChanges(source.Path(), server.Path()).empty()) << "renamed, same lengths";
    WriteFile(main, scene(R"("Lid", "Lock", "Latch")", R"()"));
    // The state list grew from 2 to 3 and the hint list shrank from 1 to 0; both directions are
    // reported, one line per list.
    EXPECT_EQ(ProgressResettingChanges(source.Path(), server.Path()),
              (std::vector<std::string>{"attic: stateNameList has 3 names where the published room has 2",
                                        "attic: hintNameList has 0 names where the published room has 1"}));
}
