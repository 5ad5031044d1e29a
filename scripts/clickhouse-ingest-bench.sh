#!/usr/bin/env bash
# What one ClickHouse node takes from the analytics upload: sequential HTTP inserts
# (`INSERT INTO ... FORMAT JSONEachRow`, rows shaped like the game's events, distinct
# (install id, number) keys) into a table like the one scripts/clickhouse-local.sh creates, from
# one client (one curl process), at the game's batch of 500 events, at a batch of 10,000, and one
# row an insert, over one connection kept open and over a new connection each (as the game sends:
# it asks the server to close after every answer). Starts a server of its own in a temporary
# folder and stops it at the end; prints rows/s and inserts/s, the median of the rounds.
#
#   taskset -c 2-14 scripts/clickhouse-ingest-bench.sh
#
# Settings (environment):
#   BENCH_ROUNDS          rounds of each measure (default 5)
#   CLICKHOUSE_HTTP_PORT  HTTP port of the server it starts (default 18124)
#   CLICKHOUSE_TCP_PORT   its native-protocol port (default 19124)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
rounds="${BENCH_ROUNDS:-5}"
export CLICKHOUSE_HTTP_PORT="${CLICKHOUSE_HTTP_PORT:-18124}"
export CLICKHOUSE_TCP_PORT="${CLICKHOUSE_TCP_PORT:-19124}"
export CLICKHOUSE_TABLE=morphrace_ingest_bench
case "$rounds" in
  '' | *[!0-9]* | 0) echo "$0: BENCH_ROUNDS: expected a whole number from 1, got '$rounds'" >&2; exit 2 ;;
esac

# A server already on the port would answer in place of the one started here.
if curl -s --max-time 1 "http://127.0.0.1:$CLICKHOUSE_HTTP_PORT/ping" >/dev/null 2>&1; then
  echo "$0: 127.0.0.1:$CLICKHOUSE_HTTP_PORT already answers; give a free port in CLICKHOUSE_HTTP_PORT" >&2
  exit 1
fi
work="$(mktemp -d /tmp/morphrace-ingest-bench.XXXXXX)"
export CLICKHOUSE_DIR="$work/clickhouse"
cleanup() {
  "$here/clickhouse-local.sh" stop >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Ended by a signal (or a reader that went away), it still stops its server.
trap 'exit 1' INT TERM HUP PIPE
"$here/clickhouse-local.sh" start >/dev/null

endpoint="http://127.0.0.1:$CLICKHOUSE_HTTP_PORT/"
insert="${endpoint}?query=INSERT%20INTO%20$CLICKHOUSE_TABLE%20FORMAT%20JSONEachRow"
query() { curl -sS --fail-with-body --max-time 60 "$endpoint" --data-binary "$1"; }

# `count` rows in files of `batch` rows each, under $work/rows-<batch>/. The names, scenes and
# parameters are the game's; each file is one install's events numbered on from the last file.
make_rows() {
  local batch=$1 count=$2 dir="$work/rows-$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  awk -v count="$count" 'BEGIN {
    split("InterestitialShown D0_Inter_Imp RewardedVideoShown D0_Rewarded_Imp Banner_Shown UserRatedInGame LevelStarted", names, " ")
    split("Gameplay Menu Gameplay Gameplay Splash Menu Gameplay", scenes, " ")
    srand(26)
    for (i = 1; i <= count; ++i) {
      install = sprintf("%08x-%04x-4%03x-a%03x-%012x", int(rand() * 4294967295), i % 65536, i % 4096, (i * 7) % 4096, i)
      k = i % 7 + 1
      param = k == 6 ? "\"rating\"" : "null"
      value = k == 6 ? "\"4\"" : "null"
      printf "{\"install_id\":\"%s\",\"n\":%d,\"time\":\"2027-01-02 %02d:%02d:%02d\",\"ms\":%d,\"name\":\"%s\",\"param\":%s,\"value\":%s,\"launch\":%d,\"app_version\":\"0.1.0\",\"scene\":\"%s\",\"level\":%d}\n",
             install, i, int(i / 3600) % 24, int(i / 60) % 60, i % 60, i % 1000, names[k], param, value, 1 + i % 5, scenes[k], 1 + i % 20
    }
  }' | split -l "$batch" -d -a 6 - "$dir/batch-"
}

# Inserts every file of $work/rows-<batch>/ in turn through one curl, over one connection or
# (`connection` = close) a new one each; prints "rows inserts ns".
insert_all() {
  local dir="$work/rows-$1" connection=$2 config="$work/curl-$1.cfg" first=1 file
  : >"$config"
  for file in "$dir"/batch-*; do
    [ "$first" = 1 ] || echo next >>"$config"
    first=0
    printf 'url = "%s"\ndata-binary = "@%s"\noutput = "/dev/null"\nwrite-out = "%%{http_code}\\n"\nheader = "Connection: %s"\n' \
      "$insert" "$file" "$connection" >>"$config"
  done
  query "TRUNCATE TABLE $CLICKHOUSE_TABLE" >/dev/null
  local start end codes
  start=$(date +%s%N)
  codes=$(curl -sS --max-time 600 -K "$config")
  end=$(date +%s%N)
  local inserts failed
  inserts=$(printf '%s\n' "$codes" | wc -l)
  failed=$(printf '%s\n' "$codes" | grep -vc '^200$' || true)
  if [ "$failed" != 0 ]; then
    echo "$0: $failed of $inserts inserts of $1 rows were not answered with 200: $(printf '%s\n' "$codes" | sort | uniq -c | tr '\n' ' ')" >&2
    exit 1
  fi
  echo "$(query "SELECT count() FROM $CLICKHOUSE_TABLE") $inserts $((end - start))"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
  local batch=$1 count=$2 connection=$3 r rows inserts ns rates=() per=()
  make_rows "$batch" "$count"
  for ((r = 1; r <= rounds; ++r)); do
    read -r rows inserts ns < <(insert_all "$batch" "$connection")
    if [ "$rows" != "$count" ]; then
      echo "$0: the table holds $rows rows after inserting $count" >&2
      exit 1
    fi
    rates+=("$(awk -v r="$rows" -v ns="$ns" 'BEGIN { printf "%d", r * 1e9 / ns }')")
    per+=("$(awk -v i="$inserts" -v ns="$ns" 'BEGIN { printf "%d", i * 1e9 / ns }')")
  done
  printf '%14s  %-12s %8d %10d   %s\n' "$batch" "$([ "$connection" = close ] && echo new || echo kept open)" \
    "$(printf '%s\n' "${rates[@]}" | median)" "$(printf '%s\n' "${per[@]}" | median)" "${rates[*]}"
}

echo "clickhouse $(query 'SELECT version()'), $(nproc) cores, load:$(uptime | sed 's/.*load average://')"
printf '%14s  %-12s %8s %10s   %s\n' "rows an insert" connection rows/s inserts/s "rows/s of each round"
measure 500 100000 keep-alive
measure 10000 200000 keep-alive
measure 1 1000 keep-alive
measure 500 100000 close
measure 1 1000 close
