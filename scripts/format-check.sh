#!/usr/bin/env bash
# Checks that every C++ source of the project is formatted with its .clang-format (the set-up installs
# clang-format); `--fix` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
# New files that are not yet added count too, so that --fix formats them before their first commit.
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run -Werror "${files[@]}"
  echo "formatting: ${#files[@]} files as .clang-format says"
fi
