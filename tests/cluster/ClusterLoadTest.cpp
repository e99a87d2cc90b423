// Two casino-server instances over one PostgreSQL database under 32 client
// threads of 500 state-changing requests each, every thread alternating
// between the instances. Two threads share each account: the owner spins the
// slot machine, plays bonus games and resets its calories; both credit
// rewarded videos, claim the first ladder day and buy gym equipment, so their
// writes to one row race across instances. Each thread logs what every answer
// booked; afterwards each account holds its start plus the logged changes,
// the ladder day is paid once, no piece of equipment is paid twice and each
// bonus game credits once. The owner is the only writer of the calories,
// free spins and level, so each of its answers is checked against the last.
//
// The crash run kills one instance with SIGKILL in the middle of the load and
// restarts it. A request that got no answer may have been booked or not, but
// only whole: the final state must be the logged one plus some of those
// requests, each entirely (its coins, its claim, its piece of equipment).
//
// CASINO_CLUSTER_DB=PATH runs the same load over one SQLite file instead.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "server/Bonus.hpp"
#include "server/Daily.hpp"
#include "server/Slots.hpp"
#include "tests/cluster/ClusterProcesses.hpp"

namespace cluster {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

constexpr int kInstances = 2;
constexpr int kThreads = 32;
constexpr int kRequestsPerThread = 500;
constexpr int kAccounts = kThreads / 2;
constexpr int kStartBalance = 1000000;
constexpr int kAdReward = 100;
constexpr int kBet = 25;  // a level point every 4 coins: levels come, and with them the gym
constexpr int kCaloriesReset = 1500;

struct Answer {
    int status = 0;  // 0: no answer
    Json json;
};

// One thread's HTTP connection to one instance, kept alive, remade when the instance moves.
class Client {
public:
    Answer Send(int port, const std::string& method, const std::string& path,
                const std::string& body, const std::string& token) {
        if (!http_ || port != port_) {
            port_ = port;
            http_ = std::make_unique<httplib::Client>("127.0.0.1", port);
            http_->set_keep_alive(true);
            http_->set_tcp_nodelay(true);
            http_->set_connection_timeout(5s);
            http_->set_read_timeout(15s);
            http_->set_url_encode(false);
        }
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result result = method == "GET" ? http_->Get(path, headers)
                                 : method == "PUT"
                                     ? http_->Put(path, headers, body, "application/json")
                                     : http_->Post(path, headers, body, "application/json");
        Answer answer;
        if (!result) {
            http_.reset();
            return answer;
        }
        answer.status = result->status;
        answer.json = Json::parse(result->body, nullptr, false);
        return answer;
    }

private:
    int port_ = 0;
    std::unique_ptr<httplib::Client> http_;
};

// PostgreSQL and the instances over it. `skip` says why none could start.
class Deployment {
public:
    Deployment() {
        if (const char* db = std::getenv("CASINO_CLUSTER_DB")) {
            db_ = db;
            for (int i = 0; i < kInstances; ++i) Start(i);
            return;
        }
        if (auto missing = MissingBackend(CASINO_SERVER_PROGRAM)) {
            skip = *missing;
            return;
        }
        pg_ = std::make_unique<PgLocal>(CASINO_SOURCE_DIR "/scripts/pg-local", dir_.Path() / "pg");
        if (!pg_->Problem().empty()) {
            skip = pg_->Problem();
            return;
        }
        db_ = pg_->Url();
        for (int i = 0; i < kInstances; ++i) Start(i);
    }

    std::string skip;

    int Port(int instance) const { return up_[instance] ? ports_[instance].load() : 0; }
    // A live instance, `preferred` when it is up.
    int Live(int preferred) const { return up_[preferred] ? preferred : 1 - preferred; }

