#!/usr/bin/env bash
# The main job: set up, build, and let orbeno-host install the plug-in into a simulated database kept in a
# state file, printing what the installation does; then the about list, one registered command, a dry run
# that finds the database in step, and a second installation that finds no structure to change.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh --no-tests
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
host=build/bin/orbeno-host
state=build/demo-state.json
rm -f "$state"
echo "== orbeno-host info"
$host info
echo
echo "== silent installation into the simulated database ($state)"
$host --database "sim:$state" --transcript build/demo-install.jsonl install --silent 2>&1
echo
echo "== orbeno-host about: the plug-in's information, with the installed version"
status=0
$host --database "sim:$state" --transcript build/demo-about.jsonl about 2>&1 || status=$?
echo "(exit status $status)"
echo
# The first command the installation registered on one of the plug-in's browses, read from the state file.
command=$(node scripts/demo-state.js "$state" command)
if [ -n "$command" ]; then
  read -r id browse view caption <<<"$command"
  label="\"${caption%%|*}\" on \"${caption#*|}\""
  echo "== a registered command: $label (TabExtKom $id, browse $browse, $view)"
  status=0
  $host --database "sim:$state" --transcript build/demo-run.jsonl run --browse "$browse" --view "$view" \
    --command "$id" --row 0 2>&1 || status=$?
  echo "(exit status $status)"
else
  echo "== no command is registered on a plug-in browse in $state"
fi
echo
echo "== a dry run of the installation on a copy: the database is in step, only the registrations would run"
status=0
$host --database "sim:$state" install --dry-run --plan build/demo-plan.sql >build/demo-dryrun.txt 2>&1 || status=$?
sed -n '/^== plan of a dry run/,$p' build/demo-dryrun.txt
echo "(exit status $status; the plan's batches as a T-SQL script: build/demo-plan.sql)"
echo
echo "== the installation again: no structure or programmable object changes, the registrations are rewritten"
$host --database "sim:$state" --transcript build/demo-install2.jsonl install --silent 2>&1
echo "statements that change the structure: $(grep '"op":"SpustSQL"' build/demo-install2.jsonl |
  grep -cE 'CREATE (TABLE dbo|PROCEDURE|FUNCTION|TRIGGER)|ALTER TABLE|DROP (TABLE|COLUMN|CONSTRAINT|INDEX)| INDEX ' || true)"
echo
echo "== what the demo left"
node scripts/demo-state.js "$state" summary | sed 's/^/   /'
echo "   the simulated database: $state (JSON; every command below reads and writes it)"
echo "   transcripts of each run, one host call a line: build/demo-install.jsonl, build/demo-about.jsonl,"
echo "   build/demo-run.jsonl, build/demo-install2.jsonl; the dry run's output and plan: build/demo-dryrun.txt,"
echo "   build/demo-plan.sql"
echo
echo "== next commands to try"
echo "   $host --database sim:$state about"
if [ -n "$command" ]; then
  echo "   $host --database sim:$state run --browse $browse --command $id --row 0   # $label"
fi
echo "   $host --database sim:$state install --dry-run          # exit 0: in step"
echo "   echo 'SELECT Cislo, NazevSys FROM TabObecnyPrehled' | $host --database sim:$state sql -   # the browses"
echo "   $host --database sim:$state --fail-at 40 install --silent   # a failed installation; run it again"
echo "   $host --help"
