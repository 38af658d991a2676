#include "app/content_tool/room_rebuild.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "app/content_tool/content_build.h"

namespace Quillon::ContentTool {
namespace fs = std::filesystem;

namespace {

RoomFault BuildFault(const WatchedRoom& room, const std::string& message) {
    return {room.sources.filename().generic_string(), 0, "", "", message};
}

}  // namespace

RoomRebuild RebuildRoom(const WatchedRoom& room, const std::vector<fs::path>& edited) {
    RoomRebuild result;
    try {
        const BuildReport staged = BuildContent(room.sources, room.staging);
        std::optional<ValidationFocus> focus;
        if (!edited.empty()) focus = ValidationFocus{staged.changed};
        result.faults = ValidateRoom(room.staging, room.appContent, focus);
        const bool termsTouched = !focus || std::any_of(edited.begin(), edited.end(), [](const fs::path& file) {
            return file.extension() == ".json";  // term files, and the labels that name terms
        });
        if (termsTouched) {
            const std::vector<RoomFault> terms = CheckRoomTerms(room.sources, room.appContent);
            result.faults.insert(result.faults.end(), terms.begin(), terms.end());
        }
        if (!result.faults.empty()) return result;
        result.changed = BuildContent(room.staging, room.played).changed;
    } catch (const std::exception& e) {
        result.faults.push_back(BuildFault(room, e.what()));
    }
    return result;
}

std::string RebuildToJson(const RoomRebuild& rebuild) {
    nlohmann::json faults = nlohmann::json::array();
    for (const RoomFault& fault : rebuild.faults) faults.push_back(fault.ToString());
    nlohmann::json changed = nlohmann::json::array();
    for (const fs::path& file : rebuild.changed) changed.push_back(file.generic_string());
    return nlohmann::json{{"faults", faults}, {"changed", changed}}.dump();
}

}  // namespace Quillon::ContentTool
