/*
 * Turns JSON sound recipes into 16-bit samples and WAV files. Each recipe is rendered by reading
 * its voices and note tracks into Voice values, which Mix adds one after another to a shared
 * buffer of doubles. Only when that buffer is complete is it scaled and rounded to integers, so
 * overlapping sounds can go past full scale on the way. One noise generator runs through the whole
 * recipe, which makes the order of voices and tracks part of the result.
 */
#include "app/content_tool/sound_synth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/content/content_json.h"

namespace Quillon::ContentTool {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("sound recipe " + where + ": " + what);
}

// The fallback stands in only for a missing key; a key that is present with null or text fails.
double Number(const Json& j, const char* key, double fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) Fail(where, std::string("'") + key + "' must be a number");
    return it->get<double>();
}

// Note names such as "C4", "F#3", "Bb5" to a frequency; "-" is a rest (0 Hz).
double NoteFrequency(const std::string& note, const std::string& where) {
    if (note == "-") return 0;
    // Semitones from A in the same octave. C4 is -9, so 440 * 2^(-9/12) gives about 261.6 Hz; Bb5
    // is 2 - 1 + 12 = 13, about 932.3 Hz.
    static const std::map<char, int> semis = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
    if (note.size() < 2 || !semis.contains(note[0])) Fail(where, "unknown note '" + note + "'");
    int semitone = semis.at(note[0]);
    size_t i = 1;
    if (note[i] == '#') semitone++, i++;
    else if (note[i] == 'b') semitone--, i++;
    int octave = 0;
    try {
        // A note without an octave, such as "F#", leaves an empty text here; stoi throws and the
        // note is reported as unknown.
        octave = std::stoi(note.substr(i));
    } catch (const std::exception&) {
        Fail(where, "unknown note '" + note + "'");
    }
    return 440.0 * std::pow(2.0, (semitone + (octave - 4) * 12) / 12.0);
}

double Oscillator(const std::string& wave, double phase, std::mt19937& noise) {
    // Phase counts cycles, not radians, so its fraction is the position within one wave.
    const double frac = phase - std::floor(phase);
    if (wave == "sine") return std::sin(2 * std::numbers::pi * frac);
    if (wave == "square") return frac < 0.5 ? 0.6 : -0.6;
    if (wave == "triangle") return 4 * std::abs(frac - 0.5) - 1;
    if (wave == "saw") return 2 * frac - 1;
    // Noise ignores the phase, so a voice's frequency doesn't change it. Each sample draws from
    // the shared generator and so shifts what later noise voices get.
    if (wave == "noise") return std::uniform_real_distribution<double>(-1, 1)(noise);
    return 0;
}

struct Voice {
    std::string wave = "sine";
    // Times are in seconds and frequencies in Hz. A negative freqEnd means the pitch stays at
    // freq.
    double start = 0, length = 0.1, freq = 440, freqEnd = -1, volume = 0.5, attack = 0.005, release = 0.05;
};

// Adds the voice to what is already in the buffer, growing it with silence when the voice ends
// later.
void Mix(std::vector<double>& out, const Voice& v, std::mt19937& noise) {
    const size_t first = static_cast<size_t>(v.start * kSampleRate);
    const size_t count = static_cast<size_t>(v.length * kSampleRate);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Progress from 0 at the first sample to 1 at the last; a single sample would otherwise
        // divide by zero.
        const double k = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0;
        const double f = v.freqEnd >= 0 ? v.freq + (v.freqEnd - v.freq) * k : v.freq;
        // Phase is summed step by step, so a gliding pitch changes speed without a jump in the
        // wave.
        phase += f / kSampleRate;
        double env = 1;
        if (v.attack > 0 && t < v.attack) env = t / v.attack;
        const double tail = v.length - t;
        // The release lies inside the length, not after it: with length 0.1 and release 0.05, the
        // level at 0.075 s is 0.5. Where attack and release overlap, the lower level wins.
        if (v.release > 0 && tail < v.release) env = std::min(env, std::max(0.0, tail / v.release));
        out[first + i] += Oscillator(v.wave, phase, noise) * env * v.volume;
    }
}

Voice ReadVoice(const Json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "a voice must be an object");
    Voice v;
    if (auto w = j.find("wave"); w != j.end()) {
        if (!w->is_string()) Fail(where, "'wave' must be a string");
        v.wave = w->get<std::string>();
        if (v.wave != "sine" && v.wave != "square" && v.wave != "triangle" && v.wave != "saw" && v.wave != "noise")
            Fail(where, "unknown wave '" + v.wave + "'");
    }
    v.start = Number(j, "start", 0, where);
    v.length = Number(j, "length", 0.1, where);
    v.freq = Number(j, "freq", 440, where);
    v.freqEnd = Number(j, "freqEnd", -1, where);
    v.volume = Number(j, "volume", 0.5, where);
    v.attack = Number(j, "attack", 0.005, where);
    v.release = Number(j, "release", 0.05, where);
    if (v.length <= 0 || v.length > 120) Fail(where, "'length' must be in (0, 120] seconds");
    // Mix converts the start to an unsigned sample index, which can't hold a negative time.
    if (v.start < 0) Fail(where, "'start' must not be negative");
    return v;
}

