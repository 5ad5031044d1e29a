#!/usr/bin/env bash
# Checks that the lines a change touches follow .clang-format; lines it leaves alone are not
# judged (the tree is not reformatted wholesale). Prints what clang-format would change and fails
# if anything would.
#   scripts/check-format.sh [BASE]   (default: where this branch left main)
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format-14 is not installed (scripts/deps-test.txt lists it)" >&2
  exit 2
fi
base=${1:-}
if [ -z "$base" ]; then
  for ref in origin/main main; do
    if base=$(git merge-base HEAD "$ref" 2>/dev/null); then break; fi
    base=
  done
fi
if [ -z "$base" ]; then
  echo "check-format: no main branch to compare with; give the base commit" >&2
  exit 2
fi
out=$(git clang-format-14 --binary "$format" --style file --extensions cpp,h,hpp --diff "$base" -- \
        engine sdk services ads screens game menus content frontend app tests bench fuzz ':!tests/fixtures' 2>&1 || true)
case "$out" in
  *"no modified files to format"*|*"did not modify any files"*|"")
    echo "check-format: the changed lines since ${base:0:12} follow .clang-format"
    ;;
  *)
    printf '%s\n' "$out"
    echo "check-format: the lines above, changed since ${base:0:12}, do not follow .clang-format (run: git clang-format-14 $base)" >&2
    exit 1
    ;;
esac
