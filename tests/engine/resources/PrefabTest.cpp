// Object templates: building, references, persistent bindings, cloning, and
// the errors that name the file, the object path and the field.
#include <gtest/gtest.h>

#include "engine/EngineRegistration.h"
#include "engine/object/Runtime.h"
#include "engine/data/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class Probe : public Behaviour {
public:
    int count = 0;
    float speed = 1.5f;
    std::string label;
    std::vector<glm::vec3> points;
    Ref<GameObject> target;
    Ref<Button> button;
    Event<> onPoke;
    int pokes = 0;
    int awakeCount = 0;

    void Poke() { ++pokes; }
    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("points", points);
        v("target", target);
        v("button", button);
        v("onPoke", onPoke);
    }

protected:
    void Awake() override {
        ++awakeCount;
        // Fields are set before Awake, and references already point into this instance.
        awakeSawTarget = static_cast<bool>(target);
    }

public:
    bool awakeSawTarget = false;
};

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        ComponentRegistry::Instance().Register<Probe>("Probe").Method("Poke", &Probe::Poke);
        Resources::SetRoot(dir.Path());
    }
    void TearDown() override { Resources::SetRoot(Resources::DefaultRoot()); }

    ::testsupport::TempDir dir;
    Runtime runtime;
};

const char* GOOD = R"({
  "name": "Root",
  "components": [{"type": "Probe", "count": 3, "label": "hello", "points": [[1,2,3],[4,5,6]],
                  "target": {"ref": "Panel/Inner"},
                  "button": {"ref": "Panel", "component": "Button"},
                  "onPoke": [{"target": {"ref": "", "component": "Probe"}, "method": "Poke"}]}],
  "children": [
    {"name": "Panel", "transform": {"position": [0, 2, 0]},
     "components": [{"type": "Button",
                     "onClick": [{"target": {"ref": "", "component": "Probe"}, "method": "Poke"}]}],
     "children": [{"name": "Inner", "active": false, "tag": "Coin", "layer": 3}]}
  ]
})";

TEST_F(PrefabTest, InstantiateSetsFieldsAndResolvesReferencesIntoTheInstance) {
    dir.Write("Prefabs/Good.json", GOOD);
    auto prefab = Resources::Load<Prefab>("Prefabs/Good");
    ASSERT_TRUE(prefab);
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab);
    ASSERT_TRUE(a && b);
    Probe* probe = a->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->count, 3);
    EXPECT_FLOAT_EQ(probe->speed, 1.5f) << "a field the template leaves out keeps its default";
    EXPECT_EQ(probe->label, "hello");
    ASSERT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->points[1], glm::vec3(4, 5, 6));
    EXPECT_TRUE(probe->awakeSawTarget);
    EXPECT_EQ(probe->awakeCount, 1);
    Transform* inner = a->GetTransform().Find("Panel/Inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(probe->target.Get(), &inner->GetGameObject());
    EXPECT_FALSE(inner->GetGameObject().ActiveSelf());
    EXPECT_TRUE(inner->GetGameObject().CompareTag("Coin"));
    EXPECT_EQ(inner->GetGameObject().Layer(), 3);
    EXPECT_NE(probe->target.Get(), b->GetComponent<Probe>()->target.Get());

    // The button's persistent binding calls Probe.Poke on this instance only.
    probe->button->Click();
    EXPECT_EQ(probe->pokes, 1);
    EXPECT_EQ(b->GetComponent<Probe>()->pokes, 0);
    probe->onPoke.Invoke();
    EXPECT_EQ(probe->pokes, 2);
}

