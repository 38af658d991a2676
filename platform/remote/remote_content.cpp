/*
 * Obtains the signed manifest, downloads the bundles it lists and registers their folders with the
 * content store, so that scenes and templates can be loaded by address. A request by address waits
 * for EnsureManifest, finds the holding bundle with its dependencies and goes to RunDownload,
 * which shares one job per SHA-256 between operations. A complete part file is checked and
 * unpacked on a worker thread, and the outcome is posted to the World before the store or the job
 * map is touched. The manifest and the jobs belong to the main thread; the mutex guards only the
 * worker's queue and stop flag. Callbacks that use the service first check a weak life token,
 * since they can run after it is gone.
 */
#include "platform/remote/remote_content.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "platform/content/content_error.h"
#include "platform/core/log.h"
#include "platform/files/atomic_file.h"
#include "platform/remote/content_crypto.h"

namespace Quillon::Platform {

void RemoteContent::Warn(const std::string& text) { Log::Warning("remote content: " + text); }

// A bundle being fetched and admitted. Operations that need the same bundle share one job, so
// two downloads of one label never write the same part file.
struct BundleJob {
    // A copy, because a pointer into the manifest would dangle once Accept replaces it during the
    // download.
    BundleEntry entry;
    int64_t inPart = 0;  // as last reported on the main thread
    Future<std::string> done;  // empty: admitted; else why not
};

// One worker takes the tasks in the order they were queued, so bundles are admitted one at a time.
struct RemoteContent::Impl {
    // Hashing and unpacking a large bundle takes longer than a frame, so it runs here.
    std::thread verifier;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> work;  // guarded by mutex
    bool stopping = false;                   // guarded by mutex

    std::map<std::string, std::shared_ptr<BundleJob>> jobs;  // by SHA-256, main thread only

    // The thread starts in the constructor's body, when the mutex, condition and queue it uses
    // have all been built.
    Impl() {
        verifier = std::thread([this] {
            for (;;) {
                std::function<void()> next;
                {
                    std::unique_lock lock(mutex);
                    wake.wait(lock, [this] { return stopping || !work.empty(); });
                    // The wait ends with an empty queue only when stopping, so this is the
                    // thread's way out.
                    if (work.empty()) return;
                    next = std::move(work.front());
                    work.pop_front();
                }
                // Run outside the lock, so the main thread can queue more work during a long
                // unpack.
                next();
            }
        });
    }
    // Drops the tasks not yet begun and waits for the one that is running, so destruction can take
    // as long as one admission. The part files of dropped tasks stay on disk, and StartJob sends a
    // complete one straight to the check in the next run.
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            work.clear();
        }
        wake.notify_all();
        verifier.join();
    }
    void Verify(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            work.push_back(std::move(job));
        }
        wake.notify_all();
    }
};

// A manifest kept from an earlier run is put in use at once, so bundles already cached can be
// served without the server. Its expiry is not examined here, and manifestChecked_ stays unset, so
// the first operation that needs the manifest still asks the server.
RemoteContent::RemoteContent(World& world, ContentStore& content, HttpClient& http, RemoteContentOptions options)
    : world_(world), content_(content), http_(http), options_(std::move(options)), cache_(options_.cacheFolder),
      impl_(std::make_unique<Impl>()) {
    while (options_.serverUrl.size() > 1 && options_.serverUrl.back() == '/') options_.serverUrl.pop_back();
    const auto kept = cache_.AcceptedManifest();
    if (!kept) return;
    // The data folder is outside our control: the kept manifest is checked like a fetched one.
    if (!VerifySignature(kept->bytes, kept->signature, options_.publicKeyHex)) {
        Warn("the kept manifest does not verify with the current key and is ignored");
        return;
    }
    try {
        ContentManifest manifest = ContentManifest::Parse(kept->bytes);
        // Pruning comes after a successful parse, so an unreadable manifest removes nothing from
        // the cache.
        cache_.Prune(manifest);
        Accept(std::move(manifest));
        // Set only after Accept: EnsureManifest relies on manifest_ being present whenever
        // accepted_ is.
        accepted_ = std::move(kept);
    } catch (const ContentError& e) {
        Warn(std::string("the kept manifest is ignored: ") + e.what());
    }
}

