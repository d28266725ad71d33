// The scene utilities: the element container, subtree helpers, the parent-destruction
// notice, the frame-rate meter, the spinner, the trigger relay, type lookup, markers.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/utilities/CollisionWatcher.h"
#include "core/utilities/CommonContainer.h"
#include "core/utilities/CommonListElement.h"
#include "core/utilities/ComponentExtensions.h"
#include "core/utilities/FrameRateCounter.h"
#include "core/utilities/Markers.h"
#include "core/utilities/Rotator.h"
#include "core/utilities/Texture2DExtensions.h"
#include "core/utilities/Types.h"
#include "core/utilities/UtilityRegistration.h"
#include "core/utilities/WatchfulParent.h"
#include "engine/EngineRegistration.h"
#include "engine/object/Runtime.h"
#include "engine/data/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Prefab.h"

using namespace Tessel::Core;
using Tessel::Core::UI::CommonContainer;
using Tessel::Core::UI::CommonListElement;

namespace {

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        RegisterUtilityTypes();
    }
    engine::Scene& Scene() { return runtime.GetScene(); }
    engine::GameObject& Child(const std::string& name, engine::GameObject& parent) {
        return Scene().CreateGameObject(name, &parent.GetTransform());
    }

    engine::Runtime runtime;
};

// A container "List" with the templates "Row" and "Cell", a persistent "Header" and
// the empty message "Empty", as a template sets them.
CommonContainer& MakeContainer() {
    std::string why;
    auto prefab = engine::Prefab::FromText(R"({"name": "List",
        "components": [{"type": "CommonContainer",
            "templates": [{"ref": "Row"}, {"ref": "Cell"}],
            "persistentContents": [{"ref": "Header"}],
            "emptyMessage": {"ref": "Empty"}}],
        "children": [
            {"name": "Row", "components": [{"type": "CommonListElement", "id": 1}]},
            {"name": "Cell", "components": [{"type": "CommonListElement", "id": 2}]},
            {"name": "Header"}, {"name": "Empty"}]})",
                                           "List.json", why);
    return *prefab->Instantiate(nullptr).GetComponent<CommonContainer>();
}

TEST_F(UtilitiesTest, ContainerClonesTemplatesAndClearKeepsWhatItMustKeep) {
    CommonContainer& list = MakeContainer();
    EXPECT_FALSE(list.templates[0]->ActiveSelf()) << "templates are hidden when the container is created";
    EXPECT_TRUE(list.HasKey("Cell"));
    EXPECT_FALSE(list.HasKey("cell"));

    engine::GameObject* row = list.InstantiateElement(0);
    engine::GameObject* cell = list.InstantiateByName("Cell");
    ASSERT_TRUE(row && cell);
    EXPECT_EQ(row->Name(), "Row");
    EXPECT_EQ(row->GetTransform().Parent(), &list.GetTransform());
    EXPECT_TRUE(row->ActiveSelf());
    ASSERT_NE(row->GetComponent<CommonListElement>(), nullptr);
    EXPECT_EQ(row->GetComponent<CommonListElement>()->id, 1);
    EXPECT_FALSE(list.emptyMessage->ActiveSelf());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Elements().size(), 2u);

    engine::Ref<engine::GameObject> rowRef(row);
    list.Clear();
    runtime.RunFrame(0.02); // destruction at the end of the frame
    EXPECT_FALSE(rowRef);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Elements().empty());
    EXPECT_TRUE(list.emptyMessage->ActiveSelf());
    std::vector<std::string> left;
    for (auto* t : list.GetTransform().Children()) left.push_back(t->GetGameObject().Name());
    EXPECT_EQ(left, (std::vector<std::string>{"Row", "Cell", "Header", "Empty"}));
}

