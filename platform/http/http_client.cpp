/*
 * Runs requests on one worker thread and hands results back through World::Post. Get and Download
 * queue a Request under the mutex and wake the worker; Run takes the queue, serves "file:"
 * addresses on the spot and gives the rest to libcurl as Transfers. libcurl calls back with pieces
 * of a body until the transfer ends, when Finish settles success or error and Deliver posts it.
 * Until the destructor has joined the worker, other threads touch only the queue, the stop flag
 * and, to wake it, the `multi` pointer.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <optional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/http/curl_library.h"
#include "platform/http/file_url.h"

namespace Quillon::Platform {

namespace {


// Empty when libcurl is loaded and initialised, else why not.
std::string GlobalInit() {
    // The first call's outcome is kept for the whole process: later calls return the same text and
    // try nothing again. When the library can't be loaded, curl_global_init is not reached.
    static std::once_flag once;
    static std::string error;
    std::call_once(once, [] {
        if (!CurlLibrary().Available(&error)) return;
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) error = "libcurl could not be initialised";
    });
    return error;
}

// `user` is the Transfer's body. Returning the full count tells libcurl that the piece was taken;
// a smaller number would end the transfer with a write error.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Keeps the status line of the last response (after redirects), e.g. "HTTP/1.1 404 Not Found".
size_t KeepStatusLine(char* data, size_t size, size_t count, void* user) {
    // The header line comes with a length and no terminating null, so it must be read as a view of
    // exactly that size.
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        *static_cast<std::string*>(user) = line;
    }
    return size * count;
}

}  // namespace

struct HttpClient::Impl {
    struct Request {
        std::string url;
        long timeoutMs;  // 0: none
        Future<HttpResult> done;
        // Set for a download; empty when the body is to be kept in memory.
        std::optional<FileDownload> file;
    };
    // One libcurl request under way, or the target side of a "file:" download, which has no `easy`
    // handle. libcurl is given raw pointers to the body, status line and error buffer in here, so
    // the object must stay at one address; Start puts it on the heap, where moving the unique_ptr
    // into `active` leaves it in place.
    struct Transfer {
        CURL* easy = nullptr;
        Future<HttpResult> done;
        std::string body;
        std::string statusLine;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        // Bodies written to a file:
        std::FILE* out = nullptr;
        // Filled by OpenFile once the target is open, so a set value also means that `out` was
        // opened.
        std::optional<FileDownload> file;
        // Bytes in the target, the resumed part included: the resume offset, the progress count
        // and the number held against maxBytes.
        int64_t inFile = 0;
        World* world = nullptr;
        // The latest count and whether a report of it is waiting for the main thread.
        std::shared_ptr<std::atomic<int64_t>> reported = std::make_shared<std::atomic<int64_t>>(0);
        std::shared_ptr<std::atomic<bool>> reportWaiting = std::make_shared<std::atomic<bool>>(false);
        bool statusChecked = false;
        bool keepBody = true;  // false for an error page, which must not land in the file
        bool tooLong = false;
        std::string fileError;
        // Cleans up for the paths that end early. A handle that was added to the transfer set must
        // be removed from it before this runs, and `out` is already null where the file was closed
        // with a check for errors.
        ~Transfer() {
            if (easy) curl_easy_cleanup(easy);
            if (out) std::fclose(out);
        }
    };

    // One report waits at a time; it reads the count when it runs, so it is never stale.
    static void Report(Transfer& t) {
        // The count is stored before the flag is tested: if a report is already waiting, it will
        // still read this newer count.
        t.reported->store(t.inFile);
        if (!t.file->onProgress || t.reportWaiting->exchange(true)) return;
        t.world->Post([progress = t.file->onProgress, reported = t.reported, waiting = t.reportWaiting] {
            // The flag is cleared before the count is read. The other way round, a count stored
            // between the two would find a report "waiting" that had already read the old one, and
            // would go unreported. The shared pointers keep both values alive after the Transfer
            // is gone.
            waiting->store(false);
            progress(reported->load());
        });
    }

    // Runs on the worker thread for each piece of a file body.
    static size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (!t.statusChecked) {
            // The status is looked up at the first piece of the body, when the response's headers
            // have been read, and holds for the rest of it.
            t.statusChecked = true;
            long code = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
            const bool http = code != 0;
            // Code 0 is a body without an HTTP status. For other statuses than 200 and 206 the
            // pieces are reported as taken but dropped, so the transfer ends normally and Finish
            // can give the status as the error.
            t.keepBody = !http || code == 200 || code == 206;
            // A 200 to a range request is the whole body again: start the file over.
            if (http && code == 200 && t.inFile > 0) {
                // Buffered bytes are flushed first, so that none are written after the cut. The
                // file is open for appending, so the next write goes to its new end, byte 0.
                if (std::fflush(t.out) != 0 || ftruncate(fileno(t.out), 0) != 0 || std::fseek(t.out, 0, SEEK_SET) != 0) {
                    t.fileError = t.file->file.string() + ": cannot be restarted";
                    return 0;
                }
                t.inFile = 0;
                Report(t);
            }
        }
        if (!t.keepBody) return bytes;
        size_t take = bytes;
        // With maxBytes 1000 and 900 bytes in the file, a piece of 300 is cut to 100: the file
        // ends at exactly 1000, and the return value of 0 stops the transfer.
        if (static_cast<uint64_t>(t.file->maxBytes - t.inFile) < bytes) {
            take = static_cast<size_t>(t.file->maxBytes - t.inFile);
            t.tooLong = true;
        }
        if (take > 0 && std::fwrite(data, 1, take, t.out) != take) {
            t.fileError = t.file->file.string() + ": cannot be written";
            return 0;
        }
        t.inFile += static_cast<int64_t>(take);
        Report(t);
        return t.tooLong ? 0 : bytes;  // a short count ends the transfer with a write error
    }

    World& world;
    std::mutex mutex;
    std::condition_variable waiting;  // for requests, before the transfer set is there
    CURLM* multi = nullptr;           // set once by the worker thread, guarded by mutex until then
    std::vector<Request> incoming;    // guarded by mutex
    bool stopping = false;            // guarded by mutex
    std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only
    std::string curlError;                              // worker thread only: why libcurl did not start
    // Declared last, so that it starts when the members Run uses have been constructed.
    std::thread worker;

    // libcurl is loaded on the worker thread once the first request for the network comes:
    // "file:" addresses are read by the client itself.
    explicit Impl(World& w) : world(w), worker([this] { Run(); }) {}

    // The worker waits either on the condition variable or in curl_multi_poll, so both are woken.
    // After the join its members may be used from here. The order is libcurl's: handles leave the
    // set, are cleaned up with their Transfers, and then the set itself goes.
    ~Impl() {
        CURLM* set = nullptr;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            set = multi;
        }
        waiting.notify_one();
        if (set) curl_multi_wakeup(set);
        worker.join();
        for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi, easy);
        active.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    // Wakes the worker whichever way it waits: by the condition variable while there is no
    // transfer set, by curl_multi_wakeup afterwards. Both calls come after the lock is released,
    // so the woken thread does not run straight into a held mutex.
    void Enqueue(Request request) {
        CURLM* set = nullptr;
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(request));
            set = multi;
        }
        waiting.notify_one();
        if (set) curl_multi_wakeup(set);
    }

    // Loads libcurl and makes the transfer set, once; empty when that worked, else why not.
    std::string StartCurl() {
        static const std::string kNoSet = "libcurl could not create a transfer set";
        // The worker is the one thread that sets `multi`, so it may read it here without the lock.
        // A failed start is remembered in `curlError`, and later network requests get the same
        // text at once.
        if (multi) return {};
        if (!curlError.empty()) return curlError;
        curlError = GlobalInit();
        CURLM* set = curlError.empty() ? curl_multi_init() : nullptr;
        if (!set) {
            if (curlError.empty()) curlError = kNoSet;
            return curlError;
        }
        // Enqueue and the destructor read `multi` from other threads under this mutex.
        std::lock_guard lock(mutex);
        multi = set;
        return {};
    }

    // A "file:" address: its bytes, or for a download the part of the file not in the target yet.
    void ServeFile(Request& request) {
        // Runs to the end of the file before returning, so libcurl's transfers wait meanwhile. An
        // address without a usable path and a file that can't be opened end in the same error.
        const auto path = FileUrlPath(request.url);
        std::FILE* in = path ? std::fopen(path->c_str(), "rb") : nullptr;
        if (!in) {
            Deliver(std::move(request.done), {false, 0, {}, "Couldn't open file " + (path ? path->string() : request.url)});
            return;
        }
        Transfer t;
        t.world = &world;
        HttpResult result;
        std::string error;
        // OpenFile must come before the seek, as it finds the resume offset: with 400 of 1000
        // bytes in the target, reading starts at byte 400 and adds 600. A target as long as the
        // source reads nothing and succeeds.
        if (request.file && !OpenFile(t, std::move(*request.file))) {
            error = t.fileError;
        } else if (t.file && std::fseek(in, static_cast<long>(t.inFile), SEEK_SET) != 0) {
            error = path->string() + ": cannot resume at byte " + std::to_string(t.inFile);
        } else {
            std::vector<char> chunk(256 * 1024);
            while (error.empty()) {
                const size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
                if (got == 0) {
                    // fread gives 0 both at the end and on a fault; ferror tells them apart.
                    if (std::ferror(in)) error = path->string() + ": cannot be read";
                    break;
                }
                if (!t.file) {
                    result.body.append(chunk.data(), got);
                    continue;
                }
                size_t take = got;
                // The same limit as in WriteToFile: the part that still fits is written, then the
                // error ends the loop.
                if (static_cast<uint64_t>(t.file->maxBytes - t.inFile) < got) {
                    take = static_cast<size_t>(t.file->maxBytes - t.inFile);
                    t.tooLong = true;
                }
                if (take > 0 && std::fwrite(chunk.data(), 1, take, t.out) != take) error = t.file->file.string() + ": cannot be written";
                t.inFile += static_cast<int64_t>(take);
                Report(t);
                if (t.tooLong) error = "the body is longer than the " + std::to_string(t.file->maxBytes) + " bytes expected";
            }
        }
        std::fclose(in);
        // Closing flushes buffered bytes, so a full disk may show up only here. The exchange
        // leaves null behind, which keeps ~Transfer from closing the file twice. An earlier error
        // is kept, as it is the cause.
        if (t.out && std::fclose(std::exchange(t.out, nullptr)) != 0 && error.empty()) error = t.file->file.string() + ": cannot be written";
        result.succeeded = error.empty();
        result.error = error;
        // A body read only in part is dropped; a download keeps its partial file, which a later
        // request can resume.
        if (!result.succeeded && !t.file) result.body.clear();
        Deliver(std::move(request.done), std::move(result));
    }

    void Start(Request& request) {
        auto transfer = std::make_unique<Transfer>();
        transfer->done = std::move(request.done);
        CURL* easy = curl_easy_init();
        if (!easy) {
            Deliver(std::move(transfer->done), {false, 0, {}, "libcurl could not create a request"});
            return;
        }
        // From here the Transfer owns the handle, so each early return below also frees it.
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // A sixth redirect fails the request, which ends redirect loops.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // For libcurl 0 means no limit, which is what Download passes.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
        // Keeps libcurl from using signals for its timeouts, which would be unsafe in a process
        // with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        if (request.file) {
            transfer->world = &world;
            if (!OpenFile(*transfer, std::move(*request.file))) {
                Deliver(std::move(transfer->done), {false, 0, {}, transfer->fileError});
                return;
            }
            const FileDownload& f = *transfer->file;
            // Rounded up so that a tiny positive value doesn't become 0, which libcurl takes as
            // its own default: 0.0004 seconds gives 1 ms.
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(f.connectTimeoutSeconds * 1000)));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, f.lowSpeedBytesPerSecond);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, f.lowSpeedSeconds);
            curl_easy_setopt(easy, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(transfer->inFile));
            curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        } else {
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
        }
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &KeepStatusLine);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->statusLine);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        // Until this succeeds the handle is in no set, so the Transfer can simply be destroyed on
        // failure.
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            Deliver(std::move(transfer->done), {false, 0, {}, "libcurl could not start the request"});
            return;
        }
        active.emplace(easy, std::move(transfer));
    }

    // Opens the file for appending; what it already holds is the part to resume from.
    static bool OpenFile(Transfer& t, FileDownload file) {
        // Append mode creates a missing file and leaves an existing one's content alone; a new
        // file gives `inFile` 0, a transfer from the start.
        t.out = std::fopen(file.file.c_str(), "ab");
        if (!t.out) {
            t.fileError = file.file.string() + ": cannot be opened for writing";
            return false;
        }
        std::fseek(t.out, 0, SEEK_END);
        t.inFile = std::ftell(t.out);
        t.file = std::move(file);
        return true;
    }

    // Takes the Transfer out of `active` and its handle out of the set first; the handle itself
    // lives until the end of this method, so the status can still be read from it.
    void Finish(CURL* easy, CURLcode code) {
        auto it = active.find(easy);
        if (it == active.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, easy);

        HttpResult result;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.statusCode);
        result.body = std::move(transfer->body);
        if (transfer->out && std::fclose(std::exchange(transfer->out, nullptr)) != 0 && transfer->fileError.empty())
            transfer->fileError = transfer->file->file.string() + ": cannot be written";
        // The most specific reason wins. A body that is too long or can't be written also makes
        // libcurl report a write error, which would hide the real cause if `code` were looked at
        // first.
        if (transfer->tooLong) {
            result.error = "the body is longer than the " + std::to_string(transfer->file->maxBytes) + " bytes expected";
        } else if (!transfer->fileError.empty()) {
            result.error = transfer->fileError;
        } else if (code != CURLE_OK) {
            // The buffer holds libcurl's detailed message, if it wrote one; otherwise the general
            // text for the code is used.
            result.error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
        } else if (result.statusCode >= 400) {
            // libcurl counts a 404 as a finished transfer, so HTTP errors are recognised here by
            // status.
            result.error = transfer->statusLine.empty() ? "HTTP status " + std::to_string(result.statusCode) : transfer->statusLine;
        } else {
            result.succeeded = true;
        }
        Deliver(std::move(transfer->done), std::move(result));
    }

    // The future is only ever touched on the main thread.
    void Deliver(Future<HttpResult> done, HttpResult result) {
        // The lambda is mutable because it moves the captured result, body included, into the
        // future.
        world.Post([done = std::move(done), result = std::move(result)]() mutable { done.Complete(std::move(result)); });
    }

    // The worker's loop: take what is queued, start it, let libcurl move data, settle what has
    // ended, then sleep until there is more to do.
    void Run() {
        for (;;) {
            std::vector<Request> starting;
            {
                std::unique_lock lock(mutex);
                // Without a transfer set there is nothing to poll: the next request wakes this.
                if (!multi) waiting.wait(lock, [this] { return stopping || !incoming.empty(); });
                // Checked before the queue is taken, so requests still queued at shutdown are not
                // started.
                if (stopping) return;
                // Taking the whole queue in one swap keeps the lock short; files are read and
                // transfers started without it.
                starting.swap(incoming);
            }
            for (Request& r : starting) {
                if (IsFileUrl(r.url)) {
                    ServeFile(r);
                } else if (const std::string error = StartCurl(); !error.empty()) {
                    Deliver(std::move(r.done), {false, 0, {}, error});
                } else {
                    Start(r);
                }
            }
            // While libcurl isn't running, go back to waiting on the condition variable.
            if (!multi) continue;
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            // A message is no longer valid once its handle leaves the set, which happens in
            // Finish; handle and result are therefore passed by value.
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
            // Sleeps until a socket is ready, a wakeup comes or a second has passed. A wakeup sent
            // before this call makes it return at once, so a request queued since the swap is not
            // left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

HttpClient::HttpClient(World& world) : impl_(std::make_unique<Impl>(world)) {}

HttpClient::~HttpClient() = default;

Future<HttpResult> HttpClient::Get(const std::string& url, double timeoutSeconds) {
    // At least 1 ms, since 0 would mean no timeout. A request for 10 seconds under a limit of 2.5
    // gets 2500 ms.
    const double seconds = std::max(0.001, std::min(timeoutSeconds, timeoutLimit_));
    Future<HttpResult> done;
    impl_->Enqueue({url, static_cast<long>(std::ceil(seconds * 1000)), done, std::nullopt});
    return done;
}

Future<HttpResult> HttpClient::Download(const FileDownload& request) {
    Future<HttpResult> done;
    FileDownload file = request;
    // Without an overall timeout, the limit shortens the time a slow transfer is put up with: 15
    // seconds under a limit of 2.2 becomes 3. It stays at 1 or more, as 0 would switch libcurl's
    // speed check off.
    if (std::isfinite(timeoutLimit_)) file.lowSpeedSeconds = std::max(1L, std::min(file.lowSpeedSeconds, static_cast<long>(std::ceil(timeoutLimit_))));
    impl_->Enqueue({request.url, 0, done, std::move(file)});
    return done;
}

}  // namespace Quillon::Platform
