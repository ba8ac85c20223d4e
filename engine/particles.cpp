// Particle systems. Sections: the emitter settings read from the property list, emission, the
// per-frame simulation (gravity and radial modes), drawing.
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/plist.h"
#include "engine/textured_quad.h"

namespace engine {

// ---- settings --------------------------------------------------------------------------------------

struct ColorF {
    // Kept as floats until drawing because one frame's change can be smaller than a byte step: a
    // full fade over 10 s at 60 frames a second moves 1/600, less than 1/255.
    float r = 1, g = 1, b = 1, a = 1;  // 0-1
};

// Filled once by readConfig and only read afterwards. Each variance is the largest offset either
// way from its base value: angle 90 with angleVariance 10 starts particles anywhere from 80 to 100
// degrees.
struct ParticleConfig {
    enum class Mode { Gravity, Radial };
    Mode mode = Mode::Gravity;
    // Both the cap on live particles and, through emissionRate, the pace: 50 with a lifespan of 1
    // s gives 50 per second, one every 0.02 s. Zero makes the rate 0, and update then emits
    // nothing.
    int maxParticles = 50;
    // update tests for duration >= 0, so any negative value runs without end, while 0 ends
    // emission in the first update that reaches the check.
    float duration = -1;                       // seconds; -1 = emits until stopped
    float angle = 90, angleVariance = 0;       // degrees, counter-clockwise from +x
    float lifespan = 1, lifespanVariance = 0;  // seconds
    float startSize = 16, startSizeVariance = 0;
    // Any negative finishSize counts as "keep"; finishSizeVariance is then ignored and its random
    // draw is skipped.
    float finishSize = -1, finishSizeVariance = 0;  // -1 = keeps the start size
    ColorF startColor, startColorVariance{0, 0, 0, 0};
    ColorF finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;  // degrees
    Vec2 sourceVariance;                                                                           // points
    // Gravity mode.
    float speed = 0, speedVariance = 0;  // points per second
    Vec2 gravity;                        // points per second squared
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    // Radial mode: particles circle the emitter from maxRadius towards minRadius.
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees per second
    std::string textureFileName;

