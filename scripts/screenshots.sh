#!/usr/bin/env bash
# Renders every form of the action framework in a real window under Xvfb into docs/screenshots/.
# Needs the build (scripts/build.sh) and Debian's xvfb; not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target formy-snimky -j6 >/dev/null
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24" build/tools/formy-snimky docs/screenshots
