#!/usr/bin/env bash
# Runs Debian's clickhouse-server as a user process on 127.0.0.1, with a config and data folder of
# its own, as the collector that `morphrace analytics upload` and `play --analytics-upload` send
# events to; `start` also creates the events table.
#
#   scripts/clickhouse-local.sh start|stop|status
#
# Settings (environment):
#   CLICKHOUSE_DIR        the private folder (config, data, logs, pid); default /tmp/morphrace-clickhouse
#   CLICKHOUSE_HTTP_PORT  HTTP port on 127.0.0.1; default 18123
#   CLICKHOUSE_TCP_PORT   native-protocol port on 127.0.0.1; default 19000
#   CLICKHOUSE_TABLE      the events table; default morphrace_events
#
# After `start` the upload URL is http://127.0.0.1:$CLICKHOUSE_HTTP_PORT/
set -euo pipefail

dir="${CLICKHOUSE_DIR:-/tmp/morphrace-clickhouse}"
http_port="${CLICKHOUSE_HTTP_PORT:-18123}"
tcp_port="${CLICKHOUSE_TCP_PORT:-19000}"
table="${CLICKHOUSE_TABLE:-morphrace_events}"
server="$(command -v clickhouse-server || true)"
[ -n "$server" ] || server=/usr/sbin/clickhouse-server
# Written by this script: the server itself does not write the file it is given in 18.16.
pidfile="$dir/server.pid"

usage() {
  echo "usage: $0 start|stop|status" >&2
  exit 2
}

check_port() {
  case "$2" in
    ''|*[!0-9]*) echo "$0: $1: expected a port number, got '$2'" >&2; exit 2 ;;
  esac
  if [ "$2" -lt 1 ] || [ "$2" -gt 65535 ]; then
    echo "$0: $1: expected a port number from 1 to 65535, got '$2'" >&2
    exit 2
  fi
}

running() {
  [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

query() {
  curl -sS --fail-with-body --max-time 10 "http://127.0.0.1:$http_port/" --data-binary "$1"
}

write_config() {
  mkdir -p "$dir/data" "$dir/tmp" "$dir/user_files" "$dir/format_schemas" "$dir/log"
  cat >"$dir/config.xml" <<EOF
<?xml version="1.0"?>
<yandex>
    <logger>
        <level>warning</level>
        <log>$dir/log/clickhouse-server.log</log>
        <errorlog>$dir/log/clickhouse-server.err.log</errorlog>
        <size>100M</size>
        <count>2</count>
    </logger>
    <listen_host>127.0.0.1</listen_host>
    <http_port>$http_port</http_port>
    <tcp_port>$tcp_port</tcp_port>
    <max_connections>256</max_connections>
    <keep_alive_timeout>3</keep_alive_timeout>
    <max_concurrent_queries>64</max_concurrent_queries>
    <uncompressed_cache_size>268435456</uncompressed_cache_size>
    <mark_cache_size>268435456</mark_cache_size>
    <path>$dir/data/</path>
    <tmp_path>$dir/tmp/</tmp_path>
    <user_files_path>$dir/user_files/</user_files_path>
    <format_schema_path>$dir/format_schemas/</format_schema_path>
    <users_config>$dir/users.xml</users_config>
    <default_profile>default</default_profile>
    <default_database>default</default_database>
    <timezone>UTC</timezone>
    <mlock_executable>false</mlock_executable>
</yandex>
EOF
  cat >"$dir/users.xml" <<EOF
<?xml version="1.0"?>
<yandex>
    <profiles>
        <default>
            <max_memory_usage>2000000000</max_memory_usage>
        </default>
    </profiles>
    <users>
        <default>
            <password></password>
            <networks><ip>127.0.0.1</ip></networks>
            <profile>default</profile>
            <quota>default</quota>
        </default>
    </users>
    <quotas>
        <default><interval><duration>3600</duration><queries>0</queries><errors>0</errors>
            <result_rows>0</result_rows><read_rows>0</read_rows><execution_time>0</execution_time></interval></default>
    </quotas>
</yandex>
EOF
}

# One row per stored event; repeats of (install_id, n) from an upload that was retried after the
# server had already taken it collapse on merge, or at once with FINAL.
create_table() {
  query "CREATE TABLE IF NOT EXISTS $table (
    install_id String,
    n Int64,
    time DateTime,
    ms UInt16,
    name String,
    param Nullable(String),
    value Nullable(String),
    launch UInt32,
    app_version String,
    scene String,
    level Int32
  ) ENGINE = ReplacingMergeTree() PARTITION BY toYYYYMM(time) ORDER BY (install_id, n)" >/dev/null
}

start() {
  if [ ! -x "$server" ]; then
    echo "$0: clickhouse-server is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
  if ! [[ "$table" =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]]; then
    echo "$0: CLICKHOUSE_TABLE: expected a name of letters, digits and '_', got '$table'" >&2
    exit 2
  fi
  if running; then
    echo "clickhouse already running (pid $(cat "$pidfile")) on http://127.0.0.1:$http_port/"
    create_table
    return
  fi
  # Another server on the port would answer the pings below while ours dies on bind, and the
  # events would go to a table that is not ours.
  if curl -s --max-time 1 "http://127.0.0.1:$http_port/ping" >/dev/null 2>&1; then
    echo "$0: something else already answers on port $http_port; stop it or choose CLICKHOUSE_HTTP_PORT" >&2
    exit 1
  fi
  write_config
  # Started from its folder so nothing lands in the caller's current directory.
  (cd "$dir" && exec "$server" --config-file="$dir/config.xml" >"$dir/log/stdout.log" 2>&1) &
  local child=$!
  echo "$child" >"$pidfile"
  for _ in $(seq 1 300); do
    if curl -s --max-time 1 "http://127.0.0.1:$http_port/ping" 2>/dev/null | grep -q Ok; then
      create_table
      echo "clickhouse running (pid $child) on http://127.0.0.1:$http_port/, table $table"
      return
    fi
    if ! kill -0 "$child" 2>/dev/null; then
      rm -f "$pidfile"
      echo "$0: clickhouse-server ended at start; see $dir/log/" >&2
      tail -n 20 "$dir/log/clickhouse-server.err.log" "$dir/log/stdout.log" >&2 2>/dev/null || true
      exit 1
    fi
    sleep 0.1
  done
  echo "$0: clickhouse-server did not answer on port $http_port within 30 s; see $dir/log/" >&2
  exit 1
}

stop() {
  if ! running; then
    echo "clickhouse not running"
    return
  fi
  local pid
  pid="$(cat "$pidfile")"
  kill "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$pidfile"; echo "clickhouse stopped"; return; }
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$pidfile"
  echo "clickhouse stopped (killed after 10 s)"
}

[ $# -eq 1 ] || usage
check_port CLICKHOUSE_HTTP_PORT "$http_port"
check_port CLICKHOUSE_TCP_PORT "$tcp_port"
case "$1" in
  start) start ;;
  stop) stop ;;
  status) if running; then echo "clickhouse running (pid $(cat "$pidfile")) on http://127.0.0.1:$http_port/"; else echo "clickhouse not running"; exit 1; fi ;;
  *) usage ;;
esac
