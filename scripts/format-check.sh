#!/usr/bin/env bash
# Checks that every C++ source of the project is formatted with its .clang-format (the set-up installs
# clang-format); `--fix` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run -Werror "${files[@]}"
  echo "formatting: ${#files[@]} files as .clang-format says"
fi
