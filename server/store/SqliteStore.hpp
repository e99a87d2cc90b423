#pragma once
// SqliteStore: the SQLite backend of Store, the default. It owns one writing
// connection and, for a database file, read-only ones (as many as reads come
// at once, up to a cap). Write runs inside one IMMEDIATE transaction under the
// writer's lock; Read runs inside one read transaction on an idle reader, side
// by side with other reads and with the writer (for an in-memory database, on
// the writer under its lock). All statements are prepared once per connection
// and reused with bound values.
//
// Durability: journal_mode=WAL, synchronous=NORMAL. A commit has reached the
// WAL file through write() before Write returns, so it lives in the kernel's
// page cache: killing the process at any moment (SIGKILL included) loses no
// acknowledged change, and a transaction cut off before its commit is rolled
// back whole when the database next opens. What NORMAL gives up is the fsync
// per commit: a power loss or kernel crash may lose the last commits before
// the next checkpoint, never the database's consistency. We keep that trade
// for the write rate (FULL costs a disk flush per spin); a deployment that
// must survive power loss without losing a play needs FULL here.
//
// Checkpoints are SQLite's own: the commit that leaves the WAL past 1000
// pages copies it back on the writer's thread. A checkpointer thread beside the
// writer was measured and dropped: while writes never pause, only a complete
// checkpoint lets the WAL start over, so the writer still has to finish one,
// and its stalls were as long or longer than with SQLite's own.
#include <memory>
#include <string>

#include "server/store/Store.hpp"

namespace server {

// Throws with the reason when the database cannot be opened or brought forward.
// `readers`: most read-only connections that serve Read side by side (a file only).
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int readers = 64);

}  // namespace server
