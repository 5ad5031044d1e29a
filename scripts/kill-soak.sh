#!/usr/bin/env bash
# Kills the game at random moments while it stores progress, with every disk sync slowed so the
# kills land between writes, and checks what is stored after each kill:
#   levels:    `play --headless --autoplay` on one data folder, killed again and again; the stored
#              level must always be a level of the game (1 to the level count).
#   purchases: a fresh folder seeded with 350 coins, then characters 2 and 3 bought through the
#              shop (prices from the menu scene); the coins must always equal 350 minus what was
#              unlocked.
#   payouts:   a fresh folder seeded with 1000 coins, then eight rewarded videos watched on the
#              level-complete panel with stakes 1, 2, 4, ... 128; the coins must always be 1000
#              plus the stakes of the first payouts (2^m - 1 for some m): none lost, none twice.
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

# The level count and the shop's prices, read from the game's own files.
level_count=$(sed -n 's/.*totallevel = \([0-9]*\);.*/\1/p' "$root/game/constant.h" | head -n 1)
read -r _ _ price2 price3 <<<"$(sed -n 's/.*"prices": \[\([0-9, ]*\)\].*/\1/p' "$root/assets/scenes/Menu.json" | head -n 1 | tr -d ,)"
if [[ -z "$level_count" || -z "$price2" || -z "$price3" ]]; then
    echo "kill-soak: cannot read the level count (game/constant.h) or the prices (assets/scenes/Menu.json)" >&2
    exit 1
fi

levels=$work/levels
mkdir -p "$levels"
stuck=0
for ((i = 1; i <= kills; i++)); do
    kill_after "0.$((RANDOM % 5 + 1))$((RANDOM % 10))" /dev/null "${slow[@]}" "$exe" play --headless --autoplay 100000 --data-dir "$levels" --assets "$root/assets"
    read -r level _ <<<"$(stored "$levels")"
    if [[ "$level" != -99 ]] && ! [[ "$level" =~ ^[0-9]+$ && "$level" -ge 1 && "$level" -le "$level_count" ]]; then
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
        expected=$((350 - (two == 1 ? price2 : 0) - (three == 1 ? price3 : 0)))
    fi
    if [[ "$coins" != "$expected" ]]; then
        lost=$((lost + 1))
        fail "purchases, kill $i: $coins coins stored with characters 2=$two 3=$three unlocked (expected $expected)"
    fi
    integrity "$data" "purchases, kill $i"
    rm -rf "$data"
done

pointer='"path":"Canvas/LevelCompletePanel/Multiplier/Bar/Pointer","component":"sortCoinsRewardedChecked"'
{
    echo '{"cmd":"until","scene":"Menu","max_seconds":30}'
    echo '{"cmd":"call","path":"MenuCanvas","component":"MainMenu","method":"PlaybtnPressed"}'
    echo '{"cmd":"until","scene":"Gameplay","max_seconds":30}'
    echo '{"cmd":"prefs","op":"set_int","key":"Coins","value":1000}'
    for ((k = 0; k < 8; k++)); do
        echo "{\"cmd\":\"set\",$pointer,\"field\":\"total\",\"value\":$((1 << k))}"
        echo "{\"cmd\":\"call\",$pointer,\"method\":\"showRewarded\"}"
        echo '{"cmd":"step","frames":400}'
    done
} >"$work/payouts.jsonl"
payouts=0
wrong=0
for ((i = 1; i <= kills; i++)); do
    data=$work/payout-$i
    mkdir -p "$data"
    # The delay spans the launch, the road to the level and the eight slowed payouts.
    kill_after "$((RANDOM % 3)).$((RANDOM % 10))$((RANDOM % 10))" "$work/payouts.jsonl" "${slow[@]}" "$exe" drive \
        --data-dir "$data" --assets "$root/assets"
    read -r _ coins _ <<<"$(stored "$data")"
    if [[ "$coins" != -99 ]]; then
        paid=$((coins - 1000))
        # 2^m - 1: the first m payouts, each once.
        if ((paid < 0 || paid > 255 || (paid & (paid + 1)) != 0)); then
            wrong=$((wrong + 1))
            fail "payouts, kill $i: $coins coins stored, not 1000 plus the first stakes"
        elif ((paid > 0)); then
            payouts=$((payouts + 1))
        fi
    fi
    integrity "$data" "payouts, kill $i"
    rm -rf "$data"
done

echo "kill-soak: $kills kills over the level cycle ($stuck stuck levels), $kills kills over purchases ($lost with coins lost, $bought with a purchase stored), $kills kills over rewarded payouts ($wrong with coins lost or doubled, $payouts with a payout stored)"
[[ $failures -eq 0 ]]