    bool Start(int instance) {
        servers_[instance] = std::make_unique<ServerProcess>(
            CASINO_SERVER_PROGRAM,
            std::vector<std::string>{"--port", "0", "--bind", "127.0.0.1", "--db", db_, "--quiet",
                                     "--test-admin", "--guest-limit", "0", "--ad-interval", "0",
                                     "--ad-reward", std::to_string(kAdReward), "--starting-balance",
                                     std::to_string(kStartBalance)},
            dir_.Path() /
                ("server-" + std::to_string(instance) + "-" + std::to_string(++starts_) + ".log"));
        ports_[instance] = servers_[instance]->Port();
        up_[instance] = ports_[instance] > 0;
        return up_[instance];
    }
    std::string Log(int instance) const { return servers_[instance]->Log(); }
    void Kill(int instance) {
        up_[instance] = false;
        servers_[instance]->Stop(SIGKILL);
    }

private:
    WorkDir dir_;
    std::unique_ptr<PgLocal> pg_;
    std::string db_;
    std::unique_ptr<ServerProcess> servers_[kInstances];
    std::atomic<int> ports_[kInstances] = {0, 0};
    std::atomic<bool> up_[kInstances] = {false, false};
    int starts_ = 0;
};

// A request without an answer: what it books when it was booked.
struct Unknown {
    std::string what;
    int64_t coins = 0;
    bool claim = false;
    std::string item;
};

// What one thread's answers booked on its account.
struct Log {
    int64_t coins = 0;
    int claims = 0;
    std::map<std::string, int> bought;
    std::vector<Unknown> unknowns;
    std::vector<std::string> problems;
    int noAnswers = 0;
    int spins = 0;
    int bonusGames = 0;
};

// What only the owner changes, as its last answer left it.
struct OwnerView {
    server::UserInfo info;
    server::SlotState slot;
};

struct Account {
    std::string token;
    std::string username;
    std::map<std::string, int> prices;
    OwnerView owner;
};

void Take(OwnerView& view, const Json& user) {
    view.info.caloriesBalance = user.value("caloriesBalance", -1);
    view.info.freeSpins = user.value("freeSpins", -1);
    view.info.level = user.value("level", -1);
    view.info.progress = user.value("progress", -1);
}

bool SameOwnerFields(const OwnerView& view, const Json& user) {
    return user.value("caloriesBalance", -1) == view.info.caloriesBalance &&
           user.value("freeSpins", -1) == view.info.freeSpins &&
           user.value("level", -1) == view.info.level &&
           user.value("progress", -1) == view.info.progress;
}

// The coins a paid spin books (bet and level-up pay) by the server's own level rule;
// moves `view` on as the server does.
int64_t BookPaidSpin(OwnerView& view) {
    server::UserInfo replay = view.info;
    replay.balance = 0;
    server::Slots::AddStake(replay, view.slot, kBet, server::SlotSettings{});
    view.info.level = replay.level;
    view.info.progress = replay.progress;
    return int64_t(replay.balance) - kBet;
}

class Player {
public:
    Player(Deployment& deployment, Account& account, Log& log, int thread, bool owner,
           std::atomic<int>& answered)
        : deployment_(deployment),
          account_(account),
          log_(log),
          thread_(thread),
          owner_(owner),
          answered_(answered),
          pick_(uint32_t(thread)) {}

    // The owner: 40% spins, 10% bonus games, 15% credits, 10% claims, 25% buys; the
    // partner: 40% credits, 25% claims, 35% buys.
    void Play() {
        while (sent_ < kRequestsPerThread) {
            int roll = int(pick_() % 100);
            if (owner_ && account_.owner.info.caloriesBalance >= kCaloriesReset) {
                ResetCalories();
            } else if (owner_ && roll < 40) {
                Spin();
            } else if (owner_ && roll < 50) {
                BonusGame();
            } else if (roll < (owner_ ? 65 : 40)) {
                Credit();
            } else if (roll < (owner_ ? 75 : 65)) {
                Claim();
            } else {
                Buy();
            }
        }
    }

private:
    Answer Call(const std::string& method, const std::string& path, const std::string& body) {
        int instance = deployment_.Live((sent_ + thread_) % kInstances);
        ++sent_;
        Answer answer =
            clients_[instance].Send(deployment_.Port(instance), method, path, body, account_.token);
        if (answer.status == 0) {
            ++log_.noAnswers;
        } else {
            ++answered_;
        }
        return answer;
    }

    void Problem(const std::string& text) {
        if (log_.problems.size() < 5) log_.problems.push_back(text);
    }

    void Unexpected(const char* what, const Answer& answer) {
        Problem(std::string(what) + ": " + std::to_string(answer.status) + " " +
                answer.json.dump());
    }

    // After a request that got no answer: its instance is gone, and whatever its
    // transaction did has been committed or rolled back once the database saw it go.
    void Settle() { std::this_thread::sleep_for(1s); }

