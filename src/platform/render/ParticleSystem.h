#pragma once
// CPU-simulated particles drawn as camera-facing soft discs: tyre smoke,
// sparkles, purchase bursts. Particles live in world space, so smoke stays
// behind a moving car.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tv {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    // Settings.
    float rate = 20.0f;     // particles per second while emitting
    float lifetime = 1.0f;  // seconds
    float startSize = 0.4f; // world units
    float endSize = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 velocity{0.0f, 1.0f, 0.0f}; // world units per second, world axes
    float velocitySpread = 0.5f;          // random extra speed in any direction
    float positionSpread = 0.0f;          // random start offset radius
    glm::vec3 gravity{0.0f};
    float drag = 0.0f; // fraction of speed lost per second
    int maxParticles = 512;
    // Particles emitted at once by every play(): a one-shot effect has rate 0.
    int burst = 0;
    bool playOnEnable = false;
    // Emitted at once each time the system becomes active (a burst of sparks).
    int burstOnEnable = 0;

    // Starts emitting (and simulating), with the burst first.
    void play();
    // Stops emitting; live particles fade out as usual.
    void stop();
    // Removes every live particle.
    void clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    // The emission module's switch: with it off a playing system makes no
    // new particles.
    void setEmission(bool on) { emission_ = on; }
    bool emissionEnabled() const { return emission_; }
    // Emits count particles at once.
    void emit(int count);

    // Ages, moves and emits by dt; update() calls it every frame.
    void simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float sizeOf(const Particle& p) const;
    glm::vec4 colorOf(const Particle& p) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    void update(float dt) override { simulate(dt); }
    unsigned phases() const override { return kUpdate; }

private:
    float random01();
    glm::vec3 randomInBall();

    std::vector<Particle> particles_;
    float emitDebt_ = 0.0f;
    uint32_t seed_ = 0x9e3779b9u;
    bool playing_ = false;
    bool emission_ = true;
};

} // namespace tv
