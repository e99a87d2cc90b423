/*
 * Start leads through StartWebSocket to GymSubscribe, which takes the user name from the app's
 * JSON worker and serializes a SUBSCRIBE frame for it. LevelUpMessage ignores its sender and
 * passes the fixed text to ReadLevelUpNotice, where a notice becomes a change in MessagesHolder.
 */
#include "gym/SocketTesting.hpp"

#include <charconv>

#include "app/JSonWorker.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/StompFrame.hpp"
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
    std::string_view rest = notice.size() > mark.size() ? notice.substr(mark.size()) : "";
    size_t first = rest.find_first_not_of(" \t");
    size_t last = rest.find_last_not_of(" \t\r\n");
    int level = 0;
    bool read = false;
    // A blank rest leaves both positions at npos, so the pointers may be formed only behind this
    // check.
    if (first != std::string_view::npos) {
        const char* end = rest.data() + last + 1;
        auto [stop, ec] = std::from_chars(rest.data() + first, end, level);
        // The number must fill the whole trimmed text: "12" reads as 12, while "12a" stops at the
        // a and counts as unread, as does a number too large for an int.
        read = ec == std::errc() && stop == end;
    }
    if (read) {
        MessagesHolder::LevelUpFromNotice(level);
    } else {
        // An unread level shows the banner as it stands and pays nothing.
        engine::Log::Error("Can't read the level of: " + std::string(notice));
        MessagesHolder::ShowLvlMessage = true;
    }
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
    // Without a worker the name stays empty and the destination is just "/training/".
    if (auto* worker = app::JSonWorker::instance) username = worker->GetUserInfo().username;
    // Built for the channel that has no transport yet; nothing sends it.
    std::string frame = serializer.Serialize(GymSubscription(username));
    (void)frame;
}

void SocketTesting::LevelUpMessage(const void* /*sender*/) {
    ReadLevelUpNotice(kFixedNotice);
}
