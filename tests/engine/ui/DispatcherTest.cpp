/*
 * Checks which objects a pointer hits and which handlers then run. The tests build UI under
 * root(), then either ask the raycast directly through TopNames or feed input through Input or
 * SimulatedInput. Such input takes effect when the loop steps, so results are read after a step.
 * Later tests cover bubbling, dragging, replacing the scene inside a click and resetting the
 * runtime.
 */
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Mask.hpp"

namespace engine::ui_test {
namespace {

class DispatcherTest : public UiTest {
protected:
    // Keeps the raycast's order, so the first name is the topmost hit, and an empty list means
    // nothing was hit.
    std::vector<std::string> TopNames(Vec2 p) {
        std::vector<std::string> names;
        for (auto& hit : EventSystem::RaycastAll(p)) names.push_back(hit.gameObject->name());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(DispatcherTest, RaycastOrderIsTopFirstAndSkipsWhatCannotBeHit) {
    auto& back = ui::MakePanel(root(), "Back", At(0, 0, 200, 200));
    auto& front = ui::MakePanel(root(), "Front", At(50, 50, 100, 100));
    auto& child = ui::MakePanel(back.transform(), "BackChild", At(60, 60, 20, 20));
    ui::MakeText(front.transform(), "Label", UiRect::Fill(), "label");  // not a raycast target
    auto& icon = ui::MakeImage(front.transform(), "Icon", UiRect::Fill());
    icon.raycastTarget = false;

    // A later sibling draws over an earlier one and all of its children.
    EXPECT_EQ(TopNames({70, 70}), (Names{"Front", "BackChild", "Back"}));
    EXPECT_EQ(TopNames({10, 10}), (Names{"Back"}));

    // Deactivating the object takes its whole subtree out of the raycast. Disabling just the panel
    // component, as done to BackChild next, is enough to take that one panel out.
    front.gameObject().SetActive(false);
    EXPECT_EQ(TopNames({70, 70}), (Names{"BackChild", "Back"}));
    child.SetEnabled(false);
    EXPECT_EQ(TopNames({70, 70}), (Names{"Back"}));

    front.gameObject().SetActive(true);
    // As first sibling, Front is drawn before Back and so lies below it. BackChild stays out
    // because its panel is still disabled.
    front.transform().SetAsFirstSibling();
    EXPECT_EQ(TopNames({70, 70}), (Names{"Back", "Front"}));
}

TEST_F(DispatcherTest, CanvasGroupsThatDoNotBlockRaycastsHideTheirSubtree) {
    auto& back = ui::MakePanel(root(), "Back", At(0, 0, 200, 200));
    auto& overlay = ui::MakeRect(root(), "Overlay", UiRect::Fill());
    ui::MakePanel(overlay, "Dim", UiRect::Fill());
    auto& inner = ui::MakeRect(overlay, "Inner", UiRect::Fill());
    ui::MakePanel(inner, "Popup", At(0, 0, 100, 100));
    (void)back;

    // The group sits on the parent, yet it takes out both Dim and Popup, so the point falls
    // through to Back.
    auto& outerGroup = overlay.gameObject().AddComponent<CanvasGroup>();
    outerGroup.blocksRaycasts = false;
    EXPECT_EQ(TopNames({50, 50}), (Names{"Back"}));

    auto& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
    innerGroup.ignoreParentGroups = true;  // stops the walk: the popup is hit again
    EXPECT_EQ(TopNames({50, 50}), (Names{"Popup", "Back"}));

    outerGroup.SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_EQ(TopNames({50, 50}), (Names{"Popup", "Dim", "Back"}));
}

TEST_F(DispatcherTest, SortingOrderBeatsSceneOrderAndMasksClip) {
    auto& popupCanvas = ui::MakeCanvas("PopupCanvas", 10);
    auto& later = ui::MakeCanvas("LaterCanvas", 0);
    ui::MakePanel(popupCanvas.transform(), "Popup", At(0, 0, 100, 100));
    ui::MakePanel(later.transform(), "Later", At(0, 0, 100, 100));
    ui::MakePanel(root(), "First", At(0, 0, 100, 100));
    // Popup wins by its sorting order of 10, though its canvas was made before LaterCanvas. Later
    // beats First although First's panel is the newest, so the order of the canvases counts before
    // that of the panels.
    EXPECT_EQ(TopNames({50, 50}), (Names{"Popup", "Later", "First"}));

    auto& viewport = ui::MakeRect(root(), "Viewport", At(200, 200, 50, 50));
    viewport.gameObject().AddComponent<Mask>();
    // In screen space the row spans y from 100 to 300, the viewport from 200 to 250. The point at
    // y 225 lies in both. The one at y 150 is inside the row but outside the mask, so it hits
    // nothing.
    ui::MakePanel(viewport, "Row", At(0, -100, 50, 200));  // sticks out below the viewport
    EXPECT_EQ(TopNames({225, 225}), (Names{"Row"}));
    EXPECT_TRUE(TopNames({225, 150}).empty());
}

TEST_F(DispatcherTest, AClickTakesTwoFramesAndRunsTheListInOrder) {
    auto& button = ui::MakeButton(root(), "Play", At(100, 100, 200, 80), "Play");
    std::vector<int> order;
    button.onClick.Add([&] { order.push_back(1); });
    button.onClick.Add([&] { order.push_back(2); });
    button.onClick.Add([&] { order.push_back(3); });

    // Click queues the input and returns; the press comes with the first step, the release and the
    // click with the second.
    SimulatedInput::Click(button.gameObject());
    loop.Step();
    EXPECT_TRUE(order.empty()) << "press only in the first frame";
    loop.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(SimulatedInput::Idle());

    button.onClick.RemoveAll();
    ClickAndRun(button.gameObject());
    // Still three entries: the click ran, but the list was empty.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(DispatcherTest, ADisabledDispatcherRefusesClicksUntilEnabledAgain) {
    int clicks = 0;
    auto& button = CountingButton(root(), "Ok", At(0, 0, 100, 100), clicks);
    // Disabling the dispatcher also withdraws it as the current one, so code that uses current()
    // must expect null.
    events->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    ClickAndRun(button.gameObject());
    Input::SetPointer({50, 50}, true);  // the platform path is refused the same way
    loop.Step();
    // The pointer is released before the dispatcher is enabled again, so no held press leaks into
    // the last part.
    Input::SetPointer({50, 50}, false);
    loop.Step();
    EXPECT_EQ(clicks, 0);

    events->SetEnabled(true);
    ClickAndRun(button.gameObject());
    // Exactly one: clicks refused earlier are dropped, not saved up and delivered later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(DispatcherTest, NonInteractableOrCoveredButtonsGetNothing) {
    int clicks = 0, behind = 0;
    // Both buttons fill the same rectangle. Button is made second, so it covers Under.
    auto& under = CountingButton(root(), "Under", At(0, 0, 100, 100), behind);
    auto& button = CountingButton(root(), "Button", At(0, 0, 100, 100), clicks);

    button.interactable = false;
    ClickAndRun(button.gameObject());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 0) << "a non-interactable button still takes the click";

    button.interactable = true;
    // This group keeps its defaults, so the refusal that follows comes from the outer group alone.
    // Setting ignoreParentGroups then cuts the outer group off, and the same click arrives.
    auto& group = button.gameObject().AddComponent<CanvasGroup>();
    auto& outer = root().gameObject().AddComponent<CanvasGroup>();
    outer.interactable = false;  // nested groups: any false wins
    ClickAndRun(button.gameObject());
    EXPECT_EQ(clicks, 0);
    group.ignoreParentGroups = true;
    ClickAndRun(button.gameObject());
    EXPECT_EQ(clicks, 1);

    // The cover has no click handler but is hit first. Aiming a simulated click at a button
    // therefore doesn't reach it through something on top.
    ui::MakePanel(root(), "Cover", At(0, 0, 100, 100));
    ClickAndRun(button.gameObject());
    ClickAndRun(under.gameObject());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind, 0);
}

TEST_F(DispatcherTest, ClickNeedsTheReleaseOverThePressedObject) {
    int a = 0, b = 0;
    CountingButton(root(), "A", At(0, 0, 100, 100), a);
    CountingButton(root(), "B", At(200, 0, 100, 100), b);

    // Pressed over A and released over B: neither may count it. The counters can't go below 0, so
    // a sum of 0 clears both.
    Input::SetPointer({50, 50}, true);
    loop.Step();
    Input::SetPointer({250, 50}, false);
    loop.Step();
    EXPECT_EQ(a + b, 0);

    // A fast tap, pressed and released between two frames, still clicks.
    Input::SetPointer({50, 50}, true);
    // No step lies between press and release, so the input must remember both changes rather than
    // just the last state.
    Input::SetPointer({50, 50}, false);
    loop.Step();
    EXPECT_EQ(a, 1);
}

// Logs each pointer event it gets as "name:event", so one list shows both the receiver and the
// order. It implements all the handler interfaces, which makes it the end of the bubbling path for
// events on its children.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    // Not owned. Must be set before the first event arrives, as Add uses it unchecked.
    std::vector<std::string>* log = nullptr;
    void Add(const char* what) { log->push_back(name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
};

TEST_F(DispatcherTest, EventsBubbleToTheFirstHandlerAndHoverFollowsThePointer) {
    std::vector<std::string> log;
    auto& card = ui::MakePanel(root(), "Card", At(0, 0, 200, 200));
    card.gameObject().AddComponent<Recorder>().log = &log;
    auto& face = ui::MakePanel(card.transform(), "Face", At(0, 0, 100, 100));
    (void)face;

    Input::SetPointer({50, 50}, false);  // over the face: the card gets enter (bubbling chain)
    loop.Step();
    Input::SetPointer({50, 50}, true);
    loop.Step();
    // The pointer moves by 2, too little to start a drag, so the log has no begin or drag and the
    // release still counts as a click. Moving within the card gives no second enter either.
    Input::SetPointer({52, 50}, true);  // under the drag threshold
    loop.Step();
    Input::SetPointer({50, 50}, false);
    loop.Step();
    Input::SetPointer({400, 400}, false);
    loop.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Card:enter", "Card:down", "Card:up", "Card:click",
                                             "Card:exit"}));

