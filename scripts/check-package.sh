#!/usr/bin/env bash
# Builds the .deb, installs it with apt-get as a player would, plays two levels with the installed
# game from another folder, validates the menu entry and the metainfo, removes the package and
# checks that no installed file is left. Changes the machine's installed packages: run it as root
# (or with sudo) on a machine where that is fine, e.g. a throwaway one.
#   scripts/check-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
as_root=()
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null || { echo "check-package: needs root or sudo (it installs a package)" >&2; exit 2; }
  as_root=(sudo)
fi
make package
deb=$(ls -t "$root"/build-package/morphrace_*.deb | head -1)
"${as_root[@]}" apt-get install -y "$deb"
files=$(mktemp)
data=$(mktemp -d)
trap 'rm -rf "$files" "$data"' EXIT
dpkg -L morphrace > "$files"
(cd / && morphrace --version && morphrace play --headless --autoplay 2 --data-dir "$data")
desktop-file-validate /usr/share/applications/io.github.morphrace.Morphrace.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.github.morphrace.Morphrace.metainfo.xml
"${as_root[@]}" apt-get remove -y morphrace
left=0
while read -r path; do
  if [ -f "$path" ]; then echo "check-package: left behind: $path" >&2; left=$((left + 1)); fi
done < "$files"
if [ "$left" != 0 ]; then exit 1; fi
echo "check-package: installed, played two levels, validated and removed $(basename "$deb") without a file left"
