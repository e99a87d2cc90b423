#pragma once
// LogIn: the login panel of the splash screen. While enabled it keeps its
// animator's "WaitingSpin" flag on and its button bound to the session
// client's TryLogin with the texts of the login and password fields.
#include "engine/core/Component.hpp"

namespace engine {
class Animator;
class Button;
class InputField;
}  // namespace engine

namespace app {

class LogIn : public engine::Component {
public:
    engine::Button* button = nullptr;
    engine::InputField* login = nullptr;
    engine::InputField* password = nullptr;
    engine::Animator* animator = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Login();
};

}  // namespace app
