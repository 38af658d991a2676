/*
 * Plays a scripted run of the game and reports step by step what held. ParseWalkthrough reads the
 * JSON, ExpandSteps puts the steps of included files in place, and ParseStep checks each step, so
 * a malformed script is refused before a session starts. Runner then starts a GameSession, hands
 * the steps in order to Do, and counts a step as failed when Do returns a text or throws, or when
 * an error line was logged that no expectLog step names. A restart replaces the session, while the
 * log, its read positions and the counts carry on.
 */
#include "app/game/walkthrough.h"

#include "app/game/authoring_tools.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <variant>

#include "app/game/game_session.h"
#include "app/game/tap_targets.h"
#include "app/game/text_faults.h"
#include "common/ads/ad_manager.h"
#include "common/constants/constants.h"
#include "common/escape_room/state/state_manager.h"
#include "common/input/input_manager.h"
#include "common/language/language_manager.h"
#include "home/object/room_list_file_operator.h"
#include "home/player_data/contents_release_manager.h"
#include "home/ui/download_popup/download_popup_manager.h"
#include "home/ui/key_dialogs/room_dialogs.h"
#include "platform/content/content_json.h"
#include "platform/core/log.h"
#include "platform/core/screen_capture.h"
#include "platform/input/keyboard_input.h"
#include "platform/render/offscreen_picture.h"
#include "platform/render/scene_renderer.h"
#include "platform/save/save_store.h"
#include "platform/scene2d/components2d.h"
#include "platform/settings/deployment_settings.h"

