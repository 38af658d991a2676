// How many keys one rewarded video grants: the key grant file "<data folder>/get_key_num.json",
// {"Num": <integer>}, which the catalogue fetch keeps beside the stored catalogue. Nothing is
// cached: every read reads the file, so a fresh fetch counts at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace Quillon::Common::Scripts::Object {

struct GetKeyNum {
    int32_t Num = 0;

    // {"Num": 3} → 3; an absent "Num" reads as 0 and other keys are ignored. Throws
    // Key::KeyGrantFileError for anything that is not such an object.
    static GetKeyNum Parse(std::string_view json);
};

}  // namespace Quillon::Common::Scripts::Object

namespace Quillon::Common::Scripts::Key {

// The key grant file is missing, unreadable or not a grant; the message names the file.
class KeyGrantFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadGetKeyNum {
public:
    LoadGetKeyNum() = delete;

    static constexpr const char* kFileName = "get_key_num.json";

    // `Num` of the key grant file. Throws KeyGrantFileError; there is no default amount.
    static int32_t LoadJson();
    // "<data folder>/get_key_num.json"
    static std::filesystem::path FilePath();
};

}  // namespace Quillon::Common::Scripts::Key
