// The analytics service of this build: every event is appended as one JSON line to a local
// store in the data folder, and, when the settings name an upload endpoint, a background thread
// posts the events not yet delivered in batches, on its interval or when flushed. A failed
// upload leaves the events for the next attempt, so offline play loses nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/analytics/analytics_service.h"
#include "platform/settings/deployment_settings.h"

namespace Quillon::Platform {

class LocalAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFolderName = "analytics";
    static constexpr const char* kEventsFile = "events.jsonl";
    static constexpr const char* kUploadedFile = "events.uploaded";

    // Opens (creating) the store in `dataFolder`/analytics. A store that cannot be opened (read-only
    // or full storage) is an error line, and then one per event that could not be stored.
    LocalAnalytics(const std::filesystem::path& dataFolder, AnalyticsSettings settings);
    ~LocalAnalytics() override;

    Task<void> Initialize(AnalyticsOptions options) override;
    // This platform asks for no data-privacy consent.
    Task<std::vector<std::string>> CheckForRequiredConsents() override;
    void RecordEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void Flush() override;

    bool IsInitialized() const;
    const std::string& Environment() const { return environment_; }
    // Every event in the store, oldest first; a line cut short by a killed process is skipped.
    std::vector<AnalyticsEvent> RecordedEvents() const;
    // How many of them the endpoint has accepted.
    size_t UploadedCount() const;

private:
    void UploadLoop();
    bool UploadPending();

    std::filesystem::path folder_;
    AnalyticsSettings settings_;
    std::string environment_;
    int fd_ = -1;
    mutable std::mutex mutex_;  // the append, the state below
    std::condition_variable wake_;
    bool initialized_ = false;
    bool flushRequested_ = false;
    bool stopping_ = false;
    std::atomic<bool> abort_{false};  // read by a transfer in flight
    std::thread uploader_;
};

}  // namespace Quillon::Platform