namespace Quillon::Game {
namespace {

using Json = nlohmann::json;
using Common::Scripts::EscapeRoom::State::StateManager;
using Common::Scripts::Input::InputManager;
using Common::Scripts::Ads::AdNetwork::AdManager;
using Common::Scripts::Ads::AdNetwork::RewardTargetType;

// ParseStep refuses a requestVideo step whose name gives nothing here, which is why Do may
// dereference the result without a test.
std::optional<RewardTargetType> RewardTarget(const std::string& name) {
    for (auto [target, text] : {std::pair{RewardTargetType::GetKey, "GetKey"}, {RewardTargetType::WatchHint, "WatchHint"},
                                {RewardTargetType::WatchAnswer, "WatchAnswer"}, {RewardTargetType::ReleaseOmake, "ReleaseOmake"}})
        if (name == text) return target;
    return std::nullopt;
}

// The room tile's watch-advert dialog.
constexpr const char* kWatchAdPopup = "Prefabs/WatchAdPopup";
constexpr const char* kDownloadPopup = "Prefabs/DownloadPopup";

// The same three words that Do builds from the advert on the screen; the two lists must stay in
// step, since expectAd compares them as text.
bool IsAdExpectation(const std::string& text) { return text == "interstitial" || text == "rewarded" || text == "none"; }

// `index` counts from 0 and the message from 1, so index 0 reads "step 1". ParseStep passes the
// position after includes are expanded, ExpandSteps the position within the file that holds the
// include.
[[noreturn]] void StepError(size_t index, const Json& step, const std::string& what) {
    throw std::runtime_error("walkthrough step " + std::to_string(index + 1) + " (" + Platform::JsonExcerpt(step) + "): " + what);
}

// A room state is a 32-bit integer; nlohmann would wrap a larger number silently.
bool IsStateValue(const Json& v) {
    if (!v.is_number_integer()) return false;
    // nlohmann reads a number without a minus sign as unsigned, so 2147483648 is refused here,
    // while -2147483648 goes to the signed test below and passes.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    return std::in_range<int32_t>(v.get<int64_t>());
}

// The save store value a JSON value stands for; nothing for JSON that is none of them.
std::optional<SavedValue> ToSavedValue(const Json& v) {
    // The JSON's spelling picks the type: true is a bool, 1 an integer, 1.0 a float. A list must
    // hold integers only: [1, 2] is taken, [1, "a"] gives nothing, and [] is an empty list.
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int32_t>();
    if (v.is_number_float()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_array()) {
        std::vector<int32_t> list;
        for (const Json& e : v) {
            if (!e.is_number_integer()) return std::nullopt;
            list.push_back(e.get<int32_t>());
        }
        return list;
    }
    return std::nullopt;
}

// The visit calls Save with the type the variant holds, so an entry is stored under the type that
// CompareSaved would later load it as.
void WriteSaved(Platform::SaveStore& store, const SavedEntry& entry) {
    std::visit([&](const auto& value) { store.Save(entry.key, value); }, entry.value);
}

// Empty when the store holds `expected` under `key` (floats to a thousandth).
std::string CompareSaved(const Platform::SaveStore& store, const std::string& key, const SavedValue& expected) {
    // Tested first, so that a key never saved is told apart from one that holds another value.
    if (!store.KeyExists(key)) return "nothing is saved under it";
    return std::visit(
        [&](const auto& want) -> std::string {
            using T = std::decay_t<decltype(want)>;
            // Loaded as the type of the expected value, not as whatever type was saved; a
            // walkthrough that expects 1.0 reads a float, one that expects 1 an integer.
            const T got = store.Load<T>(key);
            if constexpr (std::is_same_v<T, float>) {
                // With 0.5 expected, 0.5004 passes and 0.502 is told as a difference. Other types
                // must match exactly.
                if (std::abs(got - want) <= 1e-3f) return {};
                return "is " + std::to_string(got);
            } else {
                if (got == want) return {};
                return "holds another value";
            }
        },
        expected);
}

}  // namespace

// ParseStep takes the known step names from this table, so a new kind needs a row here and a
// branch in Do; without the branch the step parses and then fails as "unknown step". It needs a
// branch in ParseStep too, unless it takes a plain non-empty text.
const std::vector<WalkthroughStepKind>& WalkthroughStepKinds() {
    static const std::vector<WalkthroughStepKind> kinds = {
        {"tap", "object path", "presses and releases on the object's centre once the input gate is open (up to 10 s); fails when the "
                               "object is inactive, has no hit area there, is covered there, or nothing listens"},
        {"tapItem", "item name", "taps the item's button in the inventory bar, as tap does"},
        {"press", "object path", "presses on the object's centre and holds, as tap checks it"},
        {"release", "object path", "releases the pointer over the object"},
        {"key", "letter or digit", "presses a keyboard key for one frame"},
        {"wait", "seconds", "runs the game for that long"},
        {"expectState", "{\"name\": state, \"value\": integer}", "the room's state table holds the value"},
        {"expectActive", "object path", "the object is there and active"},
        {"expectInactive", "object path", "the object is absent or inactive"},
        {"expectLog", "log line", "the line was logged since the last expectLog (and an error line it names is expected)"},
        {"expectSaved", "{\"key\": key, \"value\": value}", "the save store holds the value, of the type its JSON reads as"},
        {"expectText", "{\"object\": path, \"text\": text}", "the object's label shows the text"},
        {"screenshot", "file name", "draws the screen offscreen into a PNG; fails on a label that overflows or lacks glyphs"},
        {"pause", "true", "the app goes to the background"},
        {"resume", "true", "the app comes back"},
        {"restart", "true", "quits the app and starts it again on the same data folder"},
        {"language", "language name", "chooses the language as the language dialog does"},
        {"requestVideo", "GetKey, WatchHint, WatchAnswer or ReleaseOmake", "asks the AdManager for a rewarded video"},
        {"expectAd", "interstitial, rewarded or none", "what advert covers the screen"},
        {"watchAd", "true", "watches the advert on the screen to its end and closes it"},
        {"closeAd", "true", "closes the advert on the screen at once"},
        {"failNextAdLoad", "true or a count", "the next advert load (or that many) fails"},
        {"failNextAdShow", "true", "the next advert show fails"},
        {"offline", "true or false", "takes the device off the network, or back on"},
        {"fetchCatalogue", "true", "fetches the catalogue and the key grant file as the home screen does"},
        {"open", "template address", "puts the template up as a new root, as its opener button does"},
        {"openWatchAd", "room id", "opens the watch-advert dialog of a room not yet released, as its tile does"},
        {"openDownload", "room id", "opens the room's download or update dialog, as its tile does"},
        {"waitFor", "object path", "runs the game until the object is active (up to 60 s), while downloads and fetches go on"},
        {"waitUntilGone", "object path", "runs the game until nothing active is at the path (up to 60 s)"},
        {"catalogue", "{\"room\": id, field: value, ...}", "changes the room's record (without a room, the catalogue's own fields) on a "
                                                           "private copy of the content server"},
    };
    return kinds;
}

namespace {

// Turns one JSON object into a step. The loop runs over the object's keys: "comment" is skipped,
// the first other key becomes the kind, and a second one is an error. Each kind with a value of
// its own form fills the label in its branch, and an empty label afterwards marks a step that
// takes a text. Do relies on the checks made here and does not repeat them.
WalkthroughStep ParseStep(size_t index, const Json& j) {
    if (!j.is_object()) StepError(index, j, "a step is an object");
    WalkthroughStep s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "comment") continue;
        if (!s.kind.empty()) StepError(index, j, "a step does one thing; found '" + s.kind + "' and '" + it.key() + "'");
        bool known = false;
        for (const WalkthroughStepKind& k : WalkthroughStepKinds()) known = known || it.key() == k.name;
        if (!known) StepError(index, j, "unknown step '" + it.key() + "'");
        s.kind = it.key();
        const Json& v = it.value();
        if (s.kind == "wait") {
            if (!v.is_number() || v.get<double>() < 0) StepError(index, j, "'wait' takes a number of seconds");
            s.number = v.get<double>();
            s.label = "wait " + v.dump();
        } else if (s.kind == "expectState") {
            // The order of these tests matters: on a const Json, operator[] may only be used with
            // a key that is there, so `contains` comes before it, and the object test before both.
            if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("value") ||
                !IsStateValue(v["value"]))
                StepError(index, j, "'expectState' takes {\"name\": text, \"value\": 32-bit integer}");
            s.text = v["name"].get<std::string>();
            // Kept in the double that `wait` uses as well. A double holds every 32-bit integer
            // exactly, so the casts back to int lose nothing.
            s.number = v["value"].get<int>();
            s.label = "expectState " + s.text + " = " + std::to_string(static_cast<int>(s.number));
        } else if (s.kind == "expectText") {
            if (!v.is_object() || !v.contains("object") || !v["object"].is_string() || !v.contains("text") || !v["text"].is_string())
                StepError(index, j, "'expectText' takes {\"object\": path, \"text\": text}");
            s.text = v["object"].get<std::string>();
            s.expected = v["text"].get<std::string>();
            s.label = "expectText " + s.text + " = " + s.expected;
        } else if (s.kind == "catalogue") {
            // At least one field to change is asked for. {"room": "a"} has size 1, under the 2
            // needed with a room; {"x": 1} is enough for the catalogue's own fields.
            const bool ofRoom = v.is_object() && v.contains("room");
            if (!v.is_object() || (ofRoom && !v["room"].is_string()) || v.size() < (ofRoom ? 2u : 1u))
                StepError(index, j, "'catalogue' takes {\"room\": id, <field>: value, ...} or the catalogue's own {<field>: value, ...}");
            Json fields = v;
            if (ofRoom) {
                s.text = v["room"].get<std::string>();
                fields.erase("room");
            }
            // Carried as text, without the room, and parsed again when the step runs.
            s.fields = fields.dump();
            s.label = "catalogue " + (ofRoom ? s.text + " " : std::string()) + s.fields;
        } else if (s.kind == "expectSaved") {
            // A missing "value" and one the save store has no type for both end as nothing here,
            // so one test below covers the two.
            std::optional<SavedValue> value = v.is_object() && v.contains("value") ? ToSavedValue(v["value"]) : std::nullopt;
            if (!v.is_object() || !v.contains("key") || !v["key"].is_string() || !value)
                StepError(index, j, "'expectSaved' takes {\"key\": text, \"value\": a save store value}");
            s.text = v["key"].get<std::string>();
            s.saved = std::move(*value);
            s.label = "expectSaved " + s.text + " = " + v["value"].dump();
        } else if (s.kind == "pause" || s.kind == "resume" || s.kind == "restart" || s.kind == "watchAd" || s.kind == "closeAd" ||
                   s.kind == "failNextAdShow" || s.kind == "fetchCatalogue") {
            // The JSON itself is compared, type included: neither 1 nor "true" passes for true.
            if (v != true) StepError(index, j, "'" + s.kind + "' takes true");
            s.label = s.kind;
        } else if (s.kind == "failNextAdLoad") {
            // true stands for one failed load and 3 for three; 0, negative numbers and false are
            // refused.
            if (v == true) {
                s.number = 1;
            } else if (v.is_number_integer() && v.get<int>() > 0) {
                s.number = v.get<int>();
            } else {
                StepError(index, j, "'failNextAdLoad' takes true or how many loads fail");
            }
            s.label = "failNextAdLoad " + v.dump();
        } else if (s.kind == "offline") {
            if (!v.is_boolean()) StepError(index, j, "'offline' takes true (offline) or false (online again)");
            s.number = v.get<bool>() ? 1 : 0;
            s.label = "offline " + v.dump();
        } else if (s.kind == "requestVideo" && (!v.is_string() || !RewardTarget(v.get<std::string>()))) {
            // This branch and the next are entered only for a bad value. A good one matches
            // neither, leaves the label empty and is stored as a plain text below.
            StepError(index, j, "'requestVideo' takes GetKey, WatchHint, WatchAnswer or ReleaseOmake");
        } else if (s.kind == "expectAd" && (!v.is_string() || !IsAdExpectation(v.get<std::string>()))) {
            StepError(index, j, "'expectAd' takes interstitial, rewarded or none");
        }
        // No branch above has filled the label, so the step is one of those that take a text.
        if (s.label.empty()) {
            if (!v.is_string() || v.get<std::string>().empty()) StepError(index, j, "'" + s.kind + "' takes a text");
            s.text = v.get<std::string>();
            s.label = s.kind + " " + s.text;
        }
    }
    // The name can be checked only now that the loop has stored the text. The key check after it
    // does the same for Do, which dereferences the key code it looks up.
    if (s.kind == "language" && !Common::Scripts::Types::LanguageTypeFromName(s.text))
        StepError(index, j, "'language' takes one of English, Japanese, Korean, Portuguese, Spanish, Hindi");
    if (s.kind == "key" && !Platform::KeyCodeFromName(s.text)) StepError(index, j, "'key' takes a letter or a digit");
    // Reached by {} and by a step that holds nothing but a comment.
    if (s.kind.empty()) StepError(index, j, "a step needs one of tap, tapItem, press, release, key, wait, expect..., screenshot, pause, resume, restart, language");
    return s;
}

