#pragma once
// PostgresStore: the PostgreSQL backend of Store (libpqxx), for several
// server instances over one database. It keeps a pool of connections, opened
// as requests come at once up to its size; a request waits for a free one.
//
// Write runs inside one READ COMMITTED transaction in which every account the
// work reads is locked (SELECT ... FOR UPDATE) until the commit: writes of one
// account on any instance run one after the other and each sees the last one's
// result, so no change is lost or doubled. A sign-up window is locked the same
// way; pruning of expired tokens and windows skips rows others hold, so no two
// writes wait on each other in a circle. Read runs inside one REPEATABLE READ
// READ ONLY transaction: one snapshot, no locks.
//
// Durability is PostgreSQL's own (synchronous_commit as the cluster has it):
// Write returns after the commit is flushed. A connection that breaks is
// dropped from the pool; a request that finds its pooled connection broken
// before its transaction began reconnects once, and one whose connection
// breaks later fails (a 500) without being run again, so nothing runs twice.
#include <memory>
#include <string>

#include "server/store/Store.hpp"

namespace server {

// Throws with the reason when the database cannot be reached or brought forward.
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections);

}  // namespace server
