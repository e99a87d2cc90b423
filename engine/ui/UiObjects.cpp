/*
 * Builds UI objects in code: each builder creates a GameObject, adds components, fills in their
 * fields and returns a reference to the main one. Placement travels as a UiRect, which MakeRect
 * copies onto the new RectTransform. The image and text builders stand on MakeRect, and the
 * composite ones on those, wiring their parts together before they return.
 */
#include "engine/ui/UiObjects.hpp"

#include "engine/ui/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Mask.hpp"

namespace engine::ui {

UiRect UiRect::Centered(Vec2 position, Vec2 size) {
    return UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

UiRect UiRect::Anchored(Vec2 anchor, Vec2 position, Vec2 size) {
    // The anchor is also the pivot: anchor {1, 1} with position {-10, -10} puts the upper-right
    // corner 10 in from the parent's on both axes.
    return UiRect{anchor, anchor, anchor, position, size};
}

// Fill(10, 0, 30, 0) gives sizeDelta.x -40 and a centre shift of -10: in a 200 wide parent, from
// -90 to 70, which is insets of 10 and 30.
UiRect UiRect::Fill(float left, float bottom, float right, float top) {
    // With pivot in the middle: size shrinks by both insets, centre shifts by their difference.
    return UiRect{{0, 0},
                  {1, 1},
                  {0.5f, 0.5f},
                  {(left - right) / 2, (bottom - top) / 2},
                  {-(left + right), -(bottom + top)}};
}

UiRect UiRect::FromCorner(float x, float y, float width, float height) {
    return UiRect{{0, 0}, {0, 0}, {0, 0}, {x, y}, {width, height}};
}

void UiRect::ApplyTo(RectTransform& rect) const {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = anchoredPosition;
    rect.sizeDelta = sizeDelta;
}

Canvas& MakeCanvas(std::string name, int sortingOrder, Vec2 referenceResolution) {
    auto& object = GameObject::CreateWith<RectTransform>(std::move(name));
    auto& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.referenceResolution = referenceResolution;
    // Fits after the fields are set, so it works with the caller's values, and before the return,
    // so children built next measure against a fitted canvas.
    canvas.Fit();
    return canvas;
}

EventSystem& MakeEventSystem(std::string name) {
    return GameObject::Create(std::move(name)).AddComponent<EventSystem>();
}

Camera& MakeCamera(std::string name, float orthographicSize) {
    auto& object = GameObject::Create(std::move(name));
    object.SetTag("MainCamera");
    object.transform().SetLocalPosition({0, 0, -10});
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = orthographicSize;
    return camera;
}

RectTransform& MakeRect(Transform& parent, std::string name, const UiRect& rect) {
    auto& object = GameObject::CreateWith<RectTransform>(std::move(name), &parent);
    // The cast is unchecked: it relies on CreateWith having made this object's transform a
    // RectTransform.
    auto& rt = static_cast<RectTransform&>(object.transform());
    rect.ApplyTo(rt);
    return rt;
}

Image& MakeImage(Transform& parent, std::string name, const UiRect& rect, std::string sprite,
                 Color color) {
    auto& rt = MakeRect(parent, std::move(name), rect);
    auto& image = rt.gameObject().AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

Image& MakePicture(Transform& parent, std::string name, const UiRect& rect, std::string sprite,
                   Color color) {
    auto& image = MakeImage(parent, std::move(name), rect, std::move(sprite), color);
    // Keeps decoration out of pointer hit tests, so it does not take clicks meant for what lies
    // behind.
    image.raycastTarget = false;
    return image;
}

Image& MakePanel(Transform& parent, std::string name, const UiRect& rect, std::string sprite,
                 Color color) {
    return MakeImage(parent, std::move(name), rect, std::move(sprite), color);
}

Text& MakeText(Transform& parent, std::string name, const UiRect& rect, std::string text,
               int fontSize, Color color, TextAnchor alignment) {
    auto& rt = MakeRect(parent, std::move(name), rect);
    auto& label = rt.gameObject().AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    return label;
}

Button& MakeButton(Transform& parent, std::string name, const UiRect& rect, std::string label,
                   std::string sprite, int fontSize) {
    auto& image = MakeImage(parent, std::move(name), rect, std::move(sprite));
    auto& button = image.gameObject().AddComponent<Button>();
    button.targetGraphic = &image;
    // An empty label makes no child at all, so code that looks for "Text" must expect none.
    if (!label.empty())
        MakeText(image.transform(), "Text", UiRect::Fill(), std::move(label), fontSize);
    return button;
}

Slider& MakeSlider(Transform& parent, std::string name, const UiRect& rect, float minValue,
                   float maxValue, float value) {
    auto& rt = MakeRect(parent, std::move(name), rect);
    auto& slider = rt.gameObject().AddComponent<Slider>();
    MakeImage(rt, "Background", UiRect::Fill(), "slider_background", Color::Rgb(200, 200, 200));
    auto& area = MakeRect(rt, "Fill Area", UiRect::Fill());
    // Overrides the vertical anchors Fill set: with zero sizeDelta, a 40 high slider gets a 20
    // high bar in the middle.
    area.anchorMin = {0, 0.25f};
    area.anchorMax = {1, 0.75f};
    auto& fill = MakeImage(area, "Fill", UiRect::Fill(), "slider_fill");
    auto& handleArea = MakeRect(rt, "Handle Slide Area", UiRect::Fill());
    auto& handle = MakeImage(handleArea, "Handle", UiRect::Fill(), "slider_handle");
    // UpdateVisuals puts both horizontal anchors at one point, so the width comes from sizeDelta
    // alone, while the height still stretches with the area. This suits the default, horizontal
    // direction.
    handle.rectTransform().sizeDelta = {20, 0};
    slider.fillRect = &fill.rectTransform();
    slider.handleRect = &handle.rectTransform();
    slider.targetGraphic = &handle;
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    // Last, because it clamps to the range and moves fillRect and handleRect: with the default
    // range still in place, a value of 5 would be stored as 1. No event is raised.
    slider.SetValueWithoutNotify(value);
    return slider;
}

ScrollRect& MakeScrollView(Transform& parent, std::string name, const UiRect& rect, bool vertical,
                           bool horizontal) {
    auto& background = MakeImage(parent, std::move(name), rect, {}, Color::Clear());
    auto& scroll = background.gameObject().AddComponent<ScrollRect>();
    auto& viewport =
        MakeImage(background.transform(), "Viewport", UiRect::Fill(), {}, Color::Clear());
    viewport.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    auto& content = MakeRect(viewport.transform(), "Content", UiRect::Fill());
    if (vertical && !horizontal) {
        // Hung from the top edge: the width follows the viewport, and a height raised from 300 to
        // 500 grows 200 downwards while the top stays. Clamp reads this pivot to hold a short list
        // at the top.
        content.anchorMin = {0, 1};
        content.anchorMax = {1, 1};
        content.pivot = {0.5f, 1};
        content.anchoredPosition = {};
        // A starting height only: it is a fixed number and does not follow the viewport later.
        content.sizeDelta = {0, viewport.rectTransform().size().y};
    } else if (horizontal && !vertical) {
        // The same turned sideways: pinned to the left edge, height following the viewport,
        // growing to the right.
        content.anchorMin = {0, 0};
        content.anchorMax = {0, 1};
        content.pivot = {0, 0.5f};
        content.anchoredPosition = {};
        content.sizeDelta = {viewport.rectTransform().size().x, 0};
    } else {
        // For both axes, or neither, the upper-left corner is pinned and both sizes are fixed
        // starting numbers.
        content.anchorMin = content.anchorMax = content.pivot = {0, 1};
        content.anchoredPosition = {};
        content.sizeDelta = viewport.rectTransform().size();
    }
    scroll.content = &content;
    scroll.viewport = &viewport.rectTransform();
    scroll.vertical = vertical;
    scroll.horizontal = horizontal;
    return scroll;
}

InputField& MakeInputField(Transform& parent, std::string name, const UiRect& rect,
                           std::string placeholder, int fontSize) {
    auto& background = MakeImage(parent, std::move(name), rect, "input_field");
    auto& field = background.gameObject().AddComponent<InputField>();
    field.targetGraphic = &background;
    auto& hint = MakeText(background.transform(), "Placeholder", UiRect::Fill(10, 4, 10, 4),
                          std::move(placeholder), fontSize, Color::Rgb(128, 128, 128),
                          TextAnchor::MiddleLeft);
    hint.fontStyle = FontStyle::Italic;
    // Same insets, font size and alignment as the placeholder, so typed text starts where the hint
    // stood. A 160 x 30 field leaves 140 x 22.
    auto& text = MakeText(background.transform(), "Text", UiRect::Fill(10, 4, 10, 4), {}, fontSize,
                          Color::Black(), TextAnchor::MiddleLeft);
    field.textComponent = &text;
    field.placeholder = &hint;
    return field;
}

}  // namespace engine::ui
