// The engine's part of the script API: scene objects and components, searches, scene loading and
// the log. Framework libraries add their own classes with their own registration functions.
#pragma once

namespace Quillon::Platform {

// Safe to call more than once; script states created afterwards see the classes.
void RegisterPlatformScriptApi();

}  // namespace Quillon::Platform
