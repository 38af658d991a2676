// The catalogue: fetching it from a real HTTP server on 127.0.0.1 into the data folder (success,
// server and network failures, bodies that are not catalogues, test mode), the key grant file
// fetched beside it, reading the stored copy field by field, room lookup and release days.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/constants/constants.h"
#include "common/constants/test_manager.h"
#include "common/key/load_get_key_num.h"
#include "home/object/game_info.h"
#include "home/object/room_list_file_operator.h"
#include "platform/core/log.h"
#include "platform/files/file_bytes.h"
#include "platform/http/http_client.h"
#include "platform/settings/deployment_settings.h"
#include "tests/support/test_http_server.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::Constants;
using Quillon::Common::Scripts::Key::KeyGrantFileError;
using Quillon::Common::Scripts::Key::LoadGetKeyNum;
using Quillon::Home::Scripts::RoomListFileOperator;
using Quillon::Home::Scripts::Object::CatalogueError;
using Quillon::Home::Scripts::Object::GameInfo;
using Quillon::Home::Scripts::Object::RoomStatus;
using Quillon::Testing::TestHttpServer;
using Quillon::Testing::TestWorld;
using Quillon::Testing::WriteFile;

namespace {

using Strings = std::vector<std::string>;
using Reply = TestHttpServer::Reply;

// The fixture carries the awkward cases on purpose: "Extra" and "Unknown" are keys no field takes,
// "attic" gives nothing but its Id, and "study" comes twice with versions 2 and 9 so that a lookup
// shows which entry it picked. Inside the raw string, \n in Name_JP is the two-character JSON
// escape, not a line break.
constexpr const char* kCatalogue = R"({
  "GameVersion": "3", "AndroidVersion": "1.0.2", "IOSVersion": "1.0.1", "DoDisplayNotify": true, "Extra": {"ignored": 1},
  "RoomStatuses": [
    {"Id": "study", "Version": "2", "SortId": 7, "Name_EN": "The Study", "Name_JP": "書斎\nからの脱出", "Name_KO": "서재",
     "Name_PO": "O Escritório", "Name_SP": "El Estudio", "Name_HI": "अध्ययन", "IconName": "study/Icon", "Value": 3,
     "SaleValue": 1, "IsNew": true, "IsPopular": false, "Difficulty": 2.5, "ReleaseStatus": "T", "ReleaseDate": "2025-06-01",
     "Unknown": "ignored"},
    {"Id": "attic"},
    {"Id": "study", "Version": "9"}]})";

// Fields other than body and status keep the Reply's own defaults; the cases that need a delay or
// a cut connection set them on the returned value.
Reply Body(std::string body, int status = 200) {
    Reply r;
    r.body = std::move(body);
    r.status = status;
    return r;
}

// The log lines of the catalogue itself, without those of the key grant file fetched beside it.
Strings CatalogueLines(const LogCapture& log) {
    Strings out;
    // rfind from position 0 is a prefix test, so a line is dropped when it starts with the key
    // grant file's name and kept when it merely mentions it further on.
    for (const std::string& line : log.Texts())
        if (line.rfind(LoadGetKeyNum::kFileName, 0) != 0) out.push_back(line);
    return out;
}

// Each test gets its own server, run and data folder, with a TestManager present. Member order
// matters: the server must exist before the run, whose settings take its address.
class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest() {
        // Download fetches the key grant file too, so a good one is served by default and a test
        // that cares about it replaces the reply.
        server.Serve("/get_key_num.json", Body(R"({"Num": 3})"));
        GameObject& o = t.world.CreateObject("TestManager");
        testManager = &o.AddComponent<TestManager>();
        // The component gets a frame before a test relies on it; TestManagerTest likewise asks for
        // the run's mode only after a frame.
        t.Frames(1);
    }

    // Runs Download() to its end, stepping frames (at most 30 s of wall time).
    void Download() {
        t.world.StartTask(RoomListFileOperator::Download());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The loop waits for the whole world to have no running task, so anything the download
        // started as a task must have finished as well. The deadline turns a hang into a failure.
        while (t.world.RunningTaskCount() > 0 && std::chrono::steady_clock::now() < end) {
            t.Frames(1);
            // The server is real, so replies need wall time; the pause keeps the loop from burning
            // through frames meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion in a helper leaves the helper only, so after a timeout the test body
        // still goes on to its own checks.
        ASSERT_EQ(t.world.RunningTaskCount(), 0u) << "Download did not complete";
    }
    // Test mode stores its file here too, so every test looks at this one path.
    std::filesystem::path Stored() const { return t.dataDir.Path() / "game_info.json"; }

    TestHttpServer server;
    // The lambda runs while members are being initialised and reads the server through this, which
    // is valid because the server is declared above.
    TestWorld t{[this](RunBuilder& run) {
        DeploymentSettings settings;
        settings.contentServerUrl = server.BaseUrl();
        run.Settings(settings);
    }};
    // Declared after t so that the current client is looked up once the run has been built.
    HttpClient& http = HttpClient::Current();
    // Set in the constructor; the component belongs to the world, and tests use the pointer to
    // switch the mode between downloads.
    TestManager* testManager = nullptr;
};

