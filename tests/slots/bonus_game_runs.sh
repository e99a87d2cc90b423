#!/usr/bin/env bash
# The bonus round of the desktop program against casino-server --test-admin.
#
#   bonus_game_runs.sh CASINO CASINO_SERVER WORK_DIR SLOTS_SCRIPTS APP_SCRIPTS
#     Run 1 signs in a guest (signin_first_start.script); the test switch makes
#     the bonus game available for the stored "Player_id"; run 2
#     (bonus_game.script) opens the slot machine, plays the bonus game it
#     leads to and comes back. The calorie label must rise by 10 × 6 meals,
#     the server must see one start and one result, and the game must not
#     open again.
set -u

fail() {
    echo "bonus_game_runs: $*" >&2
    exit 1
}

casino=$1 server=$2 work=$3 scripts=$4 app_scripts=$5
rm -rf "$work"
mkdir -p "$work"
"$server" --port 0 --test-admin --db "$work/server.db" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
trap 'kill '"$server_pid"' 2>/dev/null; wait' EXIT
url=""
for i in $(seq 100); do
    url=$(sed -n 's/^casino-server: listening on //p' "$work/server.out")
    [[ -n $url ]] && break
    sleep 0.1
done
[[ -n $url ]] || fail "casino-server did not start: $(cat "$work/server.err")"

run() {
    "$casino" --headless --server "$url" --data-dir "$work/client" --script "$1" \
        >"$work/$2.out" 2>"$work/$2.err" || fail "$2 run failed: $(tail -n 3 "$work/$2.err")"
}

run "$app_scripts/signin_first_start.script" first
id=$(sed -n 's/^ *"Player_id": "\([^"]*\)".*$/\1/p' "$work/client/preferences.json")
[[ -n $id ]] || fail "no Player_id stored"
exec 3<>"/dev/tcp/127.0.0.1/${url##*:}" || fail "cannot reach casino-server"
printf 'PUT /api/test/bonus?username=%s&bonusGameAvailable=true HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n' "$id" >&3
read -r status <&3
exec 3<&-
[[ $status == *" 200 "* ]] || fail "the test switch answered: $status"

run "$scripts/bonus_game.script" second
kcal=($(sed -n 's/^ *Kcal text="\([0-9]*\)"$/\1/p' "$work/second.out"))
[[ ${#kcal[@]} -ge 2 ]] || fail "no calorie labels in the dumps"
[[ ${kcal[-1]} == $((kcal[0] + 60)) ]] || fail "calories ${kcal[0]} -> ${kcal[-1]}, expected +60"
last=$(grep -n '^scene "CasinoScreen" (active)' "$work/second.out" | tail -n 1 | cut -d: -f1)
tail -n +"${last:-1}" "$work/second.out" | grep -q '^scene "BonusGame"' && fail "the bonus game opened again"
[[ $(grep -c '^PUT /api/bonus 200' "$work/server.err") == 1 ]] || fail "not one bonus start"
[[ $(grep -c '^POST /api/bonus 200' "$work/server.err") == 1 ]] || fail "not one bonus result"
echo "bonus_game_runs: 6 meals raised the calories from ${kcal[0]} to ${kcal[-1]} kcal"