RemoteContent::~RemoteContent() {
    // Downloads in flight end here (their part files resume next run); whoever waits on them
    // hears so now rather than never.
    auto jobs = std::move(impl_->jobs);
    // The map was moved into a local first, so a continuation that reaches impl_->jobs cannot
    // disturb this loop.
    for (auto& [hash, job] : jobs) job->done.Complete("the remote-content service has stopped");
}

// Puts a manifest in use. The old folders leave the store first, while manifest_ can still name
// them. Replacing manifest_ invalidates every BundleEntry pointer taken from it, so none may be
// held across a call that can lead here. Bundles not in the cache yet are registered later, when
// their job finishes.
void RemoteContent::Accept(ContentManifest manifest) {
    if (manifest_)
        for (const auto& b : manifest_->bundles) content_.RemoveFolder(cache_.FolderOf(b));
    manifest_ = std::move(manifest);
    bundleOfAddress_.clear();
    for (size_t i = 0; i < manifest_->bundles.size(); ++i) {
        const auto& b = manifest_->bundles[i];
        // Stores an index into bundles. emplace keeps an existing entry, so an address listed by
        // two bundles belongs to the first.
        for (const auto& address : b.addresses) bundleOfAddress_.emplace(address, i);
        if (cache_.Holds(b)) content_.AddFolder(cache_.FolderOf(b));
    }
}

// Callers share the fetch in flight, and once the server's manifest has been accepted or refused
// they share that outcome for the rest of the run. If the manifest could not be fetched, the next
// call tries again. The result says whether some manifest is in use, so it is true even when the
// new one was refused and an earlier one stays.
Future<bool> RemoteContent::EnsureManifest() {
    if (manifestFetch_ && (manifestChecked_ || !manifestFetch_->IsDone())) return *manifestFetch_;
    Future<bool> decided;
    manifestFetch_ = decided;
    const std::string base = options_.serverUrl + "/";
    struct Replies {
        std::optional<HttpResult> body, signature;
    };
    auto replies = std::make_shared<Replies>();
    auto decide = [this, replies, decided, life = WeakLife(life_)] {
        // Called after each reply and goes on only when both are in, whichever came first.
        if (life.expired() || decided.IsDone() || !replies->body || !replies->signature) return;
        const HttpResult& m = *replies->body;
        const HttpResult& s = *replies->signature;
        const std::string keeping = manifest_ ? "; keeping the accepted manifest (version " + std::to_string(manifest_->manifestVersion) + ")"
                                              : "; no remote content is available";
        // A refusal leaves manifest_ as it was and counts as a decision, so the server is not
        // asked again in this run.
        auto refuse = [&](const std::string& why) {
            Warn("manifest refused: " + why + keeping);
            manifestChecked_ = true;
        };
        if (!m.succeeded) {
            // Not a decision: the next operation asks the server again.
            Warn("the manifest could not be fetched from " + options_.serverUrl + ": " + m.error + keeping);
        } else if (!s.succeeded) {
            refuse("its signature could not be fetched (" + s.error + ")");
        } else if (accepted_ && accepted_->bytes == m.body && accepted_->signature == s.body) {
            // The manifest accepted before, signature and all (the server's usual answer): it is
            // in use already, and kept as it is.
            if (manifest_->IsExpired(std::chrono::system_clock::now())) {
                refuse("it expired at " + manifest_->expires);
            } else {
                Log::Info("remote content: manifest version " + std::to_string(manifest_->manifestVersion) + " accepted (" +
                          std::to_string(manifest_->bundles.size()) + " bundles)");
                manifestChecked_ = true;
            }
        } else if (!VerifySignature(m.body, s.body, options_.publicKeyHex)) {
            refuse("its signature does not match");
        } else {
            // Only bytes whose signature has verified reach the parser.
            try {
                ContentManifest fresh = ContentManifest::Parse(m.body);
                const auto kept = cache_.AcceptedManifest();
                // With version 7 in use, 6 is refused as a rollback and 8 may go on. Another 7 is
                // refused if its bytes differ from the kept ones; the same bytes under a different
                // signature pass on to the expiry check.
                if (manifest_ && fresh.manifestVersion < manifest_->manifestVersion) {
                    refuse("version " + std::to_string(fresh.manifestVersion) + " is older than the accepted version " +
                           std::to_string(manifest_->manifestVersion) + " (rollback)");
                } else if (manifest_ && fresh.manifestVersion == manifest_->manifestVersion && kept && kept->bytes != m.body) {
                    refuse("version " + std::to_string(fresh.manifestVersion) + " differs from the accepted manifest of the same version");
                } else if (fresh.IsExpired(std::chrono::system_clock::now())) {
                    refuse("it expired at " + fresh.expires);
                } else {
                    // Written to disk before it is put in use: if the write throws, the manifest
                    // is refused and the running version does not get ahead of the kept one that
                    // later rollback checks start from.
                    cache_.KeepAcceptedManifest({m.body, s.body});
                    // Logged before Accept, which takes the contents of fresh.
                    Log::Info("remote content: manifest version " + std::to_string(fresh.manifestVersion) + " accepted (" +
                              std::to_string(fresh.bundles.size()) + " bundles)");
                    Accept(std::move(fresh));
                    accepted_ = BundleCache::SignedManifest{m.body, s.body};
                    manifestChecked_ = true;
                }
            } catch (const ContentError& e) {
                refuse(e.what());
            } catch (const FileWriteError& e) {
                refuse(std::string("it could not be kept: ") + e.what());
            }
        }
        // Reached after acceptance, refusal and failed fetches alike, so those waiting are
        // released in each case.
        decided.Complete(manifest_.has_value());
    };
    // Both requests are started without waiting for each other; replies holds whichever result
    // arrives first.
    http_.Get(base + ContentManifest::kFileName, options_.manifestTimeoutSeconds).Then([replies, decide](const HttpResult& r) {
        replies->body = r;
        decide();
    });
    http_.Get(base + ContentManifest::kSignatureFileName, options_.manifestTimeoutSeconds).Then([replies, decide](const HttpResult& r) {
        replies->signature = r;
        decide();
    });
    return decided;
}

