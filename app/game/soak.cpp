/*
 * Drives a headless game session with random input until the wanted number of taps is made or
 * something fails. Run starts the session, then repeats Step and reads the captured log after each
 * one. Step and its helpers return an empty text when all went well and the failure's description
 * otherwise, which Fail turns into the report. The choices draw from one random engine, so adding,
 * dropping or reordering a draw changes what a given seed plays.
 */
#include "app/game/soak.h"

#include <deque>
#include <memory>
#include <ostream>
#include <random>

#include "app/game/game_session.h"
#include "app/game/tap_targets.h"
#include "common/escape_room/title/title_buttons.h"
#include "common/input/input_manager.h"
#include "platform/core/log.h"
#include "platform/ads/simulated_ad_network.h"

namespace Quillon::Game {

namespace {

using Common::Scripts::Input::InputManager;

// How many of the last steps a failure report shows.
constexpr size_t kStepsShown = 20;

class Soak {
public:
    Soak(const SoakOptions& o, std::ostream& out) : o_(o), out_(out), random_(o.seed) {}

    SoakResult Run() {
        // Start is called outside the try below, so an exception from this first start leaves Run
        // and reaches the caller.
        if (!Start()) return Fail("the room's title scene could not be loaded");
        while (result_.taps < o_.taps) {
            std::string failure;
            // An exception becomes a failure text like the others, so the report still gets the
            // seed and the last steps.
            try {
                failure = Step();
            } catch (const std::exception& e) {
                failure = std::string("exception: ") + e.what();
            }
            if (failure.empty()) failure = LoggedError();
            if (!failure.empty()) return Fail(failure);
        }
        // Quit comes before the last look at the log, so errors logged while the session closes
        // fail the soak too.
        session_->Quit();
        if (std::string failure = LoggedError(); !failure.empty()) return Fail(failure);
        result_.passed = true;
        out_ << "soak " << o_.room << ": " << result_.taps << " taps in " << result_.steps << " steps, seed " << o_.seed << ": passed\n";
        return result_;
    }

private:
    bool Start() {
        // The old session is destroyed before the new one is built; assigning alone would have
        // both alive for a moment on the same data folder.
        session_.reset();
        session_ = std::make_unique<GameSession>(SessionOptions{o_.contentRoot, o_.dataDir, o_.room, o_.room + "/Scenes/Title", ""});
        return session_->Start();
    }

    Platform::HeadlessHost& Host() { return session_->host(); }

    // A number in [0, n), the same for the same seed on every machine.
    uint64_t Below(uint64_t n) { return random_() % n; }
    // Moves in thousandths of the range and never reaches `to`: from 0.1 to 2.5, a draw of 500
    // gives 1.3 and the highest, 999, gives 2.4976.
    double Seconds(double from, double to) { return from + (to - from) * static_cast<double>(Below(1000)) / 1000.0; }

    // Taps, holds and restarts are noted before they are carried out, so one that throws is
    // already the last line of the report.
    void Note(std::string step) {
        result_.steps++;
        last_.push_back(std::to_string(result_.steps) + " " + std::move(step));
        if (last_.size() > kStepsShown) last_.pop_front();
    }

    // Reads only the lines added since the last call and returns the first error among them.
    std::string LoggedError() {
        const auto lines = log_.Lines();
        for (size_t i = errorsSeen_; i < lines.size(); ++i)
            if (lines[i].level == Platform::LogLevel::Error) {
                errorsSeen_ = lines.size();
                return "logged an error: \"" + lines[i].text + "\"";
            }
        errorsSeen_ = lines.size();
        return {};
    }

    // As a player waits for an animation or a scene change to let input through.
    std::string WaitForInput() {
        // The limit is counted in frames of game time: with a step of 0.02 s, 20 s are about 1000
        // frames.
        const int frames = static_cast<int>(o_.stuckSeconds / Host().Step());
        for (int i = 0; i < frames; ++i) {
            // An advert that comes up meanwhile pauses the game under it: the next step handles it.
            if (Host().ads().IsCovering()) return {};
            // Looked up again for each frame, since a frame may replace the scene and its manager;
            // a scene without one counts as open.
            InputManager* gate = Host().world().FindFirstComponent<InputManager>();
            if (!gate || gate->CanInput()) return {};
            Host().Frames(1);
        }
        return "the input gate stayed closed for " + std::to_string(static_cast<int>(o_.stuckSeconds)) + " s (a soft-lock)";
    }

