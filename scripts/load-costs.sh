#!/usr/bin/env bash
# Instructions of every scene load of a headless autoplay, one line per load, counted by callgrind
# over Engine::performLoad (the unload of the scene before it included): the splash, the menu,
# then the gameplay scene once per level played. The first gameplay load also reads and expands
# the prefabs; the ones after it show what a level costs as the campaign goes on.
#   scripts/load-costs.sh [LEVELS]     (default 12; uses build/bin/morphrace, MORPHRACE=path picks another)
# Needs valgrind. Takes about a second of wall time per level.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=${MORPHRACE:-$root/build/bin/morphrace}
levels=${1:-12}
if ! [[ $levels =~ ^[1-9][0-9]{0,2}$ ]]; then
    echo "load-costs.sh: LEVELS must be a number from 1 to 999, got '$levels'" >&2
    exit 2
fi
if [ ! -x "$bin" ]; then
    echo "load-costs.sh: no game at $bin (build it first, or set MORPHRACE)" >&2
    exit 1
fi
if ! command -v valgrind > /dev/null; then
    echo "load-costs.sh: needs valgrind (apt-get install valgrind)" >&2
    exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$tmp/load.out" --collect-atstart=no \
    --toggle-collect='mr::Engine::performLoad(int)' --dump-after='mr::Engine::performLoad(int)' \
    "$bin" play --headless --autoplay "$levels" --data-dir "$tmp/data" > "$tmp/autoplay.txt" 2> "$tmp/valgrind.txt" ||
    { cat "$tmp/valgrind.txt" >&2; exit 1; }

n=0
for dump in $(ls "$tmp"/load.out.* | awk -F. '{ print $NF, $0 }' | sort -n | cut -d" " -f2); do
    total=$(awk '/^(summary|totals):/ {print $2; exit}' "$dump")
    [ "${total:-0}" -gt 0 ] || continue
    n=$((n + 1))
    awk -v n="$n" -v t="$total" 'BEGIN { printf "load %3d  %8.1f M instructions\n", n, t / 1e6 }'
done
grep '^level' "$tmp/autoplay.txt" || true
