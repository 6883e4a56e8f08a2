#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/data/Texture.h"
#include "platform/render/Drawable.h"

namespace engine {
template <class T>
class Describe;
}

namespace engine::render {

/// Camera-facing billboard particles for explosions, speed lines and the transformation effect.
/// Particles start inside a sphere of `radius` around the object and fly inside a cone of `spread`
/// degrees around its forward axis (180 = every direction), fading from the start to the end colour
/// and size over their life. Simulated in scaled time, headless too; the pool holds `maxParticles`
/// and is sized when the emitter is created, so emitting never allocates.
class ParticleEmitter : public Drawable {
public:
    struct Particle {
        Vec3 position{0.f};  ///< world space, or the object's space when not `worldSpace`
        Vec3 velocity{0.f};
        float age = 0.f;
        float lifetime = 1.f;
    };

    bool playOnEnable = true;
    bool looping = true;
    float duration = 1.f;           ///< seconds of emission per play when not looping
    float rate = 20.f;              ///< particles per second while emitting
    int burst = 0;                  ///< particles emitted at once by every play()
    float lifetime = 1.f;           ///< seconds
    float lifetimeVariation = 0.f;  ///< 0..1: each particle lives lifetime * (1 - random * variation)
    float speed = 3.f;              ///< metres per second at birth
    float spread = 25.f;            ///< cone half-angle in degrees around forward; 180 = every direction
    float radius = 0.f;             ///< metres; birth positions fill this sphere
    float gravity = 0.f;            ///< metres per second squared, downward
    float drag = 0.f;               ///< per second; velocity shrinks by this fraction each second
    float startSize = 0.5f;         ///< metres
    float endSize = 0.5f;
    Color startColor{1.f, 1.f, 1.f, 1.f};
    Color endColor{1.f, 1.f, 1.f, 0.f};
    int maxParticles = 256;
    bool worldSpace = true;  ///< false: particles move with the object
    bool additive = false;   ///< additive blending (fire, sparks) instead of alpha blending
    /// Seconds of motion a particle is stretched along (speed lines); 0 keeps square billboards.
    float stretch = 0.f;
    /// Shape of each billboard; null: a soft round dot.
    std::shared_ptr<Texture> texture;

    static void describe(Describe<ParticleEmitter>& d);
    static std::span<ParticleEmitter* const> allEnabled();
    /// The share of their particles every emitter emits (the quality level's effect density, 0.1..1):
    /// bursts and rates shrink, lifetimes and sizes stay, so effects keep their shape.
    static void setDetail(float share);
    static float detail() { return s_detail; }

    /// Starts emitting (and emits `burst` at once). Playing again restarts the emission time.
    void play();
    /// Stops emitting; living particles finish their lives.
    void stop();
    /// Emits `count` particles now (fewer when the pool is full).
    void emit(int count);
    /// Removes every particle and stops.
    void clear();
    /// True while emitting or while particles are alive.
    bool isPlaying() const { return m_emitting || !m_particles.empty(); }
    bool isEmitting() const { return m_emitting; }
    std::span<const Particle> particles() const { return m_particles; }
    std::size_t particleCount() const { return m_particles.size(); }

    /// Size and colour of a particle at its current age.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;
    /// A particle's position and velocity in world space.
    Vec3 worldPosition(const Particle& p) const;
    Vec3 worldVelocity(const Particle& p) const;

    Bounds worldBounds() const override;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    ~ParticleEmitter() override;

private:
    void spawn();
    float random01();

    std::vector<Particle> m_particles;
    std::size_t m_capacity = 0;
    bool m_emitting = false;
    float m_emitTime = 0.f;
    float m_emitDebt = 0.f;
    std::uint32_t m_rng = 0;
    int m_listSlot = -1;
    static float s_detail;
};

}  // namespace engine::render
