/*
 * Recognises "file:" addresses and turns them into local paths by taking off scheme and host, then
 * decoding escapes; an address it can't map gives nullopt.
 */
#include "platform/http/file_url.h"

#include <cctype>
#include <string_view>

namespace Quillon::Platform {

namespace {
// -1 marks a character that is no hex digit, so FileUrlPath can test each half of an escape by its
// sign.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}
}  // namespace

bool IsFileUrl(const std::string& url) {
    constexpr std::string_view kScheme = "file:";
    if (url.size() < kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

std::optional<std::filesystem::path> FileUrlPath(const std::string& url) {
    if (!IsFileUrl(url)) return std::nullopt;
    std::string_view rest = std::string_view(url).substr(5);
    if (!rest.starts_with("//")) return std::nullopt;
    rest.remove_prefix(2);
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    if (!rest.starts_with('/')) return std::nullopt;
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two hex digits after the %: "%20" becomes a space (2 * 16 + 0), while
        // "%zz" or a "%2" at the end stays as written.
        const int high = rest[i] == '%' && i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
        if (low >= 0) {
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            path += rest[i];
        }
    }
    // A decoded "%00" would cut the path short wherever it is used as a C string.
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return std::filesystem::path(path);
}

}  // namespace Quillon::Platform
