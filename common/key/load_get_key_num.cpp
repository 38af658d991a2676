/*
 * Reads the key grant file and turns its JSON into a 32-bit number. LoadJson reads the whole text
 * and passes it to Parse, which checks syntax, shape, type and range in that order. Failures found
 * on this path are thrown as KeyGrantFileError, so a caller has one type to catch.
 */
#include "common/key/load_get_key_num.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "platform/device/device_services.h"

namespace Quillon::Common::Scripts::Object {

GetKeyNum GetKeyNum::Parse(std::string_view json) {
    using Key::KeyGrantFileError;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        // Rethrown as the grant's own error type, which is what LoadJson catches to add the path.
        throw KeyGrantFileError(std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object()) throw KeyGrantFileError("expected an object {\"Num\": integer}");
    GetKeyNum grant;
    if (auto it = j.find("Num"); it != j.end()) {
        // 3.0 and "3" are refused here, since neither is stored as a JSON integer.
        if (!it->is_number_integer()) throw KeyGrantFileError("\"Num\" must be an integer, not " + it->dump());
        // A grant outside 32 bits would be cut to some other number.
        const bool fits = it->is_number_unsigned() ? it->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                                   : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                         it->get<int64_t>() <= std::numeric_limits<int32_t>::max();
        // The parser stores non-negative integers as unsigned, so they are compared unsigned and a
        // huge one cannot pass as negative. 2147483648 is refused, -2147483648 is accepted.
        if (!fits) throw KeyGrantFileError("\"Num\" " + it->dump() + " is outside the 32-bit range");
        grant.Num = static_cast<int32_t>(it->get<int64_t>());
    }
    return grant;
}

}  // namespace Quillon::Common::Scripts::Object

namespace Quillon::Common::Scripts::Key {

std::filesystem::path LoadGetKeyNum::FilePath() { return Platform::DeviceServices::Current().DataFolder() / kFileName; }

int32_t LoadGetKeyNum::LoadJson() {
    const std::filesystem::path path = FilePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw KeyGrantFileError("cannot read the key grant file " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw KeyGrantFileError("cannot read the key grant file " + path.string());
    try {
        return Object::GetKeyNum::Parse(text.str()).Num;
    } catch (const KeyGrantFileError& e) {
        // Parse sees only text, so the file's path is put in front here.
        throw KeyGrantFileError(path.string() + ": " + e.what());
    }
}

}  // namespace Quillon::Common::Scripts::Key
