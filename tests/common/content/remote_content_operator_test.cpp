// The game's layer over the remote-content service, against the content the build packs, served
// over a real HTTP server on 127.0.0.1: a label sized, checked and downloaded with its progress
// label, the ticker's texts, no network (the screen's network error dialog, nothing fetched), a
// bundle the server fails, a label the server does not know, and single assets by address.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>

#include "common/content/network_error_display.h"
#include "common/content/remote_content_operator.h"
#include "platform/content/field_codec.h"
#include "platform/core/log.h"
#include "platform/remote/content_manifest.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/sprite.h"
#include "tests/support/served_content.h"
#include "tests/support/test_world.h"

namespace {

using namespace Quillon;
using Common::Scripts::Content::ProgressTickText;
using Common::Scripts::Content::RemoteContentOperator;
using Platform::Task;
using Testing::ServedContent;

// Stands in for the home screen: counts the dialogs asked for.
class CountingNetworkErrorDisplay : public Platform::Component, public Common::Scripts::Content::NetworkErrorDisplay {
public:
    void DisplayNetworkErrorCanvas() override { ++shown; }
    int shown = 0;
};

TEST(ProgressTickTextTest, WholeTruncatedPercentagesUntilTheDownloadReachesTheEnd) {
    struct Case {
        double percent;
        bool finished;
        std::optional<std::string> text;
    };
    // An empty optional tells the ticker to stop writing. Truncation matters near the end: 0.999
    // is 99.9 percent, which rounding would show as 100, while the label must stay at "99 %".
    const Case cases[] = {
        {0, false, "0 %"},        {0.42, false, "42 %"},    {0.999, false, "99 %"},
        {1, false, std::nullopt},  // the ticker stops: never "100 %"
        {0.5, true, std::nullopt},  // finished (a failure ends the ticker too)
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressTickText(c.percent, c.finished), c.text) << c.percent << " " << c.finished;
}

class RemoteContentOperatorTest : public ::testing::Test {
protected:
    RemoteContentOperatorTest()
        : served(ESCAPE_BUILT_CONTENT), t([this](Platform::RunBuilder& run) { run.Settings(served.Settings()); }) {}

    // Runs the task to its end (at most 20 s of wall time), stepping frames; `onFrame` sees each.
    template <class T>
    T Run(Task<T> task, const std::function<void()>& onFrame = {}) {
        // The optional marks the end of the task: it stays empty until the wrapper coroutine has
        // stored the awaited value, and that is what the loop waits for.
        std::optional<T> result;
        // The lambda captures nothing and takes the task and the output as parameters, because a
        // coroutine keeps its parameters in its own frame, while captures would live in the
        // temporary lambda, which is gone after this statement.
        t.world.StartTask([](Task<T> inner, std::optional<T>& out) -> Task<void> { out = co_await inner; }(std::move(task), result));
        // The limit is wall time and not a number of frames, because the replies come from a real
        // HTTP server that does not follow the test world's clock.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!result && std::chrono::steady_clock::now() < end) {
            t.Frames(1);
            if (onFrame) onFrame();
        }
        if (!result) throw std::runtime_error("the task did not end");
        return *result;
    }
    // Run needs a value to wait for, and a Task<void> has none, so the wrapper returns true once
    // it is done. That true says only that the download ended, not that it succeeded.
    bool RunDownload(Task<void> task) {
        return Run([](Task<void> inner) -> Task<bool> {
            co_await inner;
            co_return true;
        }(std::move(task)));
    }
    // Adds up the sizes of the bundles that carry the label, read from the served manifest, so the
    // expected numbers follow the built content instead of being fixed here. A label that no
    // bundle carries gives 0.
    int64_t LabelBytes(const std::string& label) const {
        int64_t bytes = 0;
        for (const auto& b : Platform::ContentManifest::Parse(served.FileBytes("manifest.json")).bundles)
            if (std::find(b.labels.begin(), b.labels.end(), label) != b.labels.end()) bytes += b.size;
        return bytes;
    }

    // Must stay declared before t: members are built in this order and t's constructor is handed a
    // callback that reads served. Destruction runs the other way, so the server also outlives the
    // world that makes requests to it.
    ServedContent served;
    Testing::TestWorld t;
    Platform::LogCapture log;
};

TEST_F(RemoteContentOperatorTest, ALabelIsSizedThenDownloadedWithItsProgressLabelAndThenNothingRemains) {
    // Slow enough for the ticker to see the transfer in pieces.
    served.Serve([](const std::string& file, ServedContent::Reply& reply) {
        if (file.ends_with(".zip")) reply.trickleBytesPerSecond = 20'000'000;
    });
    const int64_t bytes = LabelBytes("study");
    // The size comes back in units of 1024 * 1024 bytes, so 5242880 bytes would be 5.0, while the
    // log lines checked next carry the exact byte count.
    EXPECT_FLOAT_EQ(Run(RemoteContentOperator::GetDownloadSize("study")), static_cast<float>(bytes) / 1048576.0f);
    EXPECT_TRUE(log.Contains("Succeeded：studyの容量：" + std::to_string(bytes)));
    EXPECT_FALSE(Run(RemoteContentOperator::IsDownloadedLabel("study")));
    EXPECT_TRUE(log.Contains("IsDownloadedLabel : study"));
    EXPECT_TRUE(log.Contains("studyのsize：" + std::to_string(bytes)));

    auto& label = t.world.CreateObject("Progress").AddComponent<Platform::TextLabel>();
    std::vector<std::string> shown;
    // Called after each frame, the lambda stores the label's text only when it differs from the
    // last one stored, so shown becomes the sequence of distinct texts and not one entry per
    // frame.
    const bool downloaded = Run(RemoteContentOperator::DownloadFromLabel("study", &label), [&] {
        if (shown.empty() || shown.back() != label.text) shown.push_back(label.text);
    });
    EXPECT_TRUE(downloaded);
    EXPECT_TRUE(log.Contains("studyのDL成功"));
    EXPECT_TRUE(log.Contains("PROGRESS : 0"));
    ASSERT_GE(shown.size(), 2u) << "the ticker showed the transfer under way";
    EXPECT_EQ(shown.front(), "0 %");
    // Starting at -1 lets the first "0 %" pass the comparison. The pattern accepts at most two
    // digits, so a "100 %" would fail the match.
    int last = -1;
    for (const std::string& text : shown) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, std::regex(R"((\d{1,2}) %)"))) << text;
        EXPECT_GE(std::stoi(m[1]), last) << "never backwards";
        last = std::stoi(m[1]);
    }

    EXPECT_TRUE(Run(RemoteContentOperator::IsDownloadedLabel("study")));
    EXPECT_EQ(Run(RemoteContentOperator::GetDownloadSize("study")), 0.0f);
    // The count is taken before the second download and compared after it, so the check holds
    // however many requests the first download needed.
    const int requests = served.server.RequestCount("/study-media.zip");
    EXPECT_TRUE(Run(RemoteContentOperator::DownloadFromLabel("study", nullptr))) << "cached: done at once";
    EXPECT_EQ(served.server.RequestCount("/study-media.zip"), requests);
}

