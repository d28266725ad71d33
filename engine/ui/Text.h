#pragma once
// Text: a UI graphic that shows a string, rasterised at the canvas's pixel size
// and aligned in its rectangle; the image is made again when the text, its look or
// its size changes, or while it is dirty.
//
//   label->SetText("Stage " + std::to_string(n));
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// Where the text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    int fontSize = 14; ///< canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string font; ///< resource name of the font; empty: the default font
    bool bold = false;
    /// One line that never wraps: a text wider than its rectangle is drawn smaller
    /// until it fits (a label whose length is not known in advance, a stage number).
    bool isShrinkToFit = false;

    const std::string& GetText() const { return text; }
    /// Changes the string; the text is dirty when the string changed.
    void SetText(std::string value);

    /// True until the renderer calls ClearDirty(); a new text starts dirty. Call
    /// SetDirty() after changing fontSize, alignment, font or bold.
    bool IsDirty() const { return isDirty; }
    void SetDirty() { isDirty = true; }
    void ClearDirty() { isDirty = false; }

    void DrawUi(UiDrawContext& context) override;
    void Reflect(FieldVisitor& visitor) override;

private:
    std::string text;
    bool isDirty = true;
};

} // namespace engine