    // Enough particles per second to keep maxParticles alive on average.
    float emissionRate() const { return lifespan > 0 ? static_cast<float>(maxParticles) / lifespan : 0; }
};

namespace {

// A system this large would be a broken file, not a design: keep memory bounded.
constexpr int kMaxParticlesLimit = 10000;
constexpr std::uint32_t kRandomSeed = 0x5EED;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// Builds each key from the prefix and a channel name, so "startColor" looks up "startColorRed" and
// so on; each channel has its own fallback.
ColorF readColor(const PropertyList& list, const std::string& prefix, ColorF fallback) {
    auto channel = [&](const char* name, float value) {
        return static_cast<float>(list.number(prefix + name, value));
    };
    return {channel("Red", fallback.r), channel("Green", fallback.g), channel("Blue", fallback.b),
            channel("Alpha", fallback.a)};
}

// The struct's own defaults are passed as fallbacks, so they are written down in one place. Only
// maxParticles is limited here; lifetimes, sizes and colours are clamped for each particle in
// initParticle.
std::unique_ptr<ParticleConfig> readConfig(const PropertyList& list) {
    auto c = std::make_unique<ParticleConfig>();
    auto get = [&list](const char* key, float fallback) {
        return static_cast<float>(list.number(key, fallback));
    };
    // Exactly 1 selects radial mode; every other number falls to gravity mode.
    c->mode =
        list.number("emitterType", 0) == 1 ? ParticleConfig::Mode::Radial : ParticleConfig::Mode::Gravity;
    // Clamped before the conversion: a count beyond int's range cannot be converted at all.
    c->maxParticles = static_cast<int>(std::clamp(list.number("maxParticles", c->maxParticles), 0.0,
                                                  static_cast<double>(kMaxParticlesLimit)));
    c->duration = get("duration", c->duration);
    c->angle = get("angle", c->angle);
    c->angleVariance = get("angleVariance", c->angleVariance);
    c->lifespan = get("particleLifespan", c->lifespan);
    c->lifespanVariance = get("particleLifespanVariance", c->lifespanVariance);
    c->startSize = get("startParticleSize", c->startSize);
    c->startSizeVariance = get("startParticleSizeVariance", c->startSizeVariance);
    c->finishSize = get("finishParticleSize", c->finishSize);
    c->finishSizeVariance = get("finishParticleSizeVariance", c->finishSizeVariance);
    c->startColor = readColor(list, "startColor", c->startColor);
    c->startColorVariance = readColor(list, "startColorVariance", c->startColorVariance);
    c->finishColor = readColor(list, "finishColor", c->finishColor);
    c->finishColorVariance = readColor(list, "finishColorVariance", c->finishColorVariance);
    c->rotationStart = get("rotationStart", c->rotationStart);
    c->rotationStartVariance = get("rotationStartVariance", c->rotationStartVariance);
    c->rotationEnd = get("rotationEnd", c->rotationEnd);
    c->rotationEndVariance = get("rotationEndVariance", c->rotationEndVariance);
    c->sourceVariance = {get("sourcePositionVariancex", 0), get("sourcePositionVariancey", 0)};
    c->speed = get("speed", c->speed);
    c->speedVariance = get("speedVariance", c->speedVariance);
    c->gravity = {get("gravityx", 0), get("gravityy", 0)};
    c->radialAcceleration = get("radialAcceleration", c->radialAcceleration);
    // The file's key is shorter than the member name here and for the tangential variance, so the
    // key strings cannot be derived from the members.
    c->radialAccelerationVariance = get("radialAccelVariance", c->radialAccelerationVariance);
    c->tangentialAcceleration = get("tangentialAcceleration", c->tangentialAcceleration);
    c->tangentialAccelerationVariance = get("tangentialAccelVariance", c->tangentialAccelerationVariance);
    c->maxRadius = get("maxRadius", c->maxRadius);
    c->maxRadiusVariance = get("maxRadiusVariance", c->maxRadiusVariance);
    c->minRadius = get("minRadius", c->minRadius);
    c->minRadiusVariance = get("minRadiusVariance", c->minRadiusVariance);
    c->rotatePerSecond = get("rotatePerSecond", c->rotatePerSecond);
    c->rotatePerSecondVariance = get("rotatePerSecondVariance", c->rotatePerSecondVariance);
    c->textureFileName = list.text("textureFileName");
    return c;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Clamps before converting, because a value past the end would wrap: 1.01 would round to 258 and
// be stored as 2. Halves round up, so 0.5 gives 127.5 and then 128.
std::uint8_t toByte(float unit) {
    return static_cast<std::uint8_t>(std::lround(clamp01(unit) * 255));
}

}  // namespace

// The deltas are worked out once at birth, so update only adds delta times dt. In radial mode
// angle and radius are the real state and position is recomputed from them.
struct ParticleSystem::Particle {
    Vec2 position;  // system space, from the emitter
    float timeToLive = 0;
    ColorF color, colorDelta;  // delta per second
    float size = 0, sizeDelta = 0;
    float rotation = 0, rotationDelta = 0;  // degrees, clockwise
    // Gravity mode.
    Vec2 velocity;
    float radialAcceleration = 0, tangentialAcceleration = 0;
    // Radial mode.
    float angle = 0, angularSpeed = 0;  // radians, radians per second
    float radius = 0, radiusDelta = 0;
};

// ---- the node ------------------------------------------------------------------------------------

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    return std::make_unique<ParticleSystem>(plistFile);
}

ParticleSystem::ParticleSystem(const std::string& plistFile) : random_(kRandomSeed) {
    scheduleUpdate();
    // Stays false until loading has succeeded, so both early returns leave an inactive system with
    // a null config_, which update and resetSystem check for.
    active_ = false;
    const auto text = Engine::get().assets().readText(plistFile);
    if (!text) {
        log("missing particle file '%s': the system stays empty", plistFile.c_str());
        return;
    }
    const auto list = PropertyList::parse(*text, plistFile);
    if (!list) return;  // logged with the line of the fault
    config_ = readConfig(*list);
    // update never grows the vector beyond maxParticles, so after this no emission has to
    // reallocate.
    particles_.reserve(static_cast<std::size_t>(config_->maxParticles));
    if (!config_->textureFileName.empty())
        texture_ = TextureHold(Engine::get().textures(), config_->textureFileName);
    active_ = true;
}

// Defined here because the members' destructors need ParticleConfig and Particle to be complete
// types, which they are only in this file.
ParticleSystem::~ParticleSystem() = default;

std::size_t ParticleSystem::particleCount() const {
    return particles_.size();
}

// Also called by update when the duration runs out. elapsed_ and emitCarry_ keep their values;
// resetSystem is what clears them and turns emission back on.
void ParticleSystem::stopSystem() {
    active_ = false;
}

// Live particles vanish at once instead of finishing. random_ is not reseeded, so the new run
// continues the sequence and does not repeat the first one.
void ParticleSystem::resetSystem() {
    if (!config_) return;
    active_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    particles_.clear();  // keeps the reserved room
}

// ---- emission ------------------------------------------------------------------------------------

namespace {

// Uniform on [-1, 1], computed by hand so every standard library gives the same sequence.
float spread(std::minstd_rand& random) {
    // The smallest draw maps to 0 and the largest to 1, then to -1 and 1. The division is done in
    // double, which holds the 31-bit span exactly where float would round it.
    const auto span = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
    return static_cast<float>(static_cast<double>(random() - std::minstd_rand::min()) / span * 2 - 1);
}

// Takes one draw per channel even when the variance is 0. Braced initialisers are evaluated left
// to right, which fixes the draw order as red, green, blue, alpha.
ColorF varied(ColorF base, ColorF variance, std::minstd_rand& random) {
    return {clamp01(base.r + variance.r * spread(random)), clamp01(base.g + variance.g * spread(random)),
            clamp01(base.b + variance.b * spread(random)), clamp01(base.a + variance.a * spread(random))};
}

// The order of the spread calls is part of the result: adding, removing or swapping one changes
// the following particles for the same seed.
void initParticle(ParticleSystem::Particle& p, const ParticleConfig& c, std::minstd_rand& random) {
    p = {};
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * spread(random));
    // Floor for the divisions below, as the lifetime can be 0. Such a particle is removed later in
    // the same update.
    const float life = std::max(p.timeToLive, 1e-4f);
    p.position = {c.sourceVariance.x * spread(random), c.sourceVariance.y * spread(random)};

