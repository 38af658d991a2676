// The remote-content service against a real HTTP server on 127.0.0.1: a signed manifest, bundles
// that are downloaded (in parallel, with progress, resumed after a break), verified, cached across
// runs and loaded by address; and every way a server can fail or lie, each refused with a log
// line while the content verified before stays playable.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/content/content_error.h"
#include "platform/core/log.h"
#include "platform/remote/content_crypto.h"
#include "platform/remote/remote_content.h"
#include "platform/scene2d/sprite.h"
#include "platform/scripting/lua_script.h"
#include "tests/support/test_http_server.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;
using Quillon::Testing::TestHttpServer;
using Quillon::Testing::TestWorld;
using Quillon::Testing::WriteFile;

namespace {

using Reply = TestHttpServer::Reply;
using Files = std::map<std::string, std::string>;  // entry path → bytes

// A key for tests only; the game's key comes from the deployment settings.
constexpr const char* kSeed = "b0ef0bacab41410e832016ebd320932d4c87fec5081cbd68574a4ccbfb125639";

// Builds the start of a PNG: the 8-byte signature, a chunk length of 13, the name IHDR, then width
// and height with the high byte first, so a width of 4 becomes 00 00 00 04. The literal contains
// zero bytes, hence the explicit length of 16. The tail is zeros, not image data; it is enough for
// tests that read the dimensions.
std::string Png(int width, int height) {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int v : {width, height})
        for (int shift : {24, 16, 8, 0}) s += char((v >> shift) & 0xff);
    return s + std::string(16, '\0');
}

// Three entries here and one in kRoomMedia give the four locations the label test expects. The
// Desk object is what SceneLoads looks for to tell that this scene is the one in the world.
const Files kRoomData = {{"room/Scenes/Main.json", R"({"objects": [{"name": "Desk"}]})"},
                         {"room/Prefabs/Note.json", R"({"name": "Note"})"},
                         {"room/Scripts/exit.lua", "local opened = false\n"}};
// Incompressible, so the bundle is large enough to arrive in several pieces when trickled.
std::string Noise(size_t size) {
    std::mt19937 random(7);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}
const Files kRoomMedia = {{"room/Sprites/key.png", Png(4, 2) + Noise(20000)}};

// What a test says about one bundle; Manifest turns it into a zip and a manifest entry.
// Dependencies are file names of other bundles in the same manifest, and may be left out.
struct BundleSpec {
    std::string file;
    std::string label;
    Files files;
    std::vector<std::string> dependencies = {};
};

Reply Body(std::string body, int status = 200) {
    Reply r;
    r.body = std::move(body);
    r.status = status;
    r.contentType = "application/octet-stream";
    return r;
}

