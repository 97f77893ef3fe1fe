#!/usr/bin/env bash
# Makes the project's Wine prefix ready: created with `wineboot -i` and given the fixed font set
# (scripts/wine-fonts.sh), but only when the prefix is new or what it was made with has changed
# (the installed Wine, or the font script). A start of `wineboot -i` while another program of the
# prefix runs starts a second set of Wine's system processes (services, winedevice, plugplay,
# svchost) that stays, so a prefix made before is left alone.
# The prefix is the one scripts/wine-env.sh chooses (WORDMERE_WINEPREFIX to pick another); the
# record of what made it is "<prefix>/.wordmere-prefix".
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prefix="${WORDMERE_WINEPREFIX:-$here/.deps/wineprefix}"
record="$prefix/.wordmere-prefix"

made_with() {
  printf 'wine %s\n' "$(wine --version 2>/dev/null || echo unknown)"
  printf 'fonts %s\n' "$(sha256sum "$here/scripts/wine-fonts.sh" | cut -d' ' -f1)"
}
wanted="$(made_with)"

if [ -f "$prefix/system.reg" ] && [ -f "$record" ] && [ "$(cat "$record")" = "$wanted" ]; then
  exit 0
fi
rm -f "$record"
if [ -f "$prefix/system.reg" ]; then
  "$here/scripts/wine-env.sh" wineboot -i >/dev/null 2>&1 || true   # brought up to the installed Wine
else
  "$here/scripts/wine-env.sh" true                                    # wine-env.sh makes a new prefix
fi
"$here/scripts/wine-fonts.sh"
printf '%s\n' "$wanted" >"$record"
