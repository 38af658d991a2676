// Walkthroughs: a JSON file of player steps (taps, inventory taps, waits, expectations,
// screenshots, pause and resume, app restarts, adverts, a language chosen as in the language
// dialog) played headless against a game session, one report line per step and a closing
// "N passed, M failed" line.
//
// {"room": "study", "scene": "study/Scenes/Title", "saved": {"Clear/study": true}, "steps": [
//    {"tap": "North/Radio"}, {"tapItem": "Key"}, {"press": "East/Lamp"}, {"release": "East/Lamp"}, {"key": "P"},
//    {"wait": 1.5}, {"expectState": {"name": "RadioOn", "value": 1}},
//    {"expectActive": "ItemDetailCanvas"}, {"expectInactive": "MainCanvas/MovePanel/BackButton"},
//    {"expectLog": "Complete"}, {"screenshot": "north.png"}, {"pause": true}, {"resume": true},
//    {"restart": true}, {"expectSaved": {"key": "study/PlayingTime", "value": 0.0}},
//    {"requestVideo": "WatchHint"}, {"expectAd": "rewarded"}, {"watchAd": true}, {"closeAd": true},
//    {"failNextAdLoad": 3}, {"failNextAdShow": true}, {"offline": true}, {"language": "Japanese"},
//    {"expectText": {"object": "SelectLanguageCanvas/Body/Title", "text": "言語"}},
//    {"fetchCatalogue": true}, {"open": "Prefabs/GetKeyPopoup"}, {"openWatchAd": "study"},
//    {"openDownload": "study"}]}
//
// Object paths start at a root object of the loaded scenes. A tap waits (up to 10 s of game
// time) for the input gate to open first, as a player waits for an animation to end; it fails
// when the object is inactive, has no hit area at its centre, is covered there by another
// object, or nothing on its way up listens to pointer events (tapItem and press alike). A step
// during which anything logs an error fails, naming the line, unless expectLog steps right
// after it name that line (the error is what the step is about). The advert
// steps drive the local ad network: requestVideo asks the AdManager for a rewarded video as the
// app's callers do; expectAd names what covers the screen (interstitial, rewarded, none); watchAd
// plays the advert on the screen to its end and closes it, closeAd closes it at once; the next
// load (or N loads) or the next show fails; offline true or false takes the device off the
// network and back. expectText compares a label's text. key presses a keyboard key (a letter or
// digit) for one frame; what the game captures meanwhile is drawn offscreen. A screenshot step also fails when a label
// on the picture has a character no font can draw or text that overflows it, naming the label's
// term and the language. "saved" holds save store values written before the first scene starts
// (progress from an earlier play); expectSaved compares one. A value is written and compared as the
// type its JSON reads as: true or false, an integer, a number with a fraction (float), a text, or
// a list of integers.
// fetchCatalogue fetches the catalogue and the key grant file into the data folder as the home
// screen does; open puts up a template as a new root, as its opener button does; openWatchAd
// opens the watch-advert dialog of a room the player has not released, as the room's tile does,
// with the room's record from the stored catalogue; openDownload opens the download dialog of a
// room whose content is not at the catalogue's version, as its tile does (an update once a
// version has been recorded).
//
// For the whole app, where downloads and fetches run on their own threads: waitFor waits (up to
// 60 s, frames going on) until an object is active, waitUntilGone until none is active at the
// path. catalogue changes one room's record on the content server, as its operator would
// ({"catalogue": {"room": "study", "Version": "2"}}, or without a room the catalogue's own fields,
// {"catalogue": {"DoDisplayNotify": true}}); a walkthrough with such a step plays on a
// private copy of the content server. {"include": "other.json", "from": 1, "to": 77} plays the
// steps 1 to 77 (1-based, both included; either may be left out) of another walkthrough, named
// relative to this one, in place; instead of numbers, "after" and "through" name a step by its
// content ({"after": {"restart": true}, "through": {"expectActive": "TitleCanvas"}}): from the
// step after the first such step, through the first such step from there on.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Quillon::Game {

using SavedValue = std::variant<bool, int32_t, float, std::string, std::vector<int32_t>>;

struct SavedEntry {
    std::string key;
    SavedValue value;
};

struct WalkthroughStep {
    std::string kind;
    std::string text;   // object path, item name, state name, log text or file name
    double number = 0;  // seconds, or the expected state value
    std::string expected;  // the text an expectText step expects
    std::string label;     // "tap North/Radio", for the report
    SavedValue saved;      // the value an expectSaved step expects under `text`
    std::string fields;    // a catalogue step's record fields (a JSON object)
};

struct Walkthrough {
    std::string room;
    std::string scene;
    std::vector<SavedEntry> saved;
    std::vector<WalkthroughStep> steps;
};

// One kind of step as a walkthrough file writes it: {"<name>": <takes>}, and what it does.
struct WalkthroughStepKind {
    const char* name;
    const char* takes;
    const char* does;
};

// Every step kind the runner plays, in the order the authoring guide lists them.
const std::vector<WalkthroughStepKind>& WalkthroughStepKinds();

// Throws std::runtime_error naming the step (its number and text) when the file is malformed.
// Included walkthroughs are read relative to `folder`; without one an include is an error.
Walkthrough ParseWalkthrough(const std::string& json, const std::filesystem::path& folder = {});
// The walkthrough in `file`, its includes read beside it.
Walkthrough ReadWalkthroughFile(const std::filesystem::path& file);

struct WalkthroughResult {
    int passed = 0;
    int failed = 0;
    int frames = 0;
};

struct WalkthroughOptions {
    std::filesystem::path contentRoot;
    std::filesystem::path dataDir;
    std::filesystem::path screenshotDir;  // relative screenshot names land here
    bool takeScreenshots = true;
    std::string language;  // device language code the session starts in ("ja"); empty: default
    bool debugOverlay = false;  // the authoring overlay's keys work (`key` steps show hit areas, inspector)
};

WalkthroughResult RunWalkthrough(const Walkthrough& walkthrough, const WalkthroughOptions& options, std::ostream& out);

}  // namespace Quillon::Game