    p.color = varied(c.startColor, c.startColorVariance, random);
    const ColorF end = varied(c.finishColor, c.finishColorVariance, random);
    // Change per second from start to finish: red going from 1 to 0 over 2 s gives -0.5.
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread(random));
    // When skipped, sizeDelta keeps the 0 set by the reset above and the size stays constant.
    if (c.finishSize >= 0) {
        const float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * spread(random));
        p.sizeDelta = (endSize - p.size) / life;
    }
    p.rotation = c.rotationStart + c.rotationStartVariance * spread(random);
    const float endRotation = c.rotationEnd + c.rotationEndVariance * spread(random);
    p.rotationDelta = (endRotation - p.rotation) / life;

    // Serves both modes: the launch heading under gravity, the starting place on the circle in
    // radial mode.
    const float direction = (c.angle + c.angleVariance * spread(random)) * kRadiansPerDegree;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        const float speed = c.speed + c.speedVariance * spread(random);
        p.velocity = Vec2{std::cos(direction), std::sin(direction)} * speed;
        p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * spread(random);
        p.tangentialAcceleration =
            c.tangentialAcceleration + c.tangentialAccelerationVariance * spread(random);
    } else {
        const float startRadius = c.maxRadius + c.maxRadiusVariance * spread(random);
        const float endRadius = c.minRadius + c.minRadiusVariance * spread(random);
        p.radius = startRadius;
        p.radiusDelta = (endRadius - startRadius) / life;
        p.angle = direction;
        p.angularSpeed = (c.rotatePerSecond + c.rotatePerSecondVariance * spread(random)) * kRadiansPerDegree;
        // Replaces the position drawn from sourceVariance above, which therefore has no effect in
        // radial mode although its two draws are still used up.
        p.position = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
}

}  // namespace

