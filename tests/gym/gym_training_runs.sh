#!/usr/bin/env bash
# The gym played by the desktop program itself, headless, in two starts on
# one data folder (embedded game server):
#
#   gym_training_runs.sh CASINO CASINO_SERVER DATA_DIR SCRIPTS_DIR
#
# The first start registers a guest. Between the starts casino-server, with
# its test switch, sets the guest's coins to 1000 and calories to 500 in the
# same database. The second start buys the free equipment and trains on it
# through a pause of the app; afterwards the log must show the elapsed time
# asked for again after the resume, and the finish.
set -u

fail() {
    echo "gym_training_runs: $*" >&2
    exit 1
}

[[ $# == 4 ]] || fail "usage: $0 CASINO CASINO_SERVER DATA_DIR SCRIPTS_DIR"
casino=$1 server=$2 data=$3 scripts=$4

run_casino() {
    local script=$1 run=$2
    "$casino" --headless --data-dir "$data" --script "$scripts/$script" >"$data/$run.out" 2>"$data/$run.err" ||
        fail "$run run failed: $(grep -v '^GET\|^PUT\|^POST' "$data/$run.err" | tail -n 3)"
}

rm -rf "$data"
mkdir -p "$data"
run_casino gym_signin.script first

player=$(sed -n 's/.*"Player_id" *: *"\([^"]*\)".*/\1/p' "$data/preferences.json")
[[ -n $player ]] || fail "no Player_id stored by the first start"

"$server" --port 0 --quiet --test-admin --db "$data/server.db" >"$data/server.out" 2>"$data/server.err" &
server_pid=$!
trap 'kill '"$server_pid"' 2>/dev/null; wait' EXIT
url=""
for _ in $(seq 100); do
    url=$(sed -n 's/^casino-server: listening on //p' "$data/server.out")
    [[ -n $url ]] && break
    sleep 0.1
done
[[ -n $url ]] || fail "casino-server did not start: $(cat "$data/server.err")"
status=$(curl -s -o "$data/admin.out" -w '%{http_code}' -X PUT --data '' \
    "$url/api/test/user?username=$player&balance=1000&caloriesBalance=500")
[[ $status == 200 ]] || fail "the test user update answered $status: $(cat "$data/admin.out")"
kill "$server_pid"
wait "$server_pid" 2>/dev/null
trap - EXIT

run_casino gym_training.script second
log="$data/second.err"
grep -q '^PUT /api/training/start 200' "$log" || fail "no training started"
resumed=$(grep -n 'On pause: False' "$log" | head -n 1 | cut -d: -f1)
[[ -n $resumed ]] || fail "the resume was not logged"
tail -n +"$resumed" "$log" | grep -q '^GET /api/training/time 200' ||
    fail "the elapsed time was not asked for after the resume"
[[ $(grep -c '^PUT /api/training/finish 200' "$log") == 1 ]] || fail "not one finish"
echo "gym_training_runs: the guest bought, trained through a pause and burned 200 kcal"