TEST_F(UtilitiesTest, ListElementClonesReachTheirOwnTogglesSlidersAndRawImages) {
    std::string why;
    auto prefab = engine::Prefab::FromText(R"({"name": "List",
        "components": [{"type": "CommonContainer", "templates": [{"ref": "Row"}]}],
        "children": [{"name": "Row", "rectTransform": {},
            "components": [{"type": "CommonListElement", "id": 7,
                "toggles": [{"ref": "Row/Sound", "component": "Toggle"}],
                "sliders": [{"ref": "Row/Volume", "component": "Slider"}],
                "rawImages": [{"ref": "Row/Photo", "component": "RawImage"}]}],
            "children": [
                {"name": "Sound", "rectTransform": {}, "components": [{"type": "Image"}, {"type": "Toggle", "isOn": false}]},
                {"name": "Volume", "rectTransform": {}, "components": [{"type": "Slider", "value": 0.25}]},
                {"name": "Photo", "rectTransform": {}, "components": [{"type": "RawImage", "uvRect": [0, 0, 0.5, 1]}]}]}]})",
                                           "List.json", why);
    ASSERT_TRUE(prefab) << why;
    auto& list = *prefab->Instantiate(nullptr).GetComponent<CommonContainer>();
    engine::GameObject* row = list.InstantiateElement(0);
    ASSERT_NE(row, nullptr);
    auto* element = row->GetComponent<CommonListElement>();
    ASSERT_EQ(element->toggles.size(), 1u);
    ASSERT_EQ(element->sliders.size(), 1u);
    ASSERT_EQ(element->rawImages.size(), 1u);
    EXPECT_EQ(&element->toggles[0]->GetGameObject(), &row->GetTransform().Find("Sound")->GetGameObject())
        << "the clone's own toggle, not the template's";
    EXPECT_FALSE(element->toggles[0]->IsOn());
    EXPECT_FLOAT_EQ(element->sliders[0]->Value(), 0.25f);
    EXPECT_EQ(&element->sliders[0]->GetGameObject(), &row->GetTransform().Find("Volume")->GetGameObject());
    EXPECT_FLOAT_EQ(element->rawImages[0]->uvRect.width, 0.5f);
    EXPECT_EQ(&element->rawImages[0]->GetGameObject(), &row->GetTransform().Find("Photo")->GetGameObject());
}

TEST_F(UtilitiesTest, ContainerReportsBadIndicesAndUnknownNames) {
    CommonContainer& list = MakeContainer();
    for (int index : {-1, 2, 1000}) {
        engine::ScopedLogCapture capture;
        EXPECT_EQ(list.InstantiateElement(index), nullptr);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "no template at index " + std::to_string(index)), 1);
    }
    try {
        list.InstantiateByName("Footer");
        FAIL() << "no template is named Footer";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Footer could not be found");
    }
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(UtilitiesTest, SubtreeHelpersHonourInactiveObjectsAndIgnoreLists) {
    engine::GameObject& root = Scene().CreateGameObject("Root");
    engine::GameObject& hidden = Child("Hidden", root);
    engine::GameObject& deep = Child("Deep", hidden);
    engine::GameObject& goal = Child("Goal", root);
    goal.SetTag("Goal");
    hidden.SetActive(false);
    auto& anchor = *root.AddComponent<Rotator>();

    EXPECT_EQ(ComponentExtensions::FindDeep(anchor, "Deep", false), nullptr);
    EXPECT_EQ(ComponentExtensions::FindDeep(anchor, "Deep", true), &deep);

    ComponentExtensions::SetTag(anchor, "Coin", false, {"Goal"});
    EXPECT_EQ(root.Tag(), "Coin");
    EXPECT_EQ(goal.Tag(), "Goal");
    EXPECT_EQ(deep.Tag(), "Untagged");
    ComponentExtensions::SetLayer(anchor, "UI", true, {});
    EXPECT_EQ(deep.Layer(), engine::LayerMask::NameToLayer("UI"));
    goal.SetLayer(engine::LayerMask::NameToLayer("Water"));
    ComponentExtensions::SetLayer(anchor, "Default", true, {"Water"});
    EXPECT_EQ(deep.Layer(), 0);
    EXPECT_EQ(goal.Layer(), engine::LayerMask::NameToLayer("Water"));
    ComponentExtensions::SetLayer(anchor, 8, false, {0});
    EXPECT_EQ(root.Layer(), 0);
    EXPECT_EQ(goal.Layer(), 8);
    {
        engine::ScopedLogCapture capture;
        ComponentExtensions::SetLayer(anchor, "NoSuchLayer", true, {});
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "no layer named \"NoSuchLayer\""), 1);
        EXPECT_EQ(goal.Layer(), 8);
    }

    auto* sparks = root.AddComponent<engine::ParticleSystem>();
    auto* trail = goal.AddComponent<engine::ParticleSystem>();
    std::vector<engine::ParticleSystem*> systems{sparks, nullptr};
    EXPECT_EQ(&ComponentExtensions::SetPause(systems, true), &systems);
    EXPECT_TRUE(sparks->IsPaused());
    EXPECT_TRUE(trail->IsPaused()) << "with its children";
    ComponentExtensions::SetPause(systems, false);
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_TRUE(trail->IsPlaying());

    auto shared = std::make_shared<engine::Material>();
    root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    deep.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    goal.AddComponent<engine::MeshRenderer>(); // no material: left out
    EXPECT_EQ(ComponentExtensions::FindMaterials(anchor, false, true), std::vector<std::shared_ptr<engine::Material>>{shared});
    auto copies = ComponentExtensions::FindMaterials(anchor, true, false);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], shared);
    EXPECT_NE(copies[0], copies[1]);
}

