/*
 * Downloads remote content by name or label and reports whether a label is already on the device
 * and how much is left to fetch. A label is first resolved to resource locations, which then feed
 * either the download or the size query. DownloadFromLabel also drives an optional text label: a
 * scheduled tick re-arms itself while the download runs, independently of the coroutine awaiting
 * the result. Failures are logged and come back as false or a zero size, not as exceptions thrown
 * here.
 */
#include "common/content/remote_content_operator.h"

#include <cmath>
#include <cstdio>

#include "common/content/network_error_display.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_services.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Common::Scripts::Content {

namespace Log = Platform::Log;
using Platform::OperationStatus;
using Platform::RemoteContent;
using Platform::Task;

namespace {

constexpr double kProgressTickSeconds = 0.1;
// MiB per byte.
constexpr float kMebibytesPerByte = 9.536743e-7f;

// Used for log lines, with up to seven significant digits. The fraction is not scaled: 0.256 is
// logged as "0.256" while the screen shows "25 %".
std::string PercentText(double percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", percent);
    return text;
}

void DisplayNetworkErrorCanvas() {
    // Searches by interface, so whichever loaded component implements it shows the dialog; with
    // none, only a warning is logged.
    if (auto* display = Platform::World::Current().FindFirstComponent<NetworkErrorDisplay>())
        display->DisplayNetworkErrorCanvas();
    else
        Log::Warning("RemoteContentOperator: no screen in the loaded scenes shows a network error dialog");
}

// Fires every 0.1 s of frame time while the download runs; ends with the label.
void TickProgress(const RemoteContent::DownloadOperation& download, const Platform::Ref<Platform::TextLabel>& label) {
    Platform::TextLabel* target = label.Get();
    if (!target) return;
    Platform::World::Current().scheduler().After(
        kProgressTickSeconds,
        [download, label] {
            // The label is fetched again on each tick, since it may have been destroyed in
            // between. Returning early schedules no successor, which ends the chain and leaves the
            // last percentage on the label.
            Platform::TextLabel* shown = label.Get();
            const double percent = download.PercentComplete();
            const auto text = ProgressTickText(percent, download.IsDone());
            if (!shown || !text) return;
            Log::Info("PROGRESS : " + PercentText(percent));
            shown->text = *text;
            TickProgress(download, label);
        },
        target->Life());
}

// The bytes still to download under the label, or nothing when they cannot be asked (the
// service has already said why). Logs as the callers' log lines need it.
struct LabelSize {
    OperationStatus status;
    int64_t bytes;
};
// The name is taken by value because the coroutine outlives the caller's expression; a reference
// could dangle after the first co_await.
Task<LabelSize> SizeOfLabel(std::string labelName) {
    RemoteContent& remote = RemoteContent::Current();
    auto locations = remote.LoadResourceLocations(labelName);
    if (co_await locations != OperationStatus::Succeeded) co_return LabelSize{OperationStatus::Failed, 0};
    auto size = remote.GetDownloadSize(locations.Result());
    const OperationStatus status = co_await size;
    // The result is copied out before Release gives the operation back.
    const int64_t bytes = size.Result();
    remote.Release(size);
    co_return LabelSize{status, bytes};
}

}  // namespace

std::optional<std::string> ProgressTickText(double percent, bool finished) {
    // Written as !(percent < 1) so that NaN also ends the ticking, along with 1 and above.
    if (finished || !(percent < 1)) return std::nullopt;
    // Truncates rather than rounds: 0.256 becomes "25 %", 0.999 stays at "99 %", and a negative
    // value is raised to "0 %".
    return std::to_string(static_cast<int>(std::trunc(std::max(0.0, percent) * 100))) + " %";
}

// The outcome is only logged; a caller can await the end but does not learn whether it succeeded.
Task<void> RemoteContentOperator::Download(std::string addressableName) {
    RemoteContent& remote = RemoteContent::Current();
    auto download = remote.DownloadDependencies(addressableName);
    const OperationStatus status = co_await download;
    Log::Info(addressableName + (status == OperationStatus::Succeeded ? "のDL成功" : "のDL失敗"));
    remote.Release(download);
}

Task<bool> RemoteContentOperator::DownloadFromLabel(std::string labelName, Platform::Ref<Platform::TextLabel> textComponent) {
    // Checked before any remote request, so an offline device gets the dialog at once and the
    // label's text stays untouched.
    if (!Platform::DeviceServices::Current().IsNetworkReachable()) {
        Log::Info("Network is not reachable");
        DisplayNetworkErrorCanvas();
        co_return false;
    }
    RemoteContent& remote = RemoteContent::Current();
    auto locations = remote.LoadResourceLocations(labelName);
    if (co_await locations != OperationStatus::Succeeded) {
        Log::Info(labelName + "のDL失敗");
        co_return false;
    }
    Log::Info(labelName + ": " + std::to_string(locations.Result().size()) + " resource locations");
    // Tested after the location lookup has been awaited, because the label may have vanished
    // meanwhile. An empty reference means downloading without progress text.
    const bool withLabel = textComponent.Get() != nullptr;
    if (withLabel) textComponent->text = "0 %";
    // Never released: the downloaded bundles stay in the cache and the room loads from there.
    auto download = remote.DownloadDependencies(locations.Result());
    if (withLabel) {
        Log::Info("PROGRESS : " + PercentText(download.PercentComplete()));
        TickProgress(download, textComponent);
    }
    const bool succeeded = co_await download == OperationStatus::Succeeded;
    Log::Info(labelName + (succeeded ? "のDL成功" : "のDL失敗"));
    co_return succeeded;
}

Task<bool> RemoteContentOperator::IsDownloadedLabel(std::string labelName) {
    Log::Info("IsDownloadedLabel : " + labelName);
    const LabelSize size = co_await SizeOfLabel(labelName);
    Log::Info(Platform::StatusName(size.status));
    Log::Info(labelName + "のsize：" + std::to_string(size.bytes));
    // Zero bytes alone is not enough: a failed lookup also reports 0, so the status must have
    // succeeded too.
    co_return size.status == OperationStatus::Succeeded && size.bytes == 0;
}

Task<float> RemoteContentOperator::GetDownloadSize(std::string labelName) {
    const LabelSize size = co_await SizeOfLabel(labelName);
    Log::Info(std::string(Platform::StatusName(size.status)) + "：" + labelName + "の容量：" + std::to_string(size.bytes));
    // Converts to MiB: 5242880 bytes give about 5. A failed lookup gives 0, the same as a label
    // with nothing left to download.
    co_return static_cast<float>(size.bytes) * kMebibytesPerByte;
}

}  // namespace Quillon::Common::Scripts::Content
