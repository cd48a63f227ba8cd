#!/usr/bin/env bash
# Layer check: every project include names its folder from the source root,
# and a folder includes only its own headers and those of the layers below
# it (the same arrows as the libraries' CMake dependencies). Prints each
# offending line and exits 1; run by every build of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

modules="customers sms listings callerid consultations reservations staff ledger documents waybills quotations"

# What each folder may include besides itself (transitively, lowest first).
declare -A allowed=(
  [engine]=""
  [core]=""
  [data]="engine core"
  [foundation]="data engine core"
  [maintenance]="foundation data engine core"
  [printing]="foundation data engine core"
  [app]="$modules printing maintenance foundation data engine core"
)
# The modules stand side by side: each reaches the layers below, never
# another module (they meet only through the service interfaces of
# foundation/).
for m in $modules; do
  allowed[$m]="printing maintenance foundation data engine core"
done
all="app $modules printing maintenance foundation data engine core"

failed=0
report() { printf '%s\n' "$1"; failed=1; }

check_file() { # file, folders it may include
  local file=$1 ok=" $2 " line target folder
  while IFS= read -r line; do
    target=${line#*\"}; target=${target%%\"*}
    case $target in
      moc_*|*.moc) continue ;;
      */*) folder=${target%%/*} ;;
      *) report "$file: include without its folder: $target"; continue ;;
    esac
    if [[ $folder == tests ]]; then
      local tfolder=${target#tests/}; tfolder=${tfolder%%/*}
      [[ $ok == *" tests "* && ( $tfolder == support || " $3 " == *" $tfolder "* ) ]] ||
        report "$file: includes a test header it may not: $target"
    elif [[ $ok != *" $folder "* ]]; then
      report "$file: $folder/ lies above this layer: $target"
    elif [[ ! -f $target ]]; then
      report "$file: no such header: $target"
    fi
  done < <(grep -E '^\s*#\s*include\s*"' "$file" || true)
}

for layer in "${!allowed[@]}"; do
  [[ -d $layer ]] || continue
  while IFS= read -r -d '' f; do
    check_file "$f" "$layer ${allowed[$layer]}" ""
  done < <(find "$layer" -name '*.h' -print0 -o -name '*.cpp' -print0)
done
# Tests of a folder reach what that folder may reach, the shared fixtures
# (which stand on the core, on the tables for the data-folder fixture
# used by the record modules' tests, and on the printing layer for the PDF
# printers of the print tests) and their own folder's fixtures; the
# app's tests and the benchmarks reach all.
for dir in tests/*/; do
  layer=$(basename "$dir")
  case $layer in
    support) may="printing core data engine tests"; own=support ;;
    modules) may="tests"; own=modules ;;
    app) may="$all tests"; own="$all" ;;
    *) may="$layer ${allowed[$layer]:-} core tests"; own=$layer ;;
  esac
  while IFS= read -r -d '' f; do
    check_file "$f" "$may" "$own"
  done < <(find "$dir" -name '*.h' -print0 -o -name '*.cpp' -print0)
done
while IFS= read -r -d '' f; do
  check_file "$f" "$all tests bench" ""
done < <(find bench -name '*.h' -print0 -o -name '*.cpp' -print0)

exit $failed
