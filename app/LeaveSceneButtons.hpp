#pragma once
// The buttons that leave a scene: back to the main screen, log out, quit.
//
// BackToMainScreenBttn sits on a Button and, while enabled, adds to its click
// list the request to open "MainScreen". LogOutButton is a Button that, after
// its own click actions, clears the user record and the slot session counters
// and opens the splash screen. ApplicationQuit.CloseApplication quits the app
// (bound to a button in the scene).
#include "engine/core/Component.hpp"
#include "engine/ui/Button.hpp"

namespace app {

class BackToMainScreenBttn : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Back();
};

class LogOutButton : public engine::Button {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

class ApplicationQuit : public engine::Component {
public:
    void CloseApplication();
};

}  // namespace app
