/*
 * Stores events as lines of a file and uploads them from one thread, with the file itself as the
 * queue. RecordEvent appends a line; UploadPending reads the complete lines past a saved byte
 * offset, posts them in batches, and moves the offset on only past lines the endpoint accepted or
 * that cannot be parsed. The mutex covers the append and the flags, while the uploader reads the
 * file without it and leaves an unfinished last line alone. Initialize starts the thread; the
 * destructor stops and joins it.
 */
#include "platform/analytics/local_analytics.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/http/curl_library.h"

namespace Quillon::Platform {

namespace {

using Json = nlohmann::json;

constexpr long kUploadTimeoutSeconds = 10;

// Seconds and milliseconds come from one clock reading, so the two parts cannot disagree around a
// change of second.
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return buffer;
}

// Parsing is told not to throw: a damaged line gives a discarded value, which is no object and so
// ends as nullopt. One parameter that is neither text nor number rejects the whole event.
std::optional<AnalyticsEvent> ParseEvent(const std::string& line) {
    const Json j = Json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("time") ||
        !j["time"].is_string() || !j.contains("parameters") || !j["parameters"].is_object())
        return std::nullopt;
    AnalyticsEvent e{j["name"].get<std::string>(), {}, j["time"].get<std::string>()};
    for (const auto& [key, value] : j["parameters"].items()) {
        // Integers are tested before the general number check, which they would pass too: 3 stays
        // an int64_t, 3.5 becomes a double.
        if (value.is_string()) e.parameters.emplace(key, value.get<std::string>());
        else if (value.is_number_integer()) e.parameters.emplace(key, value.get<int64_t>());
        else if (value.is_number()) e.parameters.emplace(key, value.get<double>());
        else return std::nullopt;
    }
    return e;
}

// The file from byte `from` on; empty when it is shorter.
std::string ReadFrom(const std::filesystem::path& file, size_t from = 0) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The complete lines of `text`, each with the file offset just past its newline (`base` is the
// file offset of the text's first byte).
std::vector<std::pair<std::string, size_t>> CompleteLines(const std::string& text, size_t base = 0) {
    // With base 10, the text "ab\ncd" gives one line, "ab", with offset 13; "cd" has no newline
    // yet and is left for a later read.
    std::vector<std::pair<std::string, size_t>> lines;
    size_t offset = 0;
    while (offset < text.size()) {
        const size_t end = text.find('\n', offset);
        if (end == std::string::npos) break;
        lines.emplace_back(text.substr(offset, end - offset), base + end + 1);
        offset = end + 1;
    }
    return lines;
}

// A missing or unreadable file counts as offset 0, so uploading begins at the first event.
size_t ReadOffset(const std::filesystem::path& file) {
    std::ifstream in(file);
    size_t offset = 0;
    if (in >> offset) return offset;
    return 0;
}

// Written under a temporary name and renamed, so a killed process leaves the old or the new one.
void WriteOffset(const std::filesystem::path& file, size_t offset) {
    const auto temp = std::filesystem::path(file.string() + ".tmp");
    {
        // The inner block closes the stream, and so flushes it, before the rename. If the rename
        // fails, the old offset stays in force and the same events can be posted again.
        std::ofstream out(temp, std::ios::trunc);
        out << offset << "\n";
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
}

struct UploadResult {
    bool ok = false;
    std::string error;
};

// Curl takes a smaller count than it passed as a write error, and without a callback it would
// print the response to standard output.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// A nonzero result makes curl give up the transfer, which lets the destructor join the thread
// without waiting for the timeout.
int AbortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

UploadResult Post(const std::string& url, const std::string& body, const std::atomic<bool>& stopping) {
    std::string missing;
    if (!CurlLibrary().Available(&missing)) return {false, missing};
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) return {false, "no HTTP client"};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Curl keeps the pointer and does not copy the text, so `body` has to live until the transfer
    // is over.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kUploadTimeoutSeconds);
    // Keeps curl from using signals for its timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    // Curl calls the progress function only while NOPROGRESS is off; without this line
    // AbortWhenStopping would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stopping));
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) return {false, error[0] ? error : curl_easy_strerror(rc)};
    // Curl counts an answered request as a success even when the answer is a 404 or 500, so the
    // status is judged separately.
    if (status < 200 || status >= 300) return {false, "HTTP " + std::to_string(status)};
    return {true, {}};
}

}  // namespace

LocalAnalytics::LocalAnalytics(const std::filesystem::path& dataFolder, AnalyticsSettings settings)
    : folder_(dataFolder / kFolderName), settings_(std::move(settings)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto events = folder_ / kEventsFile;
    fd_ = ::open(events.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // Read-only or full storage: the game plays on and each event says it was not stored.
        Log::Error("the analytics store " + events.string() + " cannot be opened: " + std::strerror(errno));
        return;
    }
    // A process killed in the middle of an append leaves a partial line; end it so that the next
    // event starts on a line of its own.
    const auto size = std::filesystem::file_size(events, ec);
    if (!ec && size > 0) {
        std::ifstream in(events, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(size) - 1);
        if (in.get() != '\n' && ::write(fd_, "\n", 1) != 1) Log::Error("Analytics: the store cannot be written");
    }
}

// The flag is set under the mutex so that the uploader cannot miss the wake-up between testing it
// and going to sleep. abort_ is set before the join to cut short a transfer in flight. Events not
// yet delivered stay in the file, and the descriptor closes last.
LocalAnalytics::~LocalAnalytics() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    abort_ = true;
    wake_.notify_all();
    if (uploader_.joinable()) uploader_.join();
    if (fd_ >= 0) ::close(fd_);
}

