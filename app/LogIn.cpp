/*
 * Passes the typed login and password to JSonWorker on a click, with the binding held between
 * OnEnable and OnDisable.
 */
#include "app/LogIn.hpp"

#include "app/JSonWorker.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"

namespace app {

void LogIn::OnEnable() {
    if (animator) animator->SetBool("WaitingSpin", true);
    if (button) button->onClick.Add(this, &LogIn::Login);
}

void LogIn::OnDisable() {
    if (button) button->onClick.Remove(this, &LogIn::Login);
}

void LogIn::Login() {
    if (!JSonWorker::instance) return;
    // A field that is not set is sent as an empty string, so the attempt is still made.
    JSonWorker::instance->TryLogin(login ? login->text() : std::string(),
                                   password ? password->text() : std::string());
}

}  // namespace app
