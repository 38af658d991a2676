/*
 * Rebuilds one room in two builds, sources to staging and staging to played, with the checks
 * between them. The texts of the staged term files are read on both sides of the first build, and
 * their difference, with the list of files that build changed, narrows what the validator draws.
 * Faults and exceptions both end up in the result's fault list, which RebuildToJson turns into the
 * report.
 */
#include "app/content_tool/room_rebuild.h"

#include <exception>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/content_tool/content_build.h"

namespace Quillon::ContentTool {
namespace fs = std::filesystem;

namespace {

RoomFault BuildFault(const WatchedRoom& room, const std::string& message) {
    return {room.sources.filename().generic_string(), 0, "", "", message};
}

// Every text of the room's term files: file name -> term -> text.
using TermTexts = std::map<std::string, std::map<std::string, std::string>>;

// A room without a Localisation folder gives an empty map, which is a valid reading. One file that
// does not parse to an object gives nullopt, so the changed terms stay unknown and the validator
// draws all texts.
std::optional<TermTexts> ReadTerms(const fs::path& room) {
    TermTexts texts;
    std::error_code ec;
    if (!fs::is_directory(room / "Localisation", ec)) return texts;
    for (const auto& entry : fs::directory_iterator(room / "Localisation")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.is_object()) return std::nullopt;
        auto& file = texts[entry.path().filename().string()];
        // A value that is not a string is kept as its JSON text, so a change to it still shows in
        // the comparison.
        for (const auto& [term, text] : json.items()) file[term] = text.is_string() ? text.get<std::string>() : text.dump();
    }
    return texts;
}

// The terms whose text differs between two readings, in any file.
std::set<std::string> ChangedTerms(const TermTexts& before, const TermTexts& after) {
    std::set<std::string> changed;
    auto compare = [&](const TermTexts& a, const TermTexts& b) {
        for (const auto& [file, terms] : a)
            for (const auto& [term, text] : terms) {
                const auto other = b.find(file);
                if (other == b.end() || !other->second.contains(term) || other->second.at(term) != text) changed.insert(term);
            }
    };
    // The first pass finds edited and removed terms, the second added ones: with {a: "1"} before
    // and {a: "1", b: "2"} after, only the second reports b.
    compare(before, after);
    compare(after, before);
    return changed;
}

}  // namespace

RoomRebuild RebuildRoom(const WatchedRoom& room, const std::vector<fs::path>& edited) {
    RoomRebuild result;
    try {
        // Must come before the build, which overwrites these files.
        const std::optional<TermTexts> termsBefore = ReadTerms(room.staging);
        const BuildReport staged = BuildContent(room.sources, room.staging);
        std::optional<ValidationFocus> focus;
        if (!edited.empty()) {
            // The focus takes the files the build changed in staging, since the validator works on
            // built paths, not on the edited sources.
            focus = ValidationFocus{staged.changed};
            if (const std::optional<TermTexts> termsAfter = ReadTerms(room.staging); termsBefore && termsAfter)
                focus->changedTerms = ChangedTerms(*termsBefore, *termsAfter);
        }
        result.faults = ValidateRoom(room.staging, room.appContent, focus);
        const bool termsTouched = !focus || std::any_of(edited.begin(), edited.end(), [](const fs::path& file) {
            return file.extension() == ".json";  // term files, and the labels that name terms
        });
        if (termsTouched) {
            const std::vector<RoomFault> terms = CheckRoomTerms(room.sources, room.appContent);
            result.faults.insert(result.faults.end(), terms.begin(), terms.end());
        }
        // Returning here skips the second build, so the played folder is not touched.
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
