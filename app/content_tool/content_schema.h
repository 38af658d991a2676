// A JSON Schema of scene and template files, generated from the component registry: every type
// with its fields, each field's value shape (kinds, enumeration members, record fields), so an
// author's editor completes and checks fields while typing. The loader's descriptors are the only
// source, so the schema cannot disagree with what the game loads.
#pragma once

#include <string>

namespace Quillon::ContentTool {

// The schema (JSON Schema draft-07) as pretty-printed JSON text. The component types must be
// registered first.
std::string ContentSchema();

}  // namespace Quillon::ContentTool
