/*
 * Builds a small clickable scene in code and registers it by name, along with the pictures its
 * images refer to. RegisterDemoScene hands BuildDemo to the scene manager; BuildDemo creates the
 * canvas and its objects, then connects a DemoCounter component to the button's click event. From
 * then on a click reaches DemoCounter::OnClick, which writes the running count into both texts and
 * shows the badge.
 */
#include "cli/DemoScene.hpp"

#include <string>

#include "engine/core/Scene.hpp"
#include "engine/render/PictureMap.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiObjects.hpp"

namespace cli {
namespace {

using engine::Color;
using engine::PictureMap;
using engine::ui::UiRect;

class DemoCounter : public engine::Component {
public:
    engine::Text* buttonLabel = nullptr;
    engine::Text* status = nullptr;
    engine::GameObject* badge = nullptr;

    // The count goes up before the text is made, so the first click takes clicks_ from 0 to 1 and
    // both texts read "Clicked 1". The pointers are filled in after the component is added, so
    // each is tested before use.
    void OnClick() {
        ++clicks_;
        if (badge) badge->SetActive(true);
        std::string text = "Clicked " + std::to_string(clicks_);
        if (buttonLabel) buttonLabel->text = text;
        if (status) status->text = text;
    }

private:
    int clicks_ = 0;
};

void BuildDemo(engine::Scene&) {
    using namespace engine;
    auto& canvas = ui::MakeCanvas("Canvas");
    ui::MakeEventSystem();
    auto& root = canvas.transform();
    ui::MakePanel(root, "Background", UiRect::Fill(), {}, Color::Rgb(24, 30, 44));
    ui::MakeText(root, "Title", UiRect::Anchored({0.5f, 1}, {0, -40}, {500, 70}), "Casino demo", 44,
                 Color::White());
    auto& status = ui::MakeText(root, "Status", UiRect::Centered({0, 300}, {500, 60}),
                                "Not clicked yet", 30, Color::Rgb(230, 220, 160));
    ui::MakeImage(root, "Emoji", UiRect::Centered({-120, 80}, {180, 180}), "Demo/Burger");
    ui::MakeImage(root, "Card", UiRect::Centered({130, 80}, {130, 180}), "Demo/Card");
    auto& badge = ui::MakeImage(root, "Badge", UiRect::Centered({0, -330}, {90, 90}), "Demo/Badge");
    badge.gameObject().SetActive(false);
    auto& button = ui::MakeButton(root, "Button", UiRect::Centered({0, -200}, {320, 110}),
                                  "Click me", "Demo/Button", 34);
    auto& counter = button.gameObject().AddComponent<DemoCounter>();
    // The label is found by its child name, so "Text" must match the name MakeButton gives it.
    counter.buttonLabel = button.transform().Find("Text")->gameObject().GetComponent<Text>();
    counter.buttonLabel->color = Color::White();
    counter.status = &status;
    counter.badge = &badge.gameObject();
    // Connected last, when the pointers OnClick uses are already set.
    button.onClick.Add(&counter, &DemoCounter::OnClick);
}

}  // namespace

void RegisterDemoScene() {
    PictureMap::Register("Demo/Burger", PictureMap::Emoji{"🍔"});
    PictureMap::Register("Demo/Badge", PictureMap::Emoji{"🎉"});
    using Kind = PictureMap::ShapeKind;
    PictureMap::Register(
        "Demo/Card",
        PictureMap::Shape{
            .kind = Kind::CardFace, .cornerRadius = 10, .rank = "A", .suit = "spades"});
    PictureMap::Register("Demo/Button", PictureMap::Shape{.kind = Kind::Button,
                                                          .color = Color::Rgb(46, 160, 90),
                                                          .cornerRadius = 20});
    engine::SceneManager::Register(kDemoScene, BuildDemo);
}

}  // namespace cli