    Json ReadOwnerRecord() {
        for (int attempt = 0; attempt < 50; ++attempt) {
            Answer info = Call("GET", "/api/users/info", "");
            --sent_;  // a read, not part of the load
            if (info.status == 200) return info.json;
            std::this_thread::sleep_for(100ms);
        }
        Problem("the user record could not be read again");
        return Json::object();
    }

    void Credit() {
        Answer answer = Call("PUT", "/api/training/balance/update", "1");
        if (answer.status == 200) {
            log_.coins += kAdReward;
        } else if (answer.status == 0) {
            log_.unknowns.push_back({"credit", kAdReward, false, ""});
            Settle();
        } else {
            Unexpected("credit", answer);
        }
    }

    void Claim() {
        Answer answer = Call("PUT", "/api/daily/bonus", R"({"awardDay":1})");
        int award = server::Daily::BonusOf(1);
        if (answer.status == 200) {
            log_.coins += award;
            ++log_.claims;
        } else if (answer.status == 0) {
            log_.unknowns.push_back({"claim", award, true, ""});
            Settle();
        } else if (answer.status != 409) {
            Unexpected("claim", answer);
        }
    }

    void Buy() {
        auto it = account_.prices.begin();
        std::advance(it, pick_() % account_.prices.size());
        const auto& [item, price] = *it;
        Answer answer =
            Call("POST", "/api/training/equipment/buy", Json{{"equipment", item}}.dump());
        if (answer.status == 200) {
            log_.coins -= answer.json.value("price", 0);
            ++log_.bought[item];
        } else if (answer.status == 0) {
            log_.unknowns.push_back({"buy " + item, -price, false, item});
            Settle();
        } else if (answer.status != 409) {
            Unexpected("buy", answer);
        }
    }

    // A spin without an answer was booked when any of the owner's fields moved: a paid
    // spin always earns level points, a free one takes a free spin or pays epic lines.
    void ResyncAfterSpin() {
        Settle();
        Json user = ReadOwnerRecord();
        OwnerView& view = account_.owner;
        if (!SameOwnerFields(view, user)) {
            bool paid = view.info.freeSpins == 0;
            if (paid) log_.coins += BookPaidSpin(view);
            if (paid && (user.value("level", -1) != view.info.level ||
                         user.value("progress", -1) != view.info.progress)) {
                Problem("a spin without an answer moved the level unlike a spin");
            }
        }
        Take(view, user);
    }

    void Spin() {
        OwnerView& view = account_.owner;
        Answer answer = Call("POST", "/api/slot/spin", Json{{"bet", kBet}}.dump());
        if (answer.status == 0) return ResyncAfterSpin();
        if (answer.status == 503) return;  // at the calorie maximum
        if (answer.status != 200) return Unexpected("spin", answer);
        const Json& user = answer.json["userInfo"];
        int64_t won = 0;
        int freeSpinsWon = 0;
        for (const auto& line : answer.json["combinations"]) {
            won += line.value("wonAmount", 0);
            freeSpinsWon += line.value("freeSpins", 0);
        }
        bool paid = view.info.freeSpins == 0;
        int expectedFreeSpins = view.info.freeSpins - (paid ? 0 : 1) + freeSpinsWon;
        if (paid) log_.coins += BookPaidSpin(view);
        ++log_.spins;
        if (user.value("caloriesBalance", -1) != view.info.caloriesBalance + won ||
            user.value("freeSpins", -1) != expectedFreeSpins ||
            user.value("level", -1) != view.info.level ||
            user.value("progress", -1) != view.info.progress) {
            Problem("a spin's record does not follow the last one: " + user.dump());
        }
        Take(view, user);
    }

    void ResetCalories() {
        Answer answer =
            Call("PUT", "/api/test/user?username=" + account_.username + "&caloriesBalance=0", "");
        if (answer.status == 200) {
            account_.owner.info.caloriesBalance = 0;
        } else if (answer.status == 0) {
            Settle();
            Take(account_.owner, ReadOwnerRecord());
        } else {
            Unexpected("calorie reset", answer);
        }
    }

