#include "server/store/SqliteStore.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

namespace server {
namespace {

// Each entry brings the schema from its index to the next version. Append only:
// a released entry never changes, since databases in the field have run it.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY,
    username TEXT NOT NULL UNIQUE,
    public_id TEXT NOT NULL UNIQUE,
    family_name TEXT NOT NULL,
    name TEXT NOT NULL,
    calories_balance INTEGER NOT NULL,
    balance INTEGER NOT NULL,
    free_spins INTEGER NOT NULL,
    last_bet INTEGER NOT NULL,
    level INTEGER NOT NULL,
    progress INTEGER NOT NULL,
    bonus_game_progress INTEGER NOT NULL,
    burned_calories INTEGER NOT NULL,
    slot_available INTEGER NOT NULL,
    daily_spin_available INTEGER NOT NULL,
    bonus_game_available INTEGER NOT NULL,
    created_at_ms INTEGER NOT NULL,
    last_ad_reward_at_ms INTEGER
);
CREATE INDEX accounts_by_calories_balance ON accounts (calories_balance DESC, id);
CREATE INDEX accounts_by_balance ON accounts (balance DESC, id);
CREATE INDEX accounts_by_burned_calories ON accounts (burned_calories DESC, id);
CREATE TABLE tokens (
    hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
    jti TEXT NOT NULL,
    expires_at_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX tokens_by_expiry ON tokens (expires_at_ms);
CREATE TABLE game_visits (
    account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
    game TEXT NOT NULL,
    visits INTEGER NOT NULL,
    PRIMARY KEY (account_id, game)
) WITHOUT ROWID;
)sql",
    R"sql(
CREATE TABLE game_state (
    account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
    game TEXT NOT NULL,
    state TEXT NOT NULL,
    PRIMARY KEY (account_id, game)
) WITHOUT ROWID;
)sql",
    R"sql(
CREATE TABLE sign_up_windows (
    address TEXT PRIMARY KEY,
    start_ms INTEGER NOT NULL,
    count INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sign_up_windows_by_start ON sign_up_windows (start_ms);
)sql",
};

constexpr int kSchemaVersion = int(std::size(kMigrations));
static_assert(kSchemaVersion == Store::kSchemaVersion);

constexpr const char* kAccountColumns =
    "id, username, public_id, family_name, name, calories_balance, balance, free_spins, "
    "last_bet, level, progress, bonus_game_progress, burned_calories, slot_available, "
    "daily_spin_available, bonus_game_available, created_at_ms, last_ad_reward_at_ms";

Account ReadAccount(SQLite::Statement& s) {
    Account a;
    a.id = s.getColumn(0).getInt64();
    a.info.username = s.getColumn(1).getString();
    a.publicId = s.getColumn(2).getString();
    a.info.familyName = s.getColumn(3).getString();
    a.info.name = s.getColumn(4).getString();
    a.info.caloriesBalance = s.getColumn(5).getInt();
    a.info.balance = s.getColumn(6).getInt();
    a.info.freeSpins = s.getColumn(7).getInt();
    a.info.lastBet = s.getColumn(8).getInt();
    a.info.level = s.getColumn(9).getInt();
    a.info.progress = s.getColumn(10).getInt();
    a.info.bonusGameProgress = s.getColumn(11).getInt();
    a.info.burnedCalories = s.getColumn(12).getInt();
    a.info.slotAvailable = s.getColumn(13).getInt() != 0;
    a.info.dailySpinAvailable = s.getColumn(14).getInt() != 0;
    a.info.bonusGameAvailable = s.getColumn(15).getInt() != 0;
    a.createdAtMs = s.getColumn(16).getInt64();
    if (!s.getColumn(17).isNull()) a.lastAdRewardAtMs = s.getColumn(17).getInt64();
    return a;
}

// Binds the account's stored fields from parameter 1 on, in kAccountColumns order after id.
void BindAccount(SQLite::Statement& s, const Account& a) {
    s.bind(1, a.info.username);
    s.bind(2, a.publicId);
    s.bind(3, a.info.familyName);
    s.bind(4, a.info.name);
    s.bind(5, a.info.caloriesBalance);
    s.bind(6, a.info.balance);
    s.bind(7, a.info.freeSpins);
    s.bind(8, a.info.lastBet);
    s.bind(9, a.info.level);
    s.bind(10, a.info.progress);
    s.bind(11, a.info.bonusGameProgress);
    s.bind(12, a.info.burnedCalories);
    s.bind(13, a.info.slotAvailable ? 1 : 0);
    s.bind(14, a.info.dailySpinAvailable ? 1 : 0);
    s.bind(15, a.info.bonusGameAvailable ? 1 : 0);
    s.bind(16, a.createdAtMs);
    if (a.lastAdRewardAtMs) {
        s.bind(17, *a.lastAdRewardAtMs);
    } else {
        s.bind(17);
    }
}