// Finds "Root/Child/..." among the active roots of the loaded scenes.
Platform::GameObject* FindPath(Platform::World& world, const std::string& path) {
    // A path without a slash names a root: substr with npos then keeps the whole path as the
    // root's name.
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    Platform::GameObject* found = nullptr;
    for (const Platform::Scene* scene : {&world.PersistentScene(), &world.ActiveScene()})
        for (const auto& root : scene->roots) {
            // The persistent scene is searched first and the first find stays. A root about to be
            // destroyed is skipped, so a new root of the same name is found in its place. When a
            // root of the right name lacks the child, the search goes on to the next. Inactive
            // objects are returned too, and the callers test ActiveInHierarchy themselves.
            if (found || root->Name() != rootName || root->IsDestroyRequested()) continue;
            found = slash == std::string::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    return found;
}

// Serves included walkthroughs and the catalogue files of the server copy. A file that cannot be
// opened throws, which ends the parsing for the first and fails the step for the second.
Json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("walkthrough: cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return Platform::ParseContentJson(text.str(), file.string());
}

// Plays one walkthrough once. It keeps references to the walkthrough, the options and the output,
// so these must outlive it; the session, the offscreen picture and the copied server folder are
// its own.
class Runner {
public:
    Runner(const Walkthrough& w, const WalkthroughOptions& o, std::ostream& out) : w_(w), o_(o), out_(out) {}

    // The error_code form keeps a failed removal from throwing out of a destructor. The links in
    // the folder are removed as links, so the files of the real server that they point to stay.
    ~Runner() {
        std::error_code ec;
        if (!serverCopy_.empty()) std::filesystem::remove_all(serverCopy_, ec);
    }

    // Exceptions from copying the server or from starting the session leave Run; only those thrown
    // inside a step become that step's failure.
    WalkthroughResult Run() {
        // The copy has to exist before the session starts, because its address goes into the
        // session's options. One copy serves all catalogue steps, and a walkthrough without such
        // steps makes none.
        for (const WalkthroughStep& step : w_.steps)
            if (step.kind == "catalogue" && serverCopy_.empty()) CopyContentServer();
        if (!StartSession()) {
            out_ << "could not start " << w_.scene << "\n";
            if (std::string logged = UnexpectedErrors(kBeforeTheSteps); !logged.empty()) out_ << logged << "\n";
            // Without a session no step can run, so all count as failed: 12 steps give "0 passed,
            // 12 failed".
            result_.failed = static_cast<int>(w_.steps.size());
        } else {
            // What goes wrong while the first scene comes up belongs to no step.
            if (std::string logged = UnexpectedErrors(kBeforeTheSteps); !logged.empty()) {
                result_.failed++;
                out_ << "FAIL 0 start " << w_.scene << ": " << logged << "\n";
            }
            // A failed step does not end the run. Later steps play on whatever screen it left, so
            // one cause can show up as several failures.
            for (size_t i = 0; i < w_.steps.size(); ++i) {
                const WalkthroughStep& step = w_.steps[i];
                std::string failure;
                try {
                    failure = Do(step);
                } catch (const std::exception& e) {
                    failure = e.what();
                }
                // Looked at after each step, also one that failed, so that an error line is
                // reported with the step during which it was logged and not with a later one.
                if (std::string logged = UnexpectedErrors(i); !logged.empty())
                    failure += (failure.empty() ? "" : "; ") + logged;
                if (failure.empty()) {
                    result_.passed++;
                    out_ << "ok   " << (i + 1) << " " << step.label << "\n";
                } else {
                    result_.failed++;
                    out_ << "FAIL " << (i + 1) << " " << step.label << ": " << failure << "\n";
                }
            }
            session_->Quit();
            // With the index past the last step no expectLog step is left to name an error, so any
            // error logged while quitting counts as a failure.
            if (std::string logged = UnexpectedErrors(w_.steps.size()); !logged.empty()) {
                result_.failed++;
                out_ << "FAIL quitting: " << logged << "\n";
            }
        }
        out_ << result_.passed << " passed, " << result_.failed << " failed\n";
        return result_;
    }

private:
    // Expectations of a session start are the expectLog steps the walkthrough opens with.
    static constexpr size_t kBeforeTheSteps = static_cast<size_t>(-1);

    // The error lines logged since the last look that no expectLog step right after step `index`
    // names, as "logged an error: \"...\"" clauses. An error is a fault of the room or the game
    // unless the walkthrough says it is the point of the step.
    std::string UnexpectedErrors(size_t index) {
        // Lines already judged are skipped by errorsChecked_, so an error is reported once.
        const std::vector<Platform::LogLine> lines = log_.Lines();
        std::string out;
        for (size_t i = errorsChecked_; i < lines.size(); ++i) {
            if (lines[i].level != Platform::LogLevel::Error) continue;
            bool expected = false;
            // An expectLog step also covers the error it waited for.
            const size_t first = index == kBeforeTheSteps ? 0 : index < w_.steps.size() && w_.steps[index].kind == "expectLog" ? index : index + 1;
            // Only an unbroken run of expectLog steps counts. With the steps tap, expectLog A,
            // expectLog B, tap, an error during the first tap is expected when its text is exactly
            // A or B. An expectLog further on, behind the second tap, would not cover it.
            for (size_t next = first; next < w_.steps.size() && w_.steps[next].kind == "expectLog"; ++next)
                expected = expected || w_.steps[next].text == lines[i].text;
            if (!expected) out += (out.empty() ? "" : "; ") + std::string("logged an error: \"") + lines[i].text + "\"";
        }
        errorsChecked_ = lines.size();
        return out;
    }

    // Used for the first start and for each restart. What hangs on one session's world (the
    // authoring tools, the capture step) is set up again every time; the saved entries are written
    // only the first time.
    bool StartSession() {
        // Destroyed before the next one is built. Assigning alone would build the new session
        // while the old one still lived.
        session_.reset();
        session_ = std::make_unique<GameSession>(SessionOptions{o_.contentRoot, o_.dataDir, w_.room, w_.scene, o_.language, serverUrl_});
        if (o_.debugOverlay) StartAuthoringTools(session_->host(), {true, w_.room, std::nullopt});
        // The entries go in before Start, so that the first scene already finds them. A restart
        // must not write them again, or it would overwrite what the game has saved since.
        if (!seeded_) {
            for (const SavedEntry& entry : w_.saved) WriteSaved(Platform::SaveStore::Current(), entry);
            seeded_ = true;
        }
        if (o_.takeScreenshots) CaptureWithOffscreenPicture();
        const int64_t before = session_->host().world().FrameCount();
        const bool ok = session_->Start();
        Frames(2);
        // Start may run frames of its own. The counter's growth also holds the 2 that Frames has
        // just added, hence the subtraction: if Start ran 5, the counter grows by 7, 5 are added
        // here and the total is 7.
        result_.frames += static_cast<int>(session_->host().world().FrameCount() - before) - 2;
        return ok;
    }

    Platform::World& World() { return session_->host().world(); }

    // What the game asks to capture (the screenshot tool's key) is drawn offscreen after the
    // frame, as the window would draw it.
    void CaptureWithOffscreenPicture() {
        // The frame step is added to the current world, so this is called again for every new
        // session.
        Platform::ScreenCapture& capture = Platform::ScreenCapture::Current();
        capture.SetWriter([this](const std::filesystem::path& file, std::string& error) { return Picture().Save(World(), file, error); });
        World().AddFrameStep(Platform::FrameStep::Draw, [&capture] { capture.WritePending(); });
    }

    Platform::OffscreenPicture& Picture() {
        // Made on the first use with the screen size of that moment, and kept over restarts. A run
        // that draws nothing never makes one.
        const Platform::ScreenInfo& screen = session_->device().Screen();
        if (!picture_) picture_ = std::make_unique<Platform::OffscreenPicture>(screen.width, screen.height, o_.contentRoot / "app");
        return *picture_;
    }

    // Keeps result_.frames in step with the host. Host calls that run frames themselves (Tap,
    // Press, Release, Seconds) bypass this, so their callers add those frames by hand.
    void Frames(int n) {
        session_->host().Frames(n);
        result_.frames += n;
    }

    // As a player does: wait for running animations and scene changes to let input through.
    std::string WaitForInput() {
        // 600 frames stand for the 10 s of the message, so this limit is in game time and does not
        // depend on the speed of the machine. The InputManager is looked up in each pass, because
        // a scene change can replace it. A screen without one counts as open.
        for (int i = 0; i < 600; ++i) {
            InputManager* gate = World().FindFirstComponent<InputManager>();
            if (!gate || gate->CanInput()) return {};
            Frames(1);
        }
        return "input stayed closed for 10 s";
    }

    // Throws where the other checks return a text; Run catches it and reports the message as the
    // step's failure.
    Platform::GameObject& Object(const std::string& path) {
        Platform::GameObject* o = FindPath(World(), path);
        if (!o || !o->ActiveInHierarchy()) throw std::runtime_error("no active object at '" + path + "'");
        return *o;
    }

    // Runs one step on the current session. An empty return means it held, any other text says why
    // not. Steps that touch the game mostly run one more frame at the end, so that the next step
    // sees the result.
    std::string Do(const WalkthroughStep& s) {
        auto& host = session_->host();
        if (s.kind == "tap" || s.kind == "press" || s.kind == "release") {
            // A release only ends a press already made, so it waits for no gate and asks for no
            // hit: it is sent even when the object is covered by then.
            if (s.kind != "release")
                if (auto e = WaitForInput(); !e.empty()) return e;
            // Looked up after the wait, since the frames run there can create, hide or destroy the
            // object.
            Platform::GameObject& target = Object(s.text);
            const Platform::Vector2 at = host.ScreenPointOf(target.Path());
            if (s.kind != "release")
                if (auto e = TapReaches(host.pointer(), target, at); !e.empty()) return e;
            // Tap runs two frames inside the host, a press or a release one; they are counted here
            // because they do not go through Frames.
            if (s.kind == "tap") host.Tap(at), result_.frames += 2;
            if (s.kind == "press") host.Press(at), result_.frames += 1;
            if (s.kind == "release") host.Release(at), result_.frames += 1;
            Frames(1);
            return {};
        }
        if (s.kind == "key") {  // down for one frame, up the next, as a quick press on a keyboard
            auto& keyboard = Platform::KeyboardInput::Current();
            const Platform::KeyCode key = *Platform::KeyCodeFromName(s.text);
            keyboard.Press(key);
            Frames(1);
            keyboard.Release(key);
            Frames(1);
            return {};
        }
        if (s.kind == "tapItem") {
            if (auto e = WaitForInput(); !e.empty()) return e;
            // The path is sought after the wait for the same reason as a tap's object: the
            // inventory can change while the gate is closed.
            const std::string path = ItemButtonPath(s.text);
            if (path.empty()) return "no button for the item '" + s.text + "' in the inventory";
            const Platform::Vector2 at = host.ScreenPointOf(path);
            if (auto e = TapReaches(host.pointer(), Object(path), at); !e.empty()) return e;
            host.Tap(at);
            result_.frames += 2;
            Frames(1);
            return {};
        }
        if (s.kind == "wait") {
            // How many frames the seconds make is the host's affair, so the number is taken from
            // the world's counter.
            const int64_t before = World().FrameCount();
            host.Seconds(s.number);
            result_.frames += static_cast<int>(World().FrameCount() - before);
            return {};
        }
        if (s.kind == "expectState") {
            StateManager* states = World().FindFirstComponent<StateManager>();
            if (!states) return "no StateManager in the scene";
            const int value = states->AllStates[s.text];
            if (value != static_cast<int>(s.number)) return "is " + std::to_string(value);
            return {};
        }
        if (s.kind == "expectActive" || s.kind == "expectInactive") {
            Platform::GameObject* o = FindPath(World(), s.text);
            // An absent object counts as inactive: it satisfies expectInactive, while expectActive
            // tells "not found" apart from "inactive".
            const bool active = o && o->ActiveInHierarchy();
            if (s.kind == "expectActive" && !active) return o ? "inactive" : "not found";
            if (s.kind == "expectInactive" && active) return "active";
            return {};
        }
        if (s.kind == "expectText") {
            // The label must sit on the named object itself and not on a child, and the object
            // must be active, or Object throws.
            const auto* label = Object(s.text).GetComponent<Platform::TextLabel>();
            if (!label) return "no text label";
            if (label->text != s.expected) return "shows \"" + label->text + "\"";
            return {};
        }
        if (s.kind == "expectSaved") return CompareSaved(Platform::SaveStore::Current(), s.text, s.saved);
        if (s.kind == "expectLog") {
            // Services that log from their own threads (push messaging, adverts) may not have
            // written the line yet: frames go on for a moment before it counts as missing.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            for (;;) {
                const auto lines = log_.Texts();
                // A match moves logChecked_ past the line found, so everything logged before it is
                // used up too. After the lines A and B, expecting B and then A fails unless A is
                // logged again; two equal expectations need two equal lines.
                for (size_t i = logChecked_; i < lines.size(); ++i)
                    if (lines[i] == s.text) {
                        logChecked_ = i + 1;
                        return {};
                    }
                if (std::chrono::steady_clock::now() >= giveUp) return "not logged since the last log expectation";
                Frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (s.kind == "screenshot") {
            // With screenshots turned off the step passes without drawing, so the check for labels
            // that overflow or lack glyphs is left out as well.
            if (!o_.takeScreenshots) return {};
            const std::filesystem::path file = std::filesystem::path(s.text).is_absolute() ? std::filesystem::path(s.text) : o_.screenshotDir / s.text;
            std::string error;
            if (!Picture().Save(World(), file, error)) return error;
            // picture_ is set by now, as the Picture() call above makes it when there is none.
            return DescribeTextFaults(picture_->TextFaults());
        }
        if (s.kind == "pause") {
            host.Pause();
            return {};
        }
        if (s.kind == "resume") {
            host.Resume();
            Frames(1);
            return {};
        }
        if (s.kind == "requestVideo") {  // as a caller of the adverts does: the hint menu, the key dialogs, the bonus
            AdManager* ads = AdManager::Instance();
            if (!ads) return "no AdManager in the scenes";
            ads->RewardBasedVideoShow(*RewardTarget(s.text));
            Frames(1);
            return {};
        }
        if (s.kind == "expectAd") {
            const auto video = host.ads().Video();
            // No video reads as "none", and a video of any format but Rewarded as "interstitial".
            const std::string showing = !video ? "none" : video->format == Platform::AdFormat::Rewarded ? "rewarded" : "interstitial";
            return showing == s.text ? std::string{} : "the screen shows " + showing;
        }
        if (s.kind == "watchAd" || s.kind == "closeAd") {
            if (!host.ads().IsCovering()) return "no advert is on the screen";
            // The only difference between the two steps: both then leave through the close button,
            // closeAd without having watched.
            if (s.kind == "watchAd") host.ads().WatchToEnd();
            const Platform::ScreenInfo& screen = session_->device().Screen();
            // Taken from the layout function for this screen size instead of fixed numbers. The
            // tap goes to the middle of the button: one at x 1000 and 80 wide is tapped at x 1040.
            const Platform::Rect close = Platform::LayoutAdVideo({float(screen.width), float(screen.height)}).closeButton;
            host.Tap({close.x + close.width / 2, close.y + close.height / 2});
            result_.frames += 2;
            Frames(1);
            return {};
        }
        if (s.kind == "failNextAdLoad") {
            // Counts loads still to come; an advert that is already loaded is another matter, for
            // which failNextAdShow exists.
            host.ads().FailNextLoads(static_cast<int>(s.number));
            return {};
        }
        if (s.kind == "failNextAdShow") {
            host.ads().FailNextShow();
            return {};
        }
        if (s.kind == "offline") {
            session_->device().SetInternetReachability(s.number != 0 ? Platform::NetworkReachability::NotReachable
                                                                     : Platform::NetworkReachability::ReachableViaLocalAreaNetwork);
            return {};
        }
        if (s.kind == "language") {
            // As the language dialog does: switched, saved and announced.
            Common::Scripts::LanguageManager::ChangeLanguage(s.text);
            Frames(1);
            return {};
        }
        if (s.kind == "fetchCatalogue") return FetchCatalogue();
        if (s.kind == "waitFor" || s.kind == "waitUntilGone") {
            const bool wantActive = s.kind == "waitFor";
            // Generous: on a loaded machine a sanitizer build's downloads and saves crawl.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            // The object is looked for before the time is checked, so a condition that already
            // holds passes without running a frame. The limit is real time because downloads do
            // not follow the frame count, and the short sleep keeps the loop from racing through
            // frames meanwhile.
            for (;;) {
                Platform::GameObject* o = FindPath(World(), s.text);
                // An absent object is not active, so it ends waitUntilGone and keeps waitFor
                // going.
                if ((o && o->ActiveInHierarchy()) == wantActive) return {};
                if (std::chrono::steady_clock::now() >= giveUp) return wantActive ? "not active within 60 s" : "still active after 60 s";
                Frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (s.kind == "catalogue") return ChangeCatalogue(s.text, Json::parse(s.fields));
        if (s.kind == "open") {  // as an opener button does: the template as a new root
            World().Instantiate(s.text);
            Frames(1);
            return {};
        }
        if (s.kind == "openWatchAd") {
            // As the tile of a room the player has not released does on a tap, with the room's
            // record from the stored catalogue.
            const Home::Scripts::Object::GameInfo catalogue = Home::Scripts::RoomListFileOperator::LoadJson();
            const Home::Scripts::Object::RoomStatus& room = catalogue.GetRoomStatus(s.text);
            // Refused before the dialog is put up, so the failed step leaves no popup on the
            // screen for the steps after it.
            if (Home::Scripts::PlayerData::ContentsReleaseManager::IsReleased(room.Id))
                return "the room is released: its tile would not open the watch-advert dialog";
            Platform::GameObject& dialog = World().Instantiate(kWatchAdPopup);
            auto* manager = dialog.GetComponent<Home::Scripts::UI::WatchAdPopup::WatchAdPopupManager>();
            if (!manager) return std::string(kWatchAdPopup) + " has no WatchAdPopupManager on its root";
            // Init hands the dialog its room before the next frame runs. `room` is a reference and
            // may point into `catalogue`, so the catalogue stays a local that lives until the end
            // of the step.
            manager->Init(room);
            Frames(1);
            return {};
        }
        if (s.kind == "openDownload") {
            // As the tile of a released room whose content is missing or older than the
            // catalogue's does on a tap: download, or update once a version has been recorded.
            using Home::Scripts::UI::DownloadPopup::DownloadPopupManager;
            const Home::Scripts::Object::GameInfo catalogue = Home::Scripts::RoomListFileOperator::LoadJson();
            const Home::Scripts::Object::RoomStatus& room = catalogue.GetRoomStatus(s.text);
            const std::string recorded = DownloadPopupManager::DownloadedVersionOf(room.Id);
            // Equal versions leave nothing to fetch; any other recorded value, also the one for no
            // download at all, goes on to the dialog.
            if (recorded == room.Version) return "the room's content is at the catalogue's version: its tile would not open the download dialog";
            Platform::GameObject& dialog = World().Instantiate(kDownloadPopup);
            auto* manager = dialog.GetComponent<DownloadPopupManager>();
            if (!manager) return std::string(kDownloadPopup) + " has no DownloadPopupManager on its root";
            // The second argument is true for an update: with 1.0 recorded and 1.1 in the
            // catalogue it is true, with NO_DOWNLOADED recorded it is false.
            manager->Init(room, recorded != Common::Scripts::Constants::NO_DOWNLOADED);
            Frames(1);
            return {};
        }
        if (s.kind == "restart") {
            session_->Quit();
            // StartSession destroys the session that `host` refers to, so nothing after this call
            // may use `host`.
            return StartSession() ? std::string{} : "the scene could not be loaded again";
        }
        return "unknown step";
    }

    // As the home screen does when it opens: the catalogue (and the key grant file beside it)
    // fetched into the data folder, frames going on meanwhile.
    std::string FetchCatalogue() {
        // Shared with the task, which may still be running when the wait below gives up; a plain
        // local would be gone by the time the task sets it.
        auto done = std::make_shared<bool>(false);
        // The flag is a parameter and not a capture. A coroutine keeps its parameters in its own
        // frame, while captures live in the lambda object, a temporary that is gone once this
        // statement ends.
        World().StartTask([](std::shared_ptr<bool> flag) -> Platform::Task<void> {
            co_await Home::Scripts::RoomListFileOperator::Download();
            *flag = true;
        }(done));
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The task moves on as frames run, so the loop has to keep running them. After 30 s of
        // real time the step fails, but the task is not cancelled.
        while (!*done && std::chrono::steady_clock::now() < giveUp) {
            Frames(1);
            if (!*done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return *done ? std::string{} : "the catalogue fetch did not end within 30 s";
    }

    // The content server of the settings, copied so that catalogue steps can change it: the
    // catalogue files are copied, the manifest and bundles linked.
    void CopyContentServer() {
        // Runs before any step, so a server that is not a local folder stops the whole walkthrough
        // with an exception instead of failing one step.
        const auto settings = Platform::DeploymentSettings::Load(o_.contentRoot / "app" / Platform::DeploymentSettings::kFileName);
        constexpr std::string_view kFileUrl = "file://";
        if (!settings.contentServerUrl.starts_with(kFileUrl))
            throw std::runtime_error("a catalogue step needs a content server folder (file:), not " + settings.contentServerUrl);
        const std::filesystem::path server = settings.contentServerUrl.substr(kFileUrl.size());
        std::random_device random;
        // Two random numbers in the name keep runs on the same machine apart. The path is stored
        // before the folder is filled, so the destructor also removes a copy that broke off
        // halfway.
        serverCopy_ = std::filesystem::temp_directory_path() / ("escape-server-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(serverCopy_);
        for (const auto& entry : std::filesystem::directory_iterator(server)) {
            const std::filesystem::path to = serverCopy_ / entry.path().filename();
            // ChangeCatalogue rewrites JSON files in place, and writing through a link would
            // change the real server, so these are true copies. The rest is only read and is
            // linked, a subfolder as one link. The link target is made absolute because a relative
            // one would be resolved from the temporary folder.
            if (entry.path().extension() == ".json" && entry.path().filename() != "manifest.json")
                std::filesystem::copy_file(entry.path(), to);
            else
                std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), to);
        }
        // From here on StartSession gives the session this address, also after a restart; while it
        // is empty the settings' own server is used.
        serverUrl_ = std::string(kFileUrl) + serverCopy_.string();
    }

    // The room's record (or with no room, the catalogue itself) in both catalogue files of the
    // server copy, with `fields` replaced.
    std::string ChangeCatalogue(const std::string& room, const Json& fields) {
        // Changes the server's side only: the game sees the new values once it fetches the
        // catalogue again. A catalogue file the server does not have is skipped.
        for (const char* name : {"game_info.json", "game_info_test.json"}) {
            const std::filesystem::path file = serverCopy_ / name;
            if (!std::filesystem::exists(file)) continue;
            Json catalogue = ReadJsonFile(file);
            if (room.empty()) {
                // update replaces the named fields and keeps the others. It does not merge deeper:
                // a field that holds an object or a list is replaced whole.
                catalogue.update(fields);
                std::ofstream(file, std::ios::binary | std::ios::trunc) << catalogue.dump(2);
                continue;
            }
            bool found = false;
            // A catalogue without this list gives no pass through the loop, and so ends in the
            // same "lists no room" message.
            for (Json& record : catalogue["RoomStatuses"])
                if (record.value("Id", "") == room) {
                    record.update(fields);
                    found = true;
                }
            if (!found) return std::string(name) + " lists no room '" + room + "'";
            std::ofstream(file, std::ios::binary | std::ios::trunc) << catalogue.dump(2);
        }
        return {};
    }

    // One clause per faulty label; empty when every label drew cleanly.
    std::string DescribeTextFaults(const std::vector<Platform::TextFault>& faults) {
        std::string out;
        const std::string language = session_->host().localisation().CurrentLanguage();
        for (const Platform::TextFault& f : faults) out += (out.empty() ? "" : "; ") + DescribeTextFault(World(), f, language);
        return out;
    }

    // The inventory shows each item as a button object named after the item's template; the
    // button is found through the item name it carries.
    std::string ItemButtonPath(const std::string& item) {
        std::string found;
        World().ForEachActiveObject([&](Platform::GameObject& o) {
            // The object must be a direct child of one named "Items", so an object of the same
            // name elsewhere is not taken for the button. Only active objects are walked, and
            // returning true ends the walk at the first match; an empty result means that no such
            // button is up.
            if (o.Name() == item && o.Parent() && o.Parent()->Name() == "Items") found = o.Path();
            return !found.empty();
        });
        return found;
    }

    const Walkthrough& w_;
    const WalkthroughOptions& o_;
    std::ostream& out_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<Platform::OffscreenPicture> picture_;
    // Belongs to the runner and not to the session, so lines logged before a restart can still be
    // expected after it, and the two positions below stay valid.
    Platform::LogCapture log_;
    // The position in the log after the last line an expectLog matched. It is separate from
    // errorsChecked_: looking for errors uses up no line that an expectLog may still want.
    size_t logChecked_ = 0;
    size_t errorsChecked_ = 0;
    std::filesystem::path serverCopy_;
    std::string serverUrl_;  // empty: the settings' own server
    bool seeded_ = false;
    WalkthroughResult result_;
};

}  // namespace

namespace {

// Walkthroughs that include each other without end.
constexpr int kMaxIncludeDepth = 8;

// The steps of `j` with every include replaced by the steps it names.
std::vector<Json> ExpandSteps(const Json& j, const std::filesystem::path& folder, int depth) {
    // Works on raw JSON and leaves the checking of steps to ParseStep. Only "steps" is asked of an
    // included file; its room, scene and saved values, if any, are not used.
    if (!j.contains("steps") || !j["steps"].is_array()) throw std::runtime_error("walkthrough: 'steps' must be a list");
    std::vector<Json> out;
    for (size_t i = 0; i < j["steps"].size(); ++i) {
        const Json& step = j["steps"][i];
        if (!step.is_object() || !step.contains("include")) {
            out.push_back(step);
            continue;
        }
        if (!step["include"].is_string()) StepError(i, step, "'include' takes the file of another walkthrough");
        if (folder.empty()) StepError(i, step, "an include needs the walkthrough's own file to be read beside it");
        // The walkthrough itself is depth 0, so files can be nested 8 deep below it. A file that
        // includes itself ends here instead of recursing without end.
        if (depth >= kMaxIncludeDepth) StepError(i, step, "walkthroughs include each other more than " + std::to_string(kMaxIncludeDepth) + " deep");
        // Relative to the file that holds the include, and the recursion passes on the included
        // file's own folder for the includes within it.
        const std::filesystem::path file = folder / step["include"].get<std::string>();
        // Already expanded, so the step numbers and searches below count the steps that the
        // included file's own includes bring in.
        const std::vector<Json> included = ExpandSteps(ReadJsonFile(file), file.parent_path(), depth + 1);
        // A step of the included walkthrough named by its content (without its comment).
        const auto find = [&](const char* key, size_t from) -> size_t {
            for (size_t k = from; k < included.size(); ++k) {
                // Works on a copy, so the step keeps its comment in the result. The rest must
                // equal the given step as a whole, value included.
                Json bare = included[k];
                bare.erase("comment");
                if (bare == step[key]) return k + 1;
            }
            StepError(i, step, std::string("'") + key + "' names a step that " + file.string() + " does not have" +
                                   (from > 0 ? " after step " + std::to_string(from) : ""));
        };
        // Step numbers count from 1 to the size of the expanded list, as in the report of a run;
        // without the key the default is used.
        const auto number = [&](const char* key, size_t otherwise) -> size_t {
            if (!step.contains(key)) return otherwise;
            if (!step[key].is_number_integer() || step[key].get<int64_t>() < 1 || step[key].get<size_t>() > included.size())
                StepError(i, step, std::string("'") + key + "' is a step number of " + file.string() + " (1 to " + std::to_string(included.size()) + ")");
            return step[key].get<size_t>();
        };
        // "after" wins over "from", and "through" over "to". "through" is searched from the first
        // step to be played, so a repeated step works: in A B C B, after B gives step 2 and so
        // from 3, through B is then found as step 4, and C B are played.
        size_t from = step.contains("after") ? find("after", 0) + 1 : number("from", 1);
        const size_t to = step.contains("through") ? find("through", from - 1) : number("to", included.size());
        // from = to + 1 is allowed and plays nothing: after the last of 4 steps, from is 5 and to
        // is 4.
        if (from > to + 1) StepError(i, step, "the steps to play end before they begin");
        if (from > included.size()) from = included.size() + 1;
        out.insert(out.end(), included.begin() + static_cast<std::ptrdiff_t>(from - 1), included.begin() + static_cast<std::ptrdiff_t>(std::max(to, from - 1)));
    }
    return out;
}

}  // namespace

// A bare file name has no parent path, and "." stands in for it, because ExpandSteps takes an
// empty folder to mean that there is no file to read includes beside.
Walkthrough ReadWalkthroughFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return ParseWalkthrough(text.str(), file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
}

// Everything is checked here, before a session exists; the first error found throws and ends the
// parsing.
Walkthrough ParseWalkthrough(const std::string& text, const std::filesystem::path& folder) {
    const Json j = Platform::ParseContentJson(text, "walkthrough");
    if (!j.is_object()) throw std::runtime_error("walkthrough: expected {\"room\", \"scene\", \"steps\"}");
    Walkthrough w;
    for (const char* key : {"room", "scene"}) {
        if (!j.contains(key) || !j[key].is_string()) throw std::runtime_error(std::string("walkthrough: '") + key + "' must be a text");
    }
    w.room = j["room"].get<std::string>();
    w.scene = j["scene"].get<std::string>();
    // Optional. The values follow the same type rules as expectSaved, so 1 is saved as an integer
    // and 1.0 as a float.
    if (j.contains("saved")) {
        if (!j["saved"].is_object()) throw std::runtime_error("walkthrough: 'saved' must be an object of save store values");
        for (auto it = j["saved"].begin(); it != j["saved"].end(); ++it) {
            std::optional<SavedValue> value = ToSavedValue(it.value());
            if (!value) throw std::runtime_error("walkthrough: 'saved' value of '" + it.key() + "' is not a save store value");
            w.saved.push_back({it.key(), std::move(*value)});
        }
    }
    // Expanded before parsing, so the step numbers in error messages match those the run prints:
    // an include of 3 steps in first place makes the step behind it number 4.
    const std::vector<Json> steps = ExpandSteps(j, folder, 0);
    for (size_t i = 0; i < steps.size(); ++i) w.steps.push_back(ParseStep(i, steps[i]));
    return w;
}

// The runner is a temporary that lives until the result has been returned; its destructor then
// clears away the server copy.
WalkthroughResult RunWalkthrough(const Walkthrough& walkthrough, const WalkthroughOptions& options, std::ostream& out) {
    return Runner(walkthrough, options, out).Run();
}

}  // namespace Quillon::Game
