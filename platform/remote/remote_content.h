// The remote-content system: labelled bundles on the content server, listed by a signed manifest,
// downloaded into a verified cache in the data folder and loaded by address from there through
// the run's content store, so a scene or template from a bundle loads exactly as a built-in one.
//
// The server is plain static files under one base address ("file://..." for the embedded default
// folder, or http(s)): "manifest.json", its detached signature "manifest.json.sig", and the
// bundles beside them. The manifest is fetched once per run (again after a failed fetch); one that
// does not verify, is older than the last accepted one, or has expired is refused with a log line
// and the accepted one stays in use, so content verified before remains playable offline.
//
// Every operation returns at once and completes on the main thread; downloads run on the HTTP
// client's thread, several bundles side by side, and verification runs on a thread of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/content_store.h"
#include "platform/core/ref.h"
#include "platform/core/run_service.h"
#include "platform/core/world.h"
#include "platform/http/http_client.h"
#include "platform/remote/bundle_archive.h"
#include "platform/remote/bundle_cache.h"
#include "platform/remote/content_manifest.h"
#include "platform/remote/remote_operation.h"

namespace Quillon::Platform {

// One addressable piece of content and the bundle that holds it.
struct ResourceLocation {
    std::string address;
    std::string bundle;  // the bundle's file name
    std::string sha256;  // of the bundle, as the manifest that resolved it lists it
};

struct RemoteContentOptions {
    std::string serverUrl;     // base address, without a trailing "/"
    std::string publicKeyHex;  // the manifest signing key (deployment settings)
    std::filesystem::path cacheFolder;
    double manifestTimeoutSeconds = 10;
    double connectTimeoutSeconds = 10;
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 15;
    UnpackLimits unpack;
};

class RemoteContent : public RunService<RemoteContent> {
public:
    static constexpr const char* kNoCurrent = "no remote-content service is running";

    using LocationsOperation = RemoteOperation<std::vector<ResourceLocation>>;
    using SizeOperation = RemoteOperation<int64_t>;
    using DownloadOperation = RemoteOperation<int64_t>;  // result: bytes downloaded
    template <class T>
    using AssetOperation = RemoteOperation<std::shared_ptr<const T>>;
    using SceneOperation = RemoteOperation<std::string>;  // result: the address of the scene
    using InstantiateOperation = RemoteOperation<Ref<GameObject>>;

    // Bundles already in the cache under the manifest accepted before are added to `content` at
    // once, so they play without the server. Throws std::filesystem::filesystem_error when the
    // cache folder cannot be made.
    RemoteContent(World& world, ContentStore& content, HttpClient& http, RemoteContentOptions options);
    // Waits for a verification in progress; downloads still running are dropped (their part
    // files resume next run).
    ~RemoteContent();

    // The locations of every address of the bundles that carry `label`. Fails when no accepted
    // manifest lists the label.
    LocationsOperation LoadResourceLocations(const std::string& label);
    // Bytes still to download for the bundles of `locations` (0 when all are cached).
    SizeOperation GetDownloadSize(const std::vector<ResourceLocation>& locations);
    // Downloads and admits the bundles of `locations` (or of one address) as one operation whose
    // percentage runs from 0 to 1. Succeeds at once when everything is cached.
    DownloadOperation DownloadDependencies(const std::vector<ResourceLocation>& locations);
    DownloadOperation DownloadDependencies(const std::string& address);
    // Loads an asset (Texture, Sprite, AudioClip, LuaScript, Template, ...) by address from the
    // cache, downloading its bundle first if it is not cached yet. Fails when no accepted bundle
    // holds the address or the bundle cannot be had.
    template <class T>
    AssetOperation<T> LoadAsset(const std::string& address);
    // Loads a scene by address through the world's scene loading (replacing the current scene at
    // the end of the frame, as a built-in scene load does); its bundle is fetched first if needed.
    SceneOperation LoadScene(const std::string& address);
    // Instantiates a template by address as a new root (or under `parent`).
    InstantiateOperation InstantiateTemplate(const std::string& address, GameObject* parent = nullptr);
    // Drops the operation's result (see RemoteOperation::Release).
    template <class T>
    void Release(const RemoteOperation<T>& operation) { operation.Release(); }

    // The manifest in use, if any has been accepted (now or in an earlier run).
    const ContentManifest* Manifest() const { return manifest_ ? &*manifest_ : nullptr; }
    // Starts this run's fetch of the manifest now, unless one is running or decided: every
    // operation waits for it first, so a screen about to load remote content asks for it beside
    // its own fetches instead of after them.
    void FetchManifest() { EnsureManifest(); }

    struct Impl;

private:
    // Fetches the manifest once per run; completes when there is a decision (true: a manifest is
    // in use, fetched now or accepted before).
    Future<bool> EnsureManifest();
    void Accept(ContentManifest manifest);
    // The bundle of the manifest in use that holds `address`, or nullptr.
    const BundleEntry* BundleHolding(const std::string& address) const;
    // The distinct bundles of `locations` with what they depend on. Locations of a manifest that
    // is no longer in use fail `op` with a warning instead, and nothing is returned.
    std::optional<std::vector<const BundleEntry*>> BundlesOrFail(const std::vector<ResourceLocation>& locations,
                                                                 const RemoteOperation<int64_t>& op) const;
    // Completes once the bundle holding `address` is in the cache (fetching it if need be): with
    // "" then, else with why not.
    Future<std::string> BundleReady(const std::string& address);
    void RunDownload(const DownloadOperation& op, const std::vector<const BundleEntry*>& bundles);
    std::shared_ptr<struct BundleJob> StartJob(const BundleEntry& bundle);
    void VerifyJob(const std::shared_ptr<BundleJob>& job);
    void FinishJob(const std::shared_ptr<BundleJob>& job, const std::string& error);
    static void Warn(const std::string& text);

    World& world_;
    ContentStore& content_;
    HttpClient& http_;
    RemoteContentOptions options_;
    BundleCache cache_;
    std::optional<ContentManifest> manifest_;
    std::optional<BundleCache::SignedManifest> accepted_;  // what manifest_ was read from, as kept
    std::unordered_map<std::string, size_t> bundleOfAddress_;  // into manifest_->bundles
    std::optional<Future<bool>> manifestFetch_;  // the fetch of this run, once started
    bool manifestChecked_ = false;               // this run's fetch reached a decision
    std::unique_ptr<Impl> impl_;
    // Callbacks that may run after the service is gone check this first; it goes first.
    LifeToken life_;
};

template <class T>
RemoteContent::AssetOperation<T> RemoteContent::LoadAsset(const std::string& address) {
    AssetOperation<T> op;
    BundleReady(address).Then([this, op, address, life = WeakLife(life_)](const std::string& unavailable) {
        if (life.expired()) return;
        std::string error = unavailable;
        if (error.empty()) {
            try {
                if constexpr (std::is_same_v<T, Template>)
                    op.Succeed(content_.LoadTemplate(address));
                else
                    op.Succeed(content_.template LoadAsset<T>(address));
                return;
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        Warn(error);
        op.Fail(error);
    });
    return op;
}

}  // namespace Quillon::Platform
