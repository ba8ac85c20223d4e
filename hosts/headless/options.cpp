/*
 * Turns the command line into a HostOptions, or into a message on stderr and nullopt.
 * parseArguments reads one argument list from left to right, a later value replacing an earlier
 * one, and then checks which options go together. parseHostOptions runs it on the command line
 * first; when that names a script whose header holds options or a store, it runs it again on the
 * two lists joined. resolveDefaultPaths is a separate step on the result, which fills only paths
 * that are still empty.
 */
#include "hosts/headless/options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/decimal_text.h"

namespace {

const char* kUsage =
    "usage: farkle [--store FILE] [--assets DIR] [--seed N] [--size WxH] [--offline]\n"
    "              [--config-url URL] [--ca-file FILE] [--quit-after SECONDS]\n"
    "              [--record FILE] [--wall-clock MS]\n"
    "              [--headless [--script FILE] [--autoplay N [--autoplay-mode M] [--autoplay-level L]\n"
    "                           [--autoplay-row R] [--autoplay-earn on|off] [--autoplay-verify]\n"
    "                           [--autoplay-policy heuristic|optimal]\n"
    "                           [--flush-journal FILE]] [--soak EVENTS]\n"
    "                [--balance GAMES [--balance-csv FILE.csv]]\n"
    "                [--screenshot FILE.png [--draw-every-frame]]]\n"
    "       farkle --solve GOAL [--rounds N] [--powers]\n";

// Takes the whole text or fails: from_chars stops at the first character it can't use, so "12x"
// leaves `end` short of the text's end. An empty text, a leading '+' or space and a number too
// large for T fail too.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseNumber(std::string_view text, double& out) {
    const auto number = engine::parseDouble(text);
    if (number) out = *number;
    return number.has_value();
}

// Splits at the first 'x': "1136x640" gives 1136 and 640, while "640x480x2" fails because "480x2"
// is no whole number. Both sides must lie in 16 to 16384, and `out` is written only after both
// have passed.
bool parseSize(std::string_view text, engine::Size& out) {
    auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

std::optional<HostOptions> parseArguments(int argc, char** argv) {
    HostOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument and moves `i` onto it. The chain below calls it only once an
        // option's name has matched, so a failed comparison uses up nothing. With no argument left
        // it returns null and `i` stays put; the condition is then false and the option drops to
        // the last branch, which reports it as incomplete.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        const char* v = nullptr;
        bool good = true;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--store" && (v = value())) {
            o.storePath = v;
        } else if (arg == "--assets" && (v = value())) {
            o.assetDir = v;
        } else if (arg == "--seed" && (v = value())) {
            std::uint32_t seed = 0;
            good = parseNumber(std::string_view(v), seed);
            o.seed = seed;
        } else if (arg == "--size" && (v = value())) {
            good = parseSize(v, o.size);
        } else if (arg == "--script" && (v = value())) {
            o.scriptPath = v;
        } else if (arg == "--autoplay" && (v = value())) {
            good = parseNumber(std::string_view(v), o.autoplayGames) && o.autoplayGames > 0;
        } else if (arg == "--autoplay-mode" && (v = value())) {
            good = parseNumber(std::string_view(v), o.autoplayMode) && o.autoplayMode >= 1 && o.autoplayMode <= 3;
        } else if (arg == "--autoplay-level" && (v = value())) {
            good = parseNumber(std::string_view(v), o.autoplayLevel) && o.autoplayLevel >= 1 && o.autoplayLevel <= 4;
        } else if (arg == "--autoplay-row" && (v = value())) {
            good = parseNumber(std::string_view(v), o.autoplayRow) && o.autoplayRow >= 1 && o.autoplayRow <= 18;
        } else if (arg == "--autoplay-earn" && (v = value())) {
            good = std::string_view(v) == "on" || std::string_view(v) == "off";
            o.autoplayEarn = std::string_view(v) == "on";
        } else if (arg == "--autoplay-verify") {
            o.autoplayVerify = true;
        } else if (arg == "--autoplay-policy" && (v = value())) {
            good = std::string_view(v) == "heuristic" || std::string_view(v) == "optimal";
            o.autoplayOptimal = std::string_view(v) == "optimal";
        } else if (arg == "--solve" && (v = value())) {
            int goal = 0;
            good = parseNumber(std::string_view(v), goal) && goal >= 0 && goal <= 100000;
            o.solveGoal = goal;
        } else if (arg == "--rounds" && (v = value())) {
            good = parseNumber(std::string_view(v), o.solveRounds) && o.solveRounds >= 1 && o.solveRounds <= 30;
        } else if (arg == "--powers") {
            o.solvePowers = true;
        } else if (arg == "--flush-journal" && (v = value())) {
            o.flushJournal = v;
        } else if (arg == "--balance" && (v = value())) {
            good = parseNumber(std::string_view(v), o.balanceGames) && o.balanceGames > 0;
        } else if (arg == "--balance-csv" && (v = value())) {
            o.balanceCsv = v;
        } else if (arg == "--screenshot" && (v = value())) {
            o.screenshotPath = v;
        } else if (arg == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (arg == "--quit-after" && (v = value())) {
            good = parseNumber(std::string_view(v), o.quitAfterSeconds) && o.quitAfterSeconds > 0;
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--config-url" && (v = value())) {
            o.configUrl = v;
        } else if (arg == "--ca-file" && (v = value())) {
            o.caFile = v;
        } else if (arg == "--record" && (v = value())) {
            o.recordPath = v;
        } else if (arg == "--wall-clock" && (v = value())) {
            std::int64_t ms = 0;
            good = parseNumber(std::string_view(v), ms) && ms >= 0;
            o.wallClockStartMs = ms;
        } else if (arg == "--soak" && (v = value())) {
            good = parseNumber(std::string_view(v), o.soakEvents) && o.soakEvents > 0;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            std::fprintf(stderr, "farkle: unknown or incomplete option '%s'\n%s", argv[i], kUsage);
            return std::nullopt;
        }
        // `i` stands on the value by now, so argv[i - 1] is the option's name. Only branches that
        // took a value can clear `good`, so `v` is not null here.
        if (!good) {
            std::fprintf(stderr, "farkle: bad value '%s' for %s\n%s", v, argv[i - 1], kUsage);
            return std::nullopt;
        }
    }
    // The checks on combinations wait until the whole list is read, so that the order of the
    // options does not matter.
    if (!o.headless && (!o.scriptPath.empty() || o.autoplayGames > 0 || !o.screenshotPath.empty() ||
                        o.soakEvents > 0 || o.balanceGames > 0 || !o.flushJournal.empty())) {
        std::fprintf(stderr, "farkle: --script, --autoplay, --soak, --balance and --screenshot need --headless\n%s",
                     kUsage);
        return std::nullopt;
    }
    if (o.drawEveryFrame && o.screenshotPath.empty()) {
        std::fprintf(stderr, "farkle: --draw-every-frame is for --screenshot\n%s", kUsage);
        return std::nullopt;
    }
    // solveGoal is an optional, so --solve 0 counts as given. The other two are noticed by
    // differing from their defaults in HostOptions, so a new default for the rounds has to be
    // changed here too.
    if (!o.solveGoal && (o.solveRounds != 10 || o.solvePowers)) {
        std::fprintf(stderr, "farkle: --rounds and --powers go with --solve GOAL\n%s", kUsage);
        return std::nullopt;
    }
    if (o.headless && o.quitAfterSeconds > 0) {
        std::fprintf(stderr, "farkle: --quit-after is for the window (headless runs end by themselves)\n%s", kUsage);
        return std::nullopt;
    }
    return o;
}

