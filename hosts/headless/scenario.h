// The scenario language of the headless host: one command a line, '#' starts a comment.
//
//   wait SECONDS            advance virtual time, frame by frame
//   tap X Y                 touch down and up at a design point
//   tap NAME                touch the centre of the top-most visible node with that name (Dice[3])
//   tap IMAGE.png           touch the centre of the top-most visible node showing that image
//   tap IMAGE.png[N]        touch the centre of the Nth visible node showing that image, in the
//                           order the screen made them (from 1)
//   drag X1 Y1 X2 Y2 [S]    touch down at one design point, move in steps to the other over S
//                           seconds (default 0.3), touch up
//   touch down|move|up X Y  one phase of a touch at a design point (a touch that spans frames)
//   back                    the back key
//   background, foreground  the host activity goes to the background (frames stop) and back
//   restart                 the process ends and starts again on the same store
//   faces F1 F2 ...         the next throw deals these faces to dice 1, 2, ...
//   clock +SECONDS          move the wall clock forward
//   dump                    print the state as one JSON line
//   expect PATH OP VALUE    check a value of the state (table.Round_Score[1] >= 300)
//   host NAME true|false    the scripted host's answer (isConnected, showApplovinRewardAd,
//                           showStartAppRewardAd); host missing NAME removes a host method
//   native NAME             the host calls the library's native method NAME; a text it returns is
//                           printed on its own line
//   ads WORDS               the scripted ad plug-in: auto on|off, admob available|unavailable,
//                           unity ready|unready, admob reward|willdismiss|diddismiss,
//                           unity finish completed|skipped|error
//   settle                  wait in real time (at most 10 s) until every HTTP request has its reply
//
// PATH walks the dump: members by name, array elements by [index]. OP is one of == != < <= > >=
// contains. VALUE is a number, true, false, null, a "quoted text" or a JSON list ["a", "b"].
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/geometry.h"
#include "engine/json.h"
#include "hosts/headless/scripted_ad_plugin.h"
#include "services/host_bridge.h"

class HeadlessSession;

struct ScenarioCommand {
    enum class Kind {
        Wait,
        TapPoint,
        TapName,
        TapImage,
        Back,
        Faces,
        Clock,
        Dump,
        Expect,
        HostAnswer,
        HostMissing,
        Native,
        Ads,
        Settle,
        Drag,
        TouchDown,
        TouchMove,
        TouchUp,
        Background,
        Foreground,
        Restart
    };
    int line = 0;
    Kind kind = Kind::Wait;
    float seconds = 0;
    engine::Vec2 point;
    engine::Vec2 dragTo;  // drag: where the touch goes up
    int imageIndex = 0;   // tap IMAGE.png[N]: N; 0 = the top-most
    std::string text;     // node name, image name, expectation path or native method
    std::vector<int> faces;
    std::string op;
    engine::Json value;
    HostMethod hostMethod = HostMethod::isConnected;
    bool answer = false;  // the host method's answer
    ScriptedAdPlugin::Instruction ads = ScriptedAdPlugin::Instruction::AutoOn;
    std::string source;  // the line as written, for messages
};

struct ScenarioError {
    int line = 0;
    std::string message;
};

std::variant<std::vector<ScenarioCommand>, ScenarioError> parseScenario(std::string_view text);

// Follows `path` into `root`; null when a step is missing.
const engine::Json* findPath(const engine::Json& root, std::string_view path);
// True when `actual OP expected` holds (texts that hold numbers compare as numbers).
bool compareValues(const engine::Json& actual, const std::string& op, const engine::Json& expected);

// Runs the commands; dumps go to `out`, failures to `err`. Returns the number of failed checks.
int runScenario(HeadlessSession& session, const std::vector<ScenarioCommand>& commands, std::ostream& out,
                std::ostream& err);