// Runs the real service against a local server and a temporary data folder. A test usually
// publishes a manifest with its bundles, calls NewRun to create the service, then awaits
// operations by stepping frames. The helpers that query or load go through remote, so they need a
// service created first.
class RemoteContentTest : public ::testing::Test {
public:  // the case tables below serve through the fixture
    // Zips `files`; the bytes are what the server will hold.
    std::string Zip(const Files& files) {
        std::vector<BundleFile> list;
        for (const auto& [entry, bytes] : files) {
            // Named by position, so entry paths with folders need no matching source. The next
            // call overwrites these files and out.zip, which is why the archive is returned as
            // bytes.
            const auto source = scratch.Path() / "src" / std::to_string(list.size());
            WriteFile(source, bytes);
            list.push_back({entry, source});
        }
        const auto zip = scratch.Path() / "out.zip";
        WriteBundle(zip, list);
        std::ifstream in(zip, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The manifest for `bundles`, signed; the bundles' bytes are kept in `zips` by file name.
    ContentManifest Manifest(int64_t version, const std::vector<BundleSpec>& bundles,
                             std::chrono::system_clock::time_point expires = std::chrono::system_clock::now() + std::chrono::hours(24)) {
        ContentManifest m;
        m.manifestVersion = version;
        m.expires = FormatUtc(expires);
        for (const auto& b : bundles) {
            const std::string zip = Zip(b.files);
            // A bundle file name used in a later call replaces the bytes kept here, and Publish
            // then serves the new ones.
            zips[b.file] = zip;
            // Size and hash are taken from the very bytes that will be served, so an untouched
            // bundle verifies.
            BundleEntry e{b.file, static_cast<int64_t>(zip.size()), Sha256OfBytes(zip), {b.label}, {}, b.dependencies};
            // An address is the entry path without its extension: room/Scenes/Main.json becomes
            // room/Scenes/Main.
            for (const auto& [entry, bytes] : b.files) e.addresses.push_back(entry.substr(0, entry.rfind('.')));
            m.bundles.push_back(e);
        }
        return m;
    }
    void Publish(const ContentManifest& m, bool serveBundles = true) {
        // The text is produced once and both served and signed, because the signature covers exact
        // bytes.
        const std::string bytes = m.ToJson();
        server.Serve("/manifest.json", Body(bytes));
        server.Serve("/manifest.json.sig", Body(Sign(bytes, kSeed)));
        if (serveBundles)
            for (const auto& b : m.bundles) server.Serve("/" + b.file, Body(zips.at(b.file)));
    }
    // The data bundle comes first and depends on the media bundle; tests rely on that order when
    // they use bundles[0] for data and bundles[1] for media.
    ContentManifest PublishRoom(int64_t version = 1) {
        ContentManifest m =
            Manifest(version, {{"room-data.zip", "room", kRoomData, {"room-media.zip"}}, {"room-media.zip", "room", kRoomMedia}});
        Publish(m);
        return m;
    }

    RemoteContentOptions Options() {
        RemoteContentOptions o;
        o.serverUrl = server.BaseUrl();
        // Derived from the seed that Publish signs with, so published manifests verify unless a
        // case alters them.
        o.publicKeyHex = PublicKeyOfSeed(kSeed);
        // Lies in the world's data folder, which lasts for the whole test, so downloads and the
        // accepted manifest carry over from one NewRun to the next.
        o.cacheFolder = t.dataDir.Path() / "RemoteContent";
        o.manifestTimeoutSeconds = 2;
        o.connectTimeoutSeconds = 2;
        // A transfer below 1000 bytes per second for 1 second is given up. The tests sit well on
        // either side: a trickle of 100 fails, one of 40000 passes.
        o.lowSpeedBytesPerSecond = 1000;
        o.lowSpeedSeconds = 1;
        return o;
    }
    // A new run of the app on the same data folder.
    RemoteContent& NewRun() {
        // The old service is gone before the new one opens the same cache folder; assigning alone
        // would construct the new one while the old still lives.
        remote.reset();
        remote = std::make_unique<RemoteContent>(t.world, t.content, http, Options());
        return *remote;
    }

    // Steps frames until the operation is done (at most 30 s of wall time); `onFrame` sees each.
    template <class Op>
    OperationStatus Await(const Op& op, const std::function<void()>& onFrame = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!op.IsDone() && std::chrono::steady_clock::now() < end) {
            // Operations advance in frames, so sleeping alone would not finish them; the short
            // sleep leaves time for network and file work.
            t.Frames(1);
            if (onFrame) onFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(op.IsDone()) << "not done within 30 s";
        return op.Status();
    }
    std::vector<ResourceLocation> Locations(const std::string& label) {
        auto op = remote->LoadResourceLocations(label);
        Await(op);
        return op.Succeeded() ? op.Result() : std::vector<ResourceLocation>{};
    }
    int64_t SizeOf(const std::string& label) {
        auto op = remote->GetDownloadSize(Locations(label));
        Await(op);
        // -1 keeps a failed query apart from 0, which means that everything is cached.
        return op.Succeeded() ? op.Result() : -1;
    }
    OperationStatus Download(const std::string& label) { return Await(remote->DownloadDependencies(Locations(label))); }
    bool SceneLoads(const std::string& address) {
        auto op = remote->LoadScene(address);
        // Success alone is not enough: the Desk object must be in the world, which shows that
        // content from the scene was created.
        return Await(op) == OperationStatus::Succeeded && t.world.FindByName("Desk") != nullptr;
    }
    // A first run that downloads the room completely.
    void DownloadRoomFirst() {
        PublishRoom();
        NewRun();
        ASSERT_EQ(Download("room"), OperationStatus::Succeeded);
    }
    // Gathers lines of any level but Info. Tests compare the result with an empty text, search it,
    // or print it when an expectation fails.
    std::string Warnings() const {
        std::string all;
        for (const auto& line : log.Lines())
            if (line.level != LogLevel::Info) all += line.text + "\n";
        return all;
    }

    TestWorld t;
    TestHttpServer server;
    HttpClient http{t.world};
    TempDir scratch;
    std::map<std::string, std::string> zips;
    // Declared after the world, the server and the HTTP client it was built on, and therefore
    // destroyed before them.
    std::unique_ptr<RemoteContent> remote;
    LogCapture log;
};

TEST_F(RemoteContentTest, ALabelIsSizedDownloadedWithRisingProgressAndItsContentLoadsByAddress) {
    const ContentManifest m = PublishRoom();
    Reply trickled = Body(zips.at("room-media.zip"));
    // The bundle holds over 20000 incompressible bytes, so at this rate it takes about half a
    // second: long enough for several progress steps.
    trickled.trickleBytesPerSecond = 40000;  // in pieces a tenth of a second apart
    server.Serve("/room-media.zip", trickled);
    NewRun();
    const auto locations = Locations("room");
    EXPECT_EQ(locations.size(), 4u);
    EXPECT_EQ(SizeOf("room"), m.bundles[0].size + m.bundles[1].size);

    auto download = remote->DownloadDependencies(locations);
    EXPECT_FALSE(download.IsDone()) << "never completes inside the call";
    // No frame runs during this wait, so bytes can arrive but no progress may show yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(download.PercentComplete(), 0.0) << "bytes have arrived, but progress is reported in frames, on the main thread";
    std::vector<double> seen;
    EXPECT_EQ(Await(download, [&] { seen.push_back(download.PercentComplete()); }), OperationStatus::Succeeded) << Warnings();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress never goes back";
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](double p) { return p > 0 && p < 1; }), 1) << "it rose in steps";
    EXPECT_EQ(seen.back(), 1.0);
    EXPECT_EQ(download.Result(), m.bundles[0].size + m.bundles[1].size);
    EXPECT_EQ(SizeOf("room"), 0);

    EXPECT_TRUE(SceneLoads("room/Scenes/Main"));
    auto note = remote->InstantiateTemplate("room/Prefabs/Note");
    ASSERT_EQ(Await(note), OperationStatus::Succeeded);
    EXPECT_EQ(note.Result()->Name(), "Note");
    auto texture = remote->LoadAsset<Texture>("room/Sprites/key");
    ASSERT_EQ(Await(texture), OperationStatus::Succeeded) << texture.Error();
    EXPECT_EQ(texture.Result()->width, 4);
    remote->Release(texture);
    EXPECT_THROW((void)texture.Result(), std::logic_error);
    // The manifest lists this script without .lua, so the name with the extension has to be
    // matched as well.
    auto script = remote->LoadAsset<LuaScript>("room/Scripts/exit.lua");
    ASSERT_EQ(Await(script), OperationStatus::Succeeded) << "named with its extension, as fields do";
    EXPECT_EQ(script.Result()->text, "local opened = false\n");
    EXPECT_EQ(Warnings(), "");
}

