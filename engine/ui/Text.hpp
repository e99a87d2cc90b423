#pragma once
// Text: a UI Graphic showing a string in its rectangle; the renderer lays it
// out (wrapping at the rectangle's width) and draws it. Not a raycast target
// unless set, so labels never steal clicks from their buttons.
#include <string>

#include "engine/ui/Graphic.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Fractions (0..1) of a rectangle that an anchor names: x from the left, y from the bottom.
Vec2 AnchorFraction(TextAnchor anchor);

class Text : public Graphic {
public:
    Text() {
        raycastTarget = false;
        color = Color::Rgb(50, 50, 50);
    }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    // false: one line, overflowing the rectangle. With bestFit, a text that does not
    // fit even at minSize is cut with "…" (one line at its width, wrapped after its
    // last whole line).
    bool wrap = true;
    bool bestFit = false;  // shrink to fit between minSize and fontSize
    int minSize = 10;
    float lineSpacing = 1;
};

}  // namespace engine
