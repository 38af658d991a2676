// The error raised for malformed or missing content, always naming where the fault is.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Quillon::Platform {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ContentSource;

// Where the loader is while reading a file: "file: object path: field: message".
struct ReadContext {
    std::string file;
    std::string objectPath;
    std::vector<std::string> fields;
    ContentSource* content = nullptr;  // loads asset fields; absent when parsing text alone

    [[noreturn]] void Fail(const std::string& message) const;
    std::string Where() const;
};

}  // namespace Quillon::Platform
