// Text from content or scripts shown in log lines and error messages: control characters (an
// embedded NUL, a newline, an escape sequence) would cut the line short or forge new ones, so they
// are shown as escapes instead. Escaping is idempotent, so an error that quotes another stays
// readable.
#pragma once

#include <string>
#include <string_view>

namespace Quillon::Platform {

// `text` with every control character as "\n", "\r", "\t" or "\xHH".
std::string Printable(std::string_view text);

}  // namespace Quillon::Platform
