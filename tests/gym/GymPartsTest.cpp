// The small parts of the gym panel on their own: the inverted slider, the
// multi-image button's looks, and the older training client, which reads no
// entries from the reference server's catalogue and so starts nothing.
#include "GymFixture.hpp"
#include "engine/ui/UiObjects.hpp"
#include "gym/PowerSlider.hpp"
#include "gym/TrainingController.hpp"

namespace gymtest {
namespace {

// The three tests share an empty fixture, so each starts the app itself and builds the objects it
// needs by hand instead of opening the gym scenes. Two of them drive a UI component directly and
// read its fields back. The third puts the training client on a bare object and judges it by the
// requests the server records and by the log.
class GymParts : public GymFixture {};

TEST_F(GymParts, AnInvertedSliderStoresTheRestAndSaysSo) {
    StartApp(server.BaseUrl());
    auto& canvas = engine::ui::MakeCanvas("Canvas");
    auto& slider = engine::ui::MakeSlider(canvas.transform(), "Slider",
                                          engine::ui::UiRect::Centered({0, 0}, {200, 30}), 0, 2000);
    auto& inverted = slider.gameObject().AddComponent<InversSlider>();
    std::vector<float> told;
    slider.onValueChanged.Add([&](float v) { told.push_back(v); });
    inverted.SetValue(300);
    // The slider ends at 2000, so setting 300 stores 2000 - 300 = 1700. The listener must hear
    // that stored number, and hear it once.
    EXPECT_EQ(inverted.value(), 1700);
    EXPECT_EQ(told, std::vector<float>{1700});
}

TEST_F(GymParts, AButtonsGraphicsTakeTheMaterialTogether) {
    StartApp(server.BaseUrl());
    auto& canvas = engine::ui::MakeCanvas("Canvas");
    auto& object =
        engine::GameObject::CreateWith<engine::RectTransform>("Button", &canvas.transform());
    object.AddComponent<engine::Image>();
    auto& icon = engine::ui::MakeImage(object.transform(), "Icon", engine::ui::UiRect::Fill(), {},
                                       engine::Color::Rgb(200, 100, 50));
    auto& button = object.AddComponent<MultiImageButton>();
    Step();
    EXPECT_EQ(button.m_graphics.size(), 2u);
    GymMaterial grey{engine::Color{0.5f, 0.5f, 0.5f, 1}};
    button.SetMaterial(&grey);
    // The material's colour multiplies the icon's own, here 200/255 * 0.5 for red. The original
    // has to survive the tint, because a null material brings back 200/255.
    EXPECT_FLOAT_EQ(icon.color.r, 200 / 255.f * 0.5f);
    button.SetMaterial(nullptr);
    EXPECT_FLOAT_EQ(icon.color.r, 200 / 255.f);
    button.interactable = false;
    loop->RunFor(0.5);
    EXPECT_FLOAT_EQ(icon.color.a, button.colors.disabledColor.a);
}

TEST_F(GymParts, TheOlderClientReadsNoEntriesFromAnObjectAndStartsNothing) {
    SetCatalogue(Json::array({Piece(0, 1, 0)}));
    StartApp(server.BaseUrl());
    engine::testing::LogCapture log;
    auto& holder = engine::GameObject::Create("Training");
    auto& client = holder.AddComponent<TrainingController>();
    ASSERT_TRUE(WaitSent("GET", "/api/training/equipments"));
    Step(5);
    EXPECT_TRUE(log.Contains("r 0"));
    client.StartTrain();
    // These frames give a wrongly sent start time to arrive before the count is read as zero.
    Step(5);
    EXPECT_EQ(Sent("PUT", "/api/training/start"), 0u);
    client.FinishTrain();
    ASSERT_TRUE(WaitSent("PUT", "/api/training/finish"));
    // The finish goes out although no training was started, with this fixed text as its body.
    EXPECT_EQ(server.Requests().back().body, "asf");
}

}  // namespace
}  // namespace gymtest
