// The catalogue of rooms as the content server publishes it ("game_info.json"): one GameInfo with
// the lowest app versions allowed, the notice switch and the rooms in display order. Records are
// filled by field name: absent keys keep the initial value, keys the records lack are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/language/language_type.h"
#include "platform/device/device_services.h"

namespace Quillon::Home::Scripts::Object {

// The catalogue text is not a catalogue, a room id is missing, or a release date is not a date.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RoomStatus {
    std::string Id;
    std::string Version;
    int32_t SortId = 0;
    std::string Name_EN;
    std::string Name_JP;
    std::string Name_KO;
    std::string Name_PO;
    std::string Name_SP;
    std::string Name_HI;
    std::string IconName;
    int32_t Value = 0;
    int32_t SaleValue = 0;
    bool IsNew = false;
    bool IsPopular = false;
    float Difficulty = 0;
    std::string ReleaseStatus;
    std::string ReleaseDate;

    // The title for a language (Name_EN for English, Name_JP for Japanese, ...), line breaks as
    // authored; nothing for a value that is not one of the six languages.
    std::optional<std::string> NameIn(Common::Scripts::Types::LanguageType language) const;

    // Calendar days from the device's local date today to the release date: positive before the
    // release, 0 on the day, negative after. Throws CatalogueError if ReleaseDate is not a date.
    int32_t UntilReleaseDays() const;
};

struct GameInfo {
    std::string GameVersion;
    std::string AndroidVersion;
    std::string IOSVersion;
    bool DoDisplayNotify = false;
    std::vector<RoomStatus> RoomStatuses;

    // The first room whose Id equals `roomId` exactly. Throws CatalogueError when there is none.
    const RoomStatus& GetRoomStatus(std::string_view roomId) const;

    // Reads a catalogue document. Throws CatalogueError naming the fault (invalid JSON, a value of
    // the wrong type and its field).
    static GameInfo Parse(std::string_view json);
};

// The date part of a release date in the forms catalogues use: year first with "-" or "/"
// ("2024-03-05", "2024/3/5"), month/day/year ("3/5/2024"), each optionally followed by a time of
// day (" 10:00", "T10:00:00Z", " 9:30:00 PM"), which is ignored. Nothing for anything else.
std::optional<Platform::LocalDate> ParseReleaseDate(std::string_view text);

}  // namespace Quillon::Home::Scripts::Object
