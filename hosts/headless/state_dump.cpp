#include "hosts/headless/state_dump.h"

#include <cstdio>

#include "common/globals.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "services/ad_network.h"

namespace {

// Every layer of every scene on the stack, the bottom one first, adds its state: each screen under
// its class name (the table under "table"), so a screen pushed over another leaves both in the dump.
// The running scene is named by its screen, the first child of a class of its own.
std::string dumpScreens(const engine::Director& director, engine::Json& out) {
    std::string runningName = "none";
    for (std::size_t i = 0; i < director.sceneCount(); ++i) {
        const engine::Scene* scene = director.sceneAt(i);
        std::string name(scene->typeName());
        for (const auto* child : scene->children()) {
            const auto type = child->typeName();
            const bool ownClass = type != "Node" && type != "Layer" && type != "ColorLayer";
            if (ownClass && name == "Scene") name = std::string(type);
            child->dumpState(out);
        }
        if (scene == director.runningScene()) runningName = name;
    }
    return runningName;
}

std::uint64_t fnv1a64(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

void dumpGameState(engine::Engine& engine, std::int64_t wallStartMs, engine::Json& out) {
    out["scene"] = dumpScreens(engine.director(), out);
    out["time"] = engine.elapsedSeconds();
    out["wall_elapsed_ms"] = engine.clock().nowMs() - wallStartMs;
    // Where the shared random engine stands: two runs that look alike but drew differently differ.
    out["random_state"] = randomStateDigest(engine::sharedRandom());
    engine::Json globals = engine::Json::object();
    dumpGlobals(globals);
    out["globals"] = std::move(globals);
    engine::Json store = engine::Json::object();
    for (const auto& [key, value] : engine.store().entries()) store[key] = value;
    out["store"] = std::move(store);
    // Dumps never create the mediator: it appears once the game has made it.
    if (const AdNetwork* network = AdNetwork::existing()) {
        engine::Json state = engine::Json::object();
        network->dumpState(state);
        out["AdNetwork"] = std::move(state);
    }
}

std::string stateHash(const engine::Json& gameState) {
    return hex(fnv1a64(gameState.dump(-1, ' ', false, engine::Json::error_handler_t::replace)));
}

std::string stateHashOf(engine::Engine& engine, std::int64_t wallStartMs) {
    engine::Json state = engine::Json::object();
    dumpGameState(engine, wallStartMs, state);
    return stateHash(state);
}

std::string randomStateDigest(const std::mt19937& random) {
    std::mt19937 copy = random;
    std::string draws;
    for (std::size_t i = 0; i < std::mt19937::state_size; ++i) draws += std::to_string(copy()) + ' ';
    return hex(fnv1a64(draws));
}
