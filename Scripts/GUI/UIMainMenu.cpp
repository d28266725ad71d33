#include "Scripts/GUI/UIMainMenu.h"

#include <algorithm>
#include <string>

#include "Scripts/GUI/UIWin.h"
#include "Scripts/GameView.h"
#include "Scripts/StageChoice.h"
#include "Scripts/progress/PlayerDataManagerReference.h"
#include "Scripts/share/SharedPlay.h"
#include "engine/object/FieldVisitor.h"
#include "engine/object/GameObject.h"
#include "engine/object/RectTransform.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

constexpr float CELL_GAP = 0.12f;        // of a cell's pitch, between cells
constexpr float MAX_ROW_STRETCH = 1.33f; // the most a row's pitch may exceed a column's

} // namespace

int UIMainMenu::CurrentStage() { return Project::PlayerDataManagerReference::GetInstance()->data.currentStage; }

void UIMainMenu::OnBeginShowing() {
    MakeCells();
    page = -1; // ShowPage always redraws on opening: the records may have changed
    ShowPage((CurrentStage() - 1) / STAGES_PER_PAGE);
}

void UIMainMenu::ShowPage(int index) {
    int last = (std::max(CurrentStage(), 1) - 1) / STAGES_PER_PAGE;
    page = std::clamp(index, 0, last);
    if (previousPage) previousPage->GetGameObject().SetActive(page > 0);
    if (nextPage) nextPage->GetGameObject().SetActive(page < last);
    if (pageLabel)
        pageLabel->SetText(std::to_string(page * STAGES_PER_PAGE + 1) + "\u2013" + std::to_string((page + 1) * STAGES_PER_PAGE));
    Refresh();
    Layout();
}

void UIMainMenu::MakeCells() {
    if (!cells.empty() || !cellTemplate || !grid) return;
    cellTemplate->SetActive(false);
    engine::Ref<UIMainMenu> self(this);
    for (int i = 0; i < STAGES_PER_PAGE; ++i) {
        engine::GameObject* clone = engine::Instantiate(*cellTemplate, &grid->GetTransform());
        if (!clone) return;
        clone->SetName("Cell" + std::to_string(i + 1));
        Cell cell;
        cell.rect = engine::Ref<engine::RectTransform>(engine::AsRectTransform(&clone->GetTransform()));
        cell.face = engine::Ref<engine::Image>(clone->GetComponent<engine::Image>());
        cell.button = engine::Ref<engine::Button>(clone->GetComponent<engine::Button>());
        if (engine::Transform* t = clone->GetTransform().Find("Number"))
            cell.number = engine::Ref<engine::Text>(t->GetGameObject().GetComponent<engine::Text>());
        if (engine::Transform* t = clone->GetTransform().Find("Stars"))
            cell.stars = engine::Ref<engine::Text>(t->GetGameObject().GetComponent<engine::Text>());
        if (cell.button)
            cell.button->onClick.AddListener([self, i] {
                if (self) self->PlayStage(self->page * STAGES_PER_PAGE + i + 1);
            });
        clone->SetActive(true);
        cells.push_back(cell);
    }
}

void UIMainMenu::Refresh() {
    const int current = CurrentStage();
    const auto results = Project::PlayerDataManagerReference::GetStageResults();
    for (size_t i = 0; i < cells.size(); ++i) {
        Cell& cell = cells[i];
        const int stage = page * STAGES_PER_PAGE + static_cast<int>(i) + 1;
        const bool isLocked = stage > current, isCurrent = stage == current;
        cell.isLocked = isLocked;
        const Project::StageResult* best = results ? results->data.Find(stage) : nullptr;
        if (cell.face) cell.face->color = isCurrent ? currentColor : isLocked ? lockedColor : reachedColor;
        if (cell.button) cell.button->interactable = !isLocked;
        if (cell.number) {
            cell.number->SetText(std::to_string(stage));
            cell.number->color = isCurrent ? currentTextColor : isLocked ? lockedTextColor : reachedTextColor;
        }
        if (cell.stars) {
            // A locked stage shows no stars; a reached one its best, hollow where missing.
            cell.stars->GetGameObject().SetActive(!isLocked);
            cell.stars->SetText(UIWin::StarsText(best ? best->stars : 0));
            cell.stars->color = isCurrent ? currentTextColor : starColor;
        }
    }
}