    std::string Step() {
        if (Host().ads().IsCovering()) return Advert();
        if (std::string e = WaitForInput(); !e.empty()) return e;
        const std::vector<TapTarget> targets = VisibleTapTargets(Host().world(), Host().pointer());
        if (targets.empty()) {
            Host().Seconds(0.5);
            nothingToTap_ += 0.5;
            Note("wait 0.5 (nothing to tap)");
            // The waits add up over successive steps and start again once a target shows: with a
            // limit of 20 s, the 40th empty wait of 0.5 s fails.
            if (nothingToTap_ >= o_.stuckSeconds)
                return "nothing on the screen took a tap for " + std::to_string(static_cast<int>(o_.stuckSeconds)) + " s (a stuck scene)";
            return {};
        }
        nothingToTap_ = 0;
        // One roll picks the action: 0-1 restart, 2-5 pause, 6-15 wait, 16-21 hold, 22-99 tap.
        // Only holds and taps raise the tap count that ends the run.
        const uint64_t roll = Below(100);
        if (roll < 2) {
            Note("restart");
            session_->Quit();
            return Start() ? std::string{} : "the room did not come back after a restart";
        }
        if (roll < 6) {
            Note("pause, resume");
            Host().Pause();
            Host().Frames(1);
            Host().Resume();
            Host().Frames(1);
            return {};
        }
        if (roll < 16) {
            const double seconds = Seconds(0.1, 2.5);
            Note("wait " + std::to_string(seconds).substr(0, 4));
            Host().Seconds(seconds);
            return {};
        }
        const TapTarget& target = targets[Below(targets.size())];
        // The soak plays the room: its way to the home screen is the player leaving and coming
        // back, as an app restart does (the home app is soaked on its own).
        if (const Platform::GameObject* listener = Platform::FindObjectByPath(Host().world(), target.listenerPath);
            listener && listener->GetComponent<Common::Scripts::EscapeRoom::UI::Title::Button::BackToHomeSceneButton>()) {
            Note("leave for the home screen (" + target.path + "), come back: restart");
            session_->Quit();
            return Start() ? std::string{} : "the room did not come back after a restart";
        }
        if (roll < 22) {
            const double seconds = Seconds(0.3, 1.5);
            Note("hold " + target.path + " " + std::to_string(seconds).substr(0, 4) + " s");
            Host().Press(target.point);
            Host().Seconds(seconds);
            Host().Release(target.point);
        } else {
            Note("tap " + target.path);
            Host().Tap(target.point);
        }
        result_.taps++;
        // Runs a frame within this step, so an error it logs is reported against this tap.
        Host().Frames(1);
        return {};
    }

    // A full-screen advert: watched to its end or closed early, as players do.
    std::string Advert() {
        // Two adverts in three are watched. Either way the close button is then tapped at its
        // centre, worked out from the screen's size.
        const bool watch = Below(3) != 0;
        Note(watch ? "watch the advert" : "close the advert");
        if (watch) Host().ads().WatchToEnd();
        const Platform::ScreenInfo& screen = session_->device().Screen();
        const Platform::Rect close = Platform::LayoutAdVideo({float(screen.width), float(screen.height)}).closeButton;
        Host().Tap({close.x + close.width / 2, close.y + close.height / 2});
        Host().Frames(1);
        return {};
    }

    SoakResult Fail(const std::string& failure) {
        result_.failure = failure;
        out_ << "soak " << o_.room << ": FAILED after " << result_.taps << " taps (step " << result_.steps << "), seed " << o_.seed << ": "
             << failure << "\nlast steps:\n";
        for (const std::string& step : last_) out_ << "  " << step << "\n";
        // One tap more than were counted, because a tap that throws is not counted: if the 38th
        // throws, 37 are counted, and a replay with 37 would stop before it.
        out_ << "replay: escape soak --room " << o_.room << " --taps " << result_.taps + 1 << " --seed " << o_.seed << "\n";
        // There is no session when building one threw during a restart, as Start had already
        // dropped the old one.
        if (session_) session_->Quit();
        return result_;
    }

    const SoakOptions& o_;
    std::ostream& out_;
    // The standard fixes this engine's sequence but not that of its distributions, so Below takes
    // a plain remainder.
    std::mt19937_64 random_;
    std::unique_ptr<GameSession> session_;
    Platform::LogCapture log_;
    // Counts the log lines already read, of every level, not the errors.
    size_t errorsSeen_ = 0;
    double nothingToTap_ = 0;
    std::deque<std::string> last_;
    SoakResult result_;
};

}  // namespace

SoakResult RunSoak(const SoakOptions& options, std::ostream& out) { return Soak(options, out).Run(); }

}  // namespace Quillon::Game