    // Opens a game and sends its result to both instances at once, as a client's
    // retry that reaches another instance would: it credits once.
    void BonusGame() {
        OwnerView& view = account_.owner;
        Answer open =
            Call("PUT",
                 "/api/test/bonus?username=" + account_.username + "&bonusGameAvailable=true", "");
        if (open.status != 200) {
            if (open.status != 0) return Unexpected("bonus flag", open);
            Settle();
            return Take(view, ReadOwnerRecord());
        }
        Answer start = Call("PUT", "/api/bonus", "");
        if (start.status != 200 || !start.json.value("opened", false)) {
            if (start.status != 0) return Unexpected("bonus start", start);
            Settle();
            return Take(view, ReadOwnerRecord());
        }
        int meals = 1 + int(pick_() % 3);
        std::string body = Json{{"calories", meals}}.dump();
        int otherInstance = deployment_.Live(1 - deployment_.Live((sent_ + thread_) % kInstances));
        int otherPort = deployment_.Port(otherInstance);
        auto other = std::async(std::launch::async, [&, otherPort] {
            return spare_.Send(otherPort, "POST", "/api/bonus", body, account_.token);
        });
        Answer mine = Call("POST", "/api/bonus", body);
        Answer theirs = other.get();
        ++sent_;
        if (theirs.status == 0) {
            ++log_.noAnswers;
        } else {
            ++answered_;
        }

        int kcal = meals * server::BonusSettings{}.kcalPerMeal;
        int expected = view.info.caloriesBalance + kcal;
        bool answered = false;
        for (const Answer* answer : {&mine, &theirs}) {
            if (answer->status == 0) continue;
            if (answer->status != 200) {
                Unexpected("bonus result", *answer);
                continue;
            }
            answered = true;
            if (answer->json.value("caloriesBalance", -1) != expected) {
                Problem("a bonus result shows " + answer->json.dump() + ", expected calories " +
                        std::to_string(expected));
            }
        }
        if (answered) {
            ++log_.bonusGames;
            view.info.caloriesBalance = expected;
        } else {
            Settle();
            Take(view, ReadOwnerRecord());
        }
    }

    Deployment& deployment_;
    Account& account_;
    Log& log_;
    int thread_;
    bool owner_;
    std::atomic<int>& answered_;
    std::mt19937 pick_;
    int sent_ = 0;
    Client clients_[kInstances];
    Client spare_;
};

class ClusterLoad : public ::testing::Test {
protected:
    void SetUp() override {
        deployment_ = std::make_unique<Deployment>();
        if (!deployment_->skip.empty()) GTEST_SKIP() << deployment_->skip;
        for (int i = 0; i < kInstances; ++i) {
            ASSERT_GT(deployment_->Port(i), 0) << deployment_->Log(i);
        }
        Client setup;
        int port = deployment_->Port(0);
        Answer catalogue;
        accounts_.resize(kAccounts);
        for (auto& account : accounts_) {
            Answer guest = setup.Send(port, "POST", "/api/token/guest", "x", "");
            ASSERT_EQ(guest.status, 200) << guest.json.dump();
            account.token = guest.json.value("access_token", "");
            Answer info = setup.Send(port, "GET", "/api/users/info", "", account.token);
            ASSERT_EQ(info.status, 200);
            account.username = info.json.value("username", "");
            ASSERT_EQ(info.json.value("balance", -1), kStartBalance);
            Take(account.owner, info.json);
            if (catalogue.status == 0) {
                catalogue = setup.Send(port, "GET", "/api/training/equipments", "", account.token);
                ASSERT_EQ(catalogue.status, 200);
            }
            for (const auto& piece : catalogue.json["equipments"]) {
                account.prices[piece.value("name", "")] = piece.value("price", 0);
            }
            ASSERT_FALSE(account.prices.empty()) << catalogue.json.dump();
        }
    }

    // Runs the load; `midway` runs once half the requests were answered.
    void RunLoad(const std::function<void()>& midway = nullptr) {
        logs_.assign(kThreads, Log{});
        std::atomic<int> answered{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                Player(*deployment_, accounts_[t / 2], logs_[t], t, t % 2 == 0, answered).Play();
            });
        }
        if (midway) {
            while (answered < kThreads * kRequestsPerThread / 2) std::this_thread::sleep_for(1ms);
            midway();
        }
        for (auto& thread : threads) thread.join();