// Emits first, then steps every particle, so new ones already age and move by a full dt in the
// frame they are born.
void ParticleSystem::update(float dt) {
    if (!config_) return;
    const ParticleConfig& c = *config_;
    const auto capacity = static_cast<std::size_t>(c.maxParticles);
    if (active_ && c.emissionRate() > 0) {
        const float interval = 1 / c.emissionRate();
        // Time too short for a whole particle carries over: with an interval of 0.02 s, a frame of
        // 0.05 s emits two and leaves 0.01 s for the next.
        emitCarry_ += dt;
        while (particles_.size() < capacity && emitCarry_ >= interval) {
            initParticle(particles_.emplace_back(), c, random_);
            emitCarry_ -= interval;
        }
        // A full system does not save up emissions for a burst later.
        if (particles_.size() >= capacity) emitCarry_ = std::min(emitCarry_, interval);
        elapsed_ += dt;
        // Checked after emitting, so the frame that crosses the end still emits for its whole dt.
        if (c.duration >= 0 && elapsed_ >= c.duration) stopSystem();
    }

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The particle moved in from the back has not been stepped yet this frame, so i stays
            // put and the loop visits the same index again.
            p = particles_.back();  // order does not matter; no shifting
            particles_.pop_back();
            continue;
        }
        if (c.mode == ParticleConfig::Mode::Gravity) {
            const float distance = std::hypot(p.position.x, p.position.y);
            // A particle exactly on the emitter has no outward direction; the zero vector avoids
            // dividing by 0 and leaves only gravity acting on it.
            const Vec2 radial = distance > 0 ? p.position * (1 / distance) : Vec2{};
            // The outward direction turned by 90 degrees: (1, 0) becomes (0, 1), so positive
            // values push counter-clockwise.
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 acceleration =
                radial * p.radialAcceleration + tangential * p.tangentialAcceleration + c.gravity;
            // Velocity is updated before position, which then uses the new value; swapping the two
            // lines changes every path.
            p.velocity = p.velocity + acceleration * dt;
            p.position = p.position + p.velocity * dt;
        } else {
            p.angle += p.angularSpeed * dt;
            p.radius += p.radiusDelta * dt;
            // Recomputed from angle and radius instead of accumulated, so rounding does not push
            // the particle off its circle.
            p.position = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                   p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt};
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.rotation += p.rotationDelta * dt;
        ++i;
    }
}

// ---- drawing -------------------------------------------------------------------------------------

void ParticleSystem::draw(DrawContext& ctx, const Affine& world, std::uint8_t opacity) {
    if (particles_.empty()) return;
    const TextureSlot slot = texture_.slotToDraw();
    const Color3 tintColor = color();
    const float nodeAlpha = static_cast<float>(opacity) / 255;
    for (const Particle& p : particles_) {
        // The quad is centred on the origin, so the rotation spins it about its own middle before
        // it is moved to its place and into the node's space.
        const Affine place =
            world * Affine::translation(p.position.x, p.position.y) * Affine::rotation(p.rotation);
        const float half = p.size / 2;
        // The node's tint scales red, green and blue, while its opacity scales only alpha: red 1
        // under a tint of 128 gives 128.
        const Color4 shade{toByte(p.color.r * tintColor.r / 255), toByte(p.color.g * tintColor.g / 255),
                           toByte(p.color.b * tintColor.b / 255), toByte(p.color.a * nodeAlpha)};
        ctx.renderer->drawQuad(texturedQuad(place, Rect(-half, -half, p.size, p.size), slot, shade));
    }
}

}  // namespace engine