TEST_F(PrefabTest, NestedTemplatesTakeOverrides) {
    dir.Write("Prefabs/Piece.json", R"({"name": "Piece", "transform": {"position": [0, 0, 5]}})");
    dir.Write("Prefabs/Layout.json", R"({"name": "Layout", "children": [
        {"prefab": "Prefabs/Piece", "name": "First", "transform": {"position": [0, -1, 10]}},
        {"prefab": "Prefabs/Piece"}]})");
    GameObject* layout = Instantiate(Resources::Load<Prefab>("Prefabs/Layout"));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->GetTransform().ChildCount(), 2);
    EXPECT_EQ(layout->GetTransform().GetChild(0)->GetGameObject().Name(), "First");
    EXPECT_EQ(layout->GetTransform().GetChild(0)->LocalPosition(), glm::vec3(0, -1, 10));
    EXPECT_EQ(layout->GetTransform().GetChild(1)->LocalPosition(), glm::vec3(0, 0, 5));
}

// Later builds of a template skip the checks of its text; a nested piece that
// failed them must still fail in every template that nests it.
TEST_F(PrefabTest, BrokenNestedPieceFailsInEveryTemplateThatNestsIt) {
    dir.Write("Prefabs/Piece.json", R"({"name": "Piece", "components": [{"type": "Probe", "cuont": 1}]})");
    dir.Write("Prefabs/A.json", R"({"name": "A", "children": [{"prefab": "Prefabs/Piece"}]})");
    dir.Write("Prefabs/B.json", R"({"name": "B", "children": [{"prefab": "Prefabs/Piece"}]})");
    dir.Write("Prefabs/Good.json", R"({"name": "G", "children": [{"prefab": "Prefabs/Layout"}]})");
    dir.Write("Prefabs/Layout.json", R"({"name": "Layout", "transform": {"position": [0, 2, 0]},
        "components": [{"type": "Probe", "count": 3}]})");
    ScopedLogCapture capture;
    EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/A"));
    EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/B"));
    EXPECT_EQ(capture.Count(LogLevel::Error, R"(unknown field "cuont")"), 2);
    auto good = Resources::Load<Prefab>("Prefabs/Good");
    ASSERT_TRUE(good);
    for (int i = 0; i < 2; ++i) {
        GameObject* g = Instantiate(good);
        ASSERT_TRUE(g);
        Transform* layout = g->GetTransform().GetChild(0);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->LocalPosition(), glm::vec3(0, 2, 0));
        EXPECT_EQ(layout->GetGameObject().GetComponent<Probe>()->count, 3);
    }
}

TEST_F(PrefabTest, CloneOfALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
    dir.Write("Prefabs/Good.json", GOOD);
    GameObject* original = Instantiate(Resources::Load<Prefab>("Prefabs/Good"));
    GameObject& outside = runtime.GetScene().CreateGameObject("Outside");
    Probe* probe = original->GetComponent<Probe>();
    probe->count = 42;
    GameObject* clone = Instantiate(*original);
    ASSERT_TRUE(clone);
    Probe* copy = clone->GetComponent<Probe>();
    EXPECT_EQ(copy->count, 42);
    EXPECT_EQ(copy->target.Get(), &clone->GetTransform().Find("Panel/Inner")->GetGameObject());
    probe->target = Ref<GameObject>(&outside);
    GameObject* clone2 = Instantiate(*original);
    EXPECT_EQ(clone2->GetComponent<Probe>()->target.Get(), &outside);
}

TEST_F(PrefabTest, ColoursLoadFromThreeOrFourNumbersOrHexInChannelOrder) {
    struct Case {
        const char* json;
        Color expected;
    };
    const Case cases[] = {
        {"[0.2, 0.4, 0.6]", {0.2f, 0.4f, 0.6f, 1.0f}}, // three numbers: opaque
        {"[0.2, 0.4, 0.6, 0.5]", {0.2f, 0.4f, 0.6f, 0.5f}},
        {"\"#336699\"", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f}}, // green and blue apart
        {"\"#CC2211\"", {0xCC / 255.0f, 0x22 / 255.0f, 0x11 / 255.0f, 1.0f}},
        {"\"#33669980\"", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0x80 / 255.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string why;
        auto prefab = Prefab::FromText(
            std::string(R"({"name": "X", "rectTransform": {}, "components": [{"type": "Image", "color": )") + c.json + "}]}",
            "colour.json", why);
        ASSERT_TRUE(prefab) << why;
        GameObject& o = prefab->Instantiate();
        const Color got = o.GetComponent<Image>()->color;
        EXPECT_FLOAT_EQ(got.r, c.expected.r);
        EXPECT_FLOAT_EQ(got.g, c.expected.g);
        EXPECT_FLOAT_EQ(got.b, c.expected.b);
        EXPECT_FLOAT_EQ(got.a, c.expected.a);
    }
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* expected; // fragment of the one error line
};

