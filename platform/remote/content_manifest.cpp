/*
 * Turns manifest JSON into a ContentManifest and back, and answers lookups on the result. Parsing
 * goes through small typed field readers that throw ContentError with the path of the field at
 * fault, so a manifest is either returned complete or not at all. Each bundle is checked as it is
 * read, but dependencies are checked only after the whole list exists. The expiry is kept as text
 * and converted each time it is asked for. Signatures play no part here; the caller deals with
 * them.
 */
#include "platform/remote/content_manifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>

#include "platform/content/content_error.h"
#include "platform/content/content_store.h"
#include "platform/content/json_document.h"

namespace Quillon::Platform {

namespace {

using Json = nlohmann::json;

std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text) {
    std::tm tm{};
    char zone = 0;
    int consumed = 0;
    // %n is not counted in sscanf's result, so a full match gives 7. Comparing consumed with the
    // text's length refuses anything after the Z.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec, &zone, &consumed) != 7 ||
        zone != 'Z' || consumed != static_cast<int>(text.size()))
        return std::nullopt;
    // Checked while the month is still 1 to 12. Second 60 is let through for leap seconds.
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60)
        return std::nullopt;
    // tm counts years from 1900 and months from 0, so 2030-01 becomes 130 and 0.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would shift the expiry by the machine's time zone.
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

// Upper-case digits are refused because hashes are compared as plain text and used as map keys,
// and the digests computed by this program are lower case.
bool IsSha256Hex(const std::string& s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A bundle file sits beside the manifest: one plain name, nothing that walks elsewhere.
bool IsPlainFileName(const std::string& s) {
    return !s.empty() && s != "." && s != ".." && s.find_first_of("/\\") == std::string::npos && s.find('\0') == std::string::npos;
}

// The text reads like "manifest.json: bundles[2].size: must not be negative".
[[noreturn]] void Fail(const std::string& field, const std::string& message) {
    throw ContentError(std::string(ContentManifest::kFileName) + ": " + field + ": " + message);
}

// The manifest is parsed at every start, before the first frame, so it is read through the
// content's compact JSON document (a field given twice counts with its last value).
JsonView Field(JsonView object, const std::string& path, const char* name) {
    // path is empty at the root and ends with a dot inside a bundle, so path + name gives
    // "expires" or "bundles[2].size".
    const auto value = object.Find(name);
    if (!value) Fail(path + name, "missing");
    return *value;
}

std::string Text(JsonView object, const std::string& path, const char* name) {
    const JsonView value = Field(object, path, name);
    if (!value.IsString()) Fail(path + name, std::string("expected text, found ") + value.TypeName());
    return std::string(value.String());
}

int64_t Integer(JsonView object, const std::string& path, const char* name) {
    const JsonView value = Field(object, path, name);
    // An unsigned value above INT64_MAX, such as 9223372036854775808, would not fit the signed
    // result and is refused.
    if (!value.IsInteger() || (value.IsUnsigned() && value.Unsigned() > static_cast<unsigned long long>(INT64_MAX)))
        Fail(path + name, std::string("expected a whole number, found ") + value.TypeName());
    return value.Integer();
}

// An empty list is accepted; a single entry that is not text refuses the whole field.
std::vector<std::string> Texts(JsonView object, const std::string& path, const char* name) {
    const JsonView value = Field(object, path, name);
    if (!value.IsArray()) Fail(path + name, std::string("expected a list of texts, found ") + value.TypeName());
    std::vector<std::string> out;
    for (const JsonView entry : value.Elements()) {
        if (!entry.IsString()) Fail(path + name, std::string("expected a list of texts, found an entry of ") + entry.TypeName());
        out.emplace_back(entry.String());
    }
    return out;
}

}  // namespace