class Watcher : public engine::Behaviour, public IWatchfulChild {
public:
    std::vector<std::string>* log = nullptr;
    void OnParentDestroy() override { log->push_back(GetGameObject().Name()); }
};

TEST_F(UtilitiesTest, WatchfulParentWarnsActiveChildrenBeforeItGoes) {
    std::vector<std::string> warned;
    engine::GameObject& parent = Scene().CreateGameObject("Parent");
    parent.AddComponent<WatchfulParent>();
    for (const char* name : {"Parent", "Tail", "Sleeping"}) {
        engine::GameObject& o = std::string(name) == "Parent" ? parent : Child(name, parent);
        o.AddComponent<Watcher>()->log = &warned;
    }
    Scene().Find("Parent/Sleeping")->SetActive(false);
    Scene().DestroyImmediate(parent);
    EXPECT_EQ(warned, (std::vector<std::string>{"Parent", "Tail"}));
}

TEST_F(UtilitiesTest, FrameRateCounterReportsOncePerWindow) {
    auto& counter = *Scene().CreateGameObject("Fps").AddComponent<FrameRateCounter>();
    std::vector<float> rates;
    for (int i = 0; i < 70; ++i) {
        runtime.RunFrame(1.0 / 60);
        rates.push_back(counter.GetFrameRate());
    }
    // About 30 frames fill the first 0.5 s window; the next call reports it.
    size_t first = 0;
    while (first < rates.size() && rates[first] == 0.0f) ++first;
    EXPECT_GE(first, 30u);
    EXPECT_LE(first, 31u);
    ASSERT_LT(first, rates.size());
    EXPECT_NEAR(rates[first], 60.0f, 2.0f);
    EXPECT_EQ(rates[first + 10], rates[first]) << "held until the next window closes";
    EXPECT_NEAR(rates.back(), 60.0f, 2.0f);
}

TEST_F(UtilitiesTest, RotatorTurnsByItsDegreesEveryFrame) {
    auto detached = std::make_unique<engine::GameObject>("Spinner");
    auto* rotator = detached->AddComponent<Rotator>();
    rotator->Y = 2.0f;
    engine::GameObject& spinner = Scene().Adopt(std::move(detached), nullptr);
    for (int i = 0; i < 10; ++i) runtime.RunFrame(i % 2 ? 0.1 : 0.01); // per frame, whatever its length
    EXPECT_NEAR(spinner.GetTransform().EulerAngles().y, 20.0f, 1e-3f);
}

TEST_F(UtilitiesTest, CollisionWatcherRelaysTriggerContactsOfARealBody) {
    auto physics = engine::PhysicsWorld::Install(runtime);
    engine::GameObject& coin = Scene().CreateGameObject("Coin");
    auto* trigger = coin.AddComponent<engine::SphereCollider>();
    trigger->SetRadius(0.5f);
    trigger->SetIsTrigger(true);
    auto& watcher = *coin.AddComponent<CollisionWatcher>();
    engine::GameObject& ball = Scene().CreateGameObject("Ball");
    ball.GetTransform().SetPosition({-2, 0, 0});
    auto* ballCollider = ball.AddComponent<engine::SphereCollider>();
    ballCollider->SetRadius(0.25f);
    auto* body = ball.AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({4, 0, 0}); // through the coin and out in about a second
    std::vector<engine::Collider*> entered, exited;
    watcher.TriggerEnterEvent().Subscribe([&](const engine::Ref<engine::Collider>& c) { entered.push_back(c.Get()); });
    watcher.TriggerExitEvent().Subscribe([&](const engine::Ref<engine::Collider>& c) { exited.push_back(c.Get()); });

    int enteredAt = -1, exitedAt = -1;
    for (int frame = 0; frame < 60; ++frame) {
        runtime.RunFrame(0.02);
        if (enteredAt < 0 && !entered.empty()) enteredAt = frame;
        if (exitedAt < 0 && !exited.empty()) exitedAt = frame;
    }
    EXPECT_EQ(entered, std::vector<engine::Collider*>{ballCollider});
    EXPECT_EQ(exited, std::vector<engine::Collider*>{ballCollider}) << "the ball left the coin once";
    EXPECT_GT(exitedAt, enteredAt);
    EXPECT_NEAR(exitedAt - enteredAt, 1.5f / (4 * 0.02f), 3.0f) << "inside for (0.5 + 0.5 + 0.25·2) / 4 s";
}

