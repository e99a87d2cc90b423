#pragma once
// SocketTesting: the gym's end of the server's message channel: the
// subscription to the player's training notices and the level-up notice
// handler. There is no socket transport: the subscription frame is built and
// logged, never sent, and the handler examines a fixed text in place of a
// received notice, so it never matches. ReadLevelUpNotice is the handler's
// reading of a notice text, for the day a transport delivers one. It
// subscribes when it starts.
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/net/StompMessage.hpp"
#include "engine/net/StompMessageSerializer.hpp"

class SocketTesting : public engine::Component {
public:
    static constexpr const char* kSubscriptionId = "sub-1";
    static constexpr const char* kTrainingDestination = "/training/";
    // What the handler examines while no notice can arrive.
    static constexpr const char* kFixedNotice = "1";

    StompHelper::StompMessageSerializer serializer;

    // The SUBSCRIBE frame for the training notices of `username`.
    static StompHelper::StompMessage GymSubscription(const std::string& username);
    // Reads "User level is N": sets the level-up to show (NewLvl stays as it was
    // when N does not read). False when the text is not a level-up notice.
    static bool ReadLevelUpNotice(std::string_view notice);

    void StartWebSocket();
    void GymSubscribe();
    void LevelUpMessage(const void* sender);

    void Start() override;
};
