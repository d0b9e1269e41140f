#!/usr/bin/env bash
# CPU cost of a silent installation into an empty simulated database against a bare `info`, measured with the
# built binaries: the two commands alternate N times (default 21) and the medians of their user+sys CPU time are
# printed with their ratio. Qt runs on the offscreen platform, as without a display.
#
#   bash bench/silent-install-cpu.sh [N] [BUILD_DIR]
set -euo pipefail

runs=${1:-21}
build=${2:-build}
host="$build/bin/orbeno-host"
[[ -x $host ]] || {
  echo "no $host: build first" >&2
  exit 2
}
[[ $runs =~ ^[1-9][0-9]*$ ]] || {
  echo "N must be a positive number" >&2
  exit 2
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
export ORBENO_REGISTRY="$work/registry.json"
"$host" register >/dev/null

# The children's summed user and sys CPU time in milliseconds, from the shell's `times`.
# `times` runs in this shell (not in a command substitution, whose children are its own) and writes to a file.
children_ms() {
  times >"$work/times"
  local line u s
  line=$(tail -n 1 "$work/times")
  u=${line%% *}
  s=${line##* }
  echo $(($(to_ms "$u") + $(to_ms "$s")))
}
to_ms() { # 0m0.123s
  local t=${1%s} m
  m=${t%%m*}
  t=${t#*m}
  local sec=${t%%.*} frac=${t#*.}
  frac=$(printf '%-3.3s' "$frac")
  frac=${frac// /0}
  echo $(((10#$m * 60 + 10#$sec) * 1000 + 10#$frac))
}

info_ms=()
install_ms=()
for ((i = 0; i < runs; i++)); do
  children_ms >"$work/before"
  "$host" info >/dev/null
  children_ms >"$work/after"
  before=$(<"$work/before")
  after=$(<"$work/after")
  info_ms+=($((after - before)))

  children_ms >"$work/before"
  "$host" --database sim install --silent >/dev/null
  children_ms >"$work/after"
  before=$(<"$work/before")
  after=$(<"$work/after")
  install_ms+=($((after - before)))
done

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
mi=$(median "${info_ms[@]}")
ms=$(median "${install_ms[@]}")
echo "runs: $runs (interleaved)"
echo "info: median $mi ms CPU (user+sys)"
echo "install --silent: median $ms ms CPU (user+sys)"
awk -v a="$ms" -v b="$mi" 'BEGIN { if (b > 0) printf "ratio: %.1f\n", a / b }'