TEST_F(RemoteContentTest, ASecondRunFindsEverythingCachedAndPlaysWithoutTheServer) {
    DownloadRoomFirst();
    // Counts from the first run are the baseline; the second run may not add a single bundle
    // request.
    const int bundleRequests = server.RequestCount("/room-data.zip") + server.RequestCount("/room-media.zip");

    NewRun();
    EXPECT_EQ(SizeOf("room"), 0);
    auto again = remote->DownloadDependencies(Locations("room"));
    // No frame is stepped before this check, in contrast to a real transfer, which is still open
    // when the call returns.
    EXPECT_TRUE(again.IsDone()) << "nothing to download completes at once";
    EXPECT_TRUE(again.Succeeded());
    EXPECT_EQ(server.RequestCount("/room-data.zip") + server.RequestCount("/room-media.zip"), bundleRequests);

    // Offline: the manifest cannot be fetched, the accepted one still serves.
    server.Serve("/manifest.json", Body("down", 503));
    // The signature is still served, but without a manifest to check the service has to fall back
    // to the one kept in its cache.
    NewRun();
    EXPECT_TRUE(SceneLoads("room/Scenes/Main")) << Warnings();
    EXPECT_TRUE(log.Contains("remote content: the manifest could not be fetched from " + server.BaseUrl() +
                             ": HTTP/1.1 503 Service Unavailable; keeping the accepted manifest (version 1)"));
}

