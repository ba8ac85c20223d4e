#include "engine/random.h"

#include <utility>

#include "engine/log.h"

namespace engine {
namespace {

struct SharedRandom {
    std::mt19937 engine;
    bool seeded = false;
};

SharedRandom& shared() {
    static SharedRandom instance;
    return instance;
}

}  // namespace

std::mt19937& sharedRandom() {
    SharedRandom& r = shared();
    if (!r.seeded) {
        r.engine.seed(std::random_device{}());
        r.seeded = true;
    }
    return r.engine;
}

void seedSharedRandom(std::uint32_t seed) {
    SharedRandom& r = shared();
    r.engine.seed(seed);
    r.seeded = true;
}

int randomInt(int low, int high) {
    if (low > high) {
        log("randomInt: range [%d, %d] is reversed; using [%d, %d]", low, high, high, low);
        std::swap(low, high);
    }
    return std::uniform_int_distribution<int>(low, high)(sharedRandom());
}

}  // namespace engine
