/*
 * Starts a program with posix_spawnp, optionally sends its output to a file, and waits for it to
 * end. Failures are reported in the returned ChildExit instead of being thrown, and on other
 * platforms the call only returns an error.
 */
#include "platform/files/child_process.h"

#include <cerrno>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace Quillon::Platform {

ChildExit RunChild(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    ChildExit exit;
    if (arguments.empty()) {
        exit.error = "no program to run";
        return exit;
    }
#if defined(__unix__) || defined(__APPLE__)
    // posix_spawnp wants writable char pointers, so the arguments are copied. The copies must not
    // change once argv points into them.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Added after the open, so errors share the file and its write position with the output.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn call returns its error code, so errno is not consulted.
    if (failed != 0) {
        exit.error = arguments[0] + ": " + std::strerror(failed);
        return exit;
    }
    exit.started = true;
    int status = 0;
    // A signal arriving in this process can interrupt the wait, which is then repeated.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            exit.error = std::string("waiting for ") + arguments[0] + ": " + std::strerror(errno);
            return exit;
        }
    // A program that exits with 3 gives status 3 and an empty error; a nonzero status alone is not
    // described there.
    exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!WIFEXITED(status)) exit.error = arguments[0] + " was ended by signal " + std::to_string(WTERMSIG(status));
#else
    exit.error = "running other programs is not supported here";
#endif
    return exit;
}

}  // namespace Quillon::Platform
