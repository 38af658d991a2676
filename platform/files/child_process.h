// Running another program of the installation (the content tool, for a room played while it is
// rebuilt) and waiting for it: the arguments are passed as they are, with no shell between, so
// no file name can become a command.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Quillon::Platform {

struct ChildExit {
    bool started = false;  // false: `error` says why it could not be started
    int status = -1;       // the exit status, when it exited (-1 when a signal ended it)
    std::string error;
};

// Blocks until the program ends. `arguments[0]` is the program (a path, or a name looked up in
// PATH). Its output and errors go to `output` (replaced) when one is given, else where this
// program's go.
ChildExit RunChild(const std::vector<std::string>& arguments, const std::filesystem::path& output = {});

}  // namespace Quillon::Platform
