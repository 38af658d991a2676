// The game's thin layer over the remote-content service: everything under a label sized and
// downloaded (with an optional progress label), single assets loaded by address. Every operation
// is a task that resumes on the main thread; the service is the run's RemoteContent.
#pragma once

#include <optional>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/remote/remote_content.h"

namespace Quillon::Platform {
class TextLabel;
}

namespace Quillon::Common::Scripts::Content {

class RemoteContentOperator {
public:
    RemoteContentOperator() = delete;

    // Downloads the bundles of one address (and what they depend on), logs the outcome and
    // releases the operation.
    static Platform::Task<void> Download(std::string addressableName);
    // Downloads every bundle that carries the label, as one operation kept for the rest of the
    // run. Without network the screen's network error dialog is shown (NetworkErrorDisplay) and
    // nothing is downloaded. With a text label, the label shows the whole percentage done ("0 %"
    // at the start, then every 0.1 s; never "100 %"). True exactly when everything arrived.
    static Platform::Task<bool> DownloadFromLabel(std::string labelName, Platform::Ref<Platform::TextLabel> textComponent);
    // The load of one asset by address, awaited; the caller owns the operation whatever its
    // outcome, and nothing releases it.
    template <class T>
    static Platform::Task<Platform::RemoteContent::AssetOperation<T>> Load(std::string addressableName);
    // Whether nothing remains to download under the label. A label whose size cannot be asked
    // (unknown to the content server, no manifest) is not downloaded.
    static Platform::Task<bool> IsDownloadedLabel(std::string labelName);
    // MiB still to download under the label; 0 when the size cannot be asked.
    static Platform::Task<float> GetDownloadSize(std::string labelName);
};

// The progress label's text at one tick of the progress ticker: the whole percentage, truncated
// toward zero, and " %". Nothing once the percentage has reached 1 or the download has finished,
// which ends the ticker, so the label never shows "100 %".
std::optional<std::string> ProgressTickText(double percent, bool finished);

template <class T>
Platform::Task<Platform::RemoteContent::AssetOperation<T>> RemoteContentOperator::Load(std::string addressableName) {
    auto operation = Platform::RemoteContent::Current().template LoadAsset<T>(addressableName);
    co_await operation;
    co_return operation;
}

}  // namespace Quillon::Common::Scripts::Content
