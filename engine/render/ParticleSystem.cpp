#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/object/FieldVisitor.h"
#include "engine/math/FloatMath.h"

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;
constexpr float PI = 3.14159265358979f;
} // namespace

void ParticleSystem::Burst::Reflect(FieldVisitor& v) {
    v("time", time);
    v("count", count);
}

void ParticleSystem::SeedIfNeeded() {
    // A seed set after the component woke still takes effect before the next draw.
    if (isSeeded && seededWith == randomSeed) return;
    isSeeded = true;
    seededWith = randomSeed;
    std::uint32_t seed = randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed)
                                         : static_cast<std::uint32_t>(GetGameObject().GetInstanceID()) * 2654435761u;
    rng = seed ? seed : 0x9e3779b9u;
}

float ParticleSystem::Unit() {
    // xorshift32: cheap, and independent of the game's global generator.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::Range(const glm::vec2& r) { return r.x == r.y ? r.x : r.x + (r.y - r.x) * Unit(); }

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    if (!withChildren) return {const_cast<ParticleSystem*>(this)};
    return GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Awake() {
    SeedIfNeeded();
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) {
        if (s->isPaused) {
            s->isPaused = false;
            continue;
        }
        if (s->isPlaying) continue;
        s->SeedIfNeeded();
        s->isPlaying = true;
        s->isEmitting = true;
        s->cycleTime = 0.0f;
        s->delayLeft = s->startDelay;
        s->emitCarry = 0.0f;
        s->nextBurst = 0;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* s : Family(withChildren)) {
        s->isPlaying = false;
        s->isEmitting = false;
        s->isPaused = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s->particles.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->isPaused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* s : Family(withChildren))
        if (!s->particles.empty() || s->IsEmitting()) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    SeedIfNeeded();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    // A direction in the object's space around +z.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 offset{0.0f};
    float around = Unit() * 2.0f * PI;
    if (shape == ParticleShape::Cone) {
        float spread = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)) * std::sqrt(Unit());
        direction = {math::Sin(spread) * math::Cos(around), math::Sin(spread) * math::Sin(around), math::Cos(spread)};
        float r = shapeRadius * std::sqrt(Unit());
        offset = {r * math::Cos(around), r * math::Sin(around), 0.0f};
    } else if (shape == ParticleShape::Sphere) {
        float z = Unit() * 2.0f - 1.0f, s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {s * math::Cos(around), s * math::Sin(around), z};
        offset = direction * (shapeRadius * std::cbrt(Unit()));
    }
    Particle p;
    p.lifetime = std::max(1e-3f, Range(startLifetime));
    float speed = Range(startSpeed);
    p.size = Range(startSize);
    p.rotation = Range(startRotation);
    p.angularVelocity = Range(angularVelocity);
    p.flutterPhase = Unit() * 2.0f * PI;
    if (!startColors.empty())
        p.color =
            startColors[std::min(startColors.size() - 1, static_cast<size_t>(Unit() * static_cast<float>(startColors.size())))];
    if (worldSpace) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(offset);
        p.velocity = t.Rotation() * direction * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    particles.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (isPaused || !(dt > 0.0f)) return;
    // Emission.
    if (isPlaying && isEmitting) {
        float step = dt;
        if (delayLeft > 0.0f) {
            float used = std::min(delayLeft, step);
            delayLeft -= used;
            step -= used;
        }
        while (step > 0.0f && isEmitting) {
            float cycleEnd = std::max(duration, 1e-3f);
            float slice = std::min(step, cycleEnd - cycleTime);
            float from = cycleTime, to = cycleTime + slice;
            while (nextBurst < bursts.size() && bursts[nextBurst].time < to + 1e-6f) {
                if (bursts[nextBurst].time >= from - 1e-6f) Emit(bursts[nextBurst].count);
                ++nextBurst;
            }
            emitCarry += rateOverTime * slice;
            int whole = static_cast<int>(emitCarry);
            emitCarry -= static_cast<float>(whole);
            Emit(whole);
            cycleTime = to;
            step -= slice;
            if (cycleTime >= cycleEnd - 1e-6f) {
                if (looping) {
                    cycleTime = 0.0f;
                    nextBurst = 0;
                } else {
                    isEmitting = false;
                    isPlaying = false;
                }
            }
            if (slice <= 0.0f) break;
        }
    }
    // Motion.
    glm::vec3 gravity{0.0f, -GRAVITY * gravityModifier, 0.0f};
    if (!worldSpace) gravity = glm::inverse(GetTransform().Rotation()) * gravity;
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                    particles.end());
}

void ParticleSystem::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startRotation", startRotation);
    v("angularVelocity", angularVelocity);
    v("startColors", startColors);
    v("gravityModifier", gravityModifier);
    v("drag", drag);
    v("maxParticles", maxParticles);
    v("worldSpace", worldSpace);
    v("randomSeed", randomSeed);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shape", shape);
    v("shapeAngle", shapeAngle);
    v("shapeRadius", shapeRadius);
    v("colorOverLifetimeStart", colorOverLifetimeStart);
    v("colorOverLifetimeEnd", colorOverLifetimeEnd);
    v("sizeOverLifetime", sizeOverLifetime);
    v("material", material);
    v("quadAspect", quadAspect);
    v("flutter", flutter);
}

bool ParticleSystem::CollectDynamic(glm::vec3& center) const {
    if (particles.empty()) return false;
    center = GetTransform().Position();
    return true;
}

const Material* ParticleSystem::BuildDynamic(const Transform& camera, DynamicGeometry& out) const {
    constexpr float PI = 3.14159265358979f;
    glm::vec3 right = camera.Right(), up = camera.Up();
    const Transform& pt = GetTransform();
    for (const Particle& p : particles) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
        float size = p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
        float halfW = 0.5f * size * quadAspect.x, halfH = 0.5f * size * quadAspect.y;
        if (flutter > 0.0f) halfW *= std::max(0.15f, std::abs(math::Cos(p.flutterPhase + p.age * flutter * 2.0f * PI)));
        float r = glm::radians(p.rotation);
        glm::vec3 ax = (math::Cos(r) * right + math::Sin(r) * up) * halfW;
        glm::vec3 ay = (-math::Sin(r) * right + math::Cos(r) * up) * halfH;
        glm::vec3 at = worldSpace ? p.position : pt.TransformPoint(p.position);
        auto base = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.push_back({at - ax - ay, {0, 0}, c});
        out.vertices.push_back({at - ax + ay, {0, 1}, c});
        out.vertices.push_back({at + ax + ay, {1, 1}, c});
        out.vertices.push_back({at + ax - ay, {1, 0}, c});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + k);
    }
    return material.get();
}

} // namespace engine
