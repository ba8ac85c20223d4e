#include "hosts/headless/headless_host.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "hosts/headless/autoplay.h"
#include "hosts/headless/balance.h"
#include "hosts/headless/scenario.h"
#include "hosts/headless/screenshot.h"
#include "hosts/headless/session.h"

namespace {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int runHeadless(const HostOptions& options) {
    std::vector<ScenarioCommand> commands;
    if (!options.scriptPath.empty()) {
        auto text = readFile(options.scriptPath);
        if (!text) {
            std::fprintf(stderr, "farkle: cannot read script '%s'\n", options.scriptPath.c_str());
            return 2;
        }
        auto parsed = parseScenario(*text);
        if (auto* error = std::get_if<ScenarioError>(&parsed)) {
            std::fprintf(stderr, "%s:%d: %s\n", options.scriptPath.c_str(), error->line, error->message.c_str());
            return 2;
        }
        commands = std::get<std::vector<ScenarioCommand>>(std::move(parsed));
    }

    std::unique_ptr<OffscreenTarget> offscreen;
    std::unique_ptr<engine::Renderer> renderer;
    if (!options.screenshotPath.empty()) {
        offscreen = OffscreenTarget::create(options.size);
        if (!offscreen) {
            std::fprintf(stderr, "farkle: offscreen rendering is not available; no screenshot\n");
            return 1;
        }
        renderer = offscreen->makeRenderer();
    }

    if (options.balanceGames > 0) return runBalance(options);

    HeadlessSession session(options, std::move(renderer));
    int failures = runScenario(session, commands, std::cout, std::cerr);
    if (options.autoplayGames > 0) {
        const AutoplayChoice choice{options.autoplayMode, options.autoplayLevel, options.autoplayRow,
                                    options.autoplayEarn, options.autoplayVerify};
        auto summary = runAutoplay(session, options.autoplayGames, choice);
        std::cout << summary.dump() << std::endl;
    }
    if (offscreen && !offscreen->capture(session.engine(), options.screenshotPath)) {
        std::fprintf(stderr, "farkle: could not write the screenshot '%s'\n", options.screenshotPath.c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
