/*
 * Simulates particles in a pool whose size is fixed when the component is created. Playing resets
 * the emission clock and adds the burst; each update then ages and moves the live particles before
 * it spawns new ones at the set rate. Positions and velocities are stored in world space or in the
 * object's space, depending on `worldSpace`, and the world functions at the end convert them for
 * drawing and bounds. Disabling the emitter drops its particles and stops emission.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/ActiveList.h"

namespace engine::render {
namespace {

ActiveList<ParticleEmitter>& enabledEmitters() {
    static ActiveList<ParticleEmitter> list;
    return list;
}

// Emitters draw their own random numbers, so effects never shift the world's seeded sequence that
// game logic and reproducible runs depend on.
std::uint32_t nextSeed() {
    static std::uint32_t counter = 0x9E3779B9u;
    counter += 0x6D2B79F5u;
    // The low bit is forced on because a xorshift generator seeded with zero would return zero
    // forever.
    return counter | 1u;
}

constexpr int kMaxPool = 100000;

}  // namespace

void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
    d.field("playOnEnable", &ParticleEmitter::playOnEnable)
        .field("looping", &ParticleEmitter::looping)
        .field("duration", &ParticleEmitter::duration)
        .field("rate", &ParticleEmitter::rate)
        .field("burst", &ParticleEmitter::burst)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("lifetimeVariation", &ParticleEmitter::lifetimeVariation)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("radius", &ParticleEmitter::radius)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("startSize", &ParticleEmitter::startSize)
        .field("endSize", &ParticleEmitter::endSize)
        .field("startColor", &ParticleEmitter::startColor)
        .field("endColor", &ParticleEmitter::endColor)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("worldSpace", &ParticleEmitter::worldSpace)
        .field("additive", &ParticleEmitter::additive)
        .field("stretch", &ParticleEmitter::stretch)
        .field("texture", &ParticleEmitter::texture)
        .method("play", &ParticleEmitter::play)
        .method("stop", &ParticleEmitter::stop)
        .method("emit", &ParticleEmitter::emit)
        .method("clear", &ParticleEmitter::clear);
}

std::span<ParticleEmitter* const> ParticleEmitter::allEnabled() { return enabledEmitters().items(); }

void ParticleEmitter::onCreate() {
    // `maxParticles` is read only here, so changing it later does not resize the pool. Negative
    // values give an empty pool and large ones stop at 100000.
    m_capacity = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxPool));
    // emit() stops at `m_capacity`, so the vector does not reallocate while particles are added.
    m_particles.reserve(m_capacity);
    m_rng = nextSeed();
}

void ParticleEmitter::onEnable() {
    enabledEmitters().add(this, m_listSlot);
    if (playOnEnable) play();
}

void ParticleEmitter::onDisable() {
    enabledEmitters().remove(m_listSlot);
    // Also ends emission, so an emitter enabled again without `playOnEnable` stays idle until
    // play() is called.
    clear();
}

ParticleEmitter::~ParticleEmitter() { enabledEmitters().remove(m_listSlot); }

// Restarts the clock and the emission debt but leaves live particles alone, so a new burst can
// overlap an older one.
void ParticleEmitter::play() {
    m_emitting = true;
    m_emitTime = 0.f;
    m_emitDebt = 0.f;
    // The burst shrinks with the detail share but keeps at least one particle: 20 at 0.25 gives 5,
    // and 3 at 0.1 rounds to 0 and is raised to 1.
    emit(burst > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(burst) * s_detail))) : 0);
}

// Shared by all emitters. It scales the burst and the rate, while a direct call to emit() gets its
// full count.
float ParticleEmitter::s_detail = 1.f;

void ParticleEmitter::setDetail(float share) { s_detail = std::clamp(share, 0.1f, 1.f); }

// Particles already in flight live out their time, because onUpdate() moves them before it checks
// this flag.
void ParticleEmitter::stop() { m_emitting = false; }

void ParticleEmitter::clear() {
    m_particles.clear();
    m_emitting = false;
}

// A full pool silently drops the rest of the count, and a count of zero or less does nothing.
void ParticleEmitter::emit(int count) {
    for (int i = 0; i < count && m_particles.size() < m_capacity; ++i) spawn();
}

float ParticleEmitter::random01() {
    // xorshift32: tiny, fast, and good enough for visual scatter.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // Keeps the top 24 bits and divides by 2^24. A float holds such values exactly, so the result
    // can be 0 but never reaches 1.
    return static_cast<float>(m_rng >> 8) * (1.f / 16777216.f);
}

void ParticleEmitter::spawn() {
    Particle p;
    // Direction inside the cone: uniform over the cap's solid angle around +Z.
    const float maxAngle = glm::radians(std::clamp(spread, 0.f, 180.f));
    // Picking the cosine evenly, not the angle, avoids crowding around the axis. `spread` is the
    // angle from the axis to the cone's edge: 90 gives cosines from 1 down towards 0, a half
    // sphere, and 180 gives the whole sphere.
    const float cosTheta = 1.f - random01() * (1.f - std::cos(maxAngle));
    // Rounding can push the difference slightly below zero, which would make the square root NaN.
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = random01() * glm::two_pi<float>();
    Vec3 dir{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Vec3 offset{0.f};
    if (radius > 0.f) {
        const Vec3 r{random01() * 2.f - 1.f, random01() * 2.f - 1.f, random01() * 2.f - 1.f};
        // The cube root evens out density by volume: a draw of 0.125 lands at half the radius, and
        // the inner half of a ball holds one eighth of its volume.
        offset = normalizedOrZero(r) * radius * std::cbrt(random01());
    }
    // In world space the emitter's position and rotation are applied once, at birth, so later
    // movement leaves the particle behind. Otherwise it stays in the object's space and follows
    // it.
    if (worldSpace) {
        const Quat rotation = transform().rotation();
        p.position = transform().position() + rotation * offset;
        p.velocity = rotation * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    // Variation only shortens: a lifetime of 2 with variation 0.5 gives between 1 and 2 seconds.
    // The floor keeps the divisions by `lifetime` in sizeOf() and colorOf() away from zero.
    p.lifetime = std::max(0.01f, lifetime * (1.f - random01() * std::clamp(lifetimeVariation, 0.f, 1.f)));
    m_particles.push_back(p);
}

void ParticleEmitter::onUpdate() {
    const float dt = time().deltaTime;
    // With no time passing nothing moves, ages or spawns.
    if (dt <= 0.f) return;
    // Age and move; swap-remove the dead so the pool never shifts.
    const Vec3 g{0.f, -gravity, 0.f};
    // A drag of 5 over a 0.1 second step halves the speed. The floor at 0 stops a long step from
    // reversing the motion.
    const float damping = std::max(0.f, 1.f - drag * dt);
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle takes the dead one's place and `i` does not advance, so the moved
            // one is still updated in this pass.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + g * dt) * damping;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!m_emitting) return;
    m_emitTime += dt;
    // `duration` counts only for emitters that do not loop.
    if (!looping && m_emitTime >= duration) {
        m_emitting = false;
        return;
    }
    // More than the pool holds is never due at once; the bound also keeps a designer's huge rate
    // (1e30 per second) from overflowing the whole-number conversion.
    m_emitDebt = std::min(m_emitDebt + std::max(rate, 0.f) * s_detail * dt, static_cast<float>(m_capacity) + 1.f);
    // Only whole particles are spawned and the fraction is carried over. At 30 per second and full
    // detail, steps of 0.016 s bring the debt to 0.48, 0.96 and 1.44, so the third step spawns one
    // and keeps 0.44.
    const int due = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(due);
    emit(due);
}

float ParticleEmitter::sizeOf(const Particle& p) const {
    return startSize + (endSize - startSize) * std::clamp(p.age / p.lifetime, 0.f, 1.f);
}

Color ParticleEmitter::colorOf(const Particle& p) const {
    return glm::mix(startColor, endColor, std::clamp(p.age / p.lifetime, 0.f, 1.f));
}

// Uses the transform as it is now, which is what makes particles in object space follow a moving
// emitter.
Vec3 ParticleEmitter::worldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform().transformPoint(p.position);
}

Vec3 ParticleEmitter::worldVelocity(const Particle& p) const {
    // Applies rotation only, so the object's scale does not change the velocity.
    return worldSpace ? p.velocity : transform().rotation() * p.velocity;
}

Bounds ParticleEmitter::worldBounds() const {
    Bounds b;
    // Starting from the emitter's position gives an emitter without particles a box of zero size
    // at that point, and keeps the position inside the box otherwise.
    b.min = b.max = transform().position();
    for (const Particle& p : m_particles) {
        const Vec3 w = worldPosition(p);
        const float half = sizeOf(p) * 0.5f;
        b.min = glm::min(b.min, w - Vec3(half));
        b.max = glm::max(b.max, w + Vec3(half));
    }
    return b;
}

}  // namespace engine::render
