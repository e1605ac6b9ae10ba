/*
 * Simulates a flat list of live particles on the CPU. Each simulate() step ages, moves and prunes
 * them before adding new ones from the emission rate, while play(), onEnable() and outside callers
 * can add bursts through emit(), which stops at maxParticles. While enabled, the system is listed
 * in the world's RenderScene, and sizeOf() and colorOf() turn a particle's age into what is drawn.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/render/RenderScene.h"

#include <algorithm>

namespace tv {

void ParticleSystem::play() {
    playing_ = true;
    if (burst > 0 && emission_)
        emit(burst);
}

void ParticleSystem::stop() {
    playing_ = false;
    emitDebt_ = 0.0f;
}

float ParticleSystem::random01() {
    // xorshift32: cheap, and each system repeats the same way every run.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

// Picks points in a cube until one falls inside the unit ball, about an even chance each time.
// Eight misses in a row give the centre, which bounds the loop.
glm::vec3 ParticleSystem::randomInBall() {
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p(random01() * 2.0f - 1.0f, random01() * 2.0f - 1.0f, random01() * 2.0f - 1.0f);
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
    return glm::vec3(0.0f);
}

void ParticleSystem::emit(int count) {
    const glm::vec3 origin = object().node().position();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin + randomInBall() * positionSpread;
        p.velocity = velocity + randomInBall() * velocitySpread;
        // Lifetimes vary between 0.8 and 1.2 times the setting; the floor keeps age / lifetime
        // finite.
        p.lifetime = std::max(lifetime * (0.8f + 0.4f * random01()), 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f)
        return;
    // Without the clamp, a long step with strong drag would turn the velocity round.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && emission_ && rate > 0.0f) {
        // Fractions carry over between steps: rate 20 at dt 0.016 adds 0.32, so the fourth step
        // reaches 1.28, emits one and keeps 0.28.
        emitDebt_ += rate * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        emit(n);
    }
}

float ParticleSystem::sizeOf(const Particle& p) const {
    return startSize + (endSize - startSize) * std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    return glm::mix(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::onEnable() {
    if (playOnEnable)
        play();
    if (burstOnEnable > 0)
        emit(burstOnEnable);
    if (World* w = world())
        RenderScene::add(w->system<RenderScene>().particleSystems, this);
}

void ParticleSystem::onDisable() {
    if (World* w = world())
        if (auto* scene = w->findSystem<RenderScene>())
            RenderScene::remove(scene->particleSystems, this);
}

} // namespace tv