class BrokenTemplateTest : public PrefabTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplateTest, LoadsAsNullWithOneErrorNamingFileObjectAndField) {
    const BrokenCase& c = GetParam();
    dir.Write("Prefabs/Broken.json", c.text);
    dir.Write("Prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}]})");
    ScopedLogCapture capture;
    EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/Broken"));
    auto lines = capture.Sink().Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("Prefabs/Broken.json"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(c.expected), std::string::npos) << lines[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenTemplateTest,
    ::testing::Values(
        BrokenCase{"NotJson", R"({"name": "X", )", "not a valid template"},
        BrokenCase{"UnknownType", R"({"name": "X", "components": [{"type": "Nope"}]})",
                   R"(object "X": unknown component type "Nope")"},
        BrokenCase{"UnknownField", R"({"name": "X", "children": [{"name": "Y", "components": [{"type": "Probe", "cuont": 1}]}]})",
                   R"(object "X/Y": component Probe, unknown field "cuont")"},
        BrokenCase{"WrongType", R"({"name": "X", "components": [{"type": "Probe", "count": "three"}]})",
                   R"(component Probe, field "count": expected an integer)"},
        BrokenCase{"BadRef", R"({"name": "X", "components": [{"type": "Probe", "target": {"ref": "Missing"}}]})",
                   R"(field "target": no object at "Missing")"},
        BrokenCase{"WrongComponent", R"({"name": "X", "components": [{"type": "Probe", "button": {"ref": ""}}]})",
                   R"(field "button": object "X" has no component)"},
        BrokenCase{
            "UnknownMethod",
            R"({"name": "X", "components": [{"type": "Probe", "onPoke": [{"target": {"ref": "", "component": "Probe"}, "method": "Jump"}]}]})",
            R"(field "onPoke": binding 0: Probe has no registered method "Jump")"},
        BrokenCase{"UnknownNodeField", R"({"name": "X", "chidlren": []})", R"(object "X": unknown field "chidlren")"},
        BrokenCase{"BadTransform", R"({"name": "X", "transform": {"position": [1, 2]}})",
                   R"(object "X": transform: field "position": expected a list of 3 numbers)"},
        BrokenCase{"MissingNested", R"({"name": "X", "children": [{"prefab": "Prefabs/Nope"}]})",
                   R"(no template at "Prefabs/Nope")"},
        BrokenCase{"NestedCycle", R"({"name": "X", "children": [{"prefab": "Prefabs/Loop"}]})", "nest too deeply"},
        // A body placed this far away would count as past the goal at once.
        BrokenCase{"PositionFarAway", R"({"name": "X", "children": [{"name": "Y", "transform": {"position": [0, 0, 9.2e18]}}]})",
                   R"(object "X/Y": transform: field "position": coordinates must lie within -100000 and 100000)"},
        BrokenCase{"RectPositionFarAway", R"({"name": "X", "rectTransform": {"position": [-100001, 0, 0]}})",
                   R"(object "X": rectTransform: field "position": coordinates must lie within)"},
        BrokenCase{"FloatBeyondFloatRange", R"({"name": "X", "transform": {"scale": [1, 1e300, 1]}})",
                   R"(object "X": transform: field "scale": numbers must lie within the range of a float)"},
        // Within a double's range, beyond a float's: it would narrow to infinity.
        BrokenCase{"FieldJustBeyondFloatRange",
                   R"({"name": "X", "children": [{"name": "Y", "components": [{"type": "Probe", "speed": 1e39}]}]})",
                   R"(object "X/Y": component Probe, field "speed": number beyond the range of a float)"},
        BrokenCase{"ScaleFarOut", R"({"name": "X", "children": [{"name": "Y", "transform": {"scale": [1, 1, 9.2e18]}}]})",
                   R"(object "X/Y": transform: field "scale": factors must lie within -10000 and 10000)"}),
    [](const auto& info) { return std::string(info.param.name); });

/// `levels` objects, each the only child of the one before: L0/L1/..., the last holding `innermost`.
std::string Chain(int levels, const std::string& innermost = "") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    text += innermost;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

// 20,000 levels once overflowed the stack, and each level built its full path.
TEST_F(PrefabTest, ObjectsNestAtMostAHundredLevelsNestedTemplatesIncluded) {
    dir.Write("Prefabs/Deepest.json", Chain(100));
    dir.Write("Prefabs/Deep.json", Chain(20000));
    dir.Write("Prefabs/Inner.json", Chain(60));
    dir.Write("Prefabs/Outer.json", Chain(50, R"({"prefab": "Prefabs/Inner"})"));
    dir.Write("Prefabs/Far.json", R"({"name": "X", "transform": {"position": [100000, -100000, 0]}})");
    ScopedLogCapture capture;
    EXPECT_TRUE(Resources::Load<Prefab>("Prefabs/Deepest"));
    EXPECT_TRUE(Resources::Load<Prefab>("Prefabs/Far")) << "the bound itself is allowed";
    EXPECT_TRUE(capture.Sink().Lines().empty());

    EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/Deep"));
    EXPECT_EQ(capture.Count(LogLevel::Error, R"(Prefabs/Deep.json: object "L0/L1/L2/)"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "L98/L99\": objects nest more than 100 levels deep"), 1);
    capture.Sink().Clear();
    EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/Outer"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "in nested template: Prefabs/Inner.json"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "objects nest more than 100 levels deep"), 1);
}

