// The content tool for room authors: builds the content folder the game reads from the
// authored sources, synthesises sounds from recipes, packs built content into a signed content
// server folder, and serves such a folder over HTTP for local play and tests. Rooms are
// validated on the way: a room that fails never reaches the game folder or a server.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/content_tool/authoring_docs.h"
#include "app/content_tool/content_build.h"
#include "app/content_tool/content_pack.h"
#include "app/content_tool/content_schema.h"
#include "app/content_tool/content_server.h"
#include "app/content_tool/published_lists.h"
#include "app/content_tool/room_rebuild.h"
#include "app/content_tool/room_validator.h"
#include "app/game/registration.h"
#include "platform/files/atomic_file.h"
#include "app/content_tool/sound_synth.h"

using namespace Quillon::ContentTool;

// Declares the subcommands, lets the parser fill the variables bound to them, then runs the one
// branch whose subcommand was given. The exit status is 0 on success and 1 for faults, a refusal
// or an exception, so scripts can rely on it.
int main(int argc, char** argv) {
    CLI::App app{"Content tool of the room-escape collection"};
    // Exactly one subcommand must be given, which is why the chain of branches below needs no
    // final else.
    app.require_subcommand(1);

    // The options hold references to these variables, so they have to live in main's scope until
    // the parse is done.
    std::string source, destination, recipes, outDir;
    CLI::App* build = app.add_subcommand("build", "build a content folder from its sources");
    build->add_option("source", source, "authored content folder")->required()->check(CLI::ExistingDirectory);
    build->add_option("destination", destination, "folder the game reads")->required();
    CLI::App* synth = app.add_subcommand("synth", "render a sounds.json recipe file to WAV files");
    synth->add_option("recipes", recipes, "the recipe file")->required()->check(CLI::ExistingFile);
    synth->add_option("out", outDir, "output folder")->required();

    PackOptions packing;
    // Held in days for the command line and turned into packing.validFor only after the parse.
    int validDays = 365;
    CLI::App* pack = app.add_subcommand("pack", "pack built content into bundles, a signed manifest and the catalogue files");
    pack->add_option("content", packing.content, "built content folder (rooms/, remote/, catalogue/)")->required()->check(CLI::ExistingDirectory);
    pack->add_option("server", packing.server, "content server folder to fill")->required();
    pack->add_option("--key", packing.keyFile, "ed25519 seed file (64 hex digits) that signs the manifest")->required()->check(CLI::ExistingFile);
    pack->add_option("--manifest-version", packing.manifestVersion, "manifest version (default: the time in seconds)")->check(CLI::PositiveNumber);
    pack->add_option("--valid-days", validDays, "days until the manifest expires")->check(CLI::PositiveNumber);
    bool allowReset = false;
    pack->add_flag("--allow-reset", allowReset,
                   "publish a room whose state, item or hint list changed length (every player's progress in it starts over)");
    // The default host is the loopback address, so another device can reach the server only when
    // --host names an address of this machine.
    std::string serveDir, host = "127.0.0.1";
    int port = 8080;
    CLI::App* serve = app.add_subcommand("serve", "serve a content server folder over HTTP (range requests included)");
    serve->add_option("folder", serveDir, "content server folder")->required()->check(CLI::ExistingDirectory);
    // Port 0, which Bind() takes as any free port, is outside this range: a served folder has a
    // port known beforehand.
    serve->add_option("--port", port, "port to listen on")->check(CLI::Range(1, 65535));
    serve->add_option("--host", host, "address to listen on");

    std::string roomDir;
    bool asJson = false;
    CLI::App* validate = app.add_subcommand("validate", "check a room: its scenes, templates, names, scripts and terms");
    validate->add_option("room", roomDir, "room folder (content/rooms/<id> or its built form)")->required()->check(CLI::ExistingDirectory);
    validate->add_flag("--json", asJson, "print the faults as a JSON array, for editors");

    std::string schemaFile;
    CLI::App* schema = app.add_subcommand("schema", "write the JSON Schema of scene and template files (for editors)");
    schema->add_option("file", schemaFile, "where to write it (default: the standard output)");

    std::string guideFile;
    bool checkOnly = false;
    CLI::App* docs = app.add_subcommand("docs", "rewrite the reference part of the authoring guide from the component registry");
    docs->add_option("guide", guideFile, "the guide (docs/authoring.md)")->required()->check(CLI::ExistingFile);
    docs->add_flag("--check", checkOnly, "change nothing; fail when the guide's reference is not current");

    // The options write straight into the fields of this struct; appContent has no option and is
    // derived from the played folder once that is known.
    WatchedRoom watched;
    std::vector<std::string> edited;
    std::string rebuildReport;
    CLI::App* rebuild = app.add_subcommand(
        "rebuild", "rebuild a room while it is played: build its sources into a staging folder, validate them there, and update "
                   "the played room only when they are clean");
    rebuild->add_option("sources", watched.sources, "the room's sources (content/rooms/<id>)")->required()->check(CLI::ExistingDirectory);
    rebuild->add_option("played", watched.played, "the room in the built content the game reads (<content>/rooms/<id>)")->required();
    rebuild->add_option("--staging", watched.staging, "where the sources are built and checked (<folder>/rooms/<id>)")->required();
    rebuild->add_option("--edited", edited, "a source file the edit changed, relative to the sources (repeatable; none: check everything)");
    rebuild->add_option("--report", rebuildReport, "write the faults and the changed files here as JSON")->required();

    // On a parse error or a request for help this macro returns from main with the parser's own
    // status, so nothing below runs.
    CLI11_PARSE(app, argc, argv);
    // The schema and the guide's reference are generated from the component registry, so the types
    // must be in it before any branch runs.
    Quillon::Game::RegisterGameTypes();
    try {
        if (build->parsed()) {
            const BuildReport r = BuildContent(source, destination);
            std::cout << "content: " << r.built << " built, " << r.upToDate << " up to date";
            if (r.renditions) std::cout << ", " << r.renditions << " half-size renditions";
            if (r.removed) std::cout << ", " << r.removed << " removed";
            std::cout << "\n";
            // A term without all its languages is an authoring fault: the build fails on it.
            const std::vector<std::string> termFaults = CheckTerms(source);
            for (const std::string& fault : termFaults) std::cerr << "escape-content: " << fault << "\n";
            // This reads the built folder, not the sources, so it has to follow BuildContent.
            const std::vector<RoomFault> roomFaults = ValidateBuiltRooms(destination);
            for (const RoomFault& fault : roomFaults) std::cerr << "escape-content: " << fault.ToString() << "\n";
            // The verdict waits until both checks have printed, so one run shows the term faults
            // and the room faults together.
            if (!termFaults.empty() || !roomFaults.empty()) return 1;
        } else if (validate->parsed()) {
            const std::vector<RoomFault> faults = ValidateRoomFolder(roomDir);
            // With --json the array is the only thing printed to the standard output, and the
            // summary line is left out, so an editor can parse the whole output.
            if (asJson) std::cout << FaultsToJson(faults) << "\n";
            else
                for (const RoomFault& fault : faults) std::cout << fault.ToString() << "\n";
            if (!asJson) std::cout << roomDir << ": " << (faults.empty() ? "valid" : std::to_string(faults.size()) + " faults") << "\n";
            // The status tells of faults in both output forms: a JSON caller need not count the
            // array to know that the room failed.
            return faults.empty() ? 0 : 1;
        } else if (pack->parsed()) {
            // A room packed for players must pass the same checks as a build.
            const std::vector<RoomFault> roomFaults = ValidateBuiltRooms(packing.content);
            // Every fault is printed before the refusal, so an author can mend them all before
            // packing again.
            for (const RoomFault& fault : roomFaults) std::cerr << "escape-content: " << fault.ToString() << "\n";
            if (!roomFaults.empty()) {
                std::cerr << "escape-content: pack refused: the rooms above fail validation\n";
                return 1;
            }
            // A list of another length makes the state store start every player of the room over.
            const std::vector<std::string> resets = ProgressResettingChanges(packing.content, packing.server);
            // The changes are printed even with --allow-reset, so whoever publishes still sees
            // which lists will cost players their progress.
            for (const std::string& change : resets) std::cerr << "escape-content: " << change << "\n";
            if (!resets.empty() && !allowReset) {
                std::cerr << "escape-content: pack refused: publishing this resets every player's progress in the rooms above; "
                             "keep the lists' lengths, or pass --allow-reset if that is intended\n";
                return 1;
            }
            // The default of 365 days gives 8760 hours.
            packing.validFor = std::chrono::hours(24 * validDays);
            // PackContent fills the same server folder that the comparison above reads as the last
            // published state, so it must come after it.
            const PackReport r = PackContent(packing);
            std::cout << "pack: " << r.bundles << " bundles, " << r.bytes << " bytes, manifest version " << r.manifestVersion
                      << ", signing key " << r.publicKey << "\n";
        } else if (schema->parsed()) {
            if (schemaFile.empty()) {
                // No status line is added here, because the standard output is the schema itself
                // and may be sent to a file or another program.
                std::cout << ContentSchema();
            } else {
                Quillon::Platform::ReplaceFileAtomically(schemaFile, ContentSchema());
                std::cout << "schema: " << schemaFile << "\n";
            }
        } else if (docs->parsed()) {
            // Binary mode keeps the line endings as they are, so the comparison below is exact and
            // a rewrite does not change them in the author's text.
            std::ifstream in(guideFile, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // The result is the whole guide with a fresh reference part, or nothing when the guide
            // lacks the marker lines.
            const std::optional<std::string> current = WithReference(text.str(), AuthoringReference());
            if (!current) {
                std::cerr << "escape-content: " << guideFile << " has no reference part: put the lines \"" << kReferenceBegin
                          << "\" and \"" << kReferenceEnd << "\" where it goes\n";
                return 1;
            }
            // This comes before the --check test, so a current guide succeeds in both modes and
            // its file is not written.
            if (*current == text.str()) {
                std::cout << guideFile << ": current\n";
            } else if (checkOnly) {
                std::cerr << "escape-content: " << guideFile << " is not current: run escape-content docs " << guideFile << "\n";
                return 1;
            } else {
                // ReplaceFileAtomically gets the complete new text, made from what was read above,
                // so the parts the author wrote are carried over with it.
                Quillon::Platform::ReplaceFileAtomically(guideFile, *current);
                std::cout << guideFile << ": reference rewritten\n";
            }
        } else if (rebuild->parsed()) {
            // Two steps up from the room lead to the content folder: "out/rooms/study" gives "out"
            // and so "out/app". This counts on the played path having the form
            // <content>/rooms/<id>.
            watched.appContent = watched.played.parent_path().parent_path() / "app";
            const RoomRebuild result = RebuildRoom(watched, {edited.begin(), edited.end()});
            // The report is written whether or not there are faults, and before the status is
            // returned, so the caller finds it in both cases. If RebuildRoom throws, no report is
            // written.
            Quillon::Platform::ReplaceFileAtomically(rebuildReport, RebuildToJson(result));
            for (const RoomFault& fault : result.faults) std::cerr << "escape-content: " << fault.ToString() << "\n";
            return result.faults.empty() ? 0 : 1;
        } else if (serve->parsed()) {
            ContentServer server(serveDir);
            // Binding comes before the message, so a port already in use ends in the error below
            // and no address is announced.
            server.Bind(host, port);
            // std::endl flushes the line, which matters because Listen() then blocks and the text
            // could stay in the buffer.
            std::cout << "serving " << serveDir << " at " << server.BaseUrl() << std::endl;
            server.Listen();
        } else if (synth->parsed()) {
            for (const auto& name : SynthesiseAll(recipes, outDir)) std::cout << name << ".wav\n";
        }
    } catch (const std::exception& e) {
        // Failures thrown by any branch, such as an unreadable published room or a port that
        // cannot be bound, end here as one line on the error stream.
        std::cerr << "escape-content: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