// The pointer leads into manifest_ and lasts until the next Accept. Null means no manifest is in
// use or no bundle lists the address.
const BundleEntry* RemoteContent::BundleHolding(const std::string& address) const {
    if (!manifest_) return nullptr;
    // The exact address is tried first. Only a dot after the last slash counts as an extension:
    // "v1.2/exit" is not shortened, and "a/b.c.lua" is tried again as "a/b.c".
    auto it = bundleOfAddress_.find(address);
    // Fields may name a file with its extension ("Scripts/exit.lua"); the manifest lists it
    // without ("Scripts/exit").
    if (const size_t dot = address.rfind('.'); it == bundleOfAddress_.end() && dot != std::string::npos && address.find('/', dot) == std::string::npos)
        it = bundleOfAddress_.find(address.substr(0, dot));
    return it == bundleOfAddress_.end() ? nullptr : &manifest_->bundles[it->second];
}

// Completes with an empty text once the address's bundle and its dependencies are cached, else
// with the reason. It does not log its own errors; LoadScene and InstantiateTemplate do that.
Future<std::string> RemoteContent::BundleReady(const std::string& address) {
    Future<std::string> ready;
    EnsureManifest().Then([this, ready, address, life = WeakLife(life_)](const bool&) {
        if (life.expired()) return;
        const BundleEntry* holder = BundleHolding(address);
        // BundleHolding also returns null without a manifest, so this case is tested first to
        // report the right cause.
        if (!manifest_) {
            ready.Complete("'" + address + "' cannot be loaded: no content manifest has been accepted");
        } else if (!holder) {
            ready.Complete("no accepted bundle holds the address '" + address + "'");
        } else {
            // The same path as a download of the address, so its dependencies come along.
            DownloadOperation fetch;
            // Bundles already in the cache are skipped there, so a fully cached address succeeds
            // without a transfer.
            RunDownload(fetch, manifest_->WithDependencies(*holder));
            fetch.Then([ready, fetch, address](OperationStatus status) {
                ready.Complete(status == OperationStatus::Succeeded ? "" : "'" + address + "' cannot be loaded: " + fetch.Error());
            });
        }
    });
    return ready;
}