const char* ColumnOf(BoardField field) {
    switch (field) {
        case BoardField::CaloriesBalance:
            return "calories_balance";
        case BoardField::Balance:
            return "balance";
        case BoardField::BurnedCalories:
            return "burned_calories";
    }
    return "balance";
}

// One SQLite connection with its prepared statements. Used by one thread at a time.
struct Connection {
    Connection(const std::string& path, int flags) : db(path, flags, 5000) {}

    // A prepared statement, made on first use and reset for each later one.
    SQLite::Statement& Prepare(const std::string& sql) {
        auto it = statements.find(sql);
        if (it == statements.end()) {
            it = statements.emplace(sql, std::make_unique<SQLite::Statement>(db, sql)).first;
        } else {
            it->second->reset();
            it->second->clearBindings();
        }
        return *it->second;
    }

    // A stepped statement keeps its read open, which would block commits and WAL
    // checkpoints: every transaction ends by resetting them all.
    void ResetAll() noexcept {
        for (auto& [sql, statement] : statements) statement->tryReset();
    }

    struct ResetOnExit {
        Connection& connection;
        ~ResetOnExit() { connection.ResetAll(); }
    };

    SQLite::Database db;
    std::map<std::string, std::unique_ptr<SQLite::Statement>> statements;
};

class SqliteTx final : public Store::Tx {
public:
    explicit SqliteTx(Connection& connection) : c_(connection) {}

    std::optional<Account> AccountByUsername(const std::string& username) override {
        auto& s =
            c_.Prepare(fmt::format("SELECT {} FROM accounts WHERE username = ?", kAccountColumns));
        s.bind(1, username);
        if (!s.executeStep()) return std::nullopt;
        return ReadAccount(s);
    }

    std::optional<Account> AccountByToken(const std::string& tokenHash, int64_t nowMs) override {
        auto& s = c_.Prepare(
            fmt::format("SELECT {} FROM accounts WHERE id = "
                        "(SELECT account_id FROM tokens WHERE hash = ? AND expires_at_ms > ?)",
                        kAccountColumns));
        s.bind(1, tokenHash);
        s.bind(2, nowMs);
        if (!s.executeStep()) return std::nullopt;
        return ReadAccount(s);
    }

