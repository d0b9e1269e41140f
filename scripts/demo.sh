#!/usr/bin/env bash
# The main job: set up, build, and let orbeno-host install the plug-in into a simulated database kept in a
# state file, printing what the installation does; then the about list, one registered command, a dry run
# that finds the database in step, and a second installation that finds no structure to change.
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
command=$(node -e '
  const s = require(process.argv[1]);
  const db = s.databases.find((d) => d.name === s.current);
  const rows = (name) => {
    const t = db.tables.find((x) => x.name === name);
    if (!t) return [];
    const cols = t.columns.map((c) => c.name);
    return t.rows.map((r) => Object.fromEntries(cols.map((c, i) => [c, Array.isArray(r) ? r[i] : r[c]])));
  };
  const browses = rows("TabObecnyPrehled");
  for (const k of rows("TabExtKom")) {
    const b = browses.find((p) => p.Cislo + 100000 === k.IdBrowse);
    if (b) { console.log(`${k.ID} ${b.Cislo + 100000} ${b.NazevSys} ${k.Popis}`); break; }
  }' "$PWD/$state")
if [ -n "$command" ]; then
  read -r id browse view caption <<<"$command"
  echo "== a registered command: \"$caption\" (TabExtKom $id) on the plug-in browse $browse ($view)"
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
