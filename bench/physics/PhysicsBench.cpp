// Physics step cost for the game's case: a drawn body (a chain of capsules)
// pushed forward with MovePosition, tumbling down a track of static pieces with
// a coin trigger over every piece.
//
//   BM_PhysicsStep/<capsules>/<pieces>   one step: sync, simulation, write-back, trigger scan
//   BM_ChainRebuild/<capsules>           a new stroke: the body's colliders replaced, then one step
//   BM_AttemptRebuild/<pieces>           RequestRebuild (a new simulation) plus its first step
//
// Times are per step (manual timing around the step only); worst_us is the
// slowest step seen. Every 300 steps the attempt restarts (untimed), like the game.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float DT = 0.02f;
constexpr int ATTEMPT_STEPS = 300;
constexpr float PUSH_SPEED = 3.0f; // m/s, as the game pushes its body

glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

void BuildTrack(Scene& scene, int pieces) {
    for (int i = 0; i < pieces; ++i) {
        GameObject& piece = scene.CreateGameObject("Piece" + std::to_string(i));
        piece.GetTransform().SetPositionAndRotation({3.0f * i, -1.2f * i, 0}, AboutZ(i % 2 ? -10.0f : -25.0f));
        piece.AddComponent<BoxCollider>()->SetSize({3.2f, 0.3f, 2});
        GameObject& coin = scene.CreateGameObject("Coin" + std::to_string(i));
        coin.SetTag("Coin");
        coin.GetTransform().SetPosition({3.0f * i, -1.2f * i + 0.6f, 0});
        auto* sphere = coin.AddComponent<SphereCollider>();
        sphere->SetRadius(0.25f);
        sphere->SetIsTrigger(true);
    }
}

/// `capsules` segments over 3 m, bending gently, as a child object each.
void AddChain(Scene& scene, Rigidbody& body, int capsules) {
    const float length = 3.0f, radius = 0.1f;
    float segment = length / capsules;
    glm::vec2 at(0.0f);
    for (int i = 0; i < capsules; ++i) {
        float degrees = -20.0f + 60.0f * i / capsules;
        glm::vec2 step = segment * glm::vec2(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
        glm::vec2 middle = at + 0.5f * step;
        GameObject& part = scene.CreateGameObject("Segment", &body.GetTransform());
        part.GetTransform().SetLocalPosition({middle.x, middle.y, 0});
        part.GetTransform().SetLocalRotation(AboutZ(degrees));
        auto* capsule = part.AddComponent<CapsuleCollider>();
        capsule->SetDirection(0);
        capsule->SetRadius(radius);
        capsule->SetHeight(segment + 2 * radius);
        at += step;
    }
}

Rigidbody& BuildBody(Scene& scene, int capsules) {
    GameObject& o = scene.CreateGameObject("Body");
    o.GetTransform().SetPosition({-1.5f, 1.2f, 0});
    auto* body = o.AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationY);
    AddChain(scene, *body, capsules);
    return *body;
}

struct Course {
    explicit Course(int capsules, int pieces) : capsules(capsules) {
        BuildTrack(runtime.GetScene(), pieces);
        body = &BuildBody(runtime.GetScene(), capsules);
    }
    void Push() { body->MovePosition(body->GetTransform().Position() + glm::vec3(PUSH_SPEED * DT, 0, 0)); }
    void NewAttempt() {
        DestroyImmediate(body->GetGameObject());
        body = &BuildBody(runtime.GetScene(), capsules);
        physics->RequestRebuild();
        steps = 0;
    }
    /// One pushed step; returns its duration in seconds.
    double TimedStep() {
        Push();
        auto start = std::chrono::steady_clock::now();
        physics->Step(DT);
        auto end = std::chrono::steady_clock::now();
        ++steps;
        return std::chrono::duration<double>(end - start).count();
    }

    int capsules;
    Runtime runtime;
    std::unique_ptr<PhysicsWorld> physics = PhysicsWorld::Install(runtime);
    Rigidbody* body = nullptr;
    int steps = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    Course course(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    course.TimedStep(); // builds the simulation
    double worst = 0;
    for (auto _ : state) {
        if (course.steps >= ATTEMPT_STEPS) {
            course.NewAttempt();
            course.TimedStep(); // the rebuild step is measured by AttemptRebuild
        }
        double seconds = course.TimedStep();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_us"] = worst * 1e6;
}
BENCHMARK(BM_PhysicsStep)->ArgsProduct({{10, 30, 60}, {10, 40, 80}})->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ChainRebuild(benchmark::State& state) {
    int capsules = static_cast<int>(state.range(0));
    Course course(capsules, 40);
    for (int i = 0; i < 20; ++i) course.TimedStep();
    for (auto _ : state) {
        if (course.steps >= ATTEMPT_STEPS) course.NewAttempt();
        auto start = std::chrono::steady_clock::now();
        for (Transform* child : std::vector<Transform*>(course.body->GetTransform().Children()))
            DestroyImmediate(child->GetGameObject());
        AddChain(course.runtime.GetScene(), *course.body, capsules);
        course.physics->Step(DT);
        auto end = std::chrono::steady_clock::now();
        ++course.steps;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_ChainRebuild)->Arg(10)->Arg(30)->Arg(60)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AttemptRebuild(benchmark::State& state) {
    Course course(30, static_cast<int>(state.range(0)));
    course.TimedStep();
    for (auto _ : state) {
        course.physics->RequestRebuild();
        state.SetIterationTime(course.TimedStep());
        if (course.steps >= ATTEMPT_STEPS) course.NewAttempt();
    }
}
BENCHMARK(BM_AttemptRebuild)->Arg(10)->Arg(80)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
