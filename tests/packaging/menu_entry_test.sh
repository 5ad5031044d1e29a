#!/usr/bin/env bash
# The menu entry and the AppStream metainfo pass the desktop's own checks (skipped, status 77,
# where the checkers are not installed: scripts/deps-test.txt lists them).
set -euo pipefail
dir="$1"
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
desktop-file-validate "$dir/io.github.morphrace.Morphrace.desktop"
appstreamcli validate --no-net --pedantic "$dir/io.github.morphrace.Morphrace.metainfo.xml"