        int spins = 0, bonusGames = 0, pieces = 0, level = 0;
        for (const auto& log : logs_) {
            spins += log.spins;
            bonusGames += log.bonusGames;
            for (const auto& bought : log.bought) pieces += bought.second;
        }
        for (const auto& account : accounts_) level = std::max(level, account.owner.info.level);
        std::cout << "booked: " << spins << " slot spins, " << bonusGames << " bonus games, "
                  << pieces << " pieces of equipment, levels up to " << level << "\n";
    }

    // Each account: its start plus the logged changes, plus some of the requests
    // that got no answer, each whole. `instance` reads the final state.
    void ExpectBooked(int instance, bool answersMissing) {
        Client reader;
        int port = deployment_->Port(instance);
        for (int a = 0; a < kAccounts; ++a) {
            const Account& account = accounts_[a];
            int64_t coins = kStartBalance;
            int claims = 0;
            std::multiset<std::string> bought;
            std::vector<Unknown> unknowns;
            for (int t = 2 * a; t < 2 * a + 2; ++t) {
                const Log& log = logs_[t];
                coins += log.coins;
                claims += log.claims;
                for (const auto& [item, count] : log.bought) {
                    for (int i = 0; i < count; ++i) bought.insert(item);
                }
                unknowns.insert(unknowns.end(), log.unknowns.begin(), log.unknowns.end());
                for (const auto& problem : log.problems)
                    ADD_FAILURE() << "thread " << t << ": " << problem;
                if (!answersMissing) {
                    EXPECT_EQ(log.noAnswers, 0) << "thread " << t;
                }
            }
            EXPECT_LE(claims, 1) << "account " << a << ": the first ladder day paid twice";
            if (!answersMissing) {
                EXPECT_EQ(claims, 1) << "account " << a << ": the first ladder day never paid";
            }
            for (const auto& item : bought) {
                EXPECT_EQ(bought.count(item), 1u)
                    << "account " << a << ": " << item << " paid twice";
            }

            Answer state =
                reader.Send(port, "GET", "/api/training/user/equipments", "", account.token);
            ASSERT_EQ(state.status, 200) << "account " << a;
            const Json& user = state.json["user"];
            std::multiset<std::string> owned;
            for (const auto& piece : state.json["equipments"])
                owned.insert(piece.value("name", ""));
            EXPECT_TRUE(SameOwnerFields(account.owner, user))
                << "account " << a << ": " << user.dump()
                << " after the owner's last answer showed "
                << "calories " << account.owner.info.caloriesBalance << ", free spins "
                << account.owner.info.freeSpins << ", level " << account.owner.info.level
                << ", progress " << account.owner.info.progress;

            // The requests without an answer that were booked: one subset explains it all.
            ASSERT_LE(unknowns.size(), 12u) << "account " << a;
            bool explained = false;
            for (uint32_t subset = 0; subset < (1u << unknowns.size()) && !explained; ++subset) {
                int64_t subsetCoins = coins;
                int subsetClaims = claims;
                std::multiset<std::string> subsetOwned = bought;
                for (size_t u = 0; u < unknowns.size(); ++u) {
                    if (!(subset & (1u << u))) continue;
                    subsetCoins += unknowns[u].coins;
                    subsetClaims += unknowns[u].claim ? 1 : 0;
                    if (!unknowns[u].item.empty()) subsetOwned.insert(unknowns[u].item);
                }
                explained = subsetCoins == user.value("balance", -1) && subsetClaims <= 1 &&
                            subsetOwned == owned;
            }
            std::string pending;
            for (const auto& unknown : unknowns) pending += " " + unknown.what;
            EXPECT_TRUE(explained)
                << "account " << a << ": balance " << user.value("balance", -1) << ", logged "
                << coins << ", " << owned.size() << " pieces owned, " << bought.size()
                << " bought; without an answer:" << pending;
        }
    }

    std::unique_ptr<Deployment> deployment_;
    std::vector<Account> accounts_;
    std::vector<Log> logs_;
};

TEST_F(ClusterLoad, MixedRequestsOverTwoInstancesAreEachBookedOnce) {
    RunLoad();
    ExpectBooked(0, false);
    ExpectBooked(1, false);
}

TEST_F(ClusterLoad, KilledInstanceKeepsEveryAcknowledgedChangeAndNoHalfOne) {
    RunLoad([&] {
        deployment_->Kill(1);
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(deployment_->Start(1)) << deployment_->Log(1);
    });
    int missing = 0;
    for (const auto& log : logs_) missing += log.noAnswers;
    std::cout << "requests without an answer: " << missing << "\n";
    ExpectBooked(1, true);
}

}  // namespace
}  // namespace cluster
