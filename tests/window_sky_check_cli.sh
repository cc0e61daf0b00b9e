#!/usr/bin/env bash
# The sky-factor comparison's page inserts the study the command line writes for the same
# inputs: the drawing's tower, its site and the road beside it, in 第一種中高層住居専用地域
# with a floor-area ratio of 200 % and a shadow regulation. The window's study (written by the
# test SkyCheckPage.AWholeComparison…) and the command line's are the same from their ENTITIES
# sections on. Where no comparison applies the window inserts no study and there is nothing to
# compare; the command line must then say so by its status, not fail.
# Usage: window_sky_check_cli.sh UMBRAFELL SOURCE-DIR WINDOW-STUDY WORK-DIR
set -euo pipefail
umbrafell=$1 source=$2 window=$3 work=$4
rm -rf "$work" && mkdir -p "$work/home"
export UMBRAFELL_HOME="$work/home"  # a first run's settings, as the window's test has
if ! "$umbrafell" sky-check --help > /dev/null 2>&1; then
  echo "SKIP: this command line has no sky-check"; exit 77
fi
status=0
"$umbrafell" sky-check "$source/tests/fixtures/check_page.dxf" --layer 建物 --site 敷地 \
  --road 道路 --zone mid-high-1 --far 200 --shadow-regulated --quiet \
  -o "$work/cli.dxf" > "$work/table.txt" 2>&1 || status=$?
if [ ! -e "$window" ]; then
  if [ "$status" -ne 0 ] && [ "$status" -ne 1 ] && [ "$status" -ne 3 ]; then
    echo "FAIL: the command line's comparison ended with status $status"; cat "$work/table.txt"; exit 1
  fi
  echo "no comparison applies: the window inserted no study"; exit 0
fi
if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
  echo "FAIL: the command line's comparison ended with status $status"; cat "$work/table.txt"; exit 1
fi
grep -q '^ENTITIES' "$work/cli.dxf" || { echo "FAIL: no ENTITIES section in the command line's study"; exit 1; }
if ! cmp -s <(sed -n '/^ENTITIES\r\{0,1\}$/,$p' "$window") <(sed -n '/^ENTITIES\r\{0,1\}$/,$p' "$work/cli.dxf"); then
  echo "FAIL: the window's study differs from the command line's"
  diff <(sed -n '/^ENTITIES/,$p' "$window") <(sed -n '/^ENTITIES/,$p' "$work/cli.dxf") | head -20
  exit 1
fi
echo "the window inserts the command line's study"