TEST_F(RemoteContentTest, TheManifestAcceptedBeforeIsInUseWithoutBeingKeptAgainUntilItExpires) {
    namespace fs = std::filesystem;
    // An expiry is written in whole seconds: one on a whole second, 6 s ahead, leaves the first
    // two runs all of that time however busy the machine is.
    const auto expires = std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now()) + std::chrono::seconds(6);
    Publish(Manifest(1, {{"room-data.zip", "room", kRoomData, {"room-media.zip"}}, {"room-media.zip", "room", kRoomMedia}}, expires));
    NewRun();
    ASSERT_EQ(Download("room"), OperationStatus::Succeeded);
    const fs::path kept = Options().cacheFolder / "accepted_manifest";
    // Back-dated by an hour, so even a rewrite within the same clock tick would show as a changed
    // time.
    const auto written = fs::last_write_time(kept) - std::chrono::hours(1);
    fs::last_write_time(kept, written);

    log.Clear();
    NewRun();
    EXPECT_TRUE(SceneLoads("room/Scenes/Main")) << Warnings();
    EXPECT_TRUE(log.Contains("remote content: manifest version 1 accepted (2 bundles)"));
    EXPECT_EQ(fs::last_write_time(kept), written) << "the same manifest is not written again";

    // One second past the expiry, so the server's copy is refused as expired, while the same
    // manifest, accepted earlier, goes on serving the cached scene.
    std::this_thread::sleep_until(expires + std::chrono::seconds(1));
    NewRun();
    EXPECT_TRUE(SceneLoads("room/Scenes/Main")) << Warnings();
    EXPECT_TRUE(log.Contains("remote content: manifest refused: it expired at " + FormatUtc(expires) +
                             "; keeping the accepted manifest (version 1)"))
        << Warnings();
}

// A manifest that must not be believed: the next run refuses it, says why, and keeps playing
// what was verified before, with the cache as it was.
struct ManifestCase {
    // Becomes part of the test name, so it holds letters only.
    const char* name;
    // Receives the version 2 manifest unpublished and decides what the server offers; it may
    // change the manifest before signing or the replies after.
    std::function<void(RemoteContentTest&, ContentManifest&)> serve;
    const char* logged;
    // Lets GoogleTest print the case by name; it is found through the argument's type.
    friend void PrintTo(const ManifestCase& c, std::ostream* os) { *os << c.name; }
};

class ManifestRefusalTest : public RemoteContentTest, public ::testing::WithParamInterface<ManifestCase> {};

