// The reference part of the authoring guide (docs/authoring.md), generated from what the game
// itself knows: the component registry (types, fields, their kinds and values), the script API
// (classes, methods, properties, functions) and the walkthrough runner's step kinds. The guide's
// prose lives in the same file around it; `escape-content docs` rewrites only the part between
// the markers, and a test fails when the committed file is not what the build would write.
#pragma once

#include <optional>
#include <string>

namespace Quillon::ContentTool {

inline constexpr const char* kReferenceBegin = "<!-- reference: written by `escape-content docs`, do not edit by hand -->";
inline constexpr const char* kReferenceEnd = "<!-- end of the reference -->";

// The reference as Markdown. Component types and script classes must be registered first.
std::string AuthoringReference();

// `guide` with the part between the markers replaced by `reference`; nothing when the markers
// are missing or out of order.
std::optional<std::string> WithReference(const std::string& guide, const std::string& reference);

}  // namespace Quillon::ContentTool
