// The version gate between the installed app and the catalogue: a catalogue names the lowest app
// version that may use it, and an older app is asked to update instead of showing the list.
#pragma once

#include <stdexcept>
#include <string>

// A version text that is not three dot-separated 32-bit integers at its start.
class VersionFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class VersionChecker {
public:
    VersionChecker() = delete;

    // Whether the app version `gameVer` may use a catalogue that requires `csvVer`: the first
    // three parts (major, minor, patch) compared numerically, later parts ignored, so the result is
    // gameVer >= csvVer in version order. Throws VersionFormatError naming the faulty text.
    static bool CanPlayable(const std::string& gameVer, const std::string& csvVer);
};