TEST_P(ManifestRefusalTest, IsRefusedAndTheAcceptedContentStaysPlayable) {
    DownloadRoomFirst();
    const auto before = std::filesystem::file_size(Options().cacheFolder / "accepted_manifest");
    // The new version puts Other where Desk was, so whichever object appears tells which manifest
    // was followed.
    ContentManifest next = Manifest(2, {{"room-data.zip", "room", {{"room/Scenes/Main.json", R"({"objects": [{"name": "Other"}]})"}}}});
    GetParam().serve(*this, next);

    NewRun();
    EXPECT_TRUE(SceneLoads("room/Scenes/Main")) << Warnings();
    EXPECT_EQ(t.world.FindByName("Other"), nullptr);
    EXPECT_TRUE(log.Contains(std::string("remote content: manifest refused: ") + GetParam().logged +
                             "; keeping the accepted manifest (version 1)"))
        << Warnings();
    EXPECT_EQ(std::filesystem::file_size(Options().cacheFolder / "accepted_manifest"), before);
    EXPECT_EQ(remote->Manifest()->manifestVersion, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestRefusalTest,
    ::testing::Values(
        ManifestCase{"BadSignature",
                     [](RemoteContentTest& f, ContentManifest& m) {
                         f.Publish(m);
                         std::string forged = Sign(m.ToJson(), kSeed);
                         forged[0] ^= 1;
                         f.server.Serve("/manifest.json.sig", Body(forged));
                     },
                     "its signature does not match"},
        ManifestCase{"SignedWithAnotherKey",
                     [](RemoteContentTest& f, ContentManifest& m) {
                         f.Publish(m);
                         // A well-formed signature over the right bytes, but from a seed whose
                         // public key the service was not given.
                         f.server.Serve("/manifest.json.sig", Body(Sign(m.ToJson(), std::string(64, '7'))));
                     },
                     "its signature does not match"},
        ManifestCase{"AlteredAfterSigning",
                     [](RemoteContentTest& f, ContentManifest& m) {
                         f.Publish(m);
                         // The added space leaves the meaning of the JSON the same; it is refused
                         // because the signature covers bytes, not values.
                         f.server.Serve("/manifest.json", Body(m.ToJson() + " "));
                     },
                     "its signature does not match"},
        ManifestCase{"MissingSignature",
                     [](RemoteContentTest& f, ContentManifest& m) {
                         f.Publish(m);
                         f.server.Serve("/manifest.json.sig", Body("no", 404));
                     },
                     "its signature could not be fetched (HTTP/1.1 404 Not Found)"},
        ManifestCase{"Rollback",
                     [](RemoteContentTest& f, ContentManifest& m) {
                         // Changed before publishing, so the signature is good and the version
                         // alone is the ground for refusal: 0 against the accepted 1.
                         m.manifestVersion = 0;
                         f.Publish(m);
                     },
                     "version 0 is older than the accepted version 1 (rollback)"},
        ManifestCase{"Expired",
                     [](RemoteContentTest& f, ContentManifest& m) {
                         m.expires = "2020-01-01T00:00:00Z";
                         f.Publish(m);
                     },
                     "it expired at 2020-01-01T00:00:00Z"}),
    [](const auto& c) { return std::string(c.param.name); });

// A bundle that is not what the manifest promises never enters the cache.
struct BundleCase {
    const char* name;
    std::function<void(RemoteContentTest&, const ContentManifest&)> serve;
    const char* logged;
    friend void PrintTo(const BundleCase& c, std::ostream* os) { *os << c.name; }
};

class BundleRefusalTest : public RemoteContentTest, public ::testing::WithParamInterface<BundleCase> {};

TEST_P(BundleRefusalTest, FailsTheDownloadAndLeavesTheCacheWithoutIt) {
    const ContentManifest m = Manifest(1, {{"room-data.zip", "room", kRoomData}});
    Publish(m);
    // The good bundle is published first and the case then replaces just what it needs, so the
    // rest of the exchange stays correct.
    GetParam().serve(*this, m);
    NewRun();
    EXPECT_EQ(Download("room"), OperationStatus::Failed);
    EXPECT_NE(Warnings().find(GetParam().logged), std::string::npos) << Warnings();
    EXPECT_GT(SizeOf("room"), 0) << "not cached";
    // A partial download is stored under the hash the manifest gives. If refused bytes stayed
    // there, the next attempt would continue from them.
    EXPECT_FALSE(std::filesystem::exists(Options().cacheFolder / "downloads" / (m.bundles[0].sha256 + ".part")))
        << "a refused bundle is not resumed";
    EXPECT_FALSE(SceneLoads("room/Scenes/Main"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BundleRefusalTest,
    ::testing::Values(
        BundleCase{"OtherBytesOfTheSameSize",
                   [](RemoteContentTest& f, const ContentManifest&) {
                       std::string bytes = f.zips.at("room-data.zip");
                       // Changes one byte and keeps the size, so only the hash can reveal it.
                       bytes[bytes.size() / 2] ^= 0x55;
                       f.server.Serve("/room-data.zip", Body(bytes));
                   },
                   "room-data.zip is refused: its SHA-256 is"},
        BundleCase{"TheBundleOfAnOlderManifest",
                   [](RemoteContentTest& f, const ContentManifest&) {
                       Files older = kRoomData;
                       // Dusk has as many letters as Desk, so this case counts on the hash and not
                       // the size to refuse the bundle. Zip is used directly because Manifest
                       // would replace the kept bytes.
                       older["room/Scenes/Main.json"] = R"({"objects": [{"name": "Dusk"}]})";
                       f.server.Serve("/room-data.zip", Body(f.Zip(older)));
                   },
                   "room-data.zip is refused: its SHA-256 is"},
        BundleCase{"Shorter",
                   [](RemoteContentTest& f, const ContentManifest&) {
                       const std::string& bytes = f.zips.at("room-data.zip");
                       // The reply is complete as HTTP, just 10 bytes smaller than declared, so
                       // the transfer succeeds and the size check refuses it.
                       f.server.Serve("/room-data.zip", Body(bytes.substr(0, bytes.size() - 10)));
                   },
                   "room-data.zip is refused: its size is"},
        BundleCase{"LongerThanDeclared",
                   [](RemoteContentTest& f, const ContentManifest&) {
                       // Stopped while it is still being received, hence a failed download in the
                       // message and not a refused bundle.
                       f.server.Serve("/room-data.zip", Body(f.zips.at("room-data.zip") + std::string(100000, 'x')));
                   },
                   "the download of room-data.zip failed: the body is longer than the"},
        BundleCase{"ZipSlip",
                   [](RemoteContentTest& f, const ContentManifest&) {
                       // Zip tools refuse such names, so a safe one of the same length is patched.
                       ContentManifest m = f.Manifest(1, {{"room-data.zip", "room", {{"room/aaaaaaevil.json", "{}"}}}});
                       std::string& zip = f.zips.at("room-data.zip");
                       // The name stands in the archive twice, in the entry's own header and in
                       // the directory, so the loop replaces every occurrence. Both names have 20
                       // characters, which keeps all offsets and the size valid.
                       for (size_t at; (at = zip.find("room/aaaaaaevil.json")) != std::string::npos;)
                           zip.replace(at, 20, "room/../../evil.json");
                       // With the hash brought up to date and the manifest signed again, size,
                       // hash and signature all pass, leaving the entry name as the reason.
                       m.bundles[0].sha256 = Sha256OfBytes(zip);
                       f.Publish(m);
                   },
                   "room-data.zip is refused: entry 'room/../../evil.json' leaves the bundle"},
        BundleCase{"NotFound", [](RemoteContentTest& f, const ContentManifest&) { f.server.Serve("/room-data.zip", Body("gone", 404)); },
                   "the download of room-data.zip failed: HTTP/1.1 404 Not Found"},
        BundleCase{"ServerError",
                   [](RemoteContentTest& f, const ContentManifest&) { f.server.Serve("/room-data.zip", Body("oops", 500)); },
                   "the download of room-data.zip failed: HTTP/1.1 500 Internal Server Error"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(RemoteContentTest, ABundleThatInflatesPastTheCapIsRefused) {
    ContentManifest m = Manifest(1, {{"room-data.zip", "room", {{"room/zeros.bin", std::string(8 << 20, '\0')}}}});
    Publish(m);
    RemoteContentOptions o = Options();
    o.unpack.maxTotalBytes = 1 << 20;
    // Constructed by hand, since NewRun would use the usual options without this lower cap: 8 MiB
    // of zeros against 1 MiB.
    remote = std::make_unique<RemoteContent>(t.world, t.content, http, o);
    EXPECT_EQ(Download("room"), OperationStatus::Failed);
    EXPECT_NE(Warnings().find("room-data.zip is refused: the bundle inflates past the cap of 1048576 bytes"), std::string::npos)
        << Warnings();
}

TEST_F(RemoteContentTest, AStalledOrTricklingServerFailsTheDownloadAndTheNextAttemptResumes) {
    const ContentManifest m = PublishRoom();
    for (bool trickle : {false, true}) {
        SCOPED_TRACE(trickle ? "trickle" : "no answer");
        Reply slow = Body(zips.at("room-data.zip"));
        (trickle ? slow.trickleBytesPerSecond : slow.status) = trickle ? 100 : 200;
        // The server stays silent far longer than the 1 second of low speed that is tolerated.
        if (!trickle) slow.delaySeconds = 30;
        server.Serve("/room-data.zip", slow);
        NewRun();
        log.Clear();
        EXPECT_EQ(Download("room"), OperationStatus::Failed);
        EXPECT_NE(Warnings().find("the download of room-data.zip failed: Operation too slow"), std::string::npos) << Warnings();
    }
    server.Serve("/room-data.zip", Body(zips.at("room-data.zip")));
    NewRun();
    EXPECT_EQ(Download("room"), OperationStatus::Succeeded) << Warnings();
    // A range request shows that the partial file left by the trickle round was continued by a new
    // run.
    EXPECT_NE(server.LastRange("/room-data.zip"), "") << "the trickled bytes were kept";
}

TEST_F(RemoteContentTest, AConnectionClosedMidBodyIsResumedWithARangeRequest) {
    const ContentManifest m = PublishRoom();
    Reply broken = Body(zips.at("room-media.zip"));
    broken.closeMidBody = true;
    server.Serve("/room-media.zip", broken);
    NewRun();
    EXPECT_EQ(Download("room"), OperationStatus::Failed);
    const auto part = Options().cacheFolder / "downloads" / (m.bundles[1].sha256 + ".part");
    ASSERT_TRUE(std::filesystem::exists(part));
    const auto kept = std::filesystem::file_size(part);
    EXPECT_GT(kept, 0u);
    // The data bundle finished and counts as 0, so what remains is the media bundle less the kept
    // part: 20000 bytes with 8000 kept would leave 12000.
    EXPECT_EQ(SizeOf("room"), m.bundles[1].size - static_cast<int64_t>(kept)) << "only the rest is still to download";

    server.Serve("/room-media.zip", Body(zips.at("room-media.zip")));
    NewRun();
    auto download = remote->DownloadDependencies(Locations("room"));
    EXPECT_EQ(Await(download), OperationStatus::Succeeded) << Warnings();
    // The range starts at the first byte not yet held: with 8000 bytes kept, positions 0 to 7999
    // are there and bytes=8000- is asked for.
    EXPECT_EQ(server.LastRange("/room-media.zip"), "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(download.Result(), m.bundles[1].size - static_cast<int64_t>(kept)) << "this operation's bytes only";
    EXPECT_TRUE(log.Contains("remote content: room-media.zip verified and cached"));
}

TEST_F(RemoteContentTest, AddressesAndLabelsThatNoAcceptedBundleHoldsAreRefused) {
    DownloadRoomFirst();
    // Contains a Desk too, so the check would fail if the file were loaded from the ordinary
    // content folder.
    WriteFile(t.contentDir.Path() / "Loose.json", R"({"objects": [{"name": "Desk"}]})");
    EXPECT_FALSE(SceneLoads("Loose")) << "a file in another content folder is not remote content";
    EXPECT_TRUE(log.Contains("remote content: no accepted bundle holds the address 'Loose'"));
    EXPECT_EQ(Await(remote->DownloadDependencies("room/Scenes/Nowhere")), OperationStatus::Failed);
    EXPECT_EQ(Await(remote->LoadResourceLocations("other-room")), OperationStatus::Failed);
    EXPECT_TRUE(log.Contains("remote content: no accepted bundle carries the label 'other-room'"));
}

TEST_F(RemoteContentTest, LoadingByAddressFetchesTheBundleAndWhatItDependsOnFirst) {
    PublishRoom();
    NewRun();
    auto texture = remote->LoadAsset<Texture>("room/Sprites/key");
    ASSERT_EQ(Await(texture), OperationStatus::Succeeded) << Warnings();
    // Dependencies run one way: data needs media, not the reverse.
    EXPECT_EQ(server.RequestCount("/room-data.zip"), 0) << "only the bundle that holds it";

    EXPECT_TRUE(SceneLoads("room/Scenes/Main")) << Warnings();
    EXPECT_EQ(server.RequestCount("/room-data.zip"), 1);
    EXPECT_EQ(server.RequestCount("/room-media.zip"), 1) << "cached already";
}

TEST_F(RemoteContentTest, TwoDownloadsOfOneLabelShareTheTransfers) {
    PublishRoom();
    NewRun();
    // Both operations start before a frame is stepped, so the second meets the first's transfers
    // still under way.
    const auto locations = Locations("room");
    auto first = remote->DownloadDependencies(locations);
    auto second = remote->DownloadDependencies(locations);
    EXPECT_EQ(Await(first), OperationStatus::Succeeded);
    EXPECT_EQ(Await(second), OperationStatus::Succeeded);
    EXPECT_EQ(server.RequestCount("/room-data.zip"), 1);
}

// A manifest that verifies but does not read as one names the field at fault.
TEST(ContentManifestParse, EachFaultNamesItsField) {
    const std::string sha(64, 'a'), other(64, 'b');
    // Adds fields after a complete, valid bundle. A repeated field overrides the earlier one, so a
    // case can spoil one value and leave the rest correct.
    const auto bundle = [&](const std::string& fields) {
        return R"({"manifestVersion": 3, "expires": "2030-01-31T00:00:00Z", "bundles": [{"file": "a.zip", "size": 10, "sha256": ")" + sha +
               R"(", "labels": ["a"], "addresses": ["a/x"])" + fields + "}]}";
    };
    // The cases go from the outside inwards: broken JSON, the root, its fields, then single
    // bundles. In the hash case 63 letters b and an X make the right length of 64, so the
    // character is what is at fault.
    const struct {
        std::string json;
        std::string message;  // the error starts with it
    } cases[] = {
        {R"({"manifestVersion": 3,)", "manifest.json: not valid JSON: "},
        {"[1, 2]", "manifest.json: (root): expected an object"},
        {R"({"expires": "2030-01-31T00:00:00Z", "bundles": []})", "manifest.json: manifestVersion: missing"},
        {R"({"manifestVersion": "3", "expires": "2030-01-31T00:00:00Z", "bundles": []})",
         "manifest.json: manifestVersion: expected a whole number, found string"},
        {R"({"manifestVersion": 3.5, "expires": "2030-01-31T00:00:00Z", "bundles": []})",
         "manifest.json: manifestVersion: expected a whole number, found number"},
        {R"({"manifestVersion": 3, "expires": 2030, "bundles": []})", "manifest.json: expires: expected text, found number"},
        {R"({"manifestVersion": 3, "expires": "tomorrow", "bundles": []})", "manifest.json: expires: expected a UTC time"},
        {R"({"manifestVersion": 3, "expires": "2030-01-31T00:00:00Z", "bundles": {}})", "manifest.json: bundles: expected a list"},
        {R"({"manifestVersion": 3, "expires": "2030-01-31T00:00:00Z", "bundles": [7]})", "manifest.json: bundles[0]: expected an object"},
        {R"({"manifestVersion": 3, "expires": "2030-01-31T00:00:00Z", "bundles": [{"file": "../a.zip"}]})",
         "manifest.json: bundles[0].file: '../a.zip' is not a plain file name"},
        {bundle(R"(, "size": -1)"), "manifest.json: bundles[0].size: must not be negative"},
        {bundle(R"(, "labels": ["a", null])"), "manifest.json: bundles[0].labels: expected a list of texts, found an entry of null"},
        {bundle(R"(, "addresses": true)"), "manifest.json: bundles[0].addresses: expected a list of texts, found boolean"},
        {bundle(R"(, "sha256": ")" + other.substr(1) + "X\""), "manifest.json: bundles[0].sha256: expected 64 lower-case hex digits"},
        {bundle(R"(, "dependencies": ["b.zip"])"), "manifest.json: bundles[0].dependencies: 'b.zip' is not a bundle of the manifest"},
    };
    for (const auto& c : cases) {
        try {
            ContentManifest::Parse(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ContentError& e) {
            // Compares the beginning, since some messages go on with detail, such as the parser's
            // own.
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what() << "\n  expected: " << c.message;
        }
    }
    // Of a field given twice, the last counts.
    const ContentManifest m = ContentManifest::Parse(bundle(R"(, "size": 20, "sha256": ")" + other + R"(")"));
    ASSERT_EQ(m.bundles.size(), 1u);
    EXPECT_EQ(m.bundles[0].size, 20);
    EXPECT_EQ(m.bundles[0].sha256, other);
    // Fields not repeated keep the value given first.
    EXPECT_EQ(m.bundles[0].addresses, std::vector<std::string>{"a/x"});
}

}  // namespace
