#!/usr/bin/env bash
# What a user sees of entries with several senses, notes and examples: the program with the
# sample English-German dictionary looks up "apple" (standard search: "Apfel" on the entry's
# first line) and "dog" (browse: "Hund", the fourth sense, shown without scrolling), and the
# same in German-English ("Hund" in browse: "dog", its second sense); the driver reads what the list shows and the screenshots are kept.
# Usage: entry_screens_test.sh BIN_DIR ARTIFACT_DIR [SAMPLE_MODULES [REQUIRED]].
set -u
bin="$(cd "$1" && pwd)"
mkdir -p "$2"
art="$(cd "$2" && pwd)"
samples="${3:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$here/scripts/wine-test.sh"
require_sample_modules "$samples" "${4:-0}" "the entry screenshots are" english-german-1.lxd

wine_test_begin "$art" copy "$@"
status=0
fail() { echo "FAIL $*"; status=1; }
winpath() { echo "Z:${1//\//\\}"; }
start=$(date +%s)

run="$art/run"
shots="$art/layout"
rm -rf "$run" "$shots"
mkdir -p "$run/dictionaries" "$shots"
rm -f "$art"/*.png
cp "$bin/wordmere.exe" "$bin/tchk.dll" "$bin/wordmere_driver.exe" "$run/"
cp "$samples"/english-german*.lxd "$run/dictionaries/"
source "$here/app/tests/driver-batch.sh"

layout="$(winpath "$shots")"

w wineserver -p
driver start "$(winpath "$run")\\wordmere.exe" en -
driver size 760 560
# English 1, German 4.
driver entry 1 4 1 apple Apfel -
driver screenshot apple "$layout"
driver entry 1 4 2 dog - Hund
driver screenshot dog "$layout"
driver entry 4 1 2 Hund - dog
driver screenshot hund "$layout"
driver quit
take_shots apple dog hund

echo "entry_screens_test: $(( $(date +%s) - start )) s"
[ "$status" -eq 0 ] && echo "entry_screens_test: all passed" || echo "entry_screens_test: FAILED"
exit "$status"