TEST_F(UtilitiesTest, TypesFindsRegisteredComponentsByName) {
    struct Case {
        const char* name;
        const char* found; // null: not found
    } cases[] = {
        {"Rotator", "Rotator"},
        {"Tessel.Core.Rotator", "Rotator"},
        {"Tessel::Core::Rotator", "Rotator"},
        {"CommonContainer", "CommonContainer"},
        {"Rigidbody", "Rigidbody"},
        {"NoSuchType", nullptr},
        {"Tessel.", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const engine::ComponentType* type = Types::GetType(c.name);
        if (c.found) {
            ASSERT_NE(type, nullptr) << c.name;
            EXPECT_EQ(type->name, c.found);
        } else {
            EXPECT_EQ(type, nullptr) << c.name;
        }
    }
}

TEST(MarkersTest, MembersAndParametersCarryMarkersThatToolsCanList) {
    Markers::Attach("GameCheck::PlayStage", QuickCheckAttribute{});
    Markers::AttachToParameter("GameCheck::PlayStage", "stage", RangedParameterAttribute{1, 100, 1});
    Markers::Attach("GameView::Create", DontMissAttribute{});
    Markers::Attach("DrawView::Create", DontMissAttribute{});
    Markers::AttachToParameter("GameCheck::PlayStage", "stage", RangedParameterAttribute{1, 30, 1}); // replaces

    auto factories = Markers::MembersWith<DontMissAttribute>();
    ASSERT_EQ(factories.size(), 2u);
    EXPECT_EQ(factories[0].member, "GameView::Create");
    EXPECT_TRUE(Markers::MemberMarker<QuickCheckAttribute>("GameCheck::PlayStage"));
    EXPECT_FALSE(Markers::MemberMarker<QuickCheckAttribute>("GameView::Create"));
    auto range = Markers::ParameterMarker<RangedParameterAttribute>("GameCheck::PlayStage", "stage");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->to, 30);
    EXPECT_EQ(Markers::All().size(), 4u);
}

} // namespace

namespace {

TEST(Texture2DExtensionsTest, ASpriteCoversTheWholeTextureWithEitherPivot) {
    EXPECT_EQ(Texture2DExtensions::ConvertToSprite(nullptr), nullptr);
    EXPECT_EQ(Texture2DExtensions::ConvertToSprite(nullptr, {0.5f, 0.5f}), nullptr);
    auto texture = std::make_shared<engine::Texture2D>(64, 32);
    auto corner = Texture2DExtensions::ConvertToSprite(texture);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->Texture(), texture);
    EXPECT_EQ(corner->TextureRect().x, 0);
    EXPECT_EQ(corner->TextureRect().y, 0);
    EXPECT_EQ(corner->TextureRect().width, 64);
    EXPECT_EQ(corner->TextureRect().height, 32);
    EXPECT_EQ(corner->Pivot(), glm::vec2(0, 0)) << "the bottom-left corner";
    EXPECT_EQ(corner->PixelsPerUnit(), engine::Sprite::DEFAULT_PIXELS_PER_UNIT);
    EXPECT_EQ(corner->Size(), glm::vec2(0.64f, 0.32f));
    EXPECT_EQ(corner->UvMin(), glm::vec2(0, 0));
    EXPECT_EQ(corner->UvMax(), glm::vec2(1, 1));

    auto centred = Texture2DExtensions::ConvertToSprite(texture, {0.5f, 0.25f});
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->Pivot(), glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(centred->PivotPixels(), glm::vec2(32, 8));
    EXPECT_EQ(centred->TextureRect().width, 64);
}

} // namespace
