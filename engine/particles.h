// Particle systems read from property-list files (the common emitter format: gravity and radial
// modes, start/finish colours, sizes, spin, lifespan, emission rate, duration, texture file name).
// The file is read with a real XML parser; a malformed file logs one clear message with its line
// and the system is created empty (it draws nothing) rather than failing.
//
// Particles live in the system's own space: moving the system moves its live particles with it.
// Each system draws from its own random engine, seeded the same way every time, so bursts never
// disturb the game's shared random sequence and replays stay exact.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/texture_cache.h"

namespace engine {

struct ParticleConfig;  // defined in particles.cpp

class ParticleSystem : public Node {
  public:
    static std::unique_ptr<ParticleSystem> create(const std::string& plistFile);
    explicit ParticleSystem(const std::string& plistFile);
    ~ParticleSystem() override;

    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Starts emitting again from the beginning of its duration.
    void resetSystem();
    bool isActive() const { return active_; }
    std::size_t particleCount() const;
    bool loaded() const { return config_ != nullptr; }

    void update(float dt) override;
    void draw(DrawContext& ctx, const Affine& world, std::uint8_t opacity) override;
    const TextureHold* heldImage() const override { return &texture_; }
    std::string_view typeName() const override { return "ParticleSystem"; }

    struct Particle;

  private:
    std::unique_ptr<ParticleConfig> config_;
    std::vector<Particle> particles_;
    TextureHold texture_;  // empty when the file names no texture
    bool active_ = true;
    float elapsed_ = 0;    // seconds since the start of the current duration
    float emitCarry_ = 0;  // seconds of emission not yet turned into particles
    std::minstd_rand random_;
};

}  // namespace engine
