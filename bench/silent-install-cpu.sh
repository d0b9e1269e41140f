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

# Sets cpu_ms to the CPU time (user + sys, milliseconds) of the children this shell has waited for, without
# starting a process of its own that the next interval would count: `times` and `read` are built in, and no
# command substitution forks.
children_ms() {
  times >"$work/times"
  local shell_line u s sum
  { read -r shell_line && read -r u s; } <"$work/times"
  ms_of "$u"
  sum=$ms
  ms_of "$s"
  cpu_ms=$((sum + ms))
}
ms_of() { # 0m0.123s
  local t=${1%s} m sec frac
  m=${t%%m*}
  t=${t#*m}
  sec=${t%%.*}
  frac=${t#*.}000
  frac=${frac:0:3}
  ms=$(((10#$m * 60 + 10#$sec) * 1000 + 10#$frac))
}

info_ms=()
install_ms=()
for ((i = 0; i < runs; i++)); do
  children_ms
  before=$cpu_ms
  "$host" info >/dev/null
  children_ms
  info_ms+=($((cpu_ms - before)))

  children_ms
  before=$cpu_ms
  "$host" --database sim install --silent >/dev/null
  children_ms
  install_ms+=($((cpu_ms - before)))
done

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
mi=$(median "${info_ms[@]}")
ms=$(median "${install_ms[@]}")
echo "runs: $runs (interleaved)"
echo "info: median $mi ms CPU (user+sys)"
echo "install --silent: median $ms ms CPU (user+sys)"
awk -v a="$ms" -v b="$mi" 'BEGIN { if (b > 0) printf "ratio: %.1f\n", a / b }'
