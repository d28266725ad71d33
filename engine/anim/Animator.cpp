#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

namespace {

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

/// The time a clip is sampled at for `time` seconds into a state.
float ClipTime(const AnimatorState& state, float time) {
    float length = state.Length();
    if (state.IsLooping()) {
        float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}

/// Whether the normalised time went past `exitTime` on this advance. Below 1 the
/// exit time recurs on every pass (0.5, 1.5, ...); from 1 on it comes once.
bool CrossedExitTime(float exitTime, float previous, float current, bool isFresh) {
    if (current < exitTime) return false;
    float mark = exitTime;
    if (exitTime < 1.0f) mark += std::floor(current - exitTime);
    return isFresh ? previous <= mark : previous < mark;
}

} // namespace

void Animator::Awake() { EnsureInitialised(); }

void Animator::SetController(std::shared_ptr<AnimatorController> value) {
    controller = std::move(value);
    Initialise();
}

void Animator::Initialise() {
    initialisedFor = controller.get();
    layers.clear();
    values.clear();
    if (!controller) return;
    for (const AnimatorLayer& layer : controller->layers) {
        LayerRun run;
        run.state = layer.defaultState;
        layers.push_back(run);
    }
    values.resize(controller->parameters.size());
    ResetParameters();
}

void Animator::EnsureInitialised() const {
    if (initialisedFor != controller.get()) const_cast<Animator*>(this)->Initialise();
}

const std::vector<AnimatorParameter>& Animator::Parameters() const {
    static const std::vector<AnimatorParameter> NONE;
    return controller ? controller->parameters : NONE;
}

bool Animator::HasParameter(const std::string& name) const { return controller && controller->FindParameter(name) >= 0; }

void Animator::ResetParameters() {
    EnsureInitialised();
    if (!controller) return;
    for (size_t i = 0; i < values.size(); ++i) {
        const AnimatorParameter& p = controller->parameters[i];
        values[i] = ParameterValue{p.defaultFloat, p.defaultInt, p.defaultBool};
    }
}

Animator::ParameterValue* Animator::Value(const std::string& name, AnimatorParameterType type, const char* what) {
    EnsureInitialised();
    int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0 || controller->parameters[index].type != type) {
        Log::Warning(Describe(), ": ", what, " \"", name, "\": the controller has no ", ParameterTypeName(type),
                     " parameter of that name");
        return nullptr;
    }
    return &values[index];
}

const Animator::ParameterValue* Animator::Value(const std::string& name, AnimatorParameterType type) const {
    EnsureInitialised();
    int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0 || controller->parameters[index].type != type) return nullptr;
    return &values[index];
}

