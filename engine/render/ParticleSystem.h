#pragma once
// ParticleSystem: a simple emitter of camera-facing quads, enough for bursts of
// confetti and sparks: emission over time and in bursts, a cone or sphere of start
// directions, random lifetime / speed / size / rotation / colour from ranges,
// gravity, drag, colour and size over each particle's life, and play / stop /
// pause of the system and its child systems.
//
//   {"type": "ParticleSystem", "looping": false, "duration": 2, "rateOverTime": 0,
//    "bursts": [{"time": 0, "count": 60}], "startSpeed": [6, 11], "gravityModifier": 1,
//    "startColors": [[1, 0.3, 0.3, 1], [0.3, 0.6, 1, 1]], "material": {"asset": "Materials/Confetti"}}
//
//   confetti->Play();   // this system and the systems below it
//   confetti->Stop();   // stops emitting; live particles finish their lives
//
// Ranges are [min, max] pairs (equal ends: a constant). Simulation runs in Update
// on game time. Particles live in world space (or local with worldSpace false).
// Random draws come from the system's own generator (randomSeed, or the instance id
// when 0), so the game's global sequence is untouched and runs replay exactly.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace engine {

enum class ParticleShape { Cone = 0, Sphere = 1, Point = 2 };
enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

class ParticleSystem : public Renderable {
public:
    struct Burst {
        float time = 0.0f; ///< seconds into the cycle
        int count = 10;
        void Reflect(FieldVisitor& visitor);
    };
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f, lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;        ///< degrees about the view axis
        float angularVelocity = 0.0f; ///< degrees per second
        float flutterPhase = 0.0f;    ///< radians
        Color color = Color::White();
    };

    // Main.
    float duration = 5.0f; ///< seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    glm::vec2 startLifetime{5.0f, 5.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{1.0f, 1.0f};
    glm::vec2 startRotation{0.0f, 0.0f};   ///< degrees
    glm::vec2 angularVelocity{0.0f, 0.0f}; ///< degrees per second
    /// One is picked per particle; none: white.
    std::vector<Color> startColors;
    float gravityModifier = 0.0f; ///< times 9.81 m/s^2 downwards
    float drag = 0.0f;            ///< fraction of velocity lost per second
    int maxParticles = 1000;
    bool worldSpace = true;
    int randomSeed = 0;

    // Emission.
    float rateOverTime = 10.0f; ///< particles per second
    std::vector<Burst> bursts;

    // Shape: directions around the object's forward (+z).
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f; ///< cone half-angle, degrees
    float shapeRadius = 0.0f; ///< start positions within this radius

    // Over each particle's life (multipliers of the start values, start to end).
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    glm::vec2 sizeOverLifetime{1.0f, 1.0f};

    // Drawing.
    std::shared_ptr<Material> material;
    /// Width : height of each quad (1, 1 is square).
    glm::vec2 quadAspect{1.0f, 1.0f};
    /// Quads narrow and widen as they spin, like paper turning in the air (Hz; 0: off).
    float flutter = 0.0f;

    /// Starts (or resumes) emitting, with the child systems too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// For event bindings in templates: Play() / Stop() with the children.
    void PlayWithChildren() { Play(true); }
    void StopWithChildren() { Stop(true); }
    /// Freezes the simulation (Play resumes it).
    void Pause(bool withChildren = true);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (even when stopped).
    void Emit(int count);
    /// Advances the simulation by `seconds` (Update calls it with the frame's game time).
    void Simulate(float seconds);

    bool IsPlaying() const { return isPlaying && !isPaused; }
    bool IsPaused() const { return isPaused; }
    bool IsEmitting() const { return isPlaying && !isPaused && isEmitting; }
    /// Particles alive here (or in child systems, with `withChildren`), or still emitting.
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }

    /// Camera-facing quads, one per live particle.
    bool CollectDynamic(glm::vec3& center) const override;
    const Material* BuildDynamic(const Transform& camera, DynamicGeometry& out) const override;

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren) const;
    float Range(const glm::vec2& range);
    float Unit();
    void EmitOne();
    void SeedIfNeeded();

    std::vector<Particle> particles;
    bool isPlaying = false;
    bool isPaused = false;
    bool isEmitting = false;
    float cycleTime = 0.0f; // seconds since the cycle began (after the delay)
    float delayLeft = 0.0f;
    float emitCarry = 0.0f; // fraction of a particle owed by rateOverTime
    std::size_t nextBurst = 0;
    std::uint32_t rng = 0;
    int seededWith = 0;
    bool isSeeded = false;
};

} // namespace engine
