/*
 * Registers the device overrides on a CLI11 command; each callback or flag writes into the
 * caller's DeviceOptions while the command line is parsed. The language and the date pass through
 * the parsers of device_services first, and a value they refuse throws CLI::ValidationError, which
 * names the option. An option that is not given leaves its field untouched, so the device keeps
 * using its real value.
 */
#include "platform/device/device_options.h"

#include <CLI/CLI.hpp>

namespace Quillon::Platform {

// The callbacks hold a reference to `options` and run after this function has returned, so
// `options` must outlive the parsing of `command`.
void AddDeviceOptions(CLI::App& command, DeviceOptions& options) {
    command
        .add_option_function<std::string>(
            "--lang",
            [&options](const std::string& value) {
                // The normalised code is stored, not the text typed: "pt-BR" becomes "pt".
                auto code = NormaliseLanguageCode(value);
                if (!code) throw CLI::ValidationError("--lang", "'" + value + "' is not a language code such as ja or en");
                options.language = *code;
            },
            "device language as a language code (en, ja, ko, pt, es, hi); the run starts in it (English for others)")
        ->type_name("CODE");
    command.add_flag("--offline", options.offline, "the device reports no network reachability");
    command
        .add_option_function<std::string>(
            "--data-dir", [&options](const std::string& value) { options.dataFolder = std::filesystem::path(value); },
            "the app's private data folder (save store, downloads, log); default: " + DefaultDataFolder().string())
        ->type_name("DIR");
    command
        .add_option_function<std::string>(
            "--app-version", [&options](const std::string& value) { options.appVersion = value; },
            "version string the installed app reports")
        ->type_name("VERSION");
    command
        .add_option_function<std::string>(
            "--today",
            [&options](const std::string& value) {
                auto date = LocalDate::Parse(value);
                if (!date) throw CLI::ValidationError("--today", "'" + value + "' is not a date YYYY-MM-DD");
                options.today = *date;
            },
            "local date the device reports (YYYY-MM-DD)")
        ->type_name("DATE");
}

}  // namespace Quillon::Platform