// A scene template is handed to the template loader without being written out
// again: writing JSON recurses once per level.
TEST_F(PrefabTest, SceneTemplateWithDeeplyNestedValuesIsRefusedWithoutCrashing) {
    std::string deep = std::string(300000, '[') + std::string(300000, ']');
    dir.Write("Scenes/Deep.json", R"({"roots": [{"name": "X", "components": [{"type": "Probe", "label": )" + deep + "}]}]}");
    ScopedLogCapture capture;
    EXPECT_FALSE(LoadSceneTemplate(runtime.GetScene(), "Scenes/Deep"));
    EXPECT_EQ(capture.Count(LogLevel::Error, R"(field "label": expected a string)"), 1);
}

TEST_F(PrefabTest, MissingTemplateIsNullAndPathsLeavingTheRootAreRefused) {
    ScopedLogCapture capture;
    EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/Nothing"));
    EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>()), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error, "the template to instantiate is null"), 1);

    dir.Write("outside.json", R"({"name": "Outside"})");
    Resources::SetRoot(dir.Path() / "Resources");
    std::filesystem::create_directories(dir.Path() / "Resources");
    for (const char* bad : {"../outside", "/etc/passwd", "Prefabs/./X", "Prefabs//X", "a\\b", ""}) {
        capture.Sink().Clear();
        EXPECT_FALSE(Resources::Load<Prefab>(bad)) << bad;
        EXPECT_EQ(capture.Count(LogLevel::Error, "refused resource path"), 1) << bad;
    }
    // A link inside the root that points outside is refused too.
    std::filesystem::create_directory_symlink(dir.Path(), dir.Path() / "Resources" / "link");
    capture.Sink().Clear();
    EXPECT_FALSE(Resources::Load<Prefab>("link/outside"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "leads outside the resource folder"), 1);
}

} // namespace
