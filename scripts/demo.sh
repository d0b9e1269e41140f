#!/usr/bin/env bash
# The main job: set up, build, and let orbeno-host load the plug-in, install it into a simulated database
# and make run calls against it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
host=build/bin/orbeno-host
state=build/demo-state.json
rm -f "$state"
echo "== orbeno-host info"
$host info
echo "== orbeno-host about (a run call from the plug-in menu; the about box is not built yet and says so)"
status=0
$host --transcript build/demo-about.jsonl about || status=$?
echo "(exit status $status)"
echo "== run on the goods-receipt browse (45), command 1: refused until the plug-in is installed"
status=0
$host --database "sim:$state" --transcript build/demo-run.jsonl run --browse 45 --command 1 || status=$?
echo "(exit status $status)"
echo "== silent installation into the simulated database ($state)"
$host --database "sim:$state" --transcript build/demo-install.jsonl install --silent
echo "statements run: $(grep -c '"op":"SpustSQL"' build/demo-install.jsonl)"
echo "journal: $(grep -o 'hp_ZapisDoZurnalu[^"]*' build/demo-install.jsonl)"
echo "== the same run call now passes the version check and reaches the dispatch, which knows no command 1"
echo "   on browse 45 until the host registrations exist"
status=0
$host --database "sim:$state" --transcript build/demo-run.jsonl run --browse 45 --command 1 || status=$?
echo "(exit status $status)"
echo "== a second installation finds no change of the schema; it asks only about the external attributes and"
echo "   the host registrations, which every installation writes again (both answered yes)"
echo '{"Dotaz": [1, 1]}' > build/demo-answers.json
$host --database "sim:$state" --answers build/demo-answers.json --transcript build/demo-install2.jsonl install
echo "questions asked: $(grep -c '"op":"Dotaz"' build/demo-install2.jsonl || true)"
echo "browses registered: $(grep -c 'UPDATE TabObecnyPrehled SET' build/demo-install2.jsonl || true)"