void UIMainMenu::Layout() {
    if (!grid || cells.empty()) return;
    const engine::Rect area = grid->GetRect();
    laidOutWidth = area.width;
    laidOutHeight = area.height;
    const int count = static_cast<int>(cells.size());
    // Of the column counts that fill every row, the one that gives the largest square cells.
    float pitch = 0;
    for (int c = 1; c <= count; ++c) {
        if (count % c != 0) continue;
        int rows = (count + c - 1) / c;
        float p = std::min(area.width / static_cast<float>(c), area.height / static_cast<float>(rows));
        if (p > pitch) pitch = p, columns = c;
    }
    const int rows = (count + columns - 1) / columns;
    const float size = pitch * (1.0f - CELL_GAP);
    // On a tall screen the rows may stand a little apart, up to a third more than the
    // cells are wide, rather than leave the space above and below them empty.
    const float rowPitch = std::min(area.height / static_cast<float>(rows), pitch * MAX_ROW_STRETCH);
    const float height = rowPitch - pitch * CELL_GAP;
    for (int i = 0; i < count; ++i) {
        Cell& cell = cells[static_cast<size_t>(i)];
        if (!cell.rect) continue;
        const int col = i % columns, row = i / columns;
        cell.rect->anchorMin = cell.rect->anchorMax = cell.rect->pivot = {0.5f, 0.5f};
        cell.rect->sizeDelta = {size, height};
        cell.rect->anchoredPosition = {(static_cast<float>(col) - 0.5f * static_cast<float>(columns - 1)) * pitch,
                                       (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * rowPitch};
        // Texts scale with the cell: the number large in the upper part, the stars below.
        auto place = [size](engine::Text* text, float fontShare, float top, float bottom) {
            if (!text) return;
            auto* r = engine::AsRectTransform(&text->GetTransform());
            r->anchorMin = {0.0f, bottom};
            r->anchorMax = {1.0f, top};
            r->sizeDelta = {0.0f, 0.0f};
            r->anchoredPosition = {0.0f, 0.0f};
            text->fontSize = std::max(1, static_cast<int>(size * fontShare));
            text->SetDirty();
        };
        // A locked stage has no stars: its number sits in the middle.
        if (cell.isLocked)
            place(cell.number.Get(), 0.4f, 0.8f, 0.2f);
        else
            place(cell.number.Get(), 0.4f, 0.97f, 0.4f);
        place(cell.stars.Get(), 0.24f, 0.42f, 0.06f);
    }
}

void UIMainMenu::Update() {
    if (!grid || cells.empty()) return;
    const engine::Rect area = grid->GetRect();
    if (area.width != laidOutWidth || area.height != laidOutHeight) Layout();
}

void UIMainMenu::PlayStage(int stage) {
    const int current = CurrentStage();
    if (stage < 1 || stage > current) return;
    StageChoice::Choose(stage, current);
    // A stage picked on the map is the player's own: a shared run or a try of one ends.
    SharedPlay::Continue();
    // Disposes the attempt; the boot makes the one for the chosen stage inside this call.
    if (GameView* view = GameView::Instance()) view->ResetAll();
    Hide({});
}

engine::Button* UIMainMenu::CellButton(int stage) const {
    int index = stage - 1 - page * STAGES_PER_PAGE;
    if (index < 0 || index >= static_cast<int>(cells.size())) return nullptr;
    return cells[static_cast<size_t>(index)].button.Get();
}

void UIMainMenu::Reflect(engine::FieldVisitor& v) {
    GUIBase::Reflect(v);
    v("grid", grid);
    v("cellTemplate", cellTemplate);
    v("pageLabel", pageLabel);
    v("previousPage", previousPage);
    v("nextPage", nextPage);
    v("reachedColor", reachedColor);
    v("currentColor", currentColor);
    v("lockedColor", lockedColor);
    v("reachedTextColor", reachedTextColor);
    v("currentTextColor", currentTextColor);
    v("lockedTextColor", lockedTextColor);
    v("starColor", starColor);
}
