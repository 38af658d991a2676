// The framework's part of the script API: the operations room content calls on the framework's
// classes (the state table, the input gate, delayed events, ...), bound for room scripts.
#pragma once

namespace Quillon::Common::Scripts::Scripting {

// Registers the platform API too. Call once at start-up, before any room script state exists;
// safe to call again.
void RegisterCommonScriptApi();

}  // namespace Quillon::Common::Scripts::Scripting