// Uses gmtime_r for UTC and to avoid gmtime's shared buffer. A four-digit year gives 20
// characters, well within the buffer.
std::string FormatUtc(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

ContentManifest ContentManifest::Parse(const std::string& json) {
    const JsonDocument document = JsonDocument::Parse(json, kFileName);
    const JsonView root = document.View();
    if (!root.IsObject()) Fail("(root)", "expected an object");
    ContentManifest m;
    m.manifestVersion = Integer(root, "", "manifestVersion");
    m.expires = Text(root, "", "expires");
    if (!ParseUtc(m.expires)) Fail("expires", "expected a UTC time like 2030-01-31T00:00:00Z, found '" + m.expires + "'");
    const JsonView bundles = Field(root, "", "bundles");
    if (!bundles.IsArray()) Fail("bundles", "expected a list");
    for (const JsonView b : bundles.Elements()) {
        // The index is the number of bundles stored so far, so the third entry is reported as
        // "bundles[2].".
        const std::string path = "bundles[" + std::to_string(m.bundles.size()) + "].";
        if (!b.IsObject()) Fail(path.substr(0, path.size() - 1), "expected an object");
        BundleEntry e;
        e.file = Text(b, path, "file");
        if (!IsPlainFileName(e.file)) Fail(path + "file", "'" + e.file + "' is not a plain file name");
        // Names must be unique because dependencies and resource locations refer to bundles by
        // name, and BundleNamed returns the first match.
        if (m.BundleNamed(e.file)) Fail(path + "file", "'" + e.file + "' is listed twice");
        e.size = Integer(b, path, "size");
        if (e.size < 0) Fail(path + "size", "must not be negative");
        e.sha256 = Text(b, path, "sha256");
        if (!IsSha256Hex(e.sha256)) Fail(path + "sha256", "expected 64 lower-case hex digits");
        e.labels = Texts(b, path, "labels");
        e.addresses = Texts(b, path, "addresses");
        for (const auto& address : e.addresses)
            if (!ContentStore::IsSafeAddress(address)) Fail(path + "addresses", "'" + address + "' is not a valid content address");
        if (b.Contains("dependencies")) e.dependencies = Texts(b, path, "dependencies");
        m.bundles.push_back(std::move(e));
    }
    // Waits until the list is complete, since a bundle may depend on one listed after it. Cycles
    // pass this check; WithDependencies copes with them.
    for (size_t i = 0; i < m.bundles.size(); ++i)
        for (const auto& d : m.bundles[i].dependencies)
            if (!m.BundleNamed(d)) Fail("bundles[" + std::to_string(i) + "].dependencies", "'" + d + "' is not a bundle of the manifest");
    return m;
}

std::string ContentManifest::ToJson() const {
    Json root = Json::object();
    root["manifestVersion"] = manifestVersion;
    root["expires"] = expires;
    Json list = Json::array();
    for (const auto& b : bundles)
        list.push_back({{"file", b.file}, {"size", b.size}, {"sha256", b.sha256}, {"labels", b.labels}, {"addresses", b.addresses}});
    // An empty dependency list is left out, which Parse reads back as empty. list was filled in
    // the order of bundles, so index i means the same bundle in both.
    for (size_t i = 0; i < bundles.size(); ++i)
        if (!bundles[i].dependencies.empty()) list[i]["dependencies"] = bundles[i].dependencies;
    root["bundles"] = std::move(list);
    return root.dump(2) + "\n";
}

std::chrono::system_clock::time_point ContentManifest::ExpiresAt() const {
    // Parse has checked the text; a manifest built in code without one has already expired.
    return ParseUtc(expires).value_or(std::chrono::system_clock::time_point{});
}

// The pointer leads into bundles and lasts only until that list is changed or replaced.
const BundleEntry* ContentManifest::BundleNamed(const std::string& file) const {
    for (const auto& b : bundles)
        if (b.file == file) return &b;
    return nullptr;
}

// out is both the result and the queue still to be walked, so its size is read anew on each pass.
// If A needs B, and B needs C and A, it grows from A to A, B and then A, B, C; A is found already
// present, which also ends cycles. Names that match no bundle are skipped.
std::vector<const BundleEntry*> ContentManifest::WithDependencies(const BundleEntry& bundle) const {
    std::vector<const BundleEntry*> out = {&bundle};
    for (size_t i = 0; i < out.size(); ++i)
        for (const auto& d : out[i]->dependencies)
            if (const BundleEntry* next = BundleNamed(d); next && std::find(out.begin(), out.end(), next) == out.end()) out.push_back(next);
    return out;
}

}  // namespace Quillon::Platform