void Animator::SetBool(const std::string& name, bool value) {
    if (ParameterValue* v = Value(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(const std::string& name) const {
    const ParameterValue* v = Value(name, AnimatorParameterType::Bool);
    if (!v) v = Value(name, AnimatorParameterType::Trigger);
    return v && v->b;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (ParameterValue* v = Value(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(const std::string& name) const {
    const ParameterValue* v = Value(name, AnimatorParameterType::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (ParameterValue* v = Value(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(const std::string& name) const {
    const ParameterValue* v = Value(name, AnimatorParameterType::Int);
    return v ? v->i : 0;
}
void Animator::SetTrigger(const std::string& name) {
    if (ParameterValue* v = Value(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (ParameterValue* v = Value(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}

float Animator::PlaybackTime() const {
    EnsureInitialised();
    return layers.empty() ? 0.0f : layers[0].time;
}

void Animator::SetPlaybackTime(float seconds) {
    EnsureInitialised();
    if (layers.empty()) return;
    LayerRun& run = layers[0];
    run.time = seconds;
    run.next = -1;
    run.isFresh = true;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    EnsureInitialised();
    if (!controller) {
        Log::Warning(Describe(), ": Play(\"", stateName, "\") without a controller");
        return;
    }
    int first = layer < 0 ? 0 : layer, last = layer < 0 ? static_cast<int>(layers.size()) - 1 : layer;
    for (int l = first; l <= last && l < static_cast<int>(layers.size()); ++l) {
        const AnimatorLayer& data = controller->layers[l];
        int state = data.FindState(stateName);
        if (state < 0) continue;
        LayerRun& run = layers[l];
        run = LayerRun{};
        run.state = state;
        run.time = normalizedTime * data.states[state].Length();
        return;
    }
    Log::Warning(Describe(), ": Play: no state \"", stateName, "\" on ",
                 layer < 0 ? std::string("any layer") : "layer " + std::to_string(layer));
}

std::string Animator::CurrentStateName(int layer) const {
    EnsureInitialised();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return "";
    return controller->layers[layer].states[layers[layer].state].name;
}

float Animator::CurrentNormalizedTime(int layer) const {
    EnsureInitialised();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return 0.0f;
    const LayerRun& run = layers[layer];
    return run.time / controller->layers[layer].states[run.state].Length();
}

bool Animator::IsInTransition(int layer) const {
    EnsureInitialised();
    return layer >= 0 && layer < static_cast<int>(layers.size()) && layers[layer].next >= 0;
}

std::string Animator::NextStateName(int layer) const {
    if (!IsInTransition(layer)) return "";
    return controller->layers[layer].states[layers[layer].next].name;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const ParameterValue& v = values[c.parameter];
    switch (controller->parameters[c.parameter].type) {
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger: return c.mode == AnimatorConditionMode::IfNot ? !v.b : v.b;
    case AnimatorParameterType::Float: return c.mode == AnimatorConditionMode::Greater ? v.f > c.threshold : v.f < c.threshold;
    case AnimatorParameterType::Int:
        switch (c.mode) {
        case AnimatorConditionMode::Greater: return static_cast<float>(v.i) > c.threshold;
        case AnimatorConditionMode::Less: return static_cast<float>(v.i) < c.threshold;
        case AnimatorConditionMode::Equals: return static_cast<float>(v.i) == c.threshold;
        case AnimatorConditionMode::NotEqual: return static_cast<float>(v.i) != c.threshold;
        default: return false;
        }
    }
    return false;
}

void Animator::TryTransitions(const AnimatorLayer& layer, LayerRun& run, float previousNormalized) {
    float normalized = run.time / layer.states[run.state].Length();
    for (const AnimatorTransition& t : layer.transitions) {
        if (t.from >= 0 ? t.from != run.state : t.to == run.state) continue;
        if (t.hasExitTime && !CrossedExitTime(t.exitTime, previousNormalized, normalized, run.isFresh)) continue;
        bool holds = true;
        for (const AnimatorCondition& c : t.conditions) holds = holds && Holds(c);
        if (!holds) continue;
        // A trigger is used up by the transition it fires.
        for (const AnimatorCondition& c : t.conditions)
            if (controller->parameters[c.parameter].type == AnimatorParameterType::Trigger) values[c.parameter].b = false;
        if (t.duration > 0) {
            run.next = t.to;
            run.nextTime = 0;
            run.elapsed = 0;
            run.duration = t.duration;
        } else {
            run = LayerRun{};
            run.state = t.to;
        }
        return;
    }
}

void Animator::Advance(float deltaTime) {
    EnsureInitialised();
    if (!controller) return;
    float step = deltaTime * speed;
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = controller->layers[l];
        LayerRun& run = layers[l];
        const AnimatorState& state = layer.states[run.state];
        if (run.next >= 0) {
            // No interruptions: a running cross-fade finishes first.
            run.time += step * state.speed;
            run.nextTime += step * layer.states[run.next].speed;
            run.elapsed += std::fabs(step);
            if (run.elapsed >= run.duration) {
                LayerRun arrived;
                arrived.state = run.next;
                arrived.time = run.nextTime;
                arrived.isFresh = false;
                run = arrived;
            }
            continue;
        }
        float previous = run.time / state.Length();
        run.time += step * state.speed;
        TryTransitions(layer, run, previous);
        if (run.next < 0 && run.time != 0) run.isFresh = false;
    }
    Pose();
}

void Animator::Pose() const {
    GameObject& root = GetGameObject();
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = controller->layers[l];
        const LayerRun& run = layers[l];
        const AnimatorState& state = layer.states[run.state];
        if (state.clip) state.clip->Sample(root, ClipTime(state, run.time));
        if (run.next < 0) continue;
        const AnimatorState& next = layer.states[run.next];
        if (next.clip) next.clip->Sample(root, ClipTime(next, run.nextTime), std::clamp(run.elapsed / run.duration, 0.0f, 1.0f));
    }
}

void Animator::Reflect(FieldVisitor& v) {
    AnimationPlayer::Reflect(v);
    v("controller", controller);
    v("speed", speed);
}

} // namespace engine
