/*
 * Plays the game at random for a given number of events and stops at the first broken invariant.
 * Each event scans the running scene for things to aim at, rolls one number to choose an action,
 * performs it through the session, and is followed by a check. All choices come from one seeded
 * generator, so a seed repeats the same choices against the same game behaviour. While frames run,
 * the calls logged by the scripted host and ad plug-in are drained to learn which videos were
 * shown, and their outcomes are scheduled in virtual frames. The result is a report with counts,
 * times, a state hash and, after a failure, its description and the recording's path.
 */
#include "hosts/headless/soak.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "common/globals.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "hosts/headless/native_calls.h"
#include "hosts/headless/recorder.h"
#include "hosts/headless/scripted_ad_plugin.h"
#include "hosts/headless/scripted_host.h"
#include "hosts/headless/session.h"
#include "table/play_area.h"

namespace {

constexpr float kFrame = HeadlessSession::kFrameSeconds;
// A closing panel takes its dimming layer away 0.7 s after the close; two for longer is two open.
constexpr double kTwoDimsLimit = 1.0;
// Frames without any touch listener on, no transition and no video: the screen is stuck.
constexpr long kTouchesOffLimitFrames = 60 * 60;

// Recognises a dimming layer by its exact fill, black with alpha 170. The type name is tested
// first because the cast below is unchecked. The node's own opacity is a separate value, which
// scan() tests.
bool isDimmingLayer(const engine::Node* node) {
    if (node->typeName() != "ColorLayer") return false;
    const auto fill = static_cast<const engine::ColorLayer*>(node)->fillColor();
    return fill.r == 0 && fill.g == 0 && fill.b == 0 && fill.a == 170;
}

// Everything on the running screen a player can aim at: visible named nodes and visible images
// (the nodes behind `tap NAME` and `tap IMAGE.png[N]`), and the number of visible dimming layers.
struct ScreenScan {
    std::vector<engine::Vec2> targets;  // their centres
    int dims = 0;       // dimming layers, the video offer's apart
    int offerDims = 0;  // the video offer's
};

// Walks the tree from the root and drops a whole branch at the first hidden or zero-scaled node,
// so visibility of the ancestors never has to be looked up.
void scan(const engine::Node* node, ScreenScan& out) {
    // Nothing under a hidden node or one at scale 0 is drawn or hit (a closed popup waits so).
    if (!node->isVisible() || node->scaleX() == 0 || node->scaleY() == 0) return;
    // The spin wheel's result popup stays under the video offer that its video button opens: one
    // flow, counted once.
    if (isDimmingLayer(node) && node->opacity() > 0 && node->name() != "Offer_Dim") ++out.dims;
    if (node->name() == "Offer_Dim" && isDimmingLayer(node) && node->opacity() > 0) ++out.offerDims;
    const bool named = !node->name().empty();
    const auto image = node->imageName();
    // A node with both a name and an image gives one target, not two, so it is not picked twice as
    // often.
    if (named || !image.empty()) {
        const auto size = node->contentSize();
        out.targets.push_back(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    }
    for (const auto* child : node->children()) scan(child, out);
}

// Names the screen after the first direct child whose type is not a plain container. The result is
// the key of the per-screen counts and is compared with "Daily_Coin" in check(), so a change here
// affects both.
std::string sceneName(HeadlessSession& session) {
    auto* scene = session.engine().director().runningScene();
    if (!scene) return "none";
    for (const auto* child : scene->children()) {
        const auto type = child->typeName();
        if (type != "Node" && type != "Layer" && type != "ColorLayer") return std::string(type);
    }
    return "Scene";
}

// Returns an empty string when everything holds or no table is running, otherwise a description of
// the first problem. It reads the same dump that scripts see, not the table's fields.
std::string tableInvariants() {
    const Play_Area* table = Play_Area::running();
    if (!table) return {};
    engine::Json out = engine::Json::object();
    table->dumpState(out);
    const auto& t = out["table"];
    int rounds = 0;
    // Rounds are counted from 1 to 10; element 0 is not part of the sum.
    for (int r = 1; r <= 10; ++r) rounds += t["Round_Score"][r].get<int>();
    if (t["Game_Score"].get<int>() != rounds) {
        return "the table's Game_Score " + t["Game_Score"].dump() + " is not the sum of its Round_Score " +
               std::to_string(rounds);
    }
    // Adds one for each panel that claims to be open. Pause and help together give 2 and fail. A
    // notice mode counts only while isPoppupOpen is set, so a leftover mode alone is not taken for
    // an open panel.
    const int open = (t["Pause_Open"].get<bool>() ? 1 : 0) + (t["Help_Open"].get<bool>() ? 1 : 0) +
                     (t["Joker_Panel_Open"].get<bool>() ? 1 : 0) + (t["Farkle_Panel_Open"].get<bool>() ? 1 : 0) +
                     (isPoppupOpen && t["Notice_Mode"].get<int>() > 0 ? 1 : 0) +
                     (t["open_panel"] == "score_board" ? 1 : 0);
    if (open > 1) return "two panels are open at the table: " + t["open_panel"].dump();
    return {};
}

// Both parts of a countdown are zero (stopped) or both are set (running).
std::string timerInvariant(const char* name, std::int64_t end, std::int64_t duration) {
    // Compares the two "is zero" answers: 0 and 0 agree, as do two non-zero values, but an end of
    // 5000 with a duration of 0 gives false against true and is reported.
    if ((end == 0) == (duration == 0)) return {};
    return std::string("the ") + name + " timer is half set: end " + std::to_string(end) + ", duration " +
           std::to_string(duration);
}

}  // namespace

// Returns the first broken rule as text, or an empty string. The totals are checked both in the
// globals and in the store, because the saved value can differ from the one in memory. The rules
// must hold between any two events, not just at rest on one screen.
std::string checkSteadyInvariants(HeadlessSession& session) {
    const auto& store = session.engine().store();
    if (Chips_Total < 0) return "Chips_Total is " + std::to_string(Chips_Total);
    if (Power_Total < 0) return "Power_Total is " + std::to_string(Power_Total);
    if (store.getInt("Chips_Total") < 0) return "the saved Chips_Total is " + store.getString("Chips_Total");
    if (store.getInt("Power_Total") < 0) return "the saved Power_Total is " + store.getString("Power_Total");
    if (auto broken = timerInvariant("reward", nextRewardAdTime, nextRewardAdSeconds); !broken.empty()) return broken;
    if (auto broken = timerInvariant("spin", nextSpinTime, nextSpinSeconds); !broken.empty()) return broken;
    return tableInvariants();
}

namespace {

// Keeps its own copy of what the plug-in and host were told (auto mode, availability, answers) to
// judge whether a logged show call really put a video up. Those copies stay right only if changes
// go through ads(), host() and restart(), and frames must go through its own frame() so that
// frames_ and the videos keep pace.
class Monkey {
public:
    Monkey(HeadlessSession& session, std::uint32_t seed) : s_(session), random_(seed) {}

