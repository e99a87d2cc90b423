#!/usr/bin/env bash
# Scripted sign-in runs of the desktop program, headless.
#
#   signin_runs.sh returning CASINO DATA_DIR SCRIPTS_DIR
#     Wipes DATA_DIR, starts casino on it twice (embedded game server): the
#     first run registers a guest, the second logs in with the stored id and
#     must show the same name without registering again.
#   signin_runs.sh long-pause CASINO DATA_DIR SCRIPTS_DIR
#     Wipes DATA_DIR; one run signs in, pauses for 30 minutes of simulated
#     time, restarts at the splash screen and signs in again as the same
#     account.
#   signin_runs.sh server-back CASINO CASINO_SERVER WORK_DIR SCRIPTS_DIR
#     Starts casino-server and stops its process (SIGSTOP: the port still
#     accepts, nothing answers), runs casino against it until the no-server
#     popup is up, then lets the server go on; the script's Retry must reach
#     the main screen.
set -u

fail() {
    echo "signin_runs: $*" >&2
    exit 1
}

# The names shown by the main screen's Login label, one per dump.
shown_names() {
    sed -n 's/^ *Login text="\(.*\)"$/\1/p' "$1"
}

# Fails unless FILE shows the main screen COUNT times, each with NAME.
expect_names() {
    local file=$1 count=$2 name=$3 shown=0 other
    while read -r other; do
        [[ $other == "$name" ]] || fail "$file: the main screen showed '$other', expected '$name'"
        shown=$((shown + 1))
    done < <(shown_names "$file")
    [[ $shown == "$count" ]] || fail "$file: the main screen was shown $shown times, expected $count"
}

# Runs casino with SCRIPT on DATA; its dump goes to DATA/RUN.out, its log to DATA/RUN.err.
run_casino() {
    local casino=$1 data=$2 script=$3 run=$4
    "$casino" --headless --data-dir "$data" --script "$script" >"$data/$run.out" 2>"$data/$run.err" ||
        fail "$run run failed: $(tail -n 3 "$data/$run.err")"
}

fresh_guest() {
    local file=$1 log=$2 name
    name=$(shown_names "$file" | head -n 1)
    [[ $name == Guest\ * ]] || fail "$file: no guest name shown (saw '$name')"
    [[ $(grep -c '^POST /api/token/guest 200' "$log") == 1 ]] || fail "$log: not one guest registration"
    echo "$name"
}

returning() {
    local casino=$1 data=$2 scripts=$3 name
    rm -rf "$data"
    mkdir -p "$data"
    run_casino "$casino" "$data" "$scripts/signin_first_start.script" first
    name=$(fresh_guest "$data/first.out" "$data/first.err") || exit 1
    expect_names "$data/first.out" 1 "$name"

    run_casino "$casino" "$data" "$scripts/signin_returning_player.script" second
    grep -q '/api/token/guest' "$data/second.err" && fail "the second start registered a new guest"
    grep -q '^PUT /api/token/create 200' "$data/second.err" || fail "the second start did not log in"
    expect_names "$data/second.out" 1 "$name"
    echo "signin_runs: both starts signed in as '$name'"
}

long_pause() {
    local casino=$1 data=$2 scripts=$3 name
    rm -rf "$data"
    mkdir -p "$data"
    run_casino "$casino" "$data" "$scripts/signin_long_pause.script" pause
    name=$(fresh_guest "$data/pause.out" "$data/pause.err") || exit 1
    grep -q 'User Continue Game. Time Left: 0:30:0' "$data/pause.err" || fail "no 30-minute pause logged"
    grep -q '^PUT /api/token/create 200' "$data/pause.err" || fail "the restart did not log in"
    expect_names "$data/pause.out" 2 "$name"
    echo "signin_runs: signed in as '$name' before and after the restart"
}

server_back() {
    local casino=$1 server=$2 work=$3 scripts=$4
    rm -rf "$work"
    mkdir -p "$work"
    "$server" --port 0 --quiet --db "$work/server.db" >"$work/server.out" 2>"$work/server.err" &
    local server_pid=$!
    # The server must never stay stopped or outlive the test.
    trap 'kill -CONT '"$server_pid"' 2>/dev/null; kill '"$server_pid"' 2>/dev/null; wait' EXIT
    local url="" i
    for i in $(seq 100); do
        url=$(sed -n 's/^casino-server: listening on //p' "$work/server.out")
        [[ -n $url ]] && break
        sleep 0.1
    done
    [[ -n $url ]] || fail "casino-server did not start: $(cat "$work/server.err")"
    kill -STOP "$server_pid"

    "$casino" --headless --server "$url" --data-dir "$work/client" \
        --script "$scripts/signin_server_back.script" >"$work/client.out" 2>"$work/client.err" &
    local client_pid=$!
    local popup=no
    for i in $(seq 300); do
        if grep -q 'No_Server_Connection' "$work/client.err"; then
            popup=yes
            break
        fi
        kill -0 "$client_pid" 2>/dev/null || break
        sleep 0.1
    done
    # A moment for the script's Retry to reach the stopped server; it waits
    # there until the server goes on.
    sleep 0.5
    kill -CONT "$server_pid"
    wait "$client_pid"
    local rc=$?
    [[ $popup == yes ]] || fail "no no-server popup: $(tail -n 3 "$work/client.err")"
    [[ $rc == 0 ]] || fail "the run failed: $(tail -n 3 "$work/client.err")"
    local name
    name=$(shown_names "$work/client.out" | tail -n 1)
    [[ $name == Guest\ * ]] || fail "the main screen showed no guest name (saw '$name')"
    echo "signin_runs: signed in as '$name' after the server came back"
}

case "${1:-}" in
    returning) [[ $# == 4 ]] || fail "usage: $0 returning CASINO DATA_DIR SCRIPTS_DIR"; returning "$2" "$3" "$4" ;;
    long-pause) [[ $# == 4 ]] || fail "usage: $0 long-pause CASINO DATA_DIR SCRIPTS_DIR"; long_pause "$2" "$3" "$4" ;;
    server-back) [[ $# == 5 ]] || fail "usage: $0 server-back CASINO CASINO_SERVER WORK_DIR SCRIPTS_DIR"; server_back "$2" "$3" "$4" "$5" ;;
    *) fail "usage: $0 returning|long-pause|server-back ..." ;;
esac
