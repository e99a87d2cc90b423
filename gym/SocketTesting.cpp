/*
 * Recognises level-up notices and passes their level to MessagesHolder, which shows the banner; at
 * start it also builds the subscription frame for the player's training destination.
 */
#include "gym/SocketTesting.hpp"

#include "app/JSonWorker.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/StompFrame.hpp"
#include "gym/GymRecords.hpp"
#include "gym/MessagesHolder.hpp"
#include "gym/SocketMessages.hpp"

StompHelper::StompMessage SocketTesting::GymSubscription(const std::string& username) {
    StompHelper::StompMessage frame(StompHelper::StompFrame::SUBSCRIBE);
    frame.Set("id", kSubscriptionId);
    frame.Set("destination", kTrainingDestination + username);
    return frame;
}

bool SocketTesting::ReadLevelUpNotice(std::string_view notice) {
    std::string_view mark = SocketMessages::LevelUp;
    if (notice.find(mark) == std::string_view::npos) return false;
    engine::Log::Info(std::string(notice));
    // "User level is 7" leaves " 7", whose blank ReadNoticeLevel skips. A notice no longer than
    // the mark leaves an empty rest, which counts as an unread level.
    std::string_view rest = notice.size() > mark.size() ? notice.substr(mark.size()) : "";
    if (auto level = Gym::ReadNoticeLevel(rest)) {
        MessagesHolder::LevelUpFromNotice(*level);
    } else {
        // An unread level shows the banner as it stands and pays nothing.
        engine::Log::Error("Can't read the level of: " + std::string(notice));
        MessagesHolder::ShowLvlMessage = true;
    }
    // True means the mark was found, even when the level could not be read.
    return true;
}

void SocketTesting::Start() {
    StartWebSocket();
}

void SocketTesting::StartWebSocket() {
    GymSubscribe();
}

void SocketTesting::GymSubscribe() {
    engine::Log::Info("Socket Gym Message subscribe");
    std::string username;
    // Without a JSonWorker the name stays empty and the destination is kTrainingDestination alone.
    if (auto* worker = app::JSonWorker::instance) username = worker->GetUserInfo().username;
    // Built for the channel that has no transport yet; nothing sends it.
    std::string frame = serializer.Serialize(GymSubscription(username));
    (void)frame;
}

// Ignores its sender and runs kFixedNotice through the same reader as any other notice.
void SocketTesting::LevelUpMessage(const void* /*sender*/) {
    ReadLevelUpNotice(kFixedNotice);
}
