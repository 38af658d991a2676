// Parses scene and template files (JSON) into prototypes, checking every object, component and
// field against the component registry.
#pragma once

#include <string>

#include "platform/core/prototype.h"

namespace Quillon::Platform {

// `file` names the source in error messages; `content` loads the assets that fields name.
ScenePrototype ParseScene(const std::string& text, const std::string& file, ContentSource* content = nullptr);
Template ParseTemplate(const std::string& text, const std::string& file, ContentSource* content = nullptr);

}  // namespace Quillon::Platform
