#!/usr/bin/env bash
# Roulette through scripts/cluster-local while one of its two instances dies.
#
#   failover_run.sh CASINO CASINO_SERVER REPO WORK_DIR SCRIPT
#     Starts the cluster in WORK_DIR, plays SCRIPT headless through the proxy,
#     kills instance 1 with SIGKILL once the second spin is answered (the script
#     waits there) and checks that the run passes and that its last coin label
#     shows the balance the database holds. Exits 77 (skipped) when PostgreSQL
#     or the server's PostgreSQL backend is not available.
set -u

fail() {
    echo "failover_run: $*" >&2
    exit 1
}
skip() {
    echo "failover_run: skipped: $*"
    exit 77
}

[[ $# == 5 ]] || fail "usage: $0 CASINO CASINO_SERVER REPO WORK_DIR SCRIPT"
casino=$1 server=$2 repo=$3 work=$4 script=$5

"$server" --help | grep -q -- --db-pool || skip "this casino-server has no PostgreSQL backend yet"
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
trap '"$repo/scripts/cluster-local" stop "$work/cluster" >/dev/null 2>&1' EXIT
if ! proxy=$("$repo/scripts/cluster-local" start "$work/cluster" 2 "$server" 2>"$work/cluster.err"); then
    grep -q "PostgreSQL did not start\|pg-local:" "$work/cluster.err" &&
        skip "PostgreSQL is not available: $(head -n 3 "$work/cluster.err")"
    fail "the cluster did not start: $(cat "$work/cluster.err")"
fi

"$casino" --headless --server "$proxy" --data-dir "$work/client" --script "$script" \
    >"$work/client.out" 2>"$work/client.err" &
client=$!

spins() { grep -c '^Bet Response:' "$work/client.err"; }
victim=$(cat "$work/cluster/server-1.pid")
killed=no
for _ in $(seq 3000); do
    if [[ $(spins) -ge 2 ]]; then
        kill -KILL "$victim" && killed=yes
        break
    fi
    kill -0 "$client" 2>/dev/null || break
    sleep 0.01
done
at_kill=$(spins)
wait "$client"
rc=$?
[[ $killed == yes ]] ||
    fail "the run ended (exit code $rc) after $at_kill spins, before the kill: $(tail -n 3 "$work/client.err")"
[[ $at_kill == 2 ]] || fail "the kill came after spin $at_kill, not in the wait after the second"
[[ $rc == 0 ]] || fail "the run failed: $(tail -n 5 "$work/client.err")"
[[ $(spins) == 6 ]] || fail "$(spins) spins answered, expected 6"
survivor=$(grep -c 'roulette/spin' "$work/cluster/server-2.log")
[[ $survivor -ge 4 ]] || fail "instance 2 served $survivor spins, expected the 4 after the kill at least"

shown=$(sed -n 's/^ *Balance text="\(.*\)"$/\1/p' "$work/client.out" | tail -n 1)
db=$("$repo/scripts/pg-local" start "$work/cluster/pg") || fail "the database is gone"
stored=$("$(pg_config --bindir)/psql" "$db" -Atc "SELECT balance FROM accounts") || fail "the database cannot be read"
[[ $stored =~ ^[0-9]+$ ]] || fail "not one account in the database: '$stored'"
[[ $shown == "$stored" ]] || fail "the coin label shows '$shown', the database holds $stored"
echo "failover_run: 6 spins, instance 1 killed after the second; coins $shown on screen and in the database"
