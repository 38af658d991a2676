// The content tool for room authors: builds the content folder the game reads from the
// authored sources, and synthesises sounds from recipes.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/content_tool/content_build.h"
#include "app/content_tool/sound_synth.h"

using namespace Quillon::ContentTool;

int main(int argc, char** argv) {
    CLI::App app{"Content tool of the room-escape collection"};
    app.require_subcommand(1);

    std::string source, destination, recipes, outDir;
    CLI::App* build = app.add_subcommand("build", "build a content folder from its sources");
    build->add_option("source", source, "authored content folder")->required()->check(CLI::ExistingDirectory);
    build->add_option("destination", destination, "folder the game reads")->required();
    CLI::App* synth = app.add_subcommand("synth", "render a sounds.json recipe file to WAV files");
    synth->add_option("recipes", recipes, "the recipe file")->required()->check(CLI::ExistingFile);
    synth->add_option("out", outDir, "output folder")->required();

    CLI11_PARSE(app, argc, argv);
    try {
        if (build->parsed()) {
            const BuildReport r = BuildContent(source, destination);
            std::cout << "content: " << r.built << " built, " << r.upToDate << " up to date\n";
        } else if (synth->parsed()) {
            for (const auto& name : SynthesiseAll(recipes, outDir)) std::cout << name << ".wav\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "escape-content: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
