#!/usr/bin/env bash
# Sets up, builds wordmere.exe and starts it under Wine on the sample modules: the
# "dictionaries" folder beside the program is filled with the modules the native module
# builders make from Debian's FreeDict and verbiste data.
# Usage: scripts/run.sh [--no-modules]   (Xvfb is used only when there is no display.)
# The build folders default to build/win32 and build/native, the program's folder to build/run
# (WORDMERE_WIN32_BUILD, WORDMERE_NATIVE_BUILD, WORDMERE_RUN_DIR change them).
# The "dictionaries" folder keeps what the user made there (their "*-additions.lxd" entries,
# modules they downloaded): the sample modules are copied over their old copies by name, and
# the only files removed are sample modules this script put there before that the sample
# build no longer makes (or all of them with --no-modules); it lists them in
# "<run folder>/.sample-modules".
# For the script's tests: WORDMERE_RUN_NO_BUILD=1 takes the build folders as they are (no
# set-up, no build), WORDMERE_RUN_NO_START=1 stops once the folder is filled.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
modules=1
[ "${1:-}" = "--no-modules" ] && modules=0

win32="${WORDMERE_WIN32_BUILD:-$here/build/win32}"
native="${WORDMERE_NATIVE_BUILD:-$here/build/native}"
run="${WORDMERE_RUN_DIR:-$here/build/run}"

build=1
[ "${WORDMERE_RUN_NO_BUILD:-0}" = "1" ] && build=0

if [ "$build" -eq 1 ]; then
  "$here/scripts/setup.sh"
  cmake -S "$here" -B "$win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/i686-mingw.cmake" >/dev/null
  cmake --build "$win32" --target wordmere tchk
fi

mkdir -p "$run/dictionaries"
cp "$win32/bin/wordmere.exe" "$win32/bin/tchk.dll" "$run/"
cp "$win32/bin/wordmerehelp.chm" "$run/" 2>/dev/null || echo "run.sh: no help manual (chmcmd missing?)"

# The sample modules of this run, by file name.
samples=()
if [ "$modules" -eq 1 ]; then
  if [ "$build" -eq 1 ]; then
    cmake -S "$here" -B "$native" -G Ninja >/dev/null
    for t in sample_modules conjugation_modules; do
      cmake --build "$native" --target "$t" || echo "run.sh: could not build $t; starting without them"
    done
  fi
  for f in "$native/dictionaries/"*.lxd "$native/dictionaries/"*.lxc; do
    [ -f "$f" ] && samples+=("$(basename "$f")")
  done
fi

# Sample modules of an earlier run that this run does not bring are removed; nothing else is.
listed="$run/.sample-modules"
if [ -f "$listed" ]; then
  while IFS= read -r name; do
    case "$name" in ""|*/*|*-additions.lxd) continue ;; esac
    keep=0
    for s in "${samples[@]+"${samples[@]}"}"; do [ "$s" = "$name" ] && keep=1; done
    [ "$keep" -eq 0 ] && rm -f "$run/dictionaries/$name"
  done < "$listed"
fi
: > "$listed.new"
for s in "${samples[@]+"${samples[@]}"}"; do
  cp "$native/dictionaries/$s" "$run/dictionaries/$s"
  echo "$s" >> "$listed.new"
done
mv "$listed.new" "$listed"

if [ "${WORDMERE_RUN_NO_START:-0}" = "1" ]; then
  echo "run.sh: $run is ready"
  exit 0
fi

cd "$run"
echo "run.sh: starting $run/wordmere.exe"
if [ -n "${DISPLAY:-}" ]; then
  exec "$here/scripts/wine-env.sh" wine wordmere.exe
else
  exec "$here/scripts/wine-env.sh" xvfb-run -a -s "-screen 0 1024x768x24" wine wordmere.exe
fi
