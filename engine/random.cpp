#include "engine/random.h"

#include <cmath>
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
    return uniformInt(sharedRandom(), low, high);
}

int uniformInt(std::mt19937& engine, int low, int high) {
    // Unsigned arithmetic throughout: the span of [INT_MIN, INT_MAX] does not fit an int.
    const auto base = static_cast<std::uint32_t>(low);
    const std::uint32_t span = static_cast<std::uint32_t>(high) - base;
    if (span == UINT32_MAX) return static_cast<int>(static_cast<std::uint32_t>(engine()) + base);
    const std::uint32_t count = span + 1;
    std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(engine())) * count;
    auto fraction = static_cast<std::uint32_t>(product);
    if (fraction < count) {
        // 2^32 mod count draws would make the low values likelier: those are drawn again.
        const std::uint32_t threshold = (0u - count) % count;
        while (fraction < threshold) {
            product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(engine())) * count;
            fraction = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::uint32_t>(product >> 32) + base);
}

float uniformUnit(std::mt19937& engine) {
    const float unit = static_cast<float>(static_cast<std::uint32_t>(engine())) / 4294967296.0f;
    // A draw near 2^32 rounds up to 1 in float: the range stays open at 1.
    return unit < 1.0f ? unit : std::nextafter(1.0f, 0.0f);
}

}  // namespace engine
