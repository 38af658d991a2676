// Every text of a room drawn in every language, with the renderer's own measure of each label (the
// check a walkthrough's screenshot makes): a label whose text overflows it, or has a character no
// font can draw, is a fault of the room before any player sees it. Each scene is loaded and each
// template put on the screen alone (under a canvas of the room's reference size when it has none
// of its own), headless, in each language the room has terms for.
#pragma once

#include <filesystem>
#include <set>
#include <vector>

#include "app/content_tool/room_validator.h"

namespace Quillon::ContentTool {

// `room` is a built room folder ("<content>/rooms/<id>"), `appContent` the built app content (its
// fonts, shared templates and terms; may be empty). The game's component types must be registered.
// With `onlyTemplates` (files relative to the room, "Prefabs/MenuCanvas.json"), the scenes are
// drawn and of the templates only those: what an edit of those files can have moved.
std::vector<RoomFault> CheckTextsFit(const std::filesystem::path& room, const std::filesystem::path& appContent,
                                     const std::set<std::filesystem::path>* onlyTemplates = nullptr);

}  // namespace Quillon::ContentTool
