#pragma once
// Small factories for scene builders: each makes one widget (object with a
// RectTransform and its components, children included) under a parent, so
// builders write one line per widget. Nothing here is needed at run time;
// every field can be changed after the call.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
class Camera;
class EventSystem;
}  // namespace engine

namespace engine::ui {

// Where a widget sits in its parent (the RectTransform fields, in one value).
struct UiRect {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Centred on the parent's centre, offset by position.
    static UiRect Centered(Vec2 position, Vec2 size);
    // Anchor and pivot at the same point of the parent ({0,1}: upper-left,
    // {0.5,0}: bottom centre), offset by position.
    static UiRect Anchored(Vec2 anchor, Vec2 position, Vec2 size);
    // Stretched over the parent, inset on each side.
    static UiRect Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Canvas-style: lower-left corner at (x, y) of the parent's lower-left, size w x h.
    static UiRect FromCorner(float x, float y, float width, float height);

    void ApplyTo(RectTransform& rect) const;
};

// A root object with a screen-space overlay Canvas (in the scene being built,
// else the active scene).
Canvas& MakeCanvas(std::string name, int sortingOrder = 0, Vec2 referenceResolution = {540, 960});
EventSystem& MakeEventSystem(std::string name = "EventSystem");
Camera& MakeCamera(std::string name = "Main Camera", float orthographicSize = 5);

RectTransform& MakeRect(Transform& parent, std::string name, const UiRect& rect);
Image& MakeImage(Transform& parent, std::string name, const UiRect& rect, std::string sprite = {},
                 Color color = Color::White());
// An Image only shown: it takes no clicks, so what lies behind it does.
Image& MakePicture(Transform& parent, std::string name, const UiRect& rect, std::string sprite,
                   Color color = Color::White());
// An Image used as a backdrop: a raycast target, so it takes the clicks behind it.
Image& MakePanel(Transform& parent, std::string name, const UiRect& rect, std::string sprite = {},
                 Color color = Color::White());
// A label: a Text, which takes no clicks.
Text& MakeText(Transform& parent, std::string name, const UiRect& rect, std::string text,
               int fontSize = 28, Color color = Color::Black(),
               TextAnchor alignment = TextAnchor::MiddleCenter);
// Image (target graphic) + Button; a child Text named "Text" when label is not empty.
Button& MakeButton(Transform& parent, std::string name, const UiRect& rect, std::string label = {},
                   std::string sprite = "button", int fontSize = 28);
// Background, "Fill Area/Fill" and "Handle Slide Area/Handle" children.
Slider& MakeSlider(Transform& parent, std::string name, const UiRect& rect, float minValue = 0,
                   float maxValue = 1, float value = 0);
// ScrollRect with a masked "Viewport" child and a "Content" child anchored to
// the viewport's top (stretch width); add a layout group to the content.
ScrollRect& MakeScrollView(Transform& parent, std::string name, const UiRect& rect,
                           bool vertical = true, bool horizontal = false);
InputField& MakeInputField(Transform& parent, std::string name, const UiRect& rect,
                           std::string placeholder = {}, int fontSize = 28);

}  // namespace engine::ui