RemoteContent::LocationsOperation RemoteContent::LoadResourceLocations(const std::string& label) {
    LocationsOperation op;
    EnsureManifest().Then([this, op, label, life = WeakLife(life_)](const bool&) {
        if (life.expired()) return;
        if (!manifest_) {
            Warn("the label '" + label + "' cannot be resolved: no content manifest has been accepted");
            op.Fail("no content manifest has been accepted");
            return;
        }
        // Each location carries its bundle's hash, so a later download or size request can tell
        // whether the manifest has changed since.
        std::vector<ResourceLocation> locations;
        for (const auto& b : manifest_->bundles)
            if (std::find(b.labels.begin(), b.labels.end(), label) != b.labels.end())
                for (const auto& address : b.addresses) locations.push_back({address, b.file, b.sha256});
        if (locations.empty()) {
            Warn("no accepted bundle carries the label '" + label + "'");
            op.Fail("no accepted bundle carries the label '" + label + "'");
            return;
        }
        op.Succeed(std::move(locations));
    });
    return op;
}

namespace {

// The distinct bundles of `locations` as the manifest in use lists them, or an error text when a
// location comes from another manifest.
std::vector<const BundleEntry*> BundlesOf(const ContentManifest* manifest, const std::vector<ResourceLocation>& locations,
                                          std::string& error) {
    // Lists each bundle once, in the order first needed: if A and B both need P, the result is A,
    // P, B. Duplicates are recognised by hash, as jobs are, so identical content under two names
    // is counted once.
    std::vector<const BundleEntry*> out;
    std::set<std::string> seen;
    for (const auto& l : locations) {
        const BundleEntry* b = manifest ? manifest->BundleNamed(l.bundle) : nullptr;
        // The name alone is not enough: a newer manifest may list other content under the same
        // file name.
        if (!b || b->sha256 != l.sha256) {
            error = "the location '" + l.address + "' belongs to a manifest that is no longer in use";
            return {};
        }
        for (const BundleEntry* needed : manifest->WithDependencies(*b))
            if (seen.insert(needed->sha256).second) out.push_back(needed);
    }
    return out;
}

}  // namespace

// An empty optional means op has already failed and the caller just returns it. An empty list is a
// valid answer to an empty request, so the error text decides, not the list. The manifest is not
// fetched here; the locations must match the one in use.
std::optional<std::vector<const BundleEntry*>> RemoteContent::BundlesOrFail(const std::vector<ResourceLocation>& locations,
                                                                             const RemoteOperation<int64_t>& op) const {
    std::string error;
    auto bundles = BundlesOf(Manifest(), locations, error);
    if (error.empty()) return bundles;
    Warn(error);
    op.Fail(error);
    return std::nullopt;
}

// Finished before it returns. A bundle of 100 bytes with 40 in its part file, together with one
// already admitted, gives 60.
RemoteContent::SizeOperation RemoteContent::GetDownloadSize(const std::vector<ResourceLocation>& locations) {
    SizeOperation op;
    const auto bundles = BundlesOrFail(locations, op);
    if (!bundles) return op;
    int64_t bytes = 0;
    for (const BundleEntry* b : *bundles) bytes += cache_.BytesToDownload(*b);
    op.Succeed(bytes);
    return op;
}

RemoteContent::DownloadOperation RemoteContent::DownloadDependencies(const std::vector<ResourceLocation>& locations) {
    DownloadOperation op;
    // With no locations, or with everything cached, the operation succeeds at once with 0 bytes.
    if (const auto bundles = BundlesOrFail(locations, op)) RunDownload(op, *bundles);
    return op;
}

RemoteContent::DownloadOperation RemoteContent::DownloadDependencies(const std::string& address) {
    DownloadOperation op;
    EnsureManifest().Then([this, op, address, life = WeakLife(life_)](const bool&) {
        if (life.expired()) return;
        // Looked up inside the callback because the fetch may have replaced the manifest and its
        // bundle entries. Having no manifest ends in the same failure as an unknown address.
        const BundleEntry* holder = BundleHolding(address);
        if (!holder) {
            Warn("no accepted bundle holds the address '" + address + "'");
            op.Fail("no accepted bundle holds the address '" + address + "'");
            return;
        }
        RunDownload(op, manifest_->WithDependencies(*holder));
    });
    return op;
}