    log.clear();
    // The drag ends at (100, 190), still inside the card, so a click is logged even after
    // dragging, between up and end. Three moves give three drag entries. Enter appears again
    // because the pointer had left the card before.
    SimulatedInput::Drag(card.gameObject(), {100, 190}, 3);
    Steps(5);
    EXPECT_EQ(log, (std::vector<std::string>{"Card:enter", "Card:down", "Card:begin", "Card:drag",
                                             "Card:drag", "Card:drag", "Card:up", "Card:click",
                                             "Card:end"}));
}

TEST_F(DispatcherTest, DraggingAScrollListDoesNotClickTheButtonUnderThePointer) {
    auto& scroll = ui::MakeScrollView(root(), "List", At(0, 0, 300, 300));
    // Content of 900 in a view of 300 leaves room to scroll by 600, so the drag of 200 isn't
    // stopped at the end of the list.
    scroll.content->sizeDelta = {0, 900};
    int clicks = 0;
    auto& row = CountingButton(*scroll.content, "Row", UiRect::Anchored({0, 1}, {0, 0}, {300, 100}),
                               clicks);
    loop.Step();
    auto& rowRect = static_cast<RectTransform&>(row.transform());
    SimulatedInput::Drag(row.gameObject(), rowRect.ScreenCenter() + Vec2{0, 200});
    Steps(7);
    // Unlike the card above, which took both press and drag, here the list takes the drag while
    // the button took the press. The button loses its click and must not stay in the pressed
    // state.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll.content->anchoredPosition.y, 200, 0.01f);
    EXPECT_NE(row.currentSelectionState(), SelectionState::Pressed);
}

