// A small synthesiser for the sample content's sounds: effects and music loops described as
// JSON recipes (oscillator voices with envelopes, note sequences), written as 16-bit mono WAV.
// Authors tweak the recipe and rebuild instead of editing audio by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Quillon::ContentTool {

constexpr int kSampleRate = 22050;

// Renders the recipe named `name` of the recipe file text; throws std::runtime_error naming the
// recipe and the field on malformed input.
std::vector<int16_t> RenderSound(const std::string& recipesJson, const std::string& name);

// Writes every recipe of `recipeFile` to `outDir/<name>.wav`; returns the names written.
std::vector<std::string> SynthesiseAll(const std::filesystem::path& recipeFile, const std::filesystem::path& outDir);

void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int sampleRate = kSampleRate);

}  // namespace Quillon::ContentTool
