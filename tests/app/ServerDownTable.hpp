#pragma once
// ServerDownTable: a table of the client's request kinds, each played with the
// server down just before the request goes out.
//
// A case reaches the screen with the server up, the server goes down, the
// player's action sends the request, and then:
// - a kind with a retry popup: the no-server popup shows with Retry, its
//   pending retries include the case's kinds, input stays on and nothing has
//   landed; the server comes back, Retry is clicked through the dispatcher and
//   the request's effect lands;
// - a kind whose client only logs a network error: no popup opens and nothing
//   lands; the server comes back and the player's action, made again, lands.
// Afterwards input is on and a button on screen (or the case's own control)
// still takes the pointer.
//
// A suite derives from DownAndBack<Suite, Fixture>, says how its server goes
// Down and comes back Up (SwitchedDownAndBack does both for the reference
// server), and instantiates its cases with
// INSTANTIATE_TEST_SUITE_P(..., ::testing::ValuesIn(cases), CaseName<Suite>).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AppFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Input.hpp"
#ifdef CASINO_HAS_SERVER
#include <filesystem>
#include <memory>
#include <utility>

#include "server/GameServer.hpp"
#endif

namespace apptest {

template <class Suite>
struct DownCase {
    const char* name;
    std::function<void(Suite&)> reach;  // the screen just before the request, server up
    std::function<void(Suite&)> send;   // the player's action that sends the request
    // The pending retries the popup keeps; empty: the client shows nothing.
    std::vector<std::string> retryKinds;
    std::function<bool(Suite&)> landed;  // the request's effect
    std::function<void(Suite&)> back{};  // once the server is up again, before Retry
    int frames = 4000;  // at most, to wait for the effect (a loaded machine is slow)
    // The control that must take the pointer afterwards; empty: any button.
    std::string control{};
};

template <class Suite>
void PrintTo(const DownCase<Suite>& c, std::ostream* os) {
    *os << c.name;
}

template <class Suite>
std::string CaseName(const ::testing::TestParamInfo<DownCase<Suite>>& info) {
    return info.param.name;
}

template <class Suite, class Fixture>
class DownAndBack : public Fixture, public ::testing::WithParamInterface<DownCase<Suite>> {
protected:
    virtual void Down() = 0;
    virtual void Up() = 0;

    void Play() {
        const auto& c = this->GetParam();
        auto& suite = static_cast<Suite&>(*this);
        c.reach(suite);
        if (this->HasFatalFailure()) return;
        ASSERT_FALSE(this->PopupOpen()) << "a popup before the server went down";
        Down();
        c.send(suite);
        if (!c.retryKinds.empty()) {
            ASSERT_TRUE(this->RunUntil([&] { return this->PopupOpen() && Pending(c.retryKinds); }))
                << "no retry popup";
            EXPECT_EQ(this->Window().CurrentExceptionType,
                      app::ExceptionsSystem::ExceptionType::No_Server_Connection);
            EXPECT_TRUE(this->Window().RetryObject->activeSelf());
            EXPECT_TRUE(this->InputEnabled());
        } else {
            this->Step(60);
            EXPECT_FALSE(this->PopupOpen());
            EXPECT_TRUE(AButtonAnswers());
        }
        this->Step(30);
        EXPECT_FALSE(c.landed(suite)) << "landed with the server down";

        Up();
        if (c.back) c.back(suite);
        if (c.retryKinds.empty())
            c.send(suite);
        else
            this->Click(*this->Window().SingleButton);
        ASSERT_TRUE(this->RunUntil([&] { return c.landed(suite); }, c.frames)) << "did not land";
        this->Step(10);
        EXPECT_FALSE(this->PopupOpen() &&
                     this->Window().CurrentExceptionType ==
                         app::ExceptionsSystem::ExceptionType::No_Server_Connection)
            << "the retry failed again";
        if (c.control.empty())
            EXPECT_TRUE(AButtonAnswers()) << "no button takes the pointer";
        else
            EXPECT_TRUE(Fixture::InputEnabled() && TakesThePointer(Fixture::Find(c.control)))
                << c.control << " does not take the pointer";
    }

    // Some button the player can see takes the pointer: the dispatcher is on and
    // the top hit at the button's centre is the button or a part of it.
    static bool AButtonAnswers() {
        if (!Fixture::InputEnabled()) return false;
        for (auto* button : engine::SimulatedInput::FindAllButtons())
            if (button->IsInteractable() && TakesThePointer(button->gameObject())) return true;
        return false;
    }
    // The top hit at the object's centre is the object or a part of it.
    static bool TakesThePointer(const engine::GameObject& object) {
        if (!object.activeInHierarchy()) return false;
        auto point = engine::SimulatedInput::ClickPoint(object);
        if (!point) return false;
        for (auto* hit = engine::EventSystem::RaycastTop(*point); hit; hit = hit->parent())
            if (hit == &object) return true;
        return false;
    }

    static bool Pending(const std::vector<std::string>& kinds) {
        auto pending = Fixture::Window().PendingRetryKinds();
        return std::all_of(kinds.begin(), kinds.end(), [&](const std::string& kind) {
            return std::find(pending.begin(), pending.end(), kind) != pending.end();
        });
    }
};

#ifdef CASINO_HAS_SERVER
// The reference server on one port and one database file, taken down and
// brought back up on that port. Guests are not limited, so cases may sign up
// freely.
class SwitchedServer {
public:
    explicit SwitchedServer(std::filesystem::path db,
                            std::function<void(server::ServerConfig&)> tune = {})
        : db_(std::move(db)), tune_(std::move(tune)) {}

    // The first start takes a free port; later ones take it again.
    bool Up() {
        server::ServerConfig config;
        config.port = port_;
        config.dbPath = db_.string();
        config.logRequests = false;
        config.guestSignUpsPerAddress = 0;
        if (tune_) tune_(config);
        server_ = std::make_unique<server::GameServer>(config);
        std::string why;
        bool started = server_->Start(&why);
        EXPECT_TRUE(started) << why;
        if (started) port_ = server_->Port();
        return started;
    }
    void Down() { server_.reset(); }

    server::GameServer* operator->() { return server_.get(); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::filesystem::path db_;
    std::function<void(server::ServerConfig&)> tune_;
    int port_ = 0;
    std::unique_ptr<server::GameServer> server_;
};

// A DownAndBack whose server is a SwitchedServer `game` on the fixture's
// folder, up for each case from SetUp; Tune adjusts its settings.
template <class Suite, class Fixture>
class SwitchedDownAndBack : public DownAndBack<Suite, Fixture> {
protected:
    void SetUp() override {
        Fixture::SetUp();
        ASSERT_TRUE(game.Up());
    }
    void TearDown() override {
        Fixture::TearDown();
        game.Down();
    }
    void Down() override { game.Down(); }
    void Up() override { ASSERT_TRUE(game.Up()); }
    virtual void Tune(server::ServerConfig&) {}

    SwitchedServer game{this->dir / "server.db", [this](server::ServerConfig& c) { Tune(c); }};
};
#endif

}  // namespace apptest
