#!/usr/bin/env bash
# make_wine_prefixes.sh FOLDER
# Makes, once, the Wine prefixes that the tests run Vorn.exe in: FOLDER/96dpi as Wine comes, and
# FOLDER/120dpi with the display's LogPixels at 120.
set -euo pipefail
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no offer to install Mono or Gecko: there is no network
unset DISPLAY                               # nothing of the set-up needs a display

make_prefix() {
  local prefix=$1 dots_per_inch=$2
  [ -f "$prefix/made" ] && return 0
  rm -rf "$prefix"
  WINEPREFIX=$prefix wineboot -i
  WINEPREFIX=$prefix wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dots_per_inch" /f
  WINEPREFIX=$prefix wineserver -w
  touch "$prefix/made"
}

mkdir -p "$1"
make_prefix "$1/96dpi" 96 &
make_prefix "$1/120dpi" 120 &
wait -n && wait -n
