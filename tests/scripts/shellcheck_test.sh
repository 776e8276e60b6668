#!/usr/bin/env bash
# Every shell script of the tree passes shellcheck (with .shellcheckrc at the top).
# Usage: tests/scripts/shellcheck_test.sh SOURCE_DIR. A shell script is a file named *.sh or
# one whose first line starts a shell; build trees (build*/) and .git are not the tree's.
set -euo pipefail
src=$(cd "$1" && pwd)
command -v shellcheck >/dev/null || { echo "shellcheck is not installed (scripts/install-deps.sh installs it)"; exit 1; }

scripts=()
while IFS= read -r -d '' file; do
  if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!(/usr)?/bin/(env )?(ba|da)?sh( |$)'; then
    scripts+=("$file")
  fi
done < <(find "$src" \( -path "$src/.git" -o -path "$src/build*" \) -prune -o -type f -print0 | sort -z)
[ ${#scripts[@]} -gt 0 ] || { echo "no shell scripts found under $src"; exit 1; }

cd "$src"
shellcheck "${scripts[@]#"$src"/}"
echo "shellcheck: ${#scripts[@]} scripts pass"
