#!/usr/bin/env bash
# Records what a build does, so that a change meant to keep behaviour can be compared byte for byte with the
# build before it:
#   bash scripts/behaviour-snapshot.sh BUILD-DIR OUT-DIR
#   diff -r OUT-BEFORE OUT-AFTER
# For a fresh, a repeated and a drifted silent installation into a simulated database it keeps the output, the
# transcript and the final state; then the dry run's output and plan; then, for every command the installation
# registered, one run on its browse (no answers given: what the command asks first, what it sends, how it ends).
# Times and dates the server fills in are replaced by a placeholder so that two runs compare equal.
set -uo pipefail
build=${1:?usage: behaviour-snapshot.sh BUILD-DIR OUT-DIR}
out=${2:?usage: behaviour-snapshot.sh BUILD-DIR OUT-DIR}
host=$(realpath "$build")/bin/orbeno-host
export QT_QPA_PLATFORM=offscreen
rm -rf "$out" && mkdir -p "$out" && out=$(realpath "$out")
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
cd "$work"

# Dates and times as the simulated server writes them, and the file names of this run's temporary folder.
normalise() {
  sed -E -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}[T ][0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)?/<time>/g' \
    -e 's/; [0-9]+\.[0-9] s$/; <seconds> s/' -e 's/\b4[0-9]{4}\.[0-9]+\b/<day>/g' -e "s#$work#<work>#g" "$1" >"$2"
}

# keep NAME: status, output, transcript and state of the run just made
keep() {
  local name=$1 status=$2
  echo "$status" >"$out/$name.status"
  normalise run.out "$out/$name.out"
  [ -f run.jsonl ] && normalise run.jsonl "$out/$name.jsonl"
  [ -f state.json ] && normalise state.json "$out/$name.state.json"
  rm -f run.out run.jsonl
}

install() {
  local status=0
  "$host" --database sim:state.json --transcript run.jsonl install --silent >run.out 2>&1 || status=$?
  keep "$1" "$status"
}

install 1-fresh
install 2-repeat

# A DBA's drift: a column dropped, a column added, a procedure dropped.
cat >drift.sql <<'SQL'
ALTER TABLE dbo.GTabLogNamatkoveKontroly DROP COLUMN VyrCislo
GO
ALTER TABLE dbo.GTabLogNamatkoveKontroly ADD Poznamka NVARCHAR(20) NULL
GO
DROP PROCEDURE dbo.duv_doplnitVirtStavSkladu
GO
SQL
status=0
"$host" --database sim:state.json sql drift.sql >run.out 2>&1 || status=$?
keep 3-drift-sql "$status"
install 4-drifted
install 5-after-drift

status=0
"$host" --database sim:state.json install --dry-run --plan plan.sql >run.out 2>&1 || status=$?
keep 6-dry-run "$status"
normalise plan.sql "$out/6-dry-run.plan.sql"

# Every registered command once, on a copy of the installed state.
cp state.json installed.json
node -e '
  const s = require(process.argv[1]);
  const db = s.databases.find((d) => d.name === s.current);
  const t = db.tables.find((x) => x.name === "TabExtKom");
  const cols = t.columns.map((c) => c.name);
  for (const r of t.rows) {
    const o = Object.fromEntries(cols.map((c, i) => [c, Array.isArray(r) ? r[i] : r[c]]));
    console.log(o.ID + " " + o.IdBrowse);
  }' "$work/installed.json" >commands.txt
while read -r id browse; do
  cp installed.json state.json
  status=0
  timeout 60 "$host" --database sim:state.json --transcript run.jsonl run --browse "$browse" --command "$id" \
    --row 1 >run.out 2>&1 </dev/null || status=$?
  keep "7-run-$id" "$status"
done <commands.txt
echo "snapshot of $(wc -l <commands.txt) commands and 6 installation runs in $out"
