#pragma once
// HubVideoButton: the main screen's rewarded video that pays coins. A watched
// video runs the session client's advert credit (JSonWorker::UpdateMoneyFromAds),
// which re-reads the user record so the coin label shows the new balance. A refused credit (the
// server pays once every few minutes) puts the server's message into the
// button's status line until the player taps the button again, so a refusal
// never looks like a payment. A network failure is logged ("Error") with no
// popup. The request runs on the session client, so it ends even if the hub
// closes meanwhile.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "wire/Session.hpp"

namespace Project::Ad {

class OnButtonInternetChecker;

class HubVideoButton : public engine::Component {
public:
    static constexpr const char* kWatchText = "Watch a video: +100";
    static constexpr const char* kLoadingText = "Loading a video\u2026";
    static constexpr const char* kNoInternetText = "No internet connection";
    static constexpr const char* kRefusedText = "The video reward was not paid.";

    engine::Ref<OnButtonInternetChecker> statusLine;

    // The button's click, before the video shows: the status line invites again.
    void OnClicked();
    // The reward of a watched video.
    void Reward();
    void ShowRefusal(const std::string& message);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCreditRefused(const app::Error& refusal);
};

}  // namespace Project::Ad