std::vector<int16_t> Render(const Json& r, const std::string& name) {
    if (!r.is_object()) Fail(name, "a recipe must be an object");
    std::mt19937 noise(1234);  // fixed seed: the same recipe always renders the same file
    std::vector<double> mix;
    if (auto voices = r.find("voices"); voices != r.end()) {
        if (!voices->is_array()) Fail(name, "'voices' must be an array");
        for (size_t i = 0; i < voices->size(); ++i) Mix(mix, ReadVoice((*voices)[i], name + ".voices[" + std::to_string(i) + "]"), noise);
    }
    // Tracks: a note sequence played by one voice shape, "C4:1 E4:0.5 -:1" (note:beats).
    if (auto tracks = r.find("tracks"); tracks != r.end()) {
        if (!tracks->is_array()) Fail(name, "'tracks' must be an array");
        // Seconds per beat: tempo 100 gives 0.6.
        const double beat = 60.0 / Number(r, "tempo", 100, name);
        for (size_t i = 0; i < tracks->size(); ++i) {
            const std::string where = name + ".tracks[" + std::to_string(i) + "]";
            const Json& track = (*tracks)[i];
            // Only the wave, freqEnd, volume and envelope of this voice reach the notes; start,
            // length and freq are replaced for each one. A freqEnd makes every note glide to that
            // same pitch.
            Voice shape = ReadVoice(track.value("voice", Json::object()), where + ".voice");
            if (!track.contains("notes") || !track["notes"].is_string()) Fail(where, "'notes' must be a string");
            std::istringstream notes(track["notes"].get<std::string>());
            std::string token;
            // A track's start is in beats, whereas a voice's own start is in seconds.
            double t = Number(track, "start", 0, where) * beat;
            while (notes >> token) {
                const size_t colon = token.find(':');
                double beats = 1;
                if (colon != std::string::npos) {
                    try {
                        beats = std::stod(token.substr(colon + 1));
                    } catch (const std::exception&) {
                        Fail(where, "bad note length in '" + token + "'");
                    }
                }
                const double f = NoteFrequency(token.substr(0, colon), where);
                if (f > 0) {
                    Voice v = shape;
                    v.start = t;
                    v.freq = f;
                    // Gate is the part of the note's time that sounds. At tempo 100, "C4:0.5"
                    // takes 0.3 s and sounds for 0.27 s with the default 0.9.
                    v.length = beats * beat * Number(track, "gate", 0.9, where);
                    Mix(mix, v, noise);
                }
                // Advances by the full note time, for rests too, so the gate never shifts the
                // rhythm.
                t += beats * beat;
            }
            // Keeps the silence of a closing rest or the last note's gate, so the sound lasts the
            // track's full beats.
            if (mix.size() < static_cast<size_t>(t * kSampleRate)) mix.resize(static_cast<size_t>(t * kSampleRate), 0.0);
        }
    }
    // Empty arrays end up here as well as missing ones.
    if (mix.empty()) Fail(name, "a recipe needs 'voices' or 'tracks'");
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    // One gain for the whole mix keeps its balance: a peak of 1.9 gives 0.5, while a peak of 0.4
    // is left as it is.
    const double gain = peak > 0.95 ? 0.95 / peak : 1.0;  // never clip
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<int16_t>(std::lround(mix[i] * gain * 32767));
    return out;
}

}  // namespace

std::vector<int16_t> RenderSound(const std::string& recipesJson, const std::string& name) {
    Json all;
    try {
        all = Platform::ParseContentJson(recipesJson, "recipes");
    } catch (const std::exception& e) {
        Fail(name, e.what());
    }
    if (!all.is_object() || !all.contains(name)) Fail(name, "no such recipe");
    // Only the named recipe is rendered, so a bad field in another one goes unnoticed here.
    return Render(all[name], name);
}

void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int sampleRate) {
    std::ofstream f(path, std::ios::binary);
    // Writes the bytes in memory order; WAV fields are little-endian, so this relies on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8, plus the samples.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    // Bytes per second, at two bytes for each mono sample: 44100 at the default rate.
    u32(static_cast<uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
    // A failed open leaves the stream failed and the writes without effect, so this check catches
    // that too.
    if (!f) throw std::runtime_error("could not write " + path.string());
}

std::vector<std::string> SynthesiseAll(const std::filesystem::path& recipeFile, const std::filesystem::path& outDir) {
    std::ifstream in(recipeFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + recipeFile.string());
    std::stringstream text;
    text << in.rdbuf();
    const Json all = Platform::ParseContentJson(text.str(), recipeFile.string());
    if (!all.is_object()) throw std::runtime_error(recipeFile.string() + ": expected an object of recipes");
    std::filesystem::create_directories(outDir);
    std::vector<std::string> names;
    for (auto it = all.begin(); it != all.end(); ++it) {
        // The recipe is rendered before its file is opened, so a malformed one leaves its own WAV
        // untouched. The exception ends the loop, but files written earlier stay.
        WriteWav(outDir / (it.key() + ".wav"), Render(it.value(), it.key()));
        names.push_back(it.key());
    }
    return names;
}

}  // namespace Quillon::ContentTool