TEST_F(CatalogueTest, DownloadStoresTheBodyAsIsAndLoadJsonReadsEveryField) {
    server.Serve("/game_info.json", Body(kCatalogue));
    // Capturing starts after the fixture is set up, so the exact comparison below sees nothing
    // from start-up.
    LogCapture log;
    Download();
    EXPECT_EQ(CatalogueLines(log), (Strings{"ダウンロード開始： " + server.BaseUrl() + "/game_info.json", "成功：game_info.json", "保存完了"}));
    // Comparing the whole text shows that the body is not written out again from parsed fields:
    // the unknown keys and the second "study" survive.
    EXPECT_EQ(ReadFileText(Stored()), kCatalogue);
    // A leftover temporary file would mean that the finished copy was not moved into place.
    EXPECT_FALSE(std::filesystem::exists(t.dataDir.Path() / "game_info.json.tmp"));

    // Without clearing, the download's lines would come ahead of the two expected from LoadJson.
    log.Clear();
    const GameInfo info = RoomListFileOperator::LoadJson();
    EXPECT_EQ(log.Texts(), (Strings{"ロード開始", "読み込み開始： game_info.json"}));
    EXPECT_EQ(info.GameVersion, "3");
    EXPECT_EQ(info.AndroidVersion, "1.0.2");
    EXPECT_EQ(info.IOSVersion, "1.0.1");
    EXPECT_TRUE(info.DoDisplayNotify);
    // Three, because entries with the same Id are not merged. The assertion is fatal since the
    // lines below index into the list.
    ASSERT_EQ(info.RoomStatuses.size(), 3u);
    const RoomStatus& s = info.RoomStatuses[0];
    EXPECT_EQ(s.Id, "study");
    EXPECT_EQ(s.Version, "2");
    EXPECT_EQ(s.SortId, 7);
    EXPECT_EQ(s.Name_EN, "The Study");
    // Here \n is a real line break, so this also checks that the JSON escape was decoded.
    EXPECT_EQ(s.Name_JP, "書斎\nからの脱出");
    EXPECT_EQ(s.Name_KO, "서재");
    EXPECT_EQ(s.Name_PO, "O Escritório");
    EXPECT_EQ(s.Name_SP, "El Estudio");
    EXPECT_EQ(s.Name_HI, "अध्ययन");
    EXPECT_EQ(s.IconName, "study/Icon");
    EXPECT_EQ(s.Value, 3);
    EXPECT_EQ(s.SaleValue, 1);
    EXPECT_TRUE(s.IsNew);
    EXPECT_FALSE(s.IsPopular);
    EXPECT_FLOAT_EQ(s.Difficulty, 2.5f);
    EXPECT_EQ(s.ReleaseStatus, "T");
    EXPECT_EQ(s.ReleaseDate, "2025-06-01");
    // Absent keys keep the initial values.
    const RoomStatus& attic = info.RoomStatuses[1];
    EXPECT_EQ(attic.Version, "");
    EXPECT_EQ(attic.SortId, 0);
    EXPECT_FALSE(attic.IsNew);
    EXPECT_FLOAT_EQ(attic.Difficulty, 0);
}

