/*
 * Shows refused advert credits in the status line: a refusal reaches ShowRefusal only between
 * OnEnable and OnDisable, and its text stays until OnClicked writes the invitation over it.
 */
#include "ads/HubVideoButton.hpp"

#include "app/InternetAccessChecker.hpp"
#include "app/JSonWorker.hpp"

namespace Project::Ad {

void HubVideoButton::OnClicked() {
    if (auto* line = statusLine.Get()) line->connectionAvailableText = kWatchText;
}

void HubVideoButton::Reward() {
    if (auto* worker = app::JSonWorker::instance)
        worker->StartRoutine(worker->UpdateMoneyFromAds());
}

void HubVideoButton::OnEnable() {
    app::JSonWorker::AdsCreditRefused.Add(this, &HubVideoButton::OnCreditRefused);
}

// Takes out the same object and method pair that OnEnable added, so the static event stops calling
// this component.
void HubVideoButton::OnDisable() {
    app::JSonWorker::AdsCreditRefused.Remove(this, &HubVideoButton::OnCreditRefused);
}

void HubVideoButton::OnCreditRefused(const app::Error& refusal) {
    ShowRefusal(refusal.message);
}

void HubVideoButton::ShowRefusal(const std::string& message) {
    if (auto* line = statusLine.Get())
        line->connectionAvailableText = message.empty() ? kRefusedText : message;
}

}  // namespace Project::Ad
