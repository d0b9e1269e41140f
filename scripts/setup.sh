#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (with sudo when not root), and the npm packages
# of the T-SQL grammar check into tools/tsql.
set -euo pipefail
packages=(g++ make cmake pkg-config googletest libgtest-dev libgmock-dev qt6-base-dev qt6-translations-l10n
  nlohmann-json3-dev libre2-dev libbenchmark-dev xvfb unixodbc-dev tdsodbc libsqliteodbc odbcinst libsqlite3-dev clang-format nodejs npm
  libcurl4-openssl-dev libpugixml-dev openssl)
missing=()
for p in "${packages[@]}"; do
  # A node that came from elsewhere (with its own npm) serves as well, and Debian's npm would conflict with it.
  case "$p" in nodejs) command -v node >/dev/null && continue ;; npm) command -v npm >/dev/null && continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The grammar check's packages, exactly as the lock file pins them, whenever they are missing or the lock changed.
tsql="$(dirname "$0")/../tools/tsql"
if ! (cd "$tsql" && sha256sum --status -c node_modules/.package-lock.sha256 2>/dev/null); then
  echo "installing the T-SQL grammar (npm ci in tools/tsql)"
  (cd "$tsql" && npm ci --no-audit --no-fund --loglevel=error && sha256sum package-lock.json >node_modules/.package-lock.sha256)
fi
