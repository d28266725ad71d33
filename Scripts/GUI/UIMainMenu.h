#pragma once
// UIMainMenu: the main-menu panel, which is the stage map. The in-game panel's map
// button opens it. It shows the stages a page at a time, each with its number and
// its best stars; the stored stage is highlighted and the stages after it are
// locked. Tapping a stage up to the stored one plays it (StageChoice); the close
// button (bound to OnClickPlayBtn) goes back to the attempt as it was.
//
// The cells are clones of the template's inactive `cellTemplate` (a Button with an
// Image, and "Number" and "Stars" texts below it), laid out in code: of the column
// counts that fill every row, the one that makes the largest square cells in the
// grid's rectangle, so a phone held upright shows five columns of six and a wide
// landscape window fifteen of two. The layout follows the grid's size whenever it changes (a window resized or turned).
#include <vector>

#include "engine/object/Color.h"
#include "engine/object/Ref.h"
#include "panels/GUIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

class UIMainMenu : public Velkin::GUI::GUIBase {
public:
    static constexpr int STAGES_PER_PAGE = 30;

    /// Closes the map; the attempt behind it goes on.
    void OnClickPlayBtn() { Hide({}); }
    void OnClickPreviousPage() { ShowPage(page - 1); }
    void OnClickNextPage() { ShowPage(page + 1); }
    /// Plays `stage` if it is reached (at most the stored stage); a locked one does nothing.
    void PlayStage(int stage);

    /// Shows page `index` (0 is stages 1 to 30), clamped to the pages up to the stored stage's.
    void ShowPage(int index);
    int Page() const { return page; }
    /// The stage a cell of the shown page stands for, and the cell's button (null past the cells made).
    engine::Button* CellButton(int stage) const;
    int ColumnCount() const { return columns; }

    void Reflect(engine::FieldVisitor& visitor) override;

    // Fields set by the template.
    engine::Ref<engine::RectTransform> grid;
    engine::Ref<engine::GameObject> cellTemplate;
    engine::Ref<engine::Text> pageLabel;
    engine::Ref<engine::Button> previousPage;
    engine::Ref<engine::Button> nextPage;
    engine::Color reachedColor{0.13f, 0.19f, 0.36f, 1.0f};
    engine::Color currentColor{1.0f, 0.78f, 0.12f, 1.0f};
    engine::Color lockedColor{0.42f, 0.56f, 0.70f, 1.0f};
    engine::Color reachedTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color currentTextColor{0.09f, 0.11f, 0.2f, 1.0f};
    engine::Color lockedTextColor{0.78f, 0.85f, 0.92f, 1.0f};
    engine::Color starColor{1.0f, 0.82f, 0.22f, 1.0f};

protected:
    /// Opens on the page of the stored stage, with the records as they are now.
    void OnBeginShowing() override;
    void Update() override;

private:
    struct Cell {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Image> face;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> number;
        engine::Ref<engine::Text> stars;
        bool isLocked = false;
    };
    void MakeCells();
    void Layout();
    void Refresh();
    static int CurrentStage();

    std::vector<Cell> cells;
    int page = 0;
    int columns = 0;
    float laidOutWidth = -1, laidOutHeight = -1;
};