    void InsertAccount(Account& account) override {
        auto& s = c_.Prepare(
            "INSERT INTO accounts (username, public_id, family_name, name, calories_balance, "
            "balance, free_spins, last_bet, level, progress, bonus_game_progress, "
            "burned_calories, slot_available, daily_spin_available, bonus_game_available, "
            "created_at_ms, last_ad_reward_at_ms) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        BindAccount(s, account);
        s.exec();
        account.id = c_.db.getLastInsertRowid();
    }

    void UpdateAccount(const Account& account) override {
        auto& s = c_.Prepare(
            "UPDATE accounts SET username = ?, public_id = ?, family_name = ?, name = ?, "
            "calories_balance = ?, balance = ?, free_spins = ?, last_bet = ?, level = ?, "
            "progress = ?, bonus_game_progress = ?, burned_calories = ?, slot_available = ?, "
            "daily_spin_available = ?, bonus_game_available = ?, created_at_ms = ?, "
            "last_ad_reward_at_ms = ? WHERE id = ?");
        BindAccount(s, account);
        s.bind(18, account.id);
        s.exec();
    }

    int64_t AccountCount() override {
        auto& s = c_.Prepare("SELECT COUNT(*) FROM accounts");
        s.executeStep();
        return s.getColumn(0).getInt64();
    }

    void InsertToken(const IssuedToken& token, int64_t accountId, int64_t nowMs) override {
        auto& expired = c_.Prepare("DELETE FROM tokens WHERE expires_at_ms <= ?");
        expired.bind(1, nowMs);
        expired.exec();
        auto& s = c_.Prepare(
            "INSERT INTO tokens (hash, account_id, jti, expires_at_ms) VALUES (?, ?, ?, ?)");
        s.bind(1, token.hash);
        s.bind(2, accountId);
        s.bind(3, token.answer.jti);
        s.bind(4, token.expiresAtMs);
        s.exec();
    }

    int CountVisit(int64_t accountId, const std::string& game) override {
        auto& s = c_.Prepare(
            "INSERT INTO game_visits (account_id, game, visits) VALUES (?, ?, 1) "
            "ON CONFLICT (account_id, game) DO UPDATE SET visits = MIN(visits + 1, 2147483647)");
        s.bind(1, accountId);
        s.bind(2, game);
        s.exec();
        return Visits(accountId, game);
    }

    int Visits(int64_t accountId, const std::string& game) override {
        auto& s = c_.Prepare("SELECT visits FROM game_visits WHERE account_id = ? AND game = ?");
        s.bind(1, accountId);
        s.bind(2, game);
        return s.executeStep() ? s.getColumn(0).getInt() : 0;
    }

    std::optional<std::string> GameState(int64_t accountId, const std::string& game) override {
        auto& s = c_.Prepare("SELECT state FROM game_state WHERE account_id = ? AND game = ?");
        s.bind(1, accountId);
        s.bind(2, game);
        if (!s.executeStep()) return std::nullopt;
        return s.getColumn(0).getString();
    }

    void SetGameState(int64_t accountId, const std::string& game,
                      const std::string& state) override {
        auto& s = c_.Prepare(
            "INSERT INTO game_state (account_id, game, state) VALUES (?, ?, ?) "
            "ON CONFLICT (account_id, game) DO UPDATE SET state = excluded.state");
        s.bind(1, accountId);
        s.bind(2, game);
        s.bind(3, state);
        s.exec();
    }

    std::optional<SignUpWindow> SignUpWindowOf(const std::string& address) override {
        auto& s = c_.Prepare("SELECT start_ms, count FROM sign_up_windows WHERE address = ?");
        s.bind(1, address);
        if (!s.executeStep()) return std::nullopt;
        return SignUpWindow{s.getColumn(0).getInt64(), s.getColumn(1).getInt()};
    }

    void SetSignUpWindow(const std::string& address, const SignUpWindow& window) override {
        auto& s = c_.Prepare(
            "INSERT INTO sign_up_windows (address, start_ms, count) VALUES (?, ?, ?) "
            "ON CONFLICT (address) DO UPDATE SET start_ms = excluded.start_ms, "
            "count = excluded.count");
        s.bind(1, address);
        s.bind(2, window.startMs);
        s.bind(3, window.count);
        s.exec();
    }

    void DropSignUpWindowsBefore(int64_t startMs) override {
        auto& s = c_.Prepare("DELETE FROM sign_up_windows WHERE start_ms < ?");
        s.bind(1, startMs);
        s.exec();
    }

    std::vector<Account> Board(BoardField field, int limit) override {
        auto& s = c_.Prepare(fmt::format("SELECT {} FROM accounts ORDER BY {} DESC, id LIMIT ?",
                                         kAccountColumns, ColumnOf(field)));
        s.bind(1, limit);
        std::vector<Account> rows;
        while (s.executeStep()) rows.push_back(ReadAccount(s));
        return rows;
    }

    int Rank(BoardField field, const Account& account, int cap) override {
        // Both counts walk the board's index and stop at `cap`, so a low rank costs no more
        // than that.
        const char* column = ColumnOf(field);
        auto& s = c_.Prepare(fmt::format(
            "SELECT (SELECT COUNT(*) FROM (SELECT 1 FROM accounts WHERE {0} > ?1 LIMIT ?3)) + "
            "(SELECT COUNT(*) FROM (SELECT 1 FROM accounts WHERE {0} = ?1 AND id < ?2 LIMIT ?3))",
            column));
        s.bind(1, Scoreboard::Value(account, field));
        s.bind(2, account.id);
        s.bind(3, cap);
        s.executeStep();
        return int(std::min<int64_t>(s.getColumn(0).getInt64(), cap)) + 1;
    }

private:
    Connection& c_;
};

class SqliteStore final : public Store {
public:
    SqliteStore(const std::string& path, int readerCount)
        : writer_(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {
        {
            SQLite::Statement wal(writer_.db, "PRAGMA journal_mode = WAL");
            wal.executeStep();
        }
        writer_.db.exec("PRAGMA synchronous = NORMAL");
        writer_.db.exec("PRAGMA foreign_keys = ON");
        Migrate();
        // An in-memory database is private to its connection: it reads through the writer.
        if (path != ":memory:" && !path.empty()) {
            readerPath_ = path;
            readerCap_ = size_t(std::max(0, readerCount));
        }
    }

    void Read(const std::function<void(Tx&)>& work) override {
        Connection* reader = TakeReader();
        if (!reader) {
            std::lock_guard lock(writerMutex_);
            Connection::ResetOnExit reset{writer_};
            SqliteTx tx(writer_);
            work(tx);
            return;
        }
        struct GiveBackOnExit {
            SqliteStore& store;
            Connection* reader;
            ~GiveBackOnExit() { store.GiveBack(reader); }
        } giveBack{*this, reader};
        // One read transaction, so every statement of `work` sees the same commit. Its BEGIN
        // and COMMIT are prepared once, as the rest: parsing them anew costs a read a quarter.
        reader->Prepare("BEGIN").exec();
        try {
            Connection::ResetOnExit reset{*reader};
            SqliteTx tx(*reader);
            work(tx);
        } catch (...) {
            reader->Prepare("ROLLBACK").exec();
            throw;
        }
        reader->Prepare("COMMIT").exec();
    }

    void Write(const std::function<void(Tx&)>& work) override {
        std::lock_guard lock(writerMutex_);
        SQLite::Transaction transaction(writer_.db, SQLite::TransactionBehavior::IMMEDIATE);
        {
            Connection::ResetOnExit reset{writer_};
            SqliteTx tx(writer_);
            work(tx);
        }
        transaction.commit();
    }

private:
    int ReadVersion() {
        auto& db = writer_.db;
        db.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        SQLite::Statement s(db, "SELECT version FROM schema_version");
        if (s.executeStep()) return s.getColumn(0).getInt();
        db.exec("INSERT INTO schema_version (version) VALUES (0)");
        return 0;
    }

    void Migrate() {
        auto& db = writer_.db;
        int version = ReadVersion();
        if (version > kSchemaVersion) {
            throw std::runtime_error(
                fmt::format("the database has schema version {}, newer than this server's {}",
                            version, kSchemaVersion));
        }
        for (; version < kSchemaVersion; ++version) {
            SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
            db.exec(kMigrations[version]);
            SQLite::Statement s(db, "UPDATE schema_version SET version = ?");
            s.bind(1, version + 1);
            s.exec();
            transaction.commit();
        }
    }

    // An idle reader; a new one while there are fewer than the cap, else the next one
    // given back. Nothing when the database has no readers.
    Connection* TakeReader() {
        if (readerCap_ == 0) return nullptr;
        std::unique_lock lock(readersMutex_);
        if (idleReaders_.empty() && openReaders_ < readerCap_) {
            ++openReaders_;
            lock.unlock();
            try {
                auto reader = std::make_unique<Connection>(readerPath_, SQLite::OPEN_READONLY);
                lock.lock();
                readers_.push_back(std::move(reader));
                return readers_.back().get();
            } catch (...) {
                lock.lock();
                --openReaders_;
                throw;
            }
        }
        readerFree_.wait(lock, [this] { return !idleReaders_.empty(); });
        Connection* reader = idleReaders_.back();
        idleReaders_.pop_back();
        return reader;
    }
    void GiveBack(Connection* reader) {
        {
            std::lock_guard lock(readersMutex_);
            idleReaders_.push_back(reader);
        }
        readerFree_.notify_one();
    }

    Connection writer_;
    std::mutex writerMutex_;
    std::string readerPath_;
    size_t readerCap_ = 0;
    size_t openReaders_ = 0;
    std::vector<std::unique_ptr<Connection>> readers_;
    std::vector<Connection*> idleReaders_;
    std::mutex readersMutex_;
    std::condition_variable readerFree_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int readers) {
    // SQLite counts every allocation in global statistics behind one process-wide mutex,
    // which readers on many threads queue on. We never read those statistics. Refused
    // (and harmless) when SQLite is already in use.
    static std::once_flag noMemoryStatistics;
    std::call_once(noMemoryStatistics, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    return std::make_unique<SqliteStore>(path, readers);
}

}  // namespace server