// One way for a fetch to go wrong, with the log it must leave. The reply is a function, so it is
// built when the test runs rather than when the cases are registered.
struct FailureCase {
    const char* name;
    std::function<Reply()> reply;
    const char* errorStart;  // the text after "エラー："
    bool reachedServer;      // "成功：" was logged: a response arrived but was refused
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DownloadFailureTest : public CatalogueTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailureTest, KeepsTheStoredCopyAndCompletes) {
    const std::string previous = R"({"GameVersion": "previous", "RoomStatuses": [{"Id": "study"}]})";
    // The earlier copy is planted directly, without a download, so its text is known exactly when
    // it is compared at the end.
    WriteFile(Stored(), previous);
    server.Serve("/game_info.json", GetParam().reply());
    // The limit applies to all cases but matters to the one whose reply is held back for 3
    // seconds, which must run into it.
    http.SetTimeoutLimit(0.3);
    LogCapture log;
    Download();
    const Strings lines = CatalogueLines(log);
    // At least the start line and the error line are expected; the check also guards the call to
    // back() on an empty list.
    ASSERT_GE(lines.size(), 2u);
    // Only the start of the line is compared, because details such as byte counts may follow.
    // Sizes are in bytes: in UTF-8 "エラー：" takes 12, so with "not valid JSON" (14) the first 26
    // bytes are cut out and compared.
    EXPECT_EQ(lines.back().substr(0, std::string("エラー：").size() + std::string(GetParam().errorStart).size()),
              std::string("エラー：") + GetParam().errorStart)
        << lines.back();
    // Tells the two kinds of failure apart: a refused body logs success before the error, a failed
    // request logs the error alone.
    EXPECT_EQ(log.Contains("成功：game_info.json"), GetParam().reachedServer);
    EXPECT_FALSE(log.Contains("保存完了"));
    EXPECT_EQ(ReadFileText(Stored()), previous);
    EXPECT_EQ(RoomListFileOperator::LoadJson().GameVersion, "previous") << "the home screen still has its catalogue";
    EXPECT_FALSE(std::filesystem::exists(t.dataDir.Path() / "game_info.json.tmp"));
}

