// Pictures larger than their use: every byte of a picture is downloaded, decoded and held as a
// texture on the player's phone, so a picture several times the size it is shown at costs
// download time and memory for nothing, and one too large for a phone's textures may not show.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/content_tool/room_validator.h"

namespace Quillon::ContentTool {

// Phones may refuse a texture larger than this on a side.
constexpr int kLargestPictureSide = 2048;
// A picture may be up to this many times its place's size on each side (sharp on dense screens).
constexpr float kLargestPictureScale = 2.0f;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The size of a PNG file from its header; nothing when it is not a PNG.
std::optional<PixelSize> PngSize(const std::filesystem::path& file);

// Faults for the pictures of `room` too large for any phone, and for each picture that `files`
// (its scenes and templates) name only in Images of a fixed size, when it is more than
// kLargestPictureScale times the largest of them on both sides (named at the first). `rooms` is
// the folder the faults' file names are relative to.
std::vector<RoomFault> CheckPictureSizes(const std::filesystem::path& room, const std::filesystem::path& rooms,
                                         const std::vector<std::filesystem::path>& files);

}  // namespace Quillon::ContentTool
