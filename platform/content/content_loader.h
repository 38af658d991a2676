// Parses scene and template files (JSON) into prototypes, checking every object, component and
// field against the component registry.
#pragma once

#include <string>

#include "platform/core/prototype.h"

namespace Quillon::Platform {

// `file` names the source in error messages.
ScenePrototype ParseScene(const std::string& text, const std::string& file);
Template ParseTemplate(const std::string& text, const std::string& file);

}  // namespace Quillon::Platform