    SoakReport run(long long events) {
        const auto started = std::chrono::steady_clock::now();
        std::string failure;
        long long done = 0;
        while (done < events && failure.empty()) {
            // Counted before the step, so the number in a failure message starts at 1 and names
            // the event that broke the rule.
            ++done;
            step();
            failure = check();
        }
        if (!failure.empty()) {
            failure = "event " + std::to_string(done) + " on " + sceneName(s_) + ": " + failure;
            // Written into the recording itself, so the scenario shows the place where the rule
            // broke.
            if (auto* recorder = s_.recorder()) recorder->comment("soak: an invariant broke at " + failure);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        engine::Json kinds = engine::Json::object();
        for (const auto& [kind, n] : counts_) kinds[kind] = n;
        engine::Json screens = engine::Json::object();
        for (const auto& [screen, n] : screens_) screens[screen] = n;
        SoakReport report;
        report.failure = failure;
        report.summary = {{"soak_events", done},
                          {"events_by_kind", std::move(kinds)},
                          {"screens", std::move(screens)},
                          {"restarts", counts_["restart"]},
                          {"virtual_seconds", static_cast<double>(frames_) * kFrame},
                          {"wall_seconds", wall},
                          {"failure", failure.empty() ? engine::Json(nullptr) : engine::Json(failure)},
                          {"state_hash", s_.stateHash()}};
        if (auto* recorder = s_.recorder(); recorder && !failure.empty()) report.summary["scenario"] = recorder->path();
        return report;
    }

private:
    // Rolls from 1 to 1000, so the limits in step() are thousandths: 520 means 52 %.
    int percent() { return engine::uniformInt(random_, 1, 1000); }
    int between(int low, int high) { return engine::uniformInt(random_, low, high); }
    float anywhere(float high) { return engine::uniformUnit(random_) * high; }
    bool chance(int perThousand) { return between(1, 1000) <= perThousand; }
    // `from` must not be empty, since the upper bound would then be -1; callers test this first.
    engine::Vec2 pick(const std::vector<engine::Vec2>& from) {
        return from[static_cast<std::size_t>(between(0, static_cast<int>(from.size()) - 1))];
    }

    void wait(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }

    // The frame is counted before the videos are looked at, so due frames are measured from the
    // frame that has just run. Touches are not judged in the background, where none are expected.
    void frame() {
        s_.frame();
        ++frames_;
        if (!background_) noteTouches();
        watchVideos();
    }

    // Words the plug-in does not understand are ignored and not recorded. Otherwise the
    // instruction is noted, applied, and mirrored in the flags that watchVideos() relies on.
    void ads(const std::string& words) {
        auto instruction = ScriptedAdPlugin::parseInstruction(words);
        if (!instruction) return;
        s_.noteCommand("ads " + words);
        s_.adPlugin().apply(*instruction);
        using I = ScriptedAdPlugin::Instruction;
        if (*instruction == I::AdMobAvailable || *instruction == I::AdMobUnavailable) {
            adMobAvailable_ = *instruction == I::AdMobAvailable;
        }
        if (*instruction == I::UnityReady || *instruction == I::UnityUnready) unityReady_ = *instruction == I::UnityReady;
        if (*instruction == ScriptedAdPlugin::Instruction::AutoOn) autoOn_ = true;
        if (*instruction == ScriptedAdPlugin::Instruction::AutoOff) {
            // The outcomes the plug-in had pending are dropped: the monkey delivers them now.
            autoOn_ = false;
            // A new due time 30 to 300 frames ahead, which is 0.5 to 5 s.
            for (auto& video : autoVideos_) ownVideos_.push_back({video.network, frames_ + between(30, 300)});
            autoVideos_.clear();
        }
    }

    // `line` is the scenario text for the same answer that `method` and `value` set. The two must
    // agree, because only the text reaches the recording.
    void host(const std::string& line, HostMethod method, bool value) {
        s_.noteCommand(line);
        s_.host().setAnswer(method, value);
        if (method == HostMethod::showApplovinRewardAd) applovinShows_ = value;
        if (method == HostMethod::showStartAppRewardAd) startAppShows_ = value;
    }

    void native(const std::string& name) {
        s_.noteCommand("native " + name);
        callNativeMethod(name);
    }

    // Shown videos: with auto on the plug-in ends them after 2 s; otherwise the monkey gives each an
    // outcome (watched, closed early, failed) a few seconds later, and answers the host's videos
    // with the native success or failure callback.
    struct Video {
        std::string network;  // "admob", "unity", "host"
        // Measured against frames_, so jumps of the wall clock do not bring an outcome nearer.
        long long dueFrame;
    };

    // Draining the call lists every frame means each show is seen once. Videos in autoVideos_ only
    // mark the screen as covered until the plug-in ends them; those in ownVideos_ wait for
    // deliver().
    void watchVideos() {
        for (const auto& call : s_.adPlugin().takeCalls()) {
            // A show the plug-in could not serve puts nothing on the screen.
            std::string network = call.starts_with("admob.show") && adMobAvailable_  ? "admob"
                                  : call.starts_with("unity.show") && unityReady_ ? "unity"
                                                                                   : "";
            if (network.empty()) continue;
            if (autoOn_) {
                // 2 s are 120 frames; the extra one keeps the entry until the plug-in's own ending
                // has passed.
                autoVideos_.push_back({network, frames_ + 121});
            } else {
                ownVideos_.push_back({network, frames_ + between(30, 600)});
            }
        }
        for (const auto& call : s_.host().takeCalls()) {
            if ((call == "showApplovinRewardAd" && applovinShows_) || (call == "showStartAppRewardAd" && startAppShows_)) {
                ownVideos_.push_back({"host", frames_ + between(30, 600)});
            }
        }
        std::erase_if(autoVideos_, [&](const Video& v) { return v.dueFrame <= frames_; });
        // The index stays put after an erase, because the next video slides into that slot. The
        // network name is copied and the entry removed before delivery, so the video no longer
        // counts as on screen when its callbacks run.
        for (std::size_t i = 0; i < ownVideos_.size();) {
            if (ownVideos_[i].dueFrame > frames_) {
                ++i;
                continue;
            }
            const auto network = ownVideos_[i].network;
            ownVideos_.erase(ownVideos_.begin() + static_cast<long>(i));
            deliver(network);
        }
    }

    // Outcome 1 is watched, 2 closed early, 3 failed. For admob, 1 sends reward, willdismiss and
    // diddismiss, 2 leaves out the reward, and 3 sends diddismiss alone. The host has a single
    // failure callback, which serves both 2 and 3. Each is counted under a key such as "video
    // admob 1".
    void deliver(const std::string& network) {
        const int outcome = between(1, 3);
        ++counts_["video " + network + " " + std::to_string(outcome)];
        if (network == "host") {
            native(outcome == 1 ? "rewardAdSuccessCallback" : "rewardAdFailedCallback");
        } else if (network == "admob") {
            if (outcome == 1) ads("admob reward");
            if (outcome <= 2) ads("admob willdismiss");
            ads("admob diddismiss");
        } else {
            ads(outcome == 1 ? "unity finish completed" : outcome == 2 ? "unity finish skipped" : "unity finish error");
        }
    }

    bool videoOnScreen() const { return !ownVideos_.empty() || !autoVideos_.empty(); }

    // Any frame with a listener on, a transition or a video sets the count back to 0, so it
    // measures one unbroken stretch without touches.
    void noteTouches() {
        const auto& director = s_.engine().director();
        if (s_.acceptsTouches() || director.inTransition() || videoOnScreen()) {
            touchesOffFrames_ = 0;
        } else {
            ++touchesOffFrames_;
        }
    }

    // One roll picks the action and the limits are cumulative, so each branch covers the gap from
    // the limit before it: back is 651 to 700, or 5 %. The targets are scanned before acting and
    // describe the screen as the event found it.
    void step() {
        const auto screen = sceneName(s_);
        ++screens_[screen];
        ScreenScan here;
        if (auto* scene = s_.engine().director().runningScene()) scan(scene, here);
        const int roll = percent();
        // In the background only three things can happen: the clock jumps (30 %), frames pass (30
        // %) or the game returns (40 %). The early return also skips the closing wait.
        if (background_) {
            // Away: the world goes on, then the player comes back.
            if (roll <= 300) {
                s_.moveWallClock(between(1, 7200));
                ++counts_["clock"];
            } else if (roll <= 600) {
                wait(between(1, 120));
            } else {
                s_.foreground();
                background_ = false;
                ++counts_["foreground"];
            }
            return;
        }
        // With nothing to aim at, a roll of up to 520 falls through to the tap at a random point
        // below.
        if (roll <= 520 && !here.targets.empty()) {
            s_.tap(pick(here.targets));
            ++counts_["tap"];
        } else if (roll <= 600) {
            s_.tap({anywhere(1136), anywhere(640)});
            ++counts_["tap anywhere"];
        } else if (roll <= 650) {
            // A drag from something on the screen (the stake knob, the wheel) or anywhere.
            engine::Vec2 from{anywhere(1136), anywhere(640)};
            if (!here.targets.empty() && chance(700)) {
                from = pick(here.targets);
            }
            const engine::Vec2 to{anywhere(1136), anywhere(640)};
            const int moves = between(1, 30);
            // Repeats the session's drag step by step instead of calling it, because the frames
            // between moves must go through this class's frame() to be counted and watched for
            // videos.
            s_.touchDown(from);
            for (int i = 1; i <= moves; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(moves);
                s_.touchMove(from + (to - from) * t);
                frame();
            }
            s_.touchUp(to);
            ++counts_["drag"];
        } else if (roll <= 700) {
            s_.back();
            ++counts_["back"];
        } else if (roll <= 900) {
            // Plain waits such as this one are not counted, so the numbers in events_by_kind need
            // not add up to soak_events.
            wait(between(0, 40));
        } else if (roll <= 930) {
            wait(between(60, 1200));
            ++counts_["long wait"];
        } else if (roll <= 945) {
            // A jump of the device clock: seconds, an hour, a few hours.
            const int kind = between(1, 3);
            s_.moveWallClock(kind == 1 ? between(1, 120) : kind == 2 ? 3600 : between(3600, 4 * 3600));
            ++counts_["clock"];
        } else if (roll <= 960) {
            // "auto on" stands twice, which makes it 2 chances in 7 against 1 for each other
            // entry.
            static const char* kAds[] = {"auto on", "auto on", "auto off", "admob available", "admob unavailable",
                                         "unity ready", "unity unready"};
            ads(kAds[between(0, 6)]);
            ++counts_["ads"];
        } else if (roll <= 975) {
            const bool on = chance(600);
            host(std::string("host isConnected ") + (on ? "true" : "false"), HostMethod::isConnected, on);
            ++counts_["network"];
        } else if (roll <= 982) {
            const bool applovin = chance(500), shows = chance(500);
            host(std::string("host ") + (applovin ? "showApplovinRewardAd " : "showStartAppRewardAd ") +
                     (shows ? "true" : "false"),
                 applovin ? HostMethod::showApplovinRewardAd : HostMethod::showStartAppRewardAd, shows);
            ++counts_["host video"];
        } else if (roll <= 997) {
            s_.background();
            background_ = true;
            ++counts_["background"];
        } else {
            // Rolls 998 to 1000, so about 3 events in 1000 restart the process.
            restart();
        }
        // Zero frames is a possible draw, in which case the next event strikes before the game has
        // run another frame.
        wait(between(0, 12));
    }

    // frames_, the counts and the random generator carry on, so the report covers the whole run.
    // Pending videos are dropped because the plug-in and host that showed them no longer exist.
    void restart() {
        s_.restart();
        ++counts_["restart"];
        // A new process: the scripted host and plug-in are new, so are their defaults.
        autoOn_ = adMobAvailable_ = unityReady_ = true;
        applovinShows_ = startAppShows_ = false;
        ownVideos_.clear();
        autoVideos_.clear();
        touchesOffFrames_ = 0;
        dimsSinceFrame_.reset();
    }

    // Runs once after each event, not each frame. The touch count it reads is kept up by
    // noteTouches(), while the dimming layers are scanned afresh here.
    std::string check() {
        if (auto broken = checkSteadyInvariants(s_); !broken.empty()) return broken;
        if (touchesOffFrames_ > kTouchesOffLimitFrames) {
            return "no touch listener has been on for " + std::to_string(touchesOffFrames_ / 60) +
                   " s of frames (no transition, no video)";
        }
        ScreenScan here;
        if (auto* scene = s_.engine().director().runningScene()) scan(scene, here);
        // The offer counts as a panel of its own except over the wheel's result popup.
        const bool overResult = sceneName(s_) == "Daily_Coin";
        // On Daily_Coin one dimming layer plus the offer's is 1 panel; on another screen the same
        // pair is 2. The offer alone is 1 everywhere.
        const int panels = here.dims + (overResult && here.dims > 0 ? 0 : here.offerDims);
        if (panels > 1) {
            // Remembers the frame count at the first check that finds more than one panel. Only
            // when a later check still finds them, over 1 s of virtual time on, is it a failure,
            // which leaves closing panels time to fade.
            if (!dimsSinceFrame_) dimsSinceFrame_ = frames_;
            if (static_cast<double>(frames_ - *dimsSinceFrame_) * kFrame > kTwoDimsLimit) {
                return std::to_string(panels) + " modal panels' dimming layers have been up for more than " +
                       std::to_string(kTwoDimsLimit) + " s";
            }
        } else {
            dimsSinceFrame_.reset();
        }
        return {};
    }

    HeadlessSession& s_;
    // Separate from the engine's shared random numbers, so the monkey's draws do not use up the
    // game's sequence.
    std::mt19937 random_;
    std::map<std::string, long long> counts_;
    std::map<std::string, long long> screens_;
    // Total frames run by this class, never reset, as due times and dimsSinceFrame_ are measured
    // against it.
    long long frames_ = 0;
    bool background_ = false;
    bool autoOn_ = true;
    bool adMobAvailable_ = true, unityReady_ = true;  // as the scripted plug-in is told
    bool applovinShows_ = false, startAppShows_ = false;
    std::vector<Video> ownVideos_, autoVideos_;
    long touchesOffFrames_ = 0;
    std::optional<long long> dimsSinceFrame_;
};

}  // namespace

// Each call starts a new Monkey whose flags assume the plug-in and host are at their defaults, so
// the session should not have had them changed beforehand.
SoakReport runSoak(HeadlessSession& session, long long events, std::uint32_t seed) {
    return Monkey(session, seed).run(events);
}
