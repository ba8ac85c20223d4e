/*
 * Reads a scenario text into commands and plays them on a headless session. parseScenario checks
 * the whole text before anything runs and stops at the first bad line, so runScenario can rely on
 * the fields that belong to each kind. runScenario goes through the commands in order, reports a
 * failed one with its line and carries on, and returns the number of failures. An expectation
 * takes a snapshot of the session as JSON, finds one value in it with findPath and judges it with
 * compareValues.
 */
#include "hosts/headless/scenario.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/decimal_text.h"
#include "hosts/headless/native_calls.h"
#include "hosts/headless/scripted_host.h"
#include "hosts/headless/session.h"

namespace {

// Carriage returns are cut as well, so scripts with Windows line endings parse the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Cuts the first word off `s` and leaves the remainder trimmed. That is why the parser can test
// `rest.empty()` for "no more arguments"; when nothing is left the word itself is empty.
std::string_view nextWord(std::string_view& s) {
    s = trim(s);
    auto end = s.find_first_of(" \t");
    auto word = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
    return word;
}

bool parseFloat(std::string_view text, float& out) {
    const auto number = engine::parseFloat(text);
    if (number) out = *number;
    return number.has_value();
}

// The number must fill the whole text: "3x", "+3" and an empty text all fail.
bool parseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The quotes decide the type: "100" in quotes becomes a string and a bare 100 a number, which
// compareValues treats differently. A bare word other than true, false and null has to be a number
// or the line is refused.
bool parseValue(std::string_view text, engine::Json& out) {
    if (text == "true") {
        out = true;
    } else if (text == "false") {
        out = false;
    } else if (text == "null") {
        out = nullptr;
    } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        auto parsed = engine::parseJson(text);
        if (!parsed || !parsed->is_string()) return false;
        out = *parsed;
    } else if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        // A whole list, compared element by element: ["admob.show rewarded", "unity.ready rewardedVideo"].
        auto parsed = engine::parseJson(text);
        if (!parsed || !parsed->is_array()) return false;
        out = *parsed;
    } else {
        const auto number = engine::parseDouble(text);
        if (!number) return false;
        out = *number;
    }
    return true;
}

// "Level_pop.png[2]": the image's name and N (from 1); nullopt for anything else.
std::optional<std::string_view> parseIndexedImage(std::string_view text, int& index) {
    // For "Level_pop.png[2]" `open` is 9 and the length 16, so the digits are the 1 character from
    // position 14 and the name is the first 13. The check for ']' also keeps the length from going
    // below zero when the text ends right after '['.
    auto open = text.rfind(".png[");
    if (open == std::string_view::npos || text.back() != ']') return std::nullopt;
    auto digits = text.substr(open + 5, text.size() - open - 6);
    if (!parseInt(digits, index) || index < 1) return std::nullopt;
    return text.substr(0, open + 4);
}

// compareValues has a branch for each of these and answers false for an operator it does not know,
// so a new one must be added in both places.
bool isOperator(std::string_view op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" || op == "contains";
}

// Lets a value stored as text be compared with a number: "100" counts as 100, and true, as a
// boolean or as text, as 1. Null, lists, objects and other text have no number.
std::optional<double> asNumber(const engine::Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (const auto number = engine::parseDouble(s)) return number;
        if (s == "true") return 1.0;
        if (s == "false") return 0.0;
    }
    return std::nullopt;
}

}  // namespace

