#!/usr/bin/env bash
# Makes a Wine prefix draw every face the program names with Debian's fonts (installed by
# setup.sh), so text measures and looks the same on every machine and every letter of the
# dictionaries shows:
# - Verdana (the result list's face) as DejaVu Sans (both descend from the same humanist design);
# - Lucida Sans Unicode (the list's face for pronunciations and marks such as "⋄") as DejaVu Sans,
#   which has the IPA letters;
# - Arial (the view and the skin) as its metric twin Liberation Sans, Courier (the tooltips'
#   preformatted text) as Liberation Mono;
# - Tahoma (what "MS Shell Dlg", the dialogs' face, stands for) and MS Sans Serif (the skin's
#   default control font) as Liberation Sans, which Wine otherwise picks for them by itself.
# The Liberation fonts lack the IPA letters, so each is linked to DejaVu Sans (Mono) for the
# characters it has no glyph of: their own letters keep their metrics.
# The prefix is the one scripts/wine-env.sh chooses (WORDMERE_WINEPREFIX to pick another).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
reg="$(mktemp --suffix=.reg)"
trap 'rm -f "$reg"' EXIT

# A REG_MULTI_SZ of the given strings, as REGEDIT4 writes it (8-bit characters).
multi_sz() {
  local s hex=""
  for s in "$@"; do
    hex+="$(printf '%s' "$s" | od -An -v -tx1 | tr -s ' \n' ',,' | sed 's/^,//; s/,$//'),00,"
  done
  printf 'hex(7):%s00' "$hex"
}

{
  printf 'REGEDIT4\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  printf '"Verdana"="DejaVu Sans"\r\n"Lucida Sans Unicode"="DejaVu Sans"\r\n'
  printf '"Arial"="Liberation Sans"\r\n"Courier"="Liberation Mono"\r\n'
  printf '"Tahoma"="Liberation Sans"\r\n"MS Sans Serif"="Liberation Sans"\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
  printf '"Liberation Sans"=%s\r\n' "$(multi_sz 'DejaVuSans.ttf,DejaVu Sans')"
  printf '"Liberation Mono"=%s\r\n' "$(multi_sz 'DejaVuSansMono.ttf,DejaVu Sans Mono' 'DejaVuSans.ttf,DejaVu Sans')"
} >"$reg"
"$here/scripts/wine-env.sh" wine regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1