// A second call changes nothing, so the first environment stays. It is set before the thread
// starts and not changed afterwards, which lets the uploader read it without the lock. With no
// endpoint there is no thread, and events are only stored.
Task<void> LocalAnalytics::Initialize(AnalyticsOptions options) {
    std::lock_guard lock(mutex_);
    if (initialized_) co_return;
    environment_ = std::move(options.environment);
    initialized_ = true;
    if (!settings_.uploadEndpoint.empty()) uploader_ = std::thread([this] { UploadLoop(); });
    co_return;
}

Task<std::vector<std::string>> LocalAnalytics::CheckForRequiredConsents() { co_return std::vector<std::string>{}; }

bool LocalAnalytics::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// The dump is compact and escapes newlines inside texts, so an event takes exactly one line.
// Invalid UTF-8 is replaced, where the default handler would throw. The line is built before the
// lock is taken, to hold it only for the append.
void LocalAnalytics::RecordEvent(const std::string& name, const AnalyticsParameters& parameters) {
    Json params = Json::object();
    for (const auto& [key, value] : parameters) std::visit([&](const auto& v) { params[key] = v; }, value);
    std::string line = Json{{"name", name}, {"parameters", std::move(params)}, {"time", UtcNow()}}.dump(
        -1, ' ', false, Json::error_handler_t::replace);
    line.push_back('\n');
    std::lock_guard lock(mutex_);
    size_t written = 0;
    // A write may store only part of the line, so the loop goes on from the first unwritten byte.
    // An interrupted call is repeated; any other failure is logged and the event given up.
    while (written < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error("Analytics: the event " + name + " cannot be stored: " + std::strerror(errno));
            return;
        }
        written += static_cast<size_t>(n);
    }
}

// The request stays set until the uploader takes it, so a flush made during an upload leads to
// another pass, and several in that time merge into one.
void LocalAnalytics::Flush() {
    {
        std::lock_guard lock(mutex_);
        flushRequested_ = true;
    }
    wake_.notify_all();
}

std::vector<AnalyticsEvent> LocalAnalytics::RecordedEvents() const {
    std::vector<AnalyticsEvent> events;
    for (const auto& [line, end] : CompleteLines(ReadFrom(folder_ / kEventsFile)))
        if (auto e = ParseEvent(line)) events.push_back(std::move(*e));
    return events;
}

// With lines ending at offsets 40 and 90 and a saved offset of 40, the count is 1. Lines that do
// not parse are not counted.
size_t LocalAnalytics::UploadedCount() const {
    const size_t offset = ReadOffset(folder_ / kUploadedFile);
    size_t count = 0;
    for (const auto& [line, end] : CompleteLines(ReadFrom(folder_ / kEventsFile)))
        if (end <= offset && ParseEvent(line)) ++count;
    return count;
}

void LocalAnalytics::UploadLoop() {
    const auto interval = std::chrono::duration<double>(settings_.uploadIntervalSeconds);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Returns on a stop, on a flush or when the interval has passed; the last two both lead to
        // an upload.
        wake_.wait_for(lock, interval, [this] { return stopping_ || flushRequested_; });
        if (stopping_) break;
        flushRequested_ = false;
        // The lock is released for the upload so that RecordEvent never waits for the network. The
        // flag was cleared before this, so a newer flush is kept.
        lock.unlock();
        UploadPending();
        lock.lock();
    }
}

// Posts the undelivered events in batches of at most uploadBatchSize; stops at the first failure
// and keeps the rest for the next attempt. Damaged lines are passed over.
bool LocalAnalytics::UploadPending() {
    const auto uploadedFile = folder_ / kUploadedFile;
    const auto eventsFile = folder_ / kEventsFile;
    size_t offset = ReadOffset(uploadedFile);
    std::error_code ec;
    if (offset > std::filesystem::file_size(eventsFile, ec) || ec) offset = 0;  // the store was replaced; send it again
    // Passing the offset as the base keeps line ends as positions in the whole file, ready to be
    // saved.
    const auto lines = CompleteLines(ReadFrom(eventsFile, offset), offset);
    size_t next = 0;
    while (next < lines.size()) {
        std::string body = "{\"environment\":" + Json(environment_).dump() + ",\"events\":[";
        int count = 0;
        size_t end = offset;
        // With a batch size of 2, three good lines go out as posts of two and one. A damaged line
        // takes no place in the batch but still moves `end`, so it is passed over for good.
        for (; next < lines.size() && count < settings_.uploadBatchSize; ++next) {
            end = lines[next].second;
            if (!ParseEvent(lines[next].first)) continue;
            // Each stored line is already a JSON object and goes into the array unchanged.
            body += (count++ ? "," : "") + lines[next].first;
        }
        body += "]}";
        if (count > 0) {
            const UploadResult result = Post(settings_.uploadEndpoint, body, abort_);
            if (!result.ok) {
                if (!abort_) Log::Warning("Analytics: upload failed, kept for later: " + result.error);
                return false;
            }
        }
        // Reached after an accepted post, or when the remaining lines were all damaged. Saving
        // after each batch means a later failure does not resend the earlier ones.
        offset = end;
        WriteOffset(uploadedFile, offset);
    }
    return true;
}

}  // namespace Quillon::Platform