TEST_F(RemoteContentOperatorTest, WithoutNetworkTheScreensDialogIsAskedForAndNothingIsFetched) {
    served.Serve();
    auto& screen = t.world.CreateObject("Home").AddComponent<CountingNetworkErrorDisplay>();
    t.device.SetInternetReachability(Platform::NetworkReachability::NotReachable);
    auto& label = t.world.CreateObject("Progress").AddComponent<Platform::TextLabel>();
    // A text that the ticker would never write: if it is still there at the end, the ticker did
    // not touch the label.
    label.text = "unchanged";
    EXPECT_FALSE(Run(RemoteContentOperator::DownloadFromLabel("study", &label)));
    EXPECT_FALSE(Run(RemoteContentOperator::DownloadFromLabel("NotifyCanvas", nullptr)));
    EXPECT_EQ(screen.shown, 2);
    EXPECT_EQ(log.Count("Network is not reachable"), 2);
    EXPECT_EQ(label.text, "unchanged");
    // Not even the manifest was asked for, so the reachability check comes before the first
    // request. The second call, without a label, takes the same path, hence the counts of 2 above.
    EXPECT_EQ(served.server.RequestCount("/manifest.json"), 0);

    // A screen without the dialog (a room's scene) is told so in the log, and the call fails alike.
    t.world.Destroy(screen.gameObject());
    t.Frames(1);
    EXPECT_FALSE(Run(RemoteContentOperator::DownloadFromLabel("study", nullptr)));
    EXPECT_TRUE(log.Contains("RemoteContentOperator: no screen in the loaded scenes shows a network error dialog"));
}

TEST_F(RemoteContentOperatorTest, AFailedBundleOrAnUnknownLabelFailsAndCountsAsNotDownloaded) {
    // Only the bundle fails. The manifest is still served, so the label and its size are known and
    // the failure comes from the transfer itself.
    served.Serve([](const std::string& file, ServedContent::Reply& reply) {
        if (file == "study-media.zip") reply.status = 500;
    });
    auto& label = t.world.CreateObject("Progress").AddComponent<Platform::TextLabel>();
    EXPECT_FALSE(Run(RemoteContentOperator::DownloadFromLabel("study", &label)));
    EXPECT_TRUE(log.Contains("studyのDL失敗"));
    EXPECT_NE(label.text, "100 %");
    EXPECT_FALSE(Run(RemoteContentOperator::IsDownloadedLabel("study")));

    EXPECT_FALSE(Run(RemoteContentOperator::DownloadFromLabel("nowhere", nullptr)));
    EXPECT_TRUE(log.Contains("nowhereのDL失敗"));
    EXPECT_FALSE(Run(RemoteContentOperator::IsDownloadedLabel("nowhere"))) << "a size that cannot be asked is no proof of a download";
    // An unknown label gives 0, the same size as a label already downloaded. The size alone
    // therefore cannot tell the two apart; IsDownloadedLabel can, and answers false here.
    EXPECT_EQ(Run(RemoteContentOperator::GetDownloadSize("nowhere")), 0.0f);
    EXPECT_TRUE(log.Contains("Failed：nowhereの容量：0"));
}

TEST_F(RemoteContentOperatorTest, AssetsLoadByAddressAndTheOperationIsTheCallersWhateverItsOutcome) {
    served.Serve();
    const auto icon = Run(RemoteContentOperator::Load<Platform::Texture>("study/Icon"));
    ASSERT_TRUE(icon.Succeeded());
    EXPECT_GT(icon.Result()->width, 0);
    const auto missing = Run(RemoteContentOperator::Load<Platform::Texture>("nowhere/Icon"));
    EXPECT_EQ(missing.Status(), Platform::OperationStatus::Failed);
    // A failed operation is handed over like a successful one, so the caller can still read its
    // status and is the one to release it.
    EXPECT_TRUE(missing.IsValid()) << "not released";

    EXPECT_TRUE(RunDownload(RemoteContentOperator::Download("NotifyCanvas")));
    EXPECT_TRUE(log.Contains("NotifyCanvasのDL成功"));
    // Download returns no result, so this is true for the unknown label as well; success and
    // failure differ only in the log line.
    EXPECT_TRUE(RunDownload(RemoteContentOperator::Download("nowhere")));
    EXPECT_TRUE(log.Contains("nowhereのDL失敗"));
}

}  // namespace