// Starts or joins a job for each bundle not yet cached and completes op when the last of them
// ends. The bundle pointers are used only during this call; what outlives it holds shared jobs. On
// success op reports the bytes that were still to fetch when it began.
void RemoteContent::RunDownload(const DownloadOperation& op, const std::vector<const BundleEntry*>& bundles) {
    struct Part {
        std::shared_ptr<BundleJob> job;
        int64_t start;  // bytes the part file held when this operation began
    };
    auto parts = std::make_shared<std::vector<Part>>();
    int64_t total = 0;
    for (const BundleEntry* b : bundles) {
        if (cache_.Holds(*b)) continue;
        // A shared job's earlier bytes belong to the operation that started it.
        auto job = StartJob(*b);
        const int64_t start = job->inPart;
        parts->push_back({job, start});
        // Only the remaining bytes count: a bundle of 100 with 40 in its part adds 60, and when
        // inPart reaches 70 the progress is 30 / 60 = 0.5.
        total += std::max<int64_t>(0, b->size - start);
    }
    if (parts->empty()) {
        op.Succeed(0);
        return;
    }
    op.SetProgress([parts, total] {
        // The total is 0 when the part files are already complete and only the check remains; this
        // avoids dividing by zero.
        if (total <= 0) return 0.0;
        int64_t fresh = 0;
        for (const auto& p : *parts) fresh += std::max<int64_t>(0, p.job->inPart - p.start);
        return static_cast<double>(fresh) / static_cast<double>(total);
    });
    // The continuations share this count and the first error. One failure does not end op early:
    // the other jobs run on, and op then fails with the error that came first.
    auto waiting = std::make_shared<size_t>(parts->size());
    auto firstError = std::make_shared<std::string>();
    for (const auto& p : *parts)
        p.job->done.Then([op, parts, waiting, firstError, total](const std::string& error) {
            if (!error.empty() && firstError->empty()) *firstError = error;
            if (--*waiting > 0) return;
            if (firstError->empty())
                op.Succeed(total);
            else
                op.Fail(*firstError);
        });
}

// Returns the running job for this content or starts one. A new job goes into the map before any
// work begins, so a second request joins it instead of writing to the same part file.
std::shared_ptr<BundleJob> RemoteContent::StartJob(const BundleEntry& bundle) {
    if (auto it = impl_->jobs.find(bundle.sha256); it != impl_->jobs.end()) return it->second;
    auto job = std::make_shared<BundleJob>();
    job->entry = bundle;
    impl_->jobs[bundle.sha256] = job;
    const std::filesystem::path part = cache_.PartFileOf(bundle);
    std::error_code ec;
    const auto have = std::filesystem::file_size(part, ec);
    if (!ec && static_cast<int64_t>(have) > bundle.size) cache_.DiscardPart(bundle);
    // ec is tested first because file_size returns a huge value on error, as when there is no part
    // file. For a size of 100, a part of 40 resumes at 40, while one of 130 cannot be the start of
    // this bundle: it is discarded and counts as 0.
    const int64_t inPart = ec || static_cast<int64_t>(have) > bundle.size ? 0 : static_cast<int64_t>(have);
    job->inPart = inPart;
    if (inPart == bundle.size) {
        // Fetched completely in an earlier run that ended before the check.
        VerifyJob(job);
        return job;
    }
    Log::Info("remote content: downloading " + bundle.file + " (" + std::to_string(bundle.size - inPart) + " bytes" +
              (inPart > 0 ? ", resuming after " + std::to_string(inPart) : std::string()) + ")");
    FileDownload request;
    request.url = options_.serverUrl + "/" + bundle.file;
    request.file = part;
    request.maxBytes = bundle.size;
    request.connectTimeoutSeconds = options_.connectTimeoutSeconds;
    request.lowSpeedBytesPerSecond = options_.lowSpeedBytesPerSecond;
    request.lowSpeedSeconds = options_.lowSpeedSeconds;
    // Needs no life check: it touches only the job, which it keeps alive itself.
    request.onProgress = [job](int64_t bytes) { job->inPart = bytes; };
    http_.Download(request).Then([this, job, life = WeakLife(life_)](const HttpResult& result) {
        if (life.expired()) return;
        if (result.succeeded) {
            VerifyJob(job);
            return;
        }
        // A body longer than the manifest says is not this bundle: start afresh next time.
        // Anything else (a broken connection, a stalled server) keeps the part to resume.
        // An empty part (an error page) has nothing to resume either.
        const int64_t kept = job->inPart;
        // For a size of 100, a part of 40 is kept to resume, while 0 or 100 and more is discarded.
        if (kept == 0 || kept >= job->entry.size) cache_.DiscardPart(job->entry);
        FinishJob(job, "the download of " + job->entry.file + " failed: " + result.error);
    });
    return job;
}

