// The error raised for malformed or missing content, always naming where the fault is.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/printable.h"

namespace Quillon::Platform {

// The message quotes content, so its control characters are escaped: an embedded NUL would
// otherwise end what() early and a newline would forge log lines.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(Printable(message)) {}
};

class AuthoredPool;
class ContentSource;

// Where the loader is while reading a file: "file: object path: field: message".
struct ReadContext {
    std::string file;
    std::string objectPath;
    std::vector<std::string> fields;
    ContentSource* content = nullptr;  // loads asset fields; absent when parsing text alone
    AuthoredPool* authored = nullptr;  // the file's Authored values, shared by equal JSON; absent: none shared

    [[noreturn]] void Fail(const std::string& message) const;
    std::string Where() const;
};

}  // namespace Quillon::Platform
