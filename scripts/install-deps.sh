#!/usr/bin/env bash
# Installs the Debian packages of the named lists that are not installed yet:
#   install-deps.sh run        what building and running the game needs (scripts/deps-run.txt)
#   install-deps.sh run test   that and what the tests need (scripts/deps-test.txt)
#   install-deps.sh run package that and what making the .deb needs (scripts/deps-package.txt)
#   install-deps.sh fuzz       what scripts/fuzz-scenes.sh needs (scripts/deps-fuzz.txt)
# Without root and without sudo it prints the apt-get line to run instead.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$@")
if [ ${#lists[@]} -eq 0 ]; then lists=(run); fi
wanted=()
for list in "${lists[@]}"; do
  file="$here/deps-$list.txt"
  if [ ! -f "$file" ]; then
    echo "install-deps.sh: no package list '$list' (there is no $file; lists: run, test, package, fuzz)" >&2
    exit 2
  fi
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -v '^\s*#' "$file" | sed 's/\s//g' | grep -v '^$')
done
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
command_line="apt-get install -y --no-install-recommends ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: these Debian packages are missing and installing them needs root (there is no sudo here)." >&2
    echo "As root, run:" >&2
    echo "  apt-get update && $command_line" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