// The header lines of a script: "#! args: ..." and "#! store-json: {...}" (the first of each).
struct ScriptHeader {
    std::vector<std::string> args;
    std::optional<std::string> store;
};

// Scans the whole file, as the two lines may stand anywhere in it, but each must begin at the
// first column. A file that can't be opened gives an empty header. parseScenario drops both lines
// as comments because they start with '#'.
ScriptHeader readScriptHeader(const std::string& path) {
    ScriptHeader header;
    std::ifstream in(path);
    std::string line;
    // Kept apart from `args` being empty: a first args line without words still counts, and later
    // ones are ignored.
    bool haveArgs = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        constexpr std::string_view kArgs = "#! args:", kStore = "#! store-json:";
        if (!haveArgs && line.starts_with(kArgs)) {
            haveArgs = true;
            std::istringstream words(line.substr(kArgs.size()));
            for (std::string word; words >> word;) header.args.push_back(word);
        } else if (!header.store && line.starts_with(kStore)) {
            header.store = line.substr(kStore.size());
        }
    }
    return header;
}

}  // namespace

std::optional<HostOptions> parseHostOptions(int argc, char** argv) {
    // The command line has to be valid alone before the script is opened, so a script's args line
    // can't supply the --headless that --script needs.
    auto options = parseArguments(argc, argv);
    if (!options || options->scriptPath.empty()) return options;
    auto header = readScriptHeader(options->scriptPath);
    if (header.args.empty() && !header.store) return options;
    // The script's options first, then the command line's, which win where both give one.
    std::vector<std::string> words{argc > 0 ? argv[0] : "farkle"};
    words.insert(words.end(), header.args.begin(), header.args.end());
    // With --seed 5 in the script and --seed 9 typed, 9 is read last and stays.
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    std::vector<char*> merged;
    // `words` must be complete before these pointers are taken, since adding to it could move the
    // strings. The options copy the text they keep, so nothing points into `words` after the
    // return.
    for (auto& word : words) merged.push_back(word.data());
    options = parseArguments(static_cast<int>(merged.size()), merged.data());
    if (options) options->startStore = std::move(header.store);
    return options;
}

void resolveDefaultPaths(HostOptions& o, const char* argv0) {
    namespace fs = std::filesystem;
    if (o.assetDir.empty()) {
        std::error_code ec;
        // The link leads to the running program however it was started; argv0 only serves when the
        // link can't be resolved.
        fs::path exe = fs::canonical("/proc/self/exe", ec);
        if (ec) exe = fs::absolute(argv0);
        o.assetDir = (exe.parent_path() / "assets").string();
    }
    // Headless runs (scripts, bots, soaks) never touch the player's store: without --store the
    // headless host gives them a fresh temporary file.
    if (o.storePath.empty() && !o.headless) {
        fs::path base;
        // A variable that is set but empty counts as unset. With only HOME=/home/user the store
        // becomes /home/user/.local/share/farkle/store.json.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            base = xdg;
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            base = fs::path(home) / ".local" / "share";
        } else {
            base = fs::temp_directory_path();
        }
        std::error_code ec;
        fs::create_directories(base / "farkle", ec);
        o.storePath = (base / "farkle" / "store.json").string();
    }
}
