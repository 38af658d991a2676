/*
 * Reads the first three numbers of both version texts and lets the leftmost difference decide,
 * throwing VersionFormatError when either text is malformed.
 */
#include "home/home_manager/version_checker.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

std::array<int32_t, 3> MajorMinorPatch(const std::string& version) {
    std::array<int32_t, 3> parts{};
    std::string_view rest = version;
    for (size_t i = 0; i < parts.size(); ++i) {
        const size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        // The end test rejects characters left over behind the digits.
        if (part.empty() || error != std::errc{} || end != part.data() + part.size())
            throw VersionFormatError("the version \"" + version + "\" is not made of three dot-separated whole numbers");
        if (dot == std::string_view::npos && i + 1 < parts.size())
            throw VersionFormatError("the version \"" + version + "\" has fewer than three dot-separated parts");
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
    }
    return parts;
}

}  // namespace

bool VersionChecker::CanPlayable(const std::string& gameVer, const std::string& csvVer) {
    const auto game = MajorMinorPatch(gameVer);
    const auto required = MajorMinorPatch(csvVer);
    // Numeric, not textual: 1.10.0 passes a required 1.9.5 because 10 > 9. Equal versions fall
    // through the loop and pass.
    for (size_t i = 0; i < game.size(); ++i)
        if (game[i] != required[i]) return game[i] > required[i];
    return true;
}