TEST_F(DispatcherTest, AClickThatReplacesTheWholeSceneEndsTheDispatchSafely) {
    // The builder makes its own canvas and event system, because the load replaces the whole
    // scene; the last click below depends on them.
    SceneManager::Register("Next", [](Scene&) {
        auto& canvas = ui::MakeCanvas("NextCanvas");
        ui::MakeButton(canvas.transform(), "NextButton", At(0, 0, 100, 100));
        ui::MakeEventSystem();
    });
    int after = 0;
    auto& button = ui::MakeButton(root(), "Go", At(0, 0, 100, 100));
    button.onClick.Add([] { SceneManager::LoadScene("Next"); });
    button.onClick.Add([&after] { ++after; });  // the list runs to its end, as raised
    // The first handler asks for the new scene while the button's list is still being run, so the
    // dispatch must cope with its own target going away. From here on the test doesn't touch the
    // old button and finds the new one by name.
    ClickAndRun(button.gameObject());
    EXPECT_EQ(after, 1);
    ASSERT_NE(GameObject::Find("NextButton"), nullptr);
    int clicks = 0;
    auto* next = GameObject::Find("NextButton")->GetComponent<Button>();
    next->onClick.Add([&clicks] { ++clicks; });
    ClickAndRun(next->gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(DispatcherTest, FindAllButtonsSeesInactiveAndPersistentOnes) {
    auto& hidden = ui::MakeButton(root(), "Hidden", At(0, 0, 10, 10));
    hidden.gameObject().SetActive(false);
    ui::MakeButton(root(), "Shown", At(20, 0, 10, 10));
    auto& kept = ui::MakeCanvas("Kept");
    ui::MakeButton(kept.transform(), "Kept", At(0, 0, 10, 10));
    DontDestroyOnLoad(kept.gameObject());
    std::vector<std::string> names;
    for (auto* b : SimulatedInput::FindAllButtons()) names.push_back(b->name());
    // Scene buttons come first in scene order, then the persistent one. The canvas is also called
    // Kept, but just its button is listed.
    EXPECT_EQ(names, (Names{"Hidden", "Shown", "Kept"}));
}

TEST_F(DispatcherTest, ResetGivesAFreshDispatcherAndInput) {
    // Leaves a held pointer and a key press behind, so the reset has real state to clear.
    Input::SetPointer({5, 5}, true);
    SimulatedInput::Key(KeyCode::Escape);
    loop.Step();
    // Makes sure a dispatcher was current before the reset; otherwise the null check after it
    // would prove nothing.
    ASSERT_EQ(EventSystem::current(), events);
    Runtime::Reset();
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_FALSE(Input::hasPointer());
    EXPECT_TRUE(SimulatedInput::Idle());
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine::ui_test
