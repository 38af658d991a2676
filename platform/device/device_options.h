// The command-line options that override the device's values, for the executables.
#pragma once

#include "platform/device/desktop_device.h"

namespace CLI {
class App;
}

namespace Quillon::Platform {

// Adds --lang, --offline, --data-dir, --app-version and --today to `command`, filling `options`.
void AddDeviceOptions(CLI::App& command, DeviceOptions& options);

}  // namespace Quillon::Platform
