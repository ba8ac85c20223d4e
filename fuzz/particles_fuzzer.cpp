// The particle property-list reader: a particle file of any bytes, read through the real path (the
// asset folder, the property-list parser, the emitter settings) and then simulated and drawn for a
// few frames of different lengths. A broken file must give an empty system; any settings must give
// a bounded number of particles and no undefined arithmetic.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/temp_directory.h"

namespace {

using fuzz::require;

// Far above any particle file the game ships; the reader promises to cap a system's size.
constexpr std::size_t kMostParticles = 10000;

const test_support::TempDirectory& assetFolder() {
    static test_support::TempDirectory folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test_support::writeFile(assetFolder().file("Fuzz.plist"), fuzz::asText(data, size));
    engine::Services services;
    services.assetRoot = assetFolder().path().string();
    engine::Engine engine(std::move(services));

    auto scene = engine::Scene::create();
    auto* system = scene->addChild(engine::ParticleSystem::create("Fuzz.plist"));
    engine.director().runWithScene(std::move(scene));
    system->setPosition({568, 320});
    if (!system->loaded()) require(!system->isActive(), "a system without settings never emits");

    // Short and long frames: emission catch-up, whole lifetimes passing in one step, a restart.
    for (float dt : {0.0f, 1.0f / 60, 0.5f, 3.0f, 1.0f / 60}) {
        engine.frame(dt);
        require(system->particleCount() <= kMostParticles, "a system keeps a bounded number of particles");
        if (!system->loaded()) require(system->particleCount() == 0, "an empty system has no particles");
    }
    system->resetSystem();
    engine.frame(0.25f);
    system->stopSystem();
    engine.frame(1.0f / 60);
    return 0;
}
