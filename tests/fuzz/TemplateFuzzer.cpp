// The object-template loader: any bytes as a template file. A template that
// loads is instantiated into a scene, cloned and destroyed again. Nested
// templates and assets resolve in tests/fuzz/resources.
//
// The game's component types need the whole engine, so stand-ins with one field
// of every kind that templates can set take their place ("FuzzValues",
// "FuzzLinks"); the game's real templates in the corpus exercise the object
// tree, the transforms and the nesting, and stop at their first component type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/data/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Color.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Event.h"
#include "engine/object/FieldVisitor.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

enum class Mode { Off, On, Auto };

struct Settings {
    int level = 1;
    std::vector<float> weights;
    void Reflect(FieldVisitor& v) {
        v("level", level);
        v("weights", weights);
    }
};

class FuzzValues : public Behaviour {
public:
    bool isOn = false;
    int count = 0;
    std::uint8_t small = 0;
    std::int64_t large = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Mode mode = Mode::Off;
    glm::vec2 size{0};
    glm::vec3 offset{0};
    glm::vec4 rect{0};
    glm::quat turn{1, 0, 0, 0};
    Color tint;
    AnimationCurve curve;
    std::vector<glm::vec3> points;
    std::vector<std::string> names;
    Settings settings;
    std::vector<Settings> history;

    void Poke() {}
    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("isOn", isOn);
        v("count", count);
        v("small", small);
        v("large", large);
        v("speed", speed);
        v("precise", precise);
        v("label", label);
        v("mode", mode);
        v("size", size);
        v("offset", offset);
        v("rect", rect);
        v("turn", turn);
        v("tint", tint);
        v("curve", curve);
        v("points", points);
        v("names", names);
        v("settings", settings);
        v("history", history);
    }
};

class FuzzLinks : public Behaviour {
public:
    Ref<GameObject> target;
    Ref<FuzzValues> values;
    std::vector<Ref<GameObject>> targets;
    std::shared_ptr<Prefab> nested;
    Event<> onPoke;

    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("target", target);
        v("values", values);
        v("targets", targets);
        v("nested", nested);
        v("onPoke", onPoke);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // TUMBLE_FUZZ_LOG=1 shows the loader's messages, to see why an input is refused.
    Log::SetTerminalEnabled(std::getenv("TUMBLE_FUZZ_LOG") != nullptr);
    RegisterEngineResources();
    auto& registry = ComponentRegistry::Instance();
    registry.Register<FuzzValues>("FuzzValues").Method("Poke", &FuzzValues::Poke);
    registry.Register<FuzzLinks>("FuzzLinks");
    Resources::SetRoot(TUMBLE_RESOURCE_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Runtime runtime; // the scene that instances go into
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto prefab = Prefab::FromText(text, "fuzz.json", why);
    if (!prefab) return 0;
    GameObject* made = Instantiate(prefab, nullptr);
    if (!made) return 0;
    if (GameObject* clone = Instantiate(*made, nullptr)) DestroyImmediate(*clone);
    DestroyImmediate(*made);
    return 0;
}
