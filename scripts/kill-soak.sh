#!/usr/bin/env bash
# Kills the game at random moments while it stores progress, with every disk sync slowed so the
# kills land between writes, and checks what is stored after each kill:
#   levels:    `play --headless --autoplay` on one data folder, killed again and again; the stored
#              level must always be a level of the game (1 or 2).
#   purchases: a fresh folder seeded with 350 coins, then characters 2 (100) and 3 (250) bought
#              through the shop; the coins must always equal 350 minus what was unlocked.
# Both: the preferences file must pass its integrity check (a damaged one would be moved aside).
#   scripts/kill-soak.sh [KILLS]    (default 200 of each; exit 1 on any failure)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${MORPHRACE_EXE:-$root/build/bin/morphrace}
kills=${1:-200}
work=$(mktemp -d "${TMPDIR:-/tmp}/morphrace-kill-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

cc -shared -fPIC -O2 -o "$work/slow-sync.so" "$root/scripts/slow-sync.c" -ldl
slow=(env LD_PRELOAD="$work/slow-sync.so")
failures=0
fail() { echo "kill-soak: $*" >&2; failures=$((failures + 1)); }

# "name=value" lines of what the store holds, read by a driver that is not killed.
stored() {
    printf '%s\n' '{"cmd":"prefs","op":"get_int","key":"unlocklevel","default":-99}' \
        '{"cmd":"prefs","op":"get_int","key":"Coins","default":-99}' \
        '{"cmd":"prefs","op":"get_int","key":"unlockCharcter2","default":0}' \
        '{"cmd":"prefs","op":"get_int","key":"unlockCharcter3","default":0}' |
        "$exe" drive --data-dir "$1" --assets "$root/assets" 2>"$work/stored.err" |
        sed -n 's/.*"result":\(-\{0,1\}[0-9]*\).*/\1/p' | paste -sd' '
}

integrity() {
    if compgen -G "$1/prefs.sqlite3.corrupt-*" >/dev/null; then fail "$2: the preferences file was damaged"; fi
}

kill_after() {  # seconds, input file, command...
    local delay=$1 input=$2
    shift 2
    "$@" <"$input" >/dev/null 2>&1 &
    local pid=$!
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true  # reaped: its files, the folder's lock included, are closed
}

levels=$work/levels
mkdir -p "$levels"
stuck=0
for ((i = 1; i <= kills; i++)); do
    kill_after "0.$((RANDOM % 5 + 1))$((RANDOM % 10))" /dev/null "${slow[@]}" "$exe" play --headless --autoplay 100000 --data-dir "$levels" --assets "$root/assets"
    read -r level _ <<<"$(stored "$levels")"
    if [[ "$level" != 1 && "$level" != 2 && "$level" != -99 ]]; then
        stuck=$((stuck + 1))
        fail "levels, kill $i: the stored level is '$level' $(head -c 300 "$work/stored.err")"
    fi
    integrity "$levels" "levels, kill $i"
done

lost=0
bought=0
purchase='{"cmd":"step","frames":2}
{"cmd":"prefs","op":"set_int","key":"Coins","value":350}
{"cmd":"set","path":"MenuCanvas/CharcterPanel","component":"charcterSelection","field":"currectchar","value":2}
{"cmd":"call","path":"MenuCanvas/CharcterPanel","component":"charcterSelection","method":"BuybtnPressed"}
{"cmd":"set","path":"MenuCanvas/CharcterPanel","component":"charcterSelection","field":"currectchar","value":3}
{"cmd":"call","path":"MenuCanvas/CharcterPanel","component":"charcterSelection","method":"BuybtnPressed"}'
for ((i = 1; i <= kills; i++)); do
    data=$work/purchase-$i
    mkdir -p "$data"
    printf '%s\n' "$purchase" >"$work/purchase.jsonl"
    # The delay spans the launch and the four slowed commits of the two purchases.
    kill_after "0.$((RANDOM % 3 + 2))$((RANDOM % 10))" "$work/purchase.jsonl" "${slow[@]}" "$exe" drive --scene Menu \
        --data-dir "$data" --assets "$root/assets"
    # (the driver ends by itself at the end of its input if the kill comes later)
    read -r _ coins two three <<<"$(stored "$data")"
    [[ "$two" == 1 || "$three" == 1 ]] && bought=$((bought + 1))
    if [[ "$coins" == -99 ]]; then
        expected=-99
        [[ "$two" == 1 || "$three" == 1 ]] && fail "purchases, kill $i: unlocked without coins ever stored"
    else
        expected=$((350 - (two == 1 ? 100 : 0) - (three == 1 ? 250 : 0)))
    fi
    if [[ "$coins" != "$expected" ]]; then
        lost=$((lost + 1))
        fail "purchases, kill $i: $coins coins stored with characters 2=$two 3=$three unlocked (expected $expected)"
    fi
    integrity "$data" "purchases, kill $i"
    rm -rf "$data"
done

echo "kill-soak: $kills kills over the level cycle ($stuck stuck levels), $kills kills over purchases ($lost with coins lost, $bought with a purchase stored)"
[[ $failures -eq 0 ]]