// The first four cases fail as requests, by status or by transport; the last three arrive with
// status 200 and are refused for their content. ServerError sends a well-formed "{}" so that only
// the status can reject it. The final lambda turns each name into a test name, so names must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadFailureTest,
    ::testing::Values(FailureCase{"NotFound", [] { return Body("no", 404); }, "HTTP/1.1 404 Not Found", false},
                      FailureCase{"ServerError", [] { return Body("{}", 500); }, "HTTP/1.1 500 Internal Server Error", false},
                      FailureCase{"SlowerThanTheTimeout",
                                  [] {
                                      Reply r = Body(kCatalogue);
                                      r.delaySeconds = 3;
                                      return r;
                                  },
                                  "Operation timed out", false},
                      FailureCase{"ConnectionClosedMidBody",
                                  [] {
                                      // The body itself is a good catalogue, so a partial one
                                      // being accepted could not be blamed on its content.
                                      Reply r = Body(kCatalogue);
                                      r.closeMidBody = true;
                                      return r;
                                  },
                                  "transfer closed with", false},
                      FailureCase{"HtmlErrorPageWithStatus200", [] { return Body("<html>maintenance</html>"); }, "not valid JSON", true},
                      FailureCase{"JsonThatIsNotACatalogue", [] { return Body("[1, 2, 3]"); }, "the catalogue: expected an object", true},
                      FailureCase{"MistypedField", [] { return Body(R"({"RoomStatuses": [{"Id": 5}]})"); },
                                  "RoomStatuses[0].Id: expected a string, found number", true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CatalogueTest, AnUnreachableServerIsLoggedAndChangesNothing) {
    // The settings keep the address, but nothing answers there any more.
    server.Stop();
    LogCapture log;
    Download();
    ASSERT_EQ(CatalogueLines(log).size(), 2u);
    // What follows the prefix is left open, as the wording of a connection failure can vary.
    EXPECT_EQ(CatalogueLines(log)[1].rfind("エラー：", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(Stored()));
    EXPECT_THROW(RoomListFileOperator::LoadJson(), CatalogueError) << "no stored copy yet";
}

TEST_F(CatalogueTest, TestModeFetchesTheTestFileAndStoresItUnderTheOneName) {
    // The two files differ in GameVersion, so the stored copy reveals which one was fetched.
    server.Serve("/game_info.json", Body(R"({"GameVersion": "production"})"));
    server.Serve("/game_info_test.json", Body(R"({"GameVersion": "test"})"));
    testManager->IsTestMode = true;
    LogCapture log;
    Download();
    EXPECT_TRUE(log.Contains("ダウンロード開始： " + server.BaseUrl() + "/game_info_test.json"));
    // The success line carries the stored name even though the address above it ends in
    // game_info_test.json.
    EXPECT_TRUE(log.Contains("成功：game_info.json"));
    EXPECT_EQ(RoomListFileOperator::LoadJson().GameVersion, "test");
    EXPECT_FALSE(std::filesystem::exists(t.dataDir.Path() / "game_info_test.json"));

    // The mode is read at each download, so switching it back takes effect without a new run.
    testManager->IsTestMode = false;
    Download();
    EXPECT_EQ(RoomListFileOperator::LoadJson().GameVersion, "production");
    // One request each over the two downloads: neither mode also asks for the other's file.
    EXPECT_EQ(server.RequestCount("/game_info_test.json"), 1);
    EXPECT_EQ(server.RequestCount("/game_info.json"), 1);
}

TEST_F(CatalogueTest, AFailedWriteIsLoggedAndTheDownloadStillCompletes) {
    // A folder holding another folder occupies the path of the copy, so no file can be moved over
    // it.
    std::filesystem::create_directories(Stored() / "in-the-way");
    server.Serve("/game_info.json", Body(kCatalogue));
    LogCapture log;
    Download();
    // Start, success and the failed save: the body was accepted, and only writing it went wrong.
    ASSERT_EQ(CatalogueLines(log).size(), 3u);
    EXPECT_EQ(CatalogueLines(log)[2].rfind("保存失敗：cannot write " + Stored().string(), 0), 0u) << CatalogueLines(log)[2];
    EXPECT_FALSE(log.Contains("保存完了"));
    EXPECT_TRUE(std::filesystem::is_directory(Stored()));
    EXPECT_THROW(RoomListFileOperator::LoadJson(), CatalogueError) << "a folder in place of the copy is unreadable";
}

// The two files are fetched by the same Download but succeed or fail separately, which the loop
// checks with a good catalogue and a bad grant each time.
TEST_F(CatalogueTest, TheKeyGrantFileIsStoredBesideTheCatalogueAndOnlyAGoodOneReplacesIt) {
    const std::filesystem::path grant = t.dataDir.Path() / "get_key_num.json";
    server.Serve("/game_info.json", Body(kCatalogue));
    EXPECT_THROW(LoadGetKeyNum::LoadJson(), KeyGrantFileError) << "nothing before the first fetch";
    LogCapture log;
    Download();
    EXPECT_TRUE(log.Contains("get_key_num.json: saved"));
    EXPECT_EQ(LoadGetKeyNum::LoadJson(), 3);

    struct Case {
        const char* name;
        Reply reply;
    };
    // A refused status, a body that is not JSON, and JSON whose Num has the wrong type; each must
    // leave the 3 from the first download in place.
    for (const Case& c : {Case{"missing on the server", Body("no", 404)}, Case{"an error page", Body("<html>busy</html>")},
                          Case{"not a grant", Body(R"({"Num": "five"})")}}) {
        SCOPED_TRACE(c.name);
        server.Serve("/get_key_num.json", c.reply);
        // The first download's "saved" line is still in the log and would make the next check
        // fail.
        log.Clear();
        Download();
        EXPECT_FALSE(log.Contains("get_key_num.json: saved"));
        EXPECT_EQ(ReadFileText(grant), R"({"Num": 3})");
        EXPECT_TRUE(log.Contains("保存完了")) << "the catalogue is stored all the same";
    }
    server.Serve("/get_key_num.json", Body(R"({"Num": 5})"));
    Download();
    EXPECT_EQ(LoadGetKeyNum::LoadJson(), 5) << "read afresh on every call";
    EXPECT_FALSE(std::filesystem::exists(t.dataDir.Path() / "get_key_num.json.tmp"));
}

TEST_F(CatalogueTest, LoadJsonRaisesForAStoredCopyThatIsNotACatalogue) {
    // Written straight to disk, since Download refuses such a body and would never store it.
    WriteFile(Stored(), "{\"RoomStatuses\": [");
    try {
        RoomListFileOperator::LoadJson();
        FAIL();
    } catch (const CatalogueError& e) {
        // A search rather than an exact match, because the parser's own detail may surround this
        // text.
        EXPECT_NE(std::string(e.what()).find("game_info.json: not valid JSON"), std::string::npos) << e.what();
    }
}

// Callers can loop over the list without asking whether the key was there; a null is not treated
// as a value of the wrong kind.
TEST(GameInfoTest, AbsentEmptyAndNullRoomListsAreEmpty) {
    EXPECT_TRUE(GameInfo::Parse(R"({"GameVersion": "1"})").RoomStatuses.empty());
    EXPECT_TRUE(GameInfo::Parse(R"({"RoomStatuses": []})").RoomStatuses.empty());
    EXPECT_TRUE(GameInfo::Parse(R"({"RoomStatuses": null})").RoomStatuses.empty());
    EXPECT_TRUE(GameInfo().RoomStatuses.empty());
}

TEST(GameInfoTest, ARoomListGivenTwiceKeepsTheLastOne) {
    // The repeated key replaces the list instead of adding to it: appending would give three rooms
    // here. The empty list below must likewise clear the one before it.
    const GameInfo info = GameInfo::Parse(
        R"({"RoomStatuses": [{"Id": "old1"}, {"Id": "old2"}], "GameVersion": "2", "RoomStatuses": [{"Id": "study"}]})");
    ASSERT_EQ(info.RoomStatuses.size(), 1u);
    EXPECT_EQ(info.RoomStatuses[0].Id, "study");
    EXPECT_TRUE(GameInfo::Parse(R"({"RoomStatuses": [{"Id": "a"}], "RoomStatuses": []})").RoomStatuses.empty());
}

TEST(GameInfoTest, ValuesOfTheWrongKindNameTheirField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Messages are matched in full, with the path to the value. Indexes start at 0, so in [{}, 3]
    // the number is RoomStatuses[1], and the empty object before it is accepted. 3000000000 is
    // whole but above the 32-bit limit of 2147483647.
    for (const Case& c : {Case{R"({"DoDisplayNotify": "yes"})", "DoDisplayNotify: expected true or false, found string"},
                          Case{R"({"RoomStatuses": {}})", "RoomStatuses: expected an array, found object"},
                          Case{R"({"RoomStatuses": [{}, 3]})", "RoomStatuses[1]: expected an object, found number"},
                          Case{R"({"RoomStatuses": [{"SortId": 1.5}]})", "RoomStatuses[0].SortId: expected a 32-bit integer, found 1.5"},
                          Case{R"({"RoomStatuses": [{"Value": 3000000000}]})", "RoomStatuses[0].Value: expected a 32-bit integer, found 3000000000"},
                          Case{R"({"RoomStatuses": [{"Difficulty": "hard"}]})", "RoomStatuses[0].Difficulty: expected a number, found string"}}) {
        try {
            GameInfo::Parse(c.json);
            // Reached when nothing was thrown; it is not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.json;
        } catch (const CatalogueError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(GameInfoTest, GetRoomStatusReturnsTheFirstMatchAndRaisesForAMissingId) {
    const GameInfo info = GameInfo::Parse(kCatalogue);
    // Version 2 belongs to the first "study"; 9 would mean the later entry had won.
    EXPECT_EQ(info.GetRoomStatus("study").Version, "2");
    // Equal addresses show that a reference into the list is returned, so it is good only as long
    // as the GameInfo it came from.
    EXPECT_EQ(&info.GetRoomStatus("attic"), &info.RoomStatuses[1]);
    EXPECT_THROW(info.GetRoomStatus("Study"), CatalogueError) << "ids are case-sensitive";
    EXPECT_THROW(info.GetRoomStatus("cellar"), CatalogueError);
}

TEST(ReleaseDaysTest, CountsCalendarDaysFromTheDevicesDate) {
    TestWorld t;
    // One minute before midnight: the next day must count as 1 although it is a minute away, so
    // the time of day plays no part.
    t.device.SetNow({{2025, 12, 31}, 23, 59, 0});
    struct Case {
        const char* date;
        int days;
    };
    // For 2026-03-01 the count is 31 days of January, 28 of February and 1 more, giving 60. For
    // 2024-02-29 it is 365 days to 2025-02-28 and 306 to the year's end, giving -671. With slashes
    // and the year last, the month comes first, so 1/2/2026 is 2 January.
    for (const Case& c : {Case{"2025-12-30", -1}, Case{"2025-12-31", 0}, Case{"2026-01-01", 1}, Case{"2026/1/1", 1},
                          Case{"2025-12-31 00:00:01", 0}, Case{"2026-01-01T00:00:00Z", 1}, Case{"2026/01/01 9:30:00 PM", 1},
                          Case{"12/31/2025", 0}, Case{"1/2/2026 10:00", 2}, Case{"  2026-03-01  ", 60}, Case{"2024-02-29", -671},
                          Case{"2026-01-01T10:00:00.123+09:00", 1}}) {
        RoomStatus room;
        room.ReleaseDate = c.date;
        EXPECT_EQ(room.UntilReleaseDays(), c.days) << c.date;
    }
    // Rejected are days and months that do not exist, the day put before the month, mixed or
    // missing separators, an hour without minutes, hour 25, 13 combined with PM, and trailing
    // characters. None may fall back to a default day.
    for (const char* bad : {"", "tomorrow", "2025-02-30", "2025-13-01", "31/12/2025", "12-31-2025", "2025-12/31", "2025-12-31 25:00",
                            "2025-12-31 10", "2025-12-31x", "20251231", "2025-12-31 13:00 PM"}) {
        RoomStatus room;
        room.Id = "study";
        room.ReleaseDate = bad;
        EXPECT_THROW(room.UntilReleaseDays(), CatalogueError) << "\"" << bad << "\"";
    }
}

TEST(ConstantsTest, DeploymentValuesComeFromTheSettingsAndTheRestAreFixed) {
    DeploymentSettings settings;
    settings.contentServerUrl = "https://content.example";
    settings.links.playStoreUrl = "https://play.example/app";
    settings.links.lineUrl = "https://line.example/friend";
    {
        // The inner block bounds the run's life; the address is asked for again once it has ended.
        TestWorld run([&](RunBuilder& b) { b.Settings(settings); });
        EXPECT_EQ(Constants::AWS_URL(), "https://content.example");
        EXPECT_EQ(Constants::PLAYSTORE_URL(), "https://play.example/app");
        EXPECT_EQ(Constants::LINE_URL(), "https://line.example/friend");
    }
    // Without a run there are no settings to read, while the fixed values below need none.
    EXPECT_THROW(Constants::AWS_URL(), std::logic_error);
    EXPECT_STREQ(Constants::NO_HINT, "ヒントなし");
    EXPECT_FLOAT_EQ(Constants::INIT_BGM_VOLUME, 0.6f);
    EXPECT_FLOAT_EQ(Constants::INIT_SE_VOLUME, 0.9f);
}

TEST(TestManagerTest, TheFirstInstanceServesTheRunAndALaterCopyRemovesItsObject) {
    TestWorld t;
    EXPECT_FALSE(TestManager::TestModeOfRun()) << "without a TestManager the app behaves as a release";
    GameObject& first = t.world.CreateObject("First");
    first.AddComponent<TestManager>().IsTestMode = true;
    // Both objects exist before the first frame, so it is the order of creation that decides which
    // one stays.
    GameObject& second = t.world.CreateObject("Second");
    second.AddComponent<TestManager>();
    t.Frames(1);
    // Only the first has the mode switched on, so true also shows whose value is used.
    EXPECT_TRUE(TestManager::TestModeOfRun());
    EXPECT_EQ(first.OwningScene(), &t.world.PersistentScene());
    // The whole object goes, not just its extra component, whereas the first one has moved to the
    // persistent scene.
    EXPECT_EQ(t.world.FindByName("Second"), nullptr);
}

}  // namespace
