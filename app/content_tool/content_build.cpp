#include "app/content_tool/content_build.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content_tool/picture_sizes.h"
#include "app/content_tool/sound_synth.h"
#include "platform/files/file_bytes.h"
#include "platform/render/png_rows.h"
#include "platform/scene2d/sprite.h"
#include "platform/localisation/term_files.h"

extern char** environ;

namespace Quillon::ContentTool {
namespace fs = std::filesystem;

namespace {

bool IsStale(const fs::path& source, const fs::path& output) {
    std::error_code ec;
    if (!fs::exists(output, ec)) return true;
    return fs::last_write_time(output, ec) < fs::last_write_time(source, ec);
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

constexpr std::string_view kHalfSuffix = ".half.png";
// Pictures of at least this many pixels get a half-size rendition; smaller ones decode quickly
// enough at any size.
constexpr long long kHalfRenditionFromPixels = 512 * 512;

// Writes, or removes, the half-size rendition of the picture `png`, which the game decodes
// instead of the picture for a draw at half its size or less. Its pixels are those the game
// would average from the picture itself.
void UpdateHalfRendition(const fs::path& png, BuildReport& report) {
    if (png.filename().string().ends_with(kHalfSuffix)) return;  // an author's own, kept as it is
    const fs::path half = Platform::HalfRenditionOf(png);
    if (!IsStale(png, half)) return;
    std::error_code ec;
    const auto size = PngSize(png);
    if (!size || static_cast<long long>(size->width) * size->height < kHalfRenditionFromPixels) {
        if (fs::remove(half, ec)) report.removed++;  // the picture has become smaller
        return;
    }
    const Platform::PngPixels pixels = Platform::ReadPngScaled(Platform::ReadFileText(png), (size->width + 1) / 2, (size->height + 1) / 2);
    if (!pixels.error.empty()) throw std::runtime_error(png.string() + ": " + pixels.error);
    std::string error;
    const std::string encoded = Platform::EncodePng(pixels, error);
    if (encoded.empty()) throw std::runtime_error(half.string() + ": " + error);
    const fs::path temp = half.string() + ".tmp";
    WriteBytes(temp, encoded);
    fs::rename(temp, half);
    report.renditions++;
}

// The source an output of the build comes from: the same path, the SVG of a PNG, the recipe file
// of a synthesised sound or of the recipes' stamp.
bool HasSource(const fs::path& source, const fs::path& relative) {
    std::error_code ec;
    if (fs::exists(source / relative, ec)) return true;
    const std::string name = relative.filename().string();
    if (name.ends_with(kHalfSuffix)) return HasSource(source, relative.parent_path() / (name.substr(0, name.size() - kHalfSuffix.size()) + ".png"));
    const std::string ext = relative.extension().string();
    if (ext == ".png" && fs::exists(source / fs::path(relative).replace_extension(".svg"), ec)) return true;
    if ((ext == ".wav" || relative.filename() == ".sounds.stamp") && fs::exists(source / relative.parent_path() / "sounds.json", ec))
        return true;
    return false;
}

// Only the folders the sources have are the build's: others in the destination (the packed
// server folder) belong to other steps.
void RemoveStaleOutputs(const fs::path& source, const fs::path& destination, BuildReport& report) {
    std::error_code ec;
    if (!fs::is_directory(destination, ec)) return;
    std::vector<fs::path> stale;
    for (const auto& top : fs::directory_iterator(destination)) {
        const fs::path name = top.path().filename();
        if (!fs::exists(source / name, ec)) continue;
        if (top.is_regular_file()) {
            if (!HasSource(source, name)) stale.push_back(top.path());
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(top.path()))
            if (entry.is_regular_file() && !HasSource(source, fs::relative(entry.path(), destination))) stale.push_back(entry.path());
    }
    for (const fs::path& file : stale) {
        fs::remove(file, ec);
        report.removed++;
        report.changed.push_back(fs::relative(file, destination));
    }
}

}  // namespace

void RasteriseSvg(const fs::path& svg, const fs::path& png) {
    fs::create_directories(png.parent_path());
    const fs::path temp = png.string() + ".tmp";
    std::vector<std::string> args = {"rsvg-convert", "--format=png", "--output", temp.string(), svg.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error(svg.string() + ": rsvg-convert could not be started (is librsvg2-bin installed?)");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fs::remove(temp);
        throw std::runtime_error(svg.string() + ": rsvg-convert failed");
    }
    // The same pixels, encoded the way the game decodes fastest (and smaller than rsvg-convert's).
    const Platform::PngPixels pixels = Platform::ReadPngScaled(Platform::ReadFileText(temp), 0, 0);
    std::string error;
    const std::string encoded = pixels.error.empty() ? Platform::EncodePng(pixels, error) : std::string();
    if (encoded.empty()) {
        fs::remove(temp);
        throw std::runtime_error(svg.string() + ": its picture cannot be encoded (" + (pixels.error.empty() ? error : pixels.error) + ")");
    }
    WriteBytes(temp, encoded);
    fs::rename(temp, png);  // a half-written picture never takes the final name
}

BuildReport BuildContent(const fs::path& source, const fs::path& destination) {
    if (!fs::is_directory(source)) throw std::runtime_error(source.string() + ": not a folder");
    BuildReport report;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& file = entry.path();
        const fs::path relative = fs::relative(file, source);
        const fs::path out = destination / relative;
        const std::string ext = file.extension().string();
        if (ext == ".svg") {
            const fs::path png = fs::path(out).replace_extension(".png");
            if (!IsStale(file, png)) {
                UpdateHalfRendition(png, report);  // made by an older build, or not at all
                report.upToDate++;
                continue;
            }
            RasteriseSvg(file, png);
            report.changed.push_back(fs::relative(png, destination));
            UpdateHalfRendition(png, report);
        } else if (file.filename() == "sounds.json") {
            // The recipe file's timestamp stands for all its sounds.
            const fs::path stamp = out.parent_path() / ".sounds.stamp";
            if (!IsStale(file, stamp)) {
                report.upToDate++;
                continue;
            }
            std::vector<std::string> sounds;
            try {
                sounds = SynthesiseAll(file, out.parent_path());
            } catch (const std::exception& e) {
                throw std::runtime_error(file.string() + ": " + e.what());
            }
            for (const std::string& sound : sounds) report.changed.push_back(fs::relative(out.parent_path() / (sound + ".wav"), destination));
            fs::copy_file(file, stamp, fs::copy_options::overwrite_existing);
        } else {
            const bool stale = IsStale(file, out);
            if (stale) {
                fs::create_directories(out.parent_path());
                // A game may be reading the folder (a room played while it is rebuilt): it finds
                // the old file or the new one, never half of one.
                const fs::path part = out.string() + ".part";
                fs::copy_file(file, part, fs::copy_options::overwrite_existing);
                fs::rename(part, out);
                report.changed.push_back(relative);
            }
            // Built content copied on (a staging folder to the played one) brings its renditions.
            std::error_code ec;
            if (ext == ".png" && !fs::exists(Platform::HalfRenditionOf(file), ec)) UpdateHalfRendition(out, report);
            if (!stale) {
                report.upToDate++;
                continue;
            }
        }
        report.built++;
    }
    RemoveStaleOutputs(source, destination, report);
    return report;
}

std::vector<std::string> CheckTerms(const fs::path& source, const std::vector<fs::path>& alsoDefined) {
    std::vector<fs::path> termFolders = Platform::FindTermFolders(source);
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.is_directory())
            for (auto& folder : Platform::FindTermFolders(entry.path()))
                if (std::find(termFolders.begin(), termFolders.end(), folder) == termFolders.end()) termFolders.push_back(std::move(folder));
    for (const fs::path& folder : alsoDefined)
        if (std::find(termFolders.begin(), termFolders.end(), folder) == termFolders.end()) termFolders.push_back(folder);
    const Platform::TermSet terms = Platform::ReadTermSet(termFolders);
    std::vector<std::string> lines;
    for (const Platform::TermProblem& problem : terms.problems) lines.push_back(problem.ToString());
    // Every label's term must be defined: the app's terms are there in every room, a room's own
    // terms next to its scenes.
    std::set<std::string> defined;
    for (const Platform::TermFolder& folder : terms.folders)
        if (auto english = folder.texts.find(Platform::kSourceLanguage); english != folder.texts.end())
            for (const auto& [term, text] : english->second) defined.insert(term);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file() && entry.path().extension() == ".json" && entry.path().parent_path().filename() != "Localisation")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const nlohmann::json json = nlohmann::json::parse(Platform::ReadFileText(file), nullptr, false);
        std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
            if (j.is_object()) {
                if (j.value("type", "") == "LocalisedText" && j.contains("term") && j["term"].is_string() &&
                    !defined.contains(j["term"].get<std::string>()))
                    lines.push_back(file.string() + ": the term '" + j["term"].get<std::string>() + "' of a LocalisedText is in no term file");
                for (const auto& [key, value] : j.items()) visit(value);
            } else if (j.is_array()) {
                for (const auto& value : j) visit(value);
            }
        };
        visit(json);
    }
    return lines;
}

}  // namespace Quillon::ContentTool
