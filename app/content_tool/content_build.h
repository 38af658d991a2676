// Builds the content folder the game reads from the authored sources: SVG pictures are
// rasterised to PNG (librsvg's rsvg-convert), "sounds.json" recipes are synthesised to WAV, and
// everything else (scenes, templates, tables, scripts, PNG, WAV, OGG) is copied. Large pictures
// get a half-size rendition beside them ("x.half.png"), which the game decodes for small draws.
// Only outputs older than their source are rebuilt, so a second run takes a moment; outputs whose
// source has been deleted since are removed, so nothing stale reaches the game folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Quillon::ContentTool {

struct BuildReport {
    int built = 0;
    int upToDate = 0;
    int removed = 0;     // outputs of deleted sources
    int renditions = 0;  // half-size renditions of large pictures written
    // The outputs written or removed, relative to the destination: what a game playing from it
    // must read again.
    std::vector<std::filesystem::path> changed;
};

// Throws std::runtime_error naming the source file that failed.
BuildReport BuildContent(const std::filesystem::path& source, const std::filesystem::path& destination);

// The faults of the term files under `source` (its own content folder and each one inside it:
// "app", "rooms/<room id>"), and labels whose term no file defines, one line each; empty when
// every term has all its languages.
// `alsoDefined` are term folders outside `source` (the built app content's, for a room's sources
// on their own) whose terms labels may name.
std::vector<std::string> CheckTerms(const std::filesystem::path& source, const std::vector<std::filesystem::path>& alsoDefined = {});

// Runs rsvg-convert on one file (no shell: the paths are passed as separate arguments), and
// encodes its pixels again the way the game decodes fastest.
void RasteriseSvg(const std::filesystem::path& svg, const std::filesystem::path& png);

}  // namespace Quillon::ContentTool