// The worker gets its own copies of the cache and limits and shares the job. It only passes this
// along; the posted function uses it after checking life. The World is held by reference and must
// outlive the service, whose destruction waits for a running check.
void RemoteContent::VerifyJob(const std::shared_ptr<BundleJob>& job) {
    impl_->Verify([cache = cache_, limits = options_.unpack, job, &world = world_, this, life = WeakLife(life_)] {
        std::string error;
        try {
            cache.Admit(job->entry, limits);
        } catch (const BundleError& e) {
            error = job->entry.file + " is refused: " + e.what();
        }
        // Back to the World's side, because the job map, the manifest and the content store are
        // not guarded for use from the worker.
        world.Post([this, job, error, life] {
            if (life.expired()) return;
            if (error.empty()) {
                // A manifest accepted meanwhile (the first fetch of the run had failed) may no
                // longer list this bundle; its content then stays out of the store.
                const BundleEntry* listed = manifest_ ? manifest_->BundleNamed(job->entry.file) : nullptr;
                if (listed && listed->sha256 == job->entry.sha256) content_.AddFolder(cache_.FolderOf(job->entry));
                Log::Info("remote content: " + job->entry.file + " verified and cached");
            }
            // The folder is added before the job finishes, so whoever waits on the bundle finds
            // its content in the store.
            FinishJob(job, error);
        });
    });
}

// The job leaves the map before its waiters hear, so a continuation asking for the bundle again
// starts a new job instead of joining the finished one. Pass a shared_ptr held outside the map:
// erasing the map's own would leave the reference dangling.
void RemoteContent::FinishJob(const std::shared_ptr<BundleJob>& job, const std::string& error) {
    if (!error.empty()) Warn(error);
    impl_->jobs.erase(job->entry.sha256);
    job->done.Complete(error);
}

// Two waits in a row: first until the bundles are on disk, then until the World has loaded the
// scene. Success hands back the address.
RemoteContent::SceneOperation RemoteContent::LoadScene(const std::string& address) {
    SceneOperation op;
    BundleReady(address).Then([this, op, address, life = WeakLife(life_)](const std::string& error) {
        if (life.expired()) return;
        if (!error.empty()) {
            Warn(error);
            op.Fail(error);
            return;
        }
        world_.LoadScene(address).Then([op, address](const bool& loaded) {
            if (loaded)
                op.Succeed(address);
            else
                op.Fail("the scene '" + address + "' could not be loaded");
        });
    });
    return op;
}

// The parent may be destroyed while the bundle downloads, so it is held as a Ref and looked at
// again afterwards. hasParent tells a parent that has gone from none being asked for; without it,
// the object would be created without a parent instead of the operation failing.
RemoteContent::InstantiateOperation RemoteContent::InstantiateTemplate(const std::string& address, GameObject* parent) {
    InstantiateOperation op;
    BundleReady(address).Then([this, op, address, under = Ref<GameObject>(parent), hasParent = parent != nullptr,
                               life = WeakLife(life_)](const std::string& unavailable) {
        if (life.expired()) return;
        std::string error = unavailable;
        if (error.empty() && hasParent && !under) error = "'" + address + "' cannot be instantiated: its parent has been destroyed";
        if (error.empty()) {
            // Success returns from inside the try; a ContentError joins the other failures at the
            // common exit below, where it is logged and reported once.
            try {
                op.Succeed(Ref<GameObject>(&world_.Instantiate(address, under.Get())));
                return;
            } catch (const ContentError& e) {
                error = e.what();
            }
        }
        Warn(error);
        op.Fail(error);
    });
    return op;
}

}  // namespace Quillon::Platform
