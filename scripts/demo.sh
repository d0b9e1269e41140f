#!/usr/bin/env bash
# The main job: set up, build, and let orbeno-host load the plug-in and make a run call.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
echo "== orbeno-host info"
build/bin/orbeno-host info
echo "== orbeno-host about (a run call from the plug-in menu)"
build/bin/orbeno-host --transcript build/demo-about.jsonl about
echo "== orbeno-host run on the goods-receipt browse (45), command 1: refused until the plug-in is installed"
status=0
build/bin/orbeno-host --transcript build/demo-run.jsonl run --browse 45 --command 1 || status=$?
echo "(exit status $status)"
echo "== transcript of the run"
cat build/demo-run.jsonl