std::variant<std::vector<ScenarioCommand>, ScenarioError> parseScenario(std::string_view text) {
    using Kind = ScenarioCommand::Kind;
    std::vector<ScenarioCommand> commands;
    int lineNo = 0;
    while (!text.empty()) {
        auto eol = text.find('\n');
        std::string_view raw = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++lineNo;
        std::string_view line = raw;
        if (auto hash = line.find('#'); hash != std::string_view::npos) {
            // '#' inside a quoted value of an expectation is text, not a comment.
            auto quote = line.find('"');
            // `back # leave` is cut to `back`. A script's header line such as `#! store-json:
            // {"a": "b"}` has its '#' before the first quote, so it goes completely despite the
            // quotes.
            if (quote == std::string_view::npos || hash < quote) line = line.substr(0, hash);
        }
        line = trim(line);
        if (line.empty()) continue;

        ScenarioCommand c;
        c.line = lineNo;
        // The text without its comment; reports quote it, and runScenario passes it to noteCommand
        // for some kinds.
        c.source = std::string(line);
        auto fail = [&](std::string why) { return ScenarioError{lineNo, why + ": '" + std::string(line) + "'"}; };
        std::string_view rest = line;
        auto verb = nextWord(rest);
        if (verb == "wait") {
            c.kind = Kind::Wait;
            if (!parseFloat(rest, c.seconds) || c.seconds < 0) return fail("wait needs a number of seconds");
        } else if (verb == "tap") {
            if (rest.empty()) return fail("tap needs X Y, a node name or an image name");
            // Works on a copy, because an image name may contain spaces and `rest` must stay whole
            // for the later branches. Two numbers and nothing more make a point; then come names
            // ending in ".png", then an image with an index, and last a single word as a node
            // name.
            std::string_view probe = rest;
            auto xs = nextWord(probe);
            auto ys = nextWord(probe);
            float x = 0, y = 0;
            if (probe.empty() && parseFloat(xs, x) && parseFloat(ys, y)) {
                c.kind = Kind::TapPoint;
                c.point = {x, y};
            } else if (rest.size() > 4 && rest.substr(rest.size() - 4) == ".png") {
                c.kind = Kind::TapImage;
                c.text = std::string(rest);
            } else if (rest.find(".png[") != std::string_view::npos) {
                // The index starts at 1, so runScenario can take an imageIndex above 0 as the sign
                // that one was given.
                auto indexed = parseIndexedImage(rest, c.imageIndex);
                if (!indexed) return fail("tap IMAGE.png[N] needs a whole N from 1");
                c.kind = Kind::TapImage;
                c.text = std::string(*indexed);
            } else if (rest.find_first_of(" \t") == std::string_view::npos) {
                c.kind = Kind::TapName;
                c.text = std::string(rest);
            } else {
                return fail("tap needs X Y, a node name or an image name");
            }
        } else if (verb == "drag") {
            c.kind = Kind::Drag;
            // The time of a drag that names none; a fifth number replaces it.
            c.seconds = 0.3f;
            float v[4] = {};
            for (auto& coordinate : v) {
                if (!parseFloat(nextWord(rest), coordinate)) return fail("drag needs X1 Y1 X2 Y2 [SECONDS]");
            }
            if (!rest.empty() && (!parseFloat(rest, c.seconds) || c.seconds < 0)) {
                return fail("drag needs X1 Y1 X2 Y2 [SECONDS]");
            }
            c.point = {v[0], v[1]};
            c.dragTo = {v[2], v[3]};
        } else if (verb == "touch") {
            const auto phase = nextWord(rest);
            // Any other word becomes TouchUp for the moment; the check below refuses it before the
            // command is stored.
            c.kind = phase == "down" ? Kind::TouchDown : phase == "move" ? Kind::TouchMove : Kind::TouchUp;
            auto xs = nextWord(rest);
            auto ys = nextWord(rest);
            if ((phase != "down" && phase != "move" && phase != "up") || !parseFloat(xs, c.point.x) ||
                !parseFloat(ys, c.point.y) || !rest.empty()) {
                return fail("touch needs down|move|up X Y");
            }
        } else if (verb == "back" || verb == "background" || verb == "foreground" || verb == "restart") {
            c.kind = verb == "back"         ? Kind::Back
                     : verb == "background" ? Kind::Background
                     : verb == "foreground" ? Kind::Foreground
                                            : Kind::Restart;
            if (!rest.empty()) return fail(std::string(verb) + " takes no argument");
        } else if (verb == "faces") {
            c.kind = Kind::Faces;
            while (!rest.empty()) {
                int face = 0;
                if (!parseInt(nextWord(rest), face) || face < 1 || face > 7) return fail("faces are 1 to 7");
                c.faces.push_back(face);
            }
            if (c.faces.empty() || c.faces.size() > 6) return fail("faces needs 1 to 6 faces");
        } else if (verb == "clock") {
            c.kind = Kind::Clock;
            // The '+' is required and cut off before the number is read, so `clock +3600` gives
            // 3600. A negative number after it is refused: a script can't turn the clock back.
            if (rest.empty() || rest.front() != '+' || !parseFloat(rest.substr(1), c.seconds) || c.seconds < 0) {
                return fail("clock needs +SECONDS");
            }
        } else if (verb == "dump") {
            c.kind = Kind::Dump;
            if (!rest.empty()) return fail("dump takes no argument");
        } else if (verb == "expect") {
            c.kind = Kind::Expect;
            c.text = std::string(nextWord(rest));
            c.op = std::string(nextWord(rest));
            // Path and operator are single words, while the value is all that remains, so quoted
            // text and lists may contain spaces. In `expect rows[0].name == "a b"` the value is
            // the string a b.
            if (c.text.empty() || !isOperator(c.op) || !parseValue(rest, c.value)) {
                return fail("expect needs PATH OP VALUE (OP one of == != < <= > >= contains)");
            }
        } else if (verb == "host") {
            auto first = nextWord(rest);
            auto second = nextWord(rest);
            // The two forms put the method in different places: `host missing NAME` has it second,
            // `host NAME true` first.
            if (first == "missing") {
                c.kind = Kind::HostMissing;
                auto method = hostMethodNamed(second);
                if (!method || !rest.empty()) return fail("host missing needs one host method name");
                c.hostMethod = *method;
            } else {
                c.kind = Kind::HostAnswer;
                auto method = hostMethodNamed(first);
                // Only methods that answer yes or no can be given an answer; `host missing`
                // accepts any known method.
                if (!method || !answersTrueOrFalse(*method) || (second != "true" && second != "false") ||
                    !rest.empty()) {
                    return fail(
                        "host needs NAME true|false (isConnected, showApplovinRewardAd, "
                        "showStartAppRewardAd) or missing NAME");
                }
                c.hostMethod = *method;
                c.answer = second == "true";
            }
        } else if (verb == "native") {
            c.kind = Kind::Native;
            c.text = std::string(rest);
            if (!isNativeMethod(c.text)) return fail("native needs the name of a native method");
        } else if (verb == "ads") {
            c.kind = Kind::Ads;
            auto instruction = ScriptedAdPlugin::parseInstruction(rest);
            if (!instruction) {
                return fail(
                    "ads needs auto on|off, admob available|unavailable, unity ready|unready, "
                    "admob reward|willdismiss|diddismiss or unity finish completed|skipped|error");
            }
            c.ads = *instruction;
        } else if (verb == "settle") {
            c.kind = Kind::Settle;
            if (!rest.empty()) return fail("settle takes no argument");
        } else {
            return fail("unknown command '" + std::string(verb) + "'");
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

// Walks down from the root one dotted step at a time: "rows[1].name" takes the key rows, its
// element 1 (counted from 0), then the key name. An empty path gives the root, and a missing key,
// a bad index or the wrong kind of value gives null. The result points into `root`, which must
// outlive it. As each dot splits the path, a key that contains one can't be reached.
const engine::Json* findPath(const engine::Json& root, std::string_view path) {
    const engine::Json* node = &root;
    while (!path.empty()) {
        auto dot = path.find('.');
        std::string_view step = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        auto bracket = step.find('[');
        std::string key(step.substr(0, bracket));
        // A step may start with its bracket: "[0]" has no key and indexes the current value
        // itself.
        if (!key.empty()) {
            if (!node->is_object()) return nullptr;
            auto it = node->find(key);
            if (it == node->end()) return nullptr;
            node = &*it;
        }
        while (bracket != std::string_view::npos) {
            auto close = step.find(']', bracket);
            if (close == std::string_view::npos) return nullptr;
            int index = 0;
            if (!parseInt(step.substr(bracket + 1, close - bracket - 1), index)) return nullptr;
            if (!node->is_array() || index < 0 || static_cast<std::size_t>(index) >= node->size()) return nullptr;
            node = &(*node)[static_cast<std::size_t>(index)];
            // Searching on from the closing bracket lets one step hold several indexes, as in
            // "grid[1][2]".
            bracket = step.find('[', close);
        }
    }
    return node;
}

bool compareValues(const engine::Json& actual, const std::string& op, const engine::Json& expected) {
    if (op == "contains") {
        // In a list an element has to equal the expected value as a whole; a part of its text is
        // not enough. Only a plain string is searched for a piece of text.
        if (actual.is_array()) {
            for (const auto& item : actual) {
                if (item == expected) return true;
            }
            return false;
        }
        return actual.is_string() && expected.is_string() &&
               actual.get_ref<const std::string&>().find(expected.get_ref<const std::string&>()) !=
                   std::string::npos;
    }
    auto a = asNumber(actual);
    auto e = asNumber(expected);
    // Two strings are compared as text even when both look like numbers, so "0100" differs from
    // "100" and a state hash made only of digits is matched exactly. One number among the two is
    // enough for a comparison by value: "100" equals 100.
    if (a && e && !(actual.is_string() && expected.is_string())) {
        constexpr double kTolerance = 1e-4;  // float fields printed from single precision
        if (op == "==") return std::fabs(*a - *e) <= kTolerance;
        if (op == "!=") return std::fabs(*a - *e) > kTolerance;
        // The tolerance is applied so that the operators agree with each other: 0.99995 against 1
        // is equal, hence also <= and >=, but not <.
        if (op == "<") return *a < *e - kTolerance;
        if (op == "<=") return *a <= *e + kTolerance;
        if (op == ">") return *a > *e + kTolerance;
        if (op == ">=") return *a >= *e - kTolerance;
        return false;
    }
    // Values without a common number can only be equal or different; an ordering between them is
    // false, which the caller reports as a failed expectation.
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    return false;
}

int runScenario(HeadlessSession& session, const std::vector<ScenarioCommand>& commands, std::ostream& out,
                std::ostream& err) {
    using Kind = ScenarioCommand::Kind;
    int failures = 0;
    auto report = [&](const ScenarioCommand& c, const std::string& what) {
        // Counts the failure and returns, so the commands after it still run and one run can show
        // several failures.
        err << "line " << c.line << ": " << what << " (" << c.source << ")\n";
        ++failures;
    };
    for (const auto& c : commands) {
        switch (c.kind) {
            case Kind::Wait:
                session.wait(c.seconds);
                break;
            case Kind::TapPoint:
                session.tap(c.point);
                break;
            case Kind::TapName:
            case Kind::TapImage: {
                // The node is looked up when its turn comes, after the earlier commands have taken
                // effect, so a script has to wait first for a node that appears later.
                auto centre = c.kind == Kind::TapName ? session.centreOfNamed(c.text)
                              : c.imageIndex > 0      ? session.centreOfImage(c.text, c.imageIndex)
                                                      : session.centreOfImage(c.text);
                if (!centre) {
                    std::string which = c.kind == Kind::TapName ? "named '" : "showing '";
                    if (c.imageIndex > 0) which = "number " + std::to_string(c.imageIndex) + " " + which;
                    report(c, "no visible node " + which + c.text + "'");
                    // Leaves only the switch: the tap is skipped and the scenario goes on.
                    break;
                }
                session.tap(*centre);
                break;
            }
            case Kind::Drag:
                session.drag(c.point, c.dragTo, c.seconds);
                break;
            case Kind::TouchDown:
                session.touchDown(c.point);
                break;
            case Kind::TouchMove:
                session.touchMove(c.point);
                break;
            case Kind::TouchUp:
                session.touchUp(c.point);
                break;
            case Kind::Back:
                session.back();
                break;
            case Kind::Background:
                session.background();
                break;
            case Kind::Foreground:
                session.foreground();
                break;
            case Kind::Restart:
                session.restart();
                break;
            case Kind::Faces:
                session.noteCommand(c.source);
                if (!session.forceFaces(c.faces)) report(c, "faces: no table is running");
                break;
            case Kind::Clock:
                session.moveWallClock(c.seconds);
                break;
            case Kind::Dump:
                out << session.snapshot(true).dump() << '\n';
                break;
            case Kind::HostAnswer:
                session.noteCommand(c.source);
                session.host().setAnswer(c.hostMethod, c.answer);
                break;
            case Kind::HostMissing:
                session.noteCommand(c.source);
                session.host().remove(c.hostMethod);
                break;
            case Kind::Native:
                session.noteCommand(c.source);
                // A native method may return no text, and then nothing is printed.
                if (auto text = callNativeMethod(c.text)) out << *text << '\n';
                break;
            case Kind::Ads:
                session.noteCommand(c.source);
                session.adPlugin().apply(c.ads);
                break;
            case Kind::Settle:
                if (!session.settle()) report(c, "settle: some HTTP requests still have no reply after 10 s");
                break;
            case Kind::Expect: {
                // Each expectation takes its own snapshot, so it sees the state after the command
                // before it. The snapshot needs a name here because `actual` points into it.
                auto state = session.snapshot(false);
                const auto* actual = findPath(state, c.text);
                // A path that leads nowhere fails with any operator, != included. A value that is
                // there but null is found, and can be compared with null.
                if (!actual) {
                    report(c, "expect: no value at '" + c.text + "'");
                } else if (!compareValues(*actual, c.op, c.value)) {
                    report(c, "expect failed: " + c.text + " is " + actual->dump() + ", expected " + c.op + " " +
                                  c.value.dump());
                }
                break;
            }
        }
    }
    out.flush();
    return failures;
}
