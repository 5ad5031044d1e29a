#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed game from another folder: the
# files land where a Linux player expects them, and the binary finds its assets beside itself.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"
for f in bin/morphrace share/morphrace/assets/build.json share/morphrace/assets/sandbox/default.json \
         share/applications/io.github.morphrace.Morphrace.desktop \
         share/metainfo/io.github.morphrace.Morphrace.metainfo.xml \
         share/icons/hicolor/scalable/apps/io.github.morphrace.Morphrace.svg; do
  if [ ! -f "$prefix/$f" ]; then echo "not installed: $f"; exit 1; fi
done
cd /
unset MORPHRACE_ASSETS
"$prefix/bin/morphrace" --version | grep -q '^morphrace [0-9]' || { echo "no version"; exit 1; }
out="$("$prefix/bin/morphrace" play --headless --autoplay 2 --data-dir "$prefix/data")"
echo "$out"
grep -q '^level 1  won' <<<"$out" && grep -q '^level 2  won' <<<"$out" || { echo "the installed game did not play both levels"; exit 1; }
