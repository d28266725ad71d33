// The line that says progress cannot be saved: shown while the store refuses the
// game's saves, from the first refused one, and gone after the next that lands.
#include <memory>

#include "game/GameFixture.h"
#include "Scripts/GUI/SaveNotice.h"
#include "Scripts/GameView.h"
#include "Scripts/body/ModelView.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/course/CourseView.h"
#include "engine/data/MemoryPreferenceStore.h"
#include "engine/data/PreferenceStore.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"

namespace {

// A page storage that fills up and empties again at the test's word.
class FillingStore final : public engine::PreferenceStore {
public:
    bool isFull = false;

    bool HasKey(const std::string& key) const override { return values.HasKey(key); }
    std::optional<engine::PrefType> TypeOf(const std::string& key) const override { return values.TypeOf(key); }
    std::optional<int> GetInt(const std::string& key) const override { return values.GetInt(key); }
    std::optional<float> GetFloat(const std::string& key) const override { return values.GetFloat(key); }
    std::optional<std::string> GetString(const std::string& key) const override { return values.GetString(key); }
    void SetInt(const std::string& key, int value) override {
        Write([&] { values.SetInt(key, value); });
    }
    void SetFloat(const std::string& key, float value) override {
        Write([&] { values.SetFloat(key, value); });
    }
    void SetString(const std::string& key, const std::string& value) override {
        Write([&] { values.SetString(key, value); });
    }
    void DeleteKey(const std::string& key) override {
        Write([&] { values.DeleteKey(key); });
    }
    void DeleteAll() override {
        Write([&] { values.DeleteAll(); });
    }
    bool IsPersistent() const override { return true; }

private:
    template <class F> void Write(F change) {
        if (!isFull) change();
        NoteWrite(!isFull);
    }
    engine::MemoryPreferenceStore values;
};

class SaveNoticeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto owned = std::make_unique<FillingStore>();
        store = owned.get();
        store->SetString("PlayerData", R"({"currentStage":4,"numberOfCoins":0})");
        engine::PreferenceStore::Install(std::move(owned));
        Boot();
        Frames(1);
        auto notices = Scene().FindObjectsOfType<SaveNotice>();
        ASSERT_EQ(notices.size(), 1u) << "the start scene carries the notice";
        notice = notices[0]->notice.Get();
        ASSERT_NE(notice, nullptr);
    }
    void Win() {
        GameView& view = *GameView::Instance();
        view.Drawing()->onDrawPoints({{0, 0}, {0.5f, 0}}, {0, 0});
        ModelView* body = view.Model();
        ASSERT_NE(body, nullptr);
        body->isStartGame = false;
        body->GetRigidbody()->SetIsKinematic(true);
        body->GetTransform().SetPosition({0, 1, view.finalCourse->Position().z});
        Frames(2);
        ASSERT_TRUE(view.isEndGame);
    }
    void Next() {
        GameView::Instance()->ResetAll();
        CourseView::ClearRandom();
        Frames(2);
    }

    FillingStore* store = nullptr;
    engine::GameObject* notice = nullptr;
};

TEST_F(SaveNoticeTest, ShowsWhileSavesAreRefusedAndGoesWhenOneLands) {
    EXPECT_FALSE(notice->ActiveInHierarchy()) << "nothing refused yet";
    auto* label = notice->GetTransform().Find("Label")->GetGameObject().GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "PROGRESS CANNOT BE SAVED");

    store->isFull = true;
    Win();
    EXPECT_TRUE(notice->ActiveInHierarchy()) << "the win's save was refused";
    EXPECT_EQ(store->GetString("PlayerData"), R"({"currentStage":4,"numberOfCoins":0})");
    Next();
    EXPECT_TRUE(notice->ActiveInHierarchy()) << "it lasts into the next attempt";

    store->isFull = false;
    Win();
    EXPECT_FALSE(notice->ActiveInHierarchy()) << "the next save landed";
    EXPECT_EQ(store->GetString("PlayerData"), R"({"currentStage":6,"numberOfCoins":0})")
        << "the progress made while full is in it";
}

} // namespace
